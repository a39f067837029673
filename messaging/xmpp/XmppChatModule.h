#pragma once

// One-to-one chat messages: received bodies (not errors, not group chat) go
// to the owner; sent messages can be acknowledged. The stream is in order,
// so a ping answered by the server says it has every message sent before
// the ping: it leaves a moment after the first unacknowledged message, so
// that it never stands in the way of a command and its reply. A ping that
// stays unanswered means the stream is dead: it is dropped and signed in
// again.
//
// A message that a server kept for us while we were away carries a delay
// stamp: it is stale, meant for a moment that has passed, and an owner that
// says so hears of it apart.

#include "messaging/xmpp/XmppModule.h"

#include <wx/timer.h>

#include <chrono>
#include <deque>
#include <functional>
#include <vector>

class XmppChatModule : public XmppModule
{
public:
    struct Hooks
    {
        std::function<void(const Jid& from, const wxString& body)> received;
        // A stale message; without this hook stale messages are received as any other.
        std::function<void(const Jid& from, const wxString& body)> stale;
        // The numbers Send gave of the messages the server now has. Without
        // it no message is acknowledged and no ping leaves.
        std::function<void(const std::vector<unsigned>& sent)> acknowledged;
        // The numbers of messages that will never be acknowledged: more
        // were waiting than MaxUnacknowledged.
        std::function<void(const std::vector<unsigned>& sent)> forgotten;
    };

    struct Options
    {
        // Our messages are commands, meant for now or never: servers are
        // asked not to keep them for a recipient that is offline.
        bool noStore = false;
        // How long the server has to answer the acknowledgement ping.
        std::chrono::milliseconds ackTimeout{20000};
    };

    // How long after a message the server is asked whether it has it.
    static const int AckDelayMs = 50;
    static constexpr size_t MaxUnacknowledged = 1000;

    XmppChatModule(XmppOutlet& outlet, Hooks hooks, Options options);
    XmppChatModule(XmppOutlet& outlet, Hooks hooks) : XmppChatModule(outlet, std::move(hooks), Options()) {}

    bool Handle(const XmppInbound& inbound) override;
    // A stream that drops loses a ping in flight: its messages wait for the next one.
    void LinkStateChanged(XmppLinkState state) override;

    // The message's number, for acknowledged.
    unsigned Send(const Jid& to, const wxString& body);

private:
    class AckTimer : public wxTimer
    {
    public:
        explicit AckTimer(XmppChatModule& chat) : m_chat(chat) {}
        void Notify() override { m_chat.OnAckTimer(); }

    private:
        XmppChatModule& m_chat;
    };

    void OnAckTimer();
    void RequestAcknowledgement();
    void OnAcknowledged();
    void ForgetOldest();

    XmppOutlet& m_outlet;
    Hooks m_hooks;
    Options m_options;
    // Waits first for the moment to ask, then for the answer.
    AckTimer m_ackTimer{*this};
    unsigned m_lastNumber = 0;
    std::deque<unsigned> m_unacknowledged;
    std::vector<unsigned> m_awaitingPing;
    wxString m_pingId;
};
