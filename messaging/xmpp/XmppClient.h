#pragma once

// The messaging client over XMPP: the program's account signs in to its
// server, its roster is the contact list, one-to-one chat messages carry the
// gateway protocol, and calls are signalled with Jingle Message Initiation
// (the signalling only: no media travels yet).
//
// The network runs on the link's own thread; everything reaches the sinks on
// the GUI thread through the wx event loop, never inside a caller's own call.
// Only stanzas from the server and from roster contacts are acted on, except
// for a subscription request, which is put to the user.

#include "messaging/MessagingClient.h"
#include "messaging/xmpp/XmppLink.h"

#include <wx/timer.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class XmppCall;

namespace XmppStanza { class Received; }

// What the XMPP client needs from the program.
struct XmppClientHooks
{
    // Tells the user something (a refused sign-in, a server out of reach).
    std::function<void(const wxString& text)> tellUser;
    // Asks the user whether someone may be added to the contacts; true for yes.
    std::function<bool(const wxString& question)> askUser;
};

class XmppClient : public IMessagingClient, public std::enable_shared_from_this<XmppClient>
{
public:
    static std::shared_ptr<XmppClient> Create(const XmppAccount& account, std::string password,
                                             XmppClientHooks hooks,
                                             XmppLinkTiming timing = XmppLinkTiming());
    ~XmppClient() override;

    // IMessagingClient
    void Subscribe(const std::shared_ptr<IClientEvents>& sink) override;
    void Unsubscribe(const std::shared_ptr<IClientEvents>& sink) override;
    void Attach(int protocol, bool wait) override;
    int AttachmentStatus() override;
    wxString CurrentUserHandle() override;
    std::shared_ptr<ICallCollection> ActiveCalls() override;
    std::shared_ptr<IChat> CreateChatWith(const wxString& handle) override;
    std::shared_ptr<IUserCollection> Friends() override;
    // The refusal has been told with its reason already.
    wxString RefusalMessage() override { return wxString(); }
    bool IsRefusedForGood() override { return m_link->State() == XmppLinkState::Refused; }

    // Used by the chats.
    std::shared_ptr<IChatMessage> SendChatMessage(const wxString& peer, const wxString& text);

private:
    struct Contact
    {
        wxString jid;
        wxString name;
        int onlineStatus = 0;
    };

    XmppClient(const XmppAccount& account, XmppClientHooks hooks);

    // On the GUI thread.
    void OnLinkEvent(const XmppLinkEvent& event);
    void OnStateChanged(const XmppLinkEvent& event);
    void OnStanza(const XmppStanza::Received& stanza);
    void OnIq(const XmppStanza::Received& stanza);
    void OnRoster(const XmppStanza::Received& stanza);
    void OnPresence(const XmppStanza::Received& stanza);
    void OnSubscriptionRequest(const wxString& from);
    void OnMessage(const XmppStanza::Received& stanza);
    bool OnCallSignal(const XmppStanza::Received& stanza);
    void OnAcknowledged();
    void RequestAcknowledgement();
    void ChangeCallStatus(const std::shared_ptr<XmppCall>& call, int status);
    void ReportStatus(int status);
    void Deliver(std::function<void(IClientEvents&)> event);
    void RunSinks(const std::function<void(IClientEvents&)>& event);
    void RequireOnline(const char* operation) const;
    Contact* FindContact(const wxString& bareJid);
    bool FromServer(const XmppStanza::Received& stanza) const;

    XmppAccount m_account;
    XmppClientHooks m_hooks;
    std::unique_ptr<XmppLink> m_link;
    std::atomic<bool> m_hadOutage{false};

    std::vector<std::shared_ptr<IClientEvents>> m_sinks;
    int m_reportedStatus = AttachUnknown;
    bool m_outageTold = false;
    std::vector<Contact> m_roster;
    std::vector<std::shared_ptr<XmppCall>> m_calls;

    // Sent messages wait for a ping answered by the server: the stream is in
    // order, so the answer says the server has every message sent before it.
    // The ping leaves a moment after the first unacknowledged message, so
    // that it never stands in the way of a command and its reply.
    class AckTimer : public wxTimer
    {
    public:
        explicit AckTimer(XmppClient& client) : m_client(client) {}
        void Notify() override { m_client.RequestAcknowledgement(); }

    private:
        XmppClient& m_client;
    };
    AckTimer m_ackTimer{*this};
    std::vector<std::shared_ptr<IChatMessage>> m_unacknowledged;
    std::vector<std::shared_ptr<IChatMessage>> m_awaitingPing;
    wxString m_pingId;
    unsigned m_nextId = 1;
    // Handling an event that the main loop reported: sinks may hear of it at
    // once, unless deliveries wait in the loop ahead of it.
    bool m_handlingLoopEvent = false;
    unsigned m_deferredDeliveries = 0;
};
