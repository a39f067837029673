#pragma once

// The gateway device on an XMPP account: it signs in, obeys its owners and
// nobody else, and serves the gateway chat protocol to them. It accepts
// subscription requests from owners (and subscribes back), asks each owner
// for a subscription it does not have, greets each owner that comes online,
// places the video call with Jingle Message Initiation to every device of
// the owner and ends it with "finish"; once a device proceeds, the call's
// Jingle session carries the selected camera as live video and the sound of
// [Audio] (VideoSender), switched by "camN", muted by "Mute On", its ICE
// using the STUN and TURN servers our server offers (XmppServicesModule).
// An owner may call the gateway too: that session is answered with the
// same, sent only. One call runs at a time: a new one replaces it. A peer
// whose certificate is not the one its description named is cut off with
// security-error;
// chat replies go to the owner's bare JID in order. With [Storage] folder,
// record, play and stop are done on the gateway's disk (LocalStorage). The actions
// configured in [Commands] run as programs; one that fails gets the answer
// of a device that failed. A command that the server kept while the gateway
// was offline is not carried out; the owner hears so.
//
// Signing in runs on a thread of its own; all the rest runs on the main
// thread, from the event loop.

#include "device/GatewayDevice.h"
#include "media/VideoSender.h"
#include "gateway/CommandRunner.h"
#include "gateway/GatewayConfig.h"
#include "gateway/LocalStorage.h"
#include "gateway/OwnerFilter.h"
#include "messaging/sim/SimLog.h"
#include "messaging/sim/SimScheduler.h"
#include "messaging/xmpp/XmppCallModule.h"
#include "messaging/xmpp/XmppChatModule.h"
#include "messaging/xmpp/XmppFeatureQuery.h"
#include "messaging/xmpp/XmppIqResponder.h"
#include "messaging/xmpp/XmppJingleModule.h"
#include "messaging/xmpp/XmppRosterModule.h"
#include "messaging/xmpp/XmppServicesModule.h"
#include "messaging/xmpp/XmppSession.h"
#include "messaging/xmpp/XmppSubscriptionModule.h"

#include <functional>
#include <memory>
#include <set>

class XmppGateway : public std::enable_shared_from_this<XmppGateway>, private DeviceHost, private StorageHost
{
public:
    struct Options
    {
        wxString logPath; // one line per chat message and call (empty: none)
        XmppLinkTiming timing;
        std::chrono::milliseconds commandLimit = CommandRunner::DefaultLimit;
        // Signing in was refused for good; the text says why.
        std::function<void(const wxString&)> giveUp;
    };

    static std::shared_ptr<XmppGateway> Create(const GatewayConfig& config, std::string password,
                                               Options options);
    // Signs out and stops a program still running.
    ~XmppGateway();

    void Start() { m_session.Start(); }

private:
    XmppGateway(const GatewayConfig& config, std::string password, Options options);

    // DeviceHost, StorageHost
    void After(int delayMs, Action action) override;
    void Say(const wxString& owner, const wxString& text) override;
    void PlaceCall(const wxString& owner) override;
    void CallAnswered(const wxString&) override {} // the owner's client answers for itself
    void EndCall(const wxString& owner) override;
    void Perform(DeviceAction action, int camera, std::function<void(bool)> done) override;
    // The program of [Commands] for the action, if any; then(true) without one.
    void RunCommand(DeviceAction action, int camera, std::function<void(bool)> then);
    void PerformOnStorage(DeviceAction action, int camera, std::function<void(bool)> done);

    // StorageHost
    std::chrono::steady_clock::time_point Now() const override { return m_scheduler.Clock().Now(); }
    VideoSender& RunningSender() override;
    VideoSender* Sender() override { return m_video.get(); }
    void SenderUnneeded() override;
    void MediaEnded(const wxString& reply) override { m_device.MediaEnded(reply); }

    // On the main thread, from the event loop.
    void OnStateChanged(XmppLinkState state, const wxString& reason);
    // Owners are heard; each stranger is logged once and ignored.
    bool Heard(const Jid& from, const XmppStanza::Received& stanza);
    void OnRosterReceived();
    void OnOwnerMessage(const Jid& from, const wxString& body);
    void OnStaleMessage(const Jid& from, const wxString& body);
    void OnCall(const XmppCallModule::Call& call, int status);
    bool IsOwner(const Jid& jid) const;
    bool IsVideoSession(const XmppJingleModule::Session& session) const;
    void AskHowToOffer(const XmppCallModule::Call& call);
    bool IsCallInProgress(const Jid& partner, const wxString& sid) const;
    void StartVideo(const Jid& partner, const wxString& sid, bool bundle);
    void AnswerVideo(const XmppJingleModule::Session& session, const SessionDescription& offer);
    // Makes the call's sender, which tells its description through
    // `describe`, and starts it with `start`; its offer bundles or not.
    void RunCallSender(const Jid& peer, const wxString& sid, std::function<void(const SessionDescription&)> describe,
                       std::function<void(VideoSender&)> start, bool bundle);
    void OnVideoAnswered(const XmppJingleModule::Session& session, const SessionDescription& answer);
    void OnVideoEnded(const XmppJingleModule::Session& session, const wxString& reason);
    // Ends our side of the video; the session too, with that reason, when it still stands.
    void StopVideo(const char* reason);
    // The sender that runs from now on: the call's, made by `make` once the
    // one before has gone, or none; a recording goes on in it.
    void ReplaceSender(const std::function<std::unique_ptr<VideoSender>()>& make);
    VideoSenderHooks SenderHooks();
    // The owner as configured, which the device and the log know it by.
    wxString OwnerOf(const Jid& jid) const;

    GatewayConfig m_config;
    Options m_options;
    OwnerFilter m_owners;
    SimLog m_log;
    SimScheduler m_scheduler;
    GatewayDevice m_device;
    CommandRunner m_runner;

    XmppSession m_session;
    XmppRosterModule m_roster;
    XmppSubscriptionModule m_subscriptions;
    XmppCallModule m_calls;
    XmppJingleModule m_jingle;
    XmppChatModule m_chat;
    XmppFeatureQuery m_features;
    XmppServicesModule m_services;
    XmppIqResponder m_iq;

    // The call's sender, or one that runs for a recording or playback alone.
    std::unique_ptr<VideoSender> m_video;
    wxString m_videoSid; // empty: no call
    Jid m_videoPeer;     // the sign-in the call's session is with
    bool m_muted = false; // the sound of this call and of calls to come
    std::unique_ptr<LocalStorage> m_storage;
    bool m_outageTold = false;
    // Owner key and command of the stale commands told of since the sign-in.
    std::set<wxString> m_staleTold;
};
