#pragma once

// One-to-one chat messages: received bodies (not errors, not group chat) go
// to the owner; sent messages can be acknowledged. The stream is in order,
// so a ping answered by the server says it has every message sent before
// the ping: it leaves a moment after the first unacknowledged message, so
// that it never stands in the way of a command and its reply.

#include "messaging/xmpp/XmppModule.h"

#include <wx/timer.h>

#include <functional>
#include <vector>

class XmppChatModule : public XmppModule
{
public:
    struct Hooks
    {
        std::function<void(const Jid& from, const wxString& body)> received;
        // The numbers Send gave of the messages the server now has. Without
        // it no message is acknowledged and no ping leaves.
        std::function<void(const std::vector<unsigned>& sent)> acknowledged;
    };

    // How long after a message the server is asked whether it has it.
    static const int AckDelayMs = 50;

    XmppChatModule(XmppOutlet& outlet, Hooks hooks);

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
        void Notify() override { m_chat.RequestAcknowledgement(); }

    private:
        XmppChatModule& m_chat;
    };

    void RequestAcknowledgement();
    void OnAcknowledged();

    XmppOutlet& m_outlet;
    Hooks m_hooks;
    AckTimer m_ackTimer{*this};
    unsigned m_lastNumber = 0;
    std::vector<unsigned> m_unacknowledged;
    std::vector<unsigned> m_awaitingPing;
    wxString m_pingId;
};
