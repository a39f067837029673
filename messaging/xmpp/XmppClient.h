#pragma once

// The messaging client over XMPP: the program's account signs in to its
// server, its roster is the contact list, one-to-one chat messages carry the
// gateway protocol, and calls are signalled with Jingle Message Initiation
// (the signalling only: no media travels yet). A thin adapter on
// XmppSession and its modules.
//
// A call from a gateway brings its video in a Jingle session, received with
// a VideoReceiver and shown where XmppClientHooks::openVideo says; ICE uses
// the STUN and TURN servers our server offers (XmppServicesModule).
//
// Only stanzas from the server and from roster contacts are acted on, except
// for a subscription request, which is put to the user after the stream's
// turn, one question at a time (XmppContactRequests). Only the user's
// gateways may call. Our chat messages are commands: servers are asked not
// to keep them. Other clients learn that the panel takes calls from its
// capabilities (XmppIqResponder).

#include "messaging/MessagingClient.h"
#include "messaging/xmpp/XmppCallModule.h"
#include "messaging/xmpp/XmppChatModule.h"
#include "messaging/xmpp/XmppContactRequests.h"
#include "media/VideoDisplay.h"
#include "media/VideoReceiver.h"
#include "messaging/xmpp/XmppIqResponder.h"
#include "messaging/xmpp/XmppJingleModule.h"
#include "messaging/xmpp/XmppRosterModule.h"
#include "messaging/xmpp/XmppServicesModule.h"
#include "messaging/xmpp/XmppSession.h"
#include "messaging/xmpp/XmppSubscriptionModule.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class XmppCall;

// What the XMPP client needs from the program.
struct XmppClientHooks
{
    // Tells the user something (a refused sign-in, a server out of reach).
    std::function<void(const wxString& text)> tellUser;
    // Asks the user whether someone may be added to the contacts; true for yes.
    std::function<bool(const wxString& question)> askUser;
    // Whether a contact is one of the user's gateways, whose calls are answered.
    std::function<bool(const wxString& handle)> isGateway;
    // Set when the password came from the keyring: asks the user for another
    // one when it is refused (nothing: the user cancelled, and the refusal stands).
    std::function<std::optional<std::string>()> askNewPassword;
    // Where a gateway's video is shown (the handle names the gateway); without
    // it, or when it gives nothing, the video is received and kept unseen.
    VideoOpener openVideo;
    // The jitter buffer of the video: how far the picture lags behind.
    int videoLatencyMs = 100;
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
    // Never waits: starts signing in, or retries now during an outage; the
    // outcome arrives as an AttachmentStatus event.
    void Attach(int protocol, bool wait) override;
    int AttachmentStatus() override;
    wxString CurrentUserHandle() override;
    std::shared_ptr<ICallCollection> ActiveCalls() override;
    std::shared_ptr<IChat> CreateChatWith(const wxString& handle) override;
    std::shared_ptr<IUserCollection> Friends() override;
    // The refusal has been told with its reason already.
    wxString RefusalMessage() override { return wxString(); }
    wxString AddGatewayTooltip() override { return "Add Gateway XMPP account"; }
    wxString TooManyGatewaysMessage() override { return "It only supports four Gateway XMPP accounts"; }
    bool IsRefusedForGood() override { return m_reportedStatus == AttachRefused; }

    // Used by the chats.
    std::shared_ptr<IChatMessage> SendChatMessage(const wxString& peer, const wxString& text);

    // The attachment status that stands for a state of the link.
    static int AttachmentStatusOf(XmppLinkState state, bool afterOutage);

private:
    XmppClient(const XmppAccount& account, std::string password, XmppClientHooks hooks,
               XmppLinkTiming timing);

    void Around(const std::function<void()>& handle);
    void OnStateChanged(XmppLinkState state, const wxString& reason);
    void OnRefused(const wxString& reason);
    void AskForNewPassword(const wxString& reason);
    void ReportStatus(XmppLinkState state);
    bool Accepts(const Jid& from, const XmppStanza::Received& stanza) const;
    // Runs the call from the event loop, later, unless the client has gone by then.
    void PostWhileAlive(std::function<void()> call);
    bool AnswersCallsOf(const Jid& from) const;
    void OnVideoOffered(const XmppJingleModule::Session& session, const SessionDescription& offer);
    void OnVideoCandidate(const XmppJingleModule::Session& session, const std::string& content,
                          const MediaCandidate& candidate);
    // The call's video ends: our side of it, and the session with that reason
    // unless the other side ended it (reason null).
    void EndVideo(const Jid& peer, const wxString& sid, const char* reason);
    void OnReceived(const Jid& from, const wxString& body);
    void OnAcknowledged(const std::vector<unsigned>& sent);
    void OnCall(const XmppCallModule::Call& call, int status);
    wxString HandleOf(const Jid& jid) const;
    void RequireOnline(const char* operation) const;

    void Deliver(std::function<void(IClientEvents&)> event);
    void DeliverPending();

    XmppClientHooks m_hooks;
    XmppSession m_session;
    XmppRosterModule m_roster;
    XmppSubscriptionModule m_subscriptions;
    XmppContactRequests m_requests;
    XmppCallModule m_calls;
    XmppJingleModule m_jingle;
    XmppChatModule m_chat;
    XmppServicesModule m_services;
    XmppIqResponder m_iq;

    std::vector<std::shared_ptr<IClientEvents>> m_sinks;
    int m_reportedStatus = AttachUnknown;
    bool m_askingPassword = false;
    bool m_hadOutage = false;
    bool m_outageTold = false;
    std::map<wxString, std::shared_ptr<XmppCall>> m_callObjects; // by call id
    std::map<unsigned, std::shared_ptr<IChatMessage>> m_sending;  // by chat number
    struct Video
    {
        std::unique_ptr<VideoReceiver> receiver;
        std::shared_ptr<VideoDisplay> display;
    };
    // A session is known by its peer and id together: two gateways may pick the same id.
    using VideoKey = std::pair<wxString, wxString>;
    static VideoKey VideoKeyOf(const Jid& peer, const wxString& sid);
    std::map<VideoKey, Video> m_videos;

    std::deque<std::function<void(IClientEvents&)>> m_pending;
    bool m_handlingLinkEvent = false;
    bool m_delivering = false;
    bool m_deliveryPosted = false;
};
