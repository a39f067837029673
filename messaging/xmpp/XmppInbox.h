#pragma once

// Hands the events of an XmppLink from its network thread to the main thread:
// events queue up here, and one wake-up at a time through the wx event loop
// takes them all over, so a burst of stanzas costs one trip through the loop.
// An event that the main loop itself reports is handled at once when nothing
// waits ahead of it.

#include "messaging/xmpp/XmppLink.h"

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

class XmppInbox : public std::enable_shared_from_this<XmppInbox>
{
public:
    using Handler = std::function<void(const XmppLinkEvent&)>;

    // handler runs on the main thread, from the event loop.
    static std::shared_ptr<XmppInbox> Create(Handler handler);

    // From any thread.
    void Post(const XmppLinkEvent& event);
    // On the main thread, before the handler's owner goes: nothing more is handled.
    void Close();

private:
    explicit XmppInbox(Handler handler) : m_handler(std::move(handler)) {}

    bool HandledAtOnce(const XmppLinkEvent& event);
    void TakeAll();

    Handler m_handler;
    std::mutex m_mutex;
    std::deque<XmppLinkEvent> m_events;
    bool m_wakePosted = false;
};
