#include "messaging/xmpp/XmppInbox.h"

#include <wx/app.h>

std::shared_ptr<XmppInbox> XmppInbox::Create(Handler handler)
{
    return std::shared_ptr<XmppInbox>(new XmppInbox(std::move(handler)));
}

void XmppInbox::Post(const XmppLinkEvent& event)
{
    if ( event.fromEventLoop && HandledAtOnce(event) )
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_events.push_back(event);
    // The application may be a console one (the gateway program): wxTheApp
    // would take it for a GUI one.
    wxAppConsole* app = wxAppConsole::GetInstance();
    if ( m_wakePosted || !app )
        return;
    m_wakePosted = true;
    std::weak_ptr<XmppInbox> weak = weak_from_this();
    app->CallAfter([weak]
    {
        if ( std::shared_ptr<XmppInbox> self = weak.lock() )
            self->TakeAll();
    });
}

// An event from the main loop is handled at once when nothing waits ahead of
// it: the wake-up would only cost a turn of the loop.
bool XmppInbox::HandledAtOnce(const XmppLinkEvent& event)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if ( !m_events.empty() || m_wakePosted )
            return false;
    }
    if ( m_handler )
        m_handler(event);
    return true;
}

void XmppInbox::Close()
{
    m_handler = nullptr;
}

void XmppInbox::TakeAll()
{
    std::deque<XmppLinkEvent> events;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        events.swap(m_events);
        m_wakePosted = false;
    }
    for ( const XmppLinkEvent& event : events )
    {
        if ( !m_handler )
            return;
        m_handler(event);
    }
}
