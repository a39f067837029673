#include "gateway/XmppGateway.h"

#include "messaging/MessagingClient.h"

#include <wx/log.h>

#include <algorithm>

namespace
{

// How long a call waits for the owner's device to say what it supports:
// clients answer within a round trip.
constexpr int FeatureWaitMs = 2000;

DeviceSettings DeviceSettingsOf(const GatewayConfig& config)
{
    DeviceSettings device = config.device;
    device.hostEndsMedia = !config.storage.folder.empty();
    return device;
}

// What the gateway tells other clients it is: a client that no person
// drives, which places calls.
XmppCapabilities GatewayCapabilities()
{
    return XmppCapabilities::OfProgram("https://vantorvideo.example.org/gateway",
                                       { "client", "bot", "VantorVideo Gateway" });
}

} // anonymous namespace

std::shared_ptr<XmppGateway> XmppGateway::Create(const GatewayConfig& config, std::string password,
                                                 Options options)
{
    std::shared_ptr<XmppGateway> gateway(new XmppGateway(config, std::move(password), std::move(options)));
    // The scheduler takes the shared pointer, which does not exist until the constructor has
    // returned, so this step cannot move into it.
    gateway->m_scheduler.SetOwner(gateway);
    return gateway;
}

XmppGateway::XmppGateway(const GatewayConfig& config, std::string password, Options options)
    : m_config(config),
      m_options(std::move(options)),
      m_owners(config.owners),
      m_log(m_options.logPath),
      m_scheduler(MakeSteadySimClock()),
      m_device(*this, DeviceSettingsOf(config)),
      m_runner(m_options.commandLimit),
      m_session(GatewayCapabilities().Announcing(config.xmpp.account), std::move(password), m_options.timing,
                XmppSession::Hooks{
                    [this](const Jid& from, const XmppStanza::Received& stanza) { return Heard(from, stanza); },
                    [this](XmppLinkState state, const wxString& reason) { OnStateChanged(state, reason); },
                    // A reply due at once leaves with this turn of the loop.
                    [this](const std::function<void()>& handle)
                    {
                        const SimScheduler::Turn turn(m_scheduler);
                        handle();
                    } }),
      m_roster(m_session, XmppRosterModule::Hooks{
                              [this] { OnRosterReceived(); },
                              [this](const Jid& owner) { m_device.Greet(OwnerOf(owner)); },
                              [this](const Jid& owner) { m_device.Leave(OwnerOf(owner)); },
                              [this](const Jid& address)
                              {
                                  m_jingle.PeerLeft(address);
                                  m_calls.PartnerLeft(address);
                              } }),
      // Only owners are heard at all: each of them may subscribe.
      m_subscriptions(m_session, [](const Jid&) { return XmppSubscriptionModule::Answer::Grant; }),
      // The gateway calls its owners, and an owner may call it (only owners
      // are heard at all).
      m_calls(m_session, [this](const Jid& from) { return IsOwner(from); },
              [this](const XmppCallModule::Call& call, int status) { OnCall(call, status); }),
      m_jingle(m_session,
               XmppJingleModule::Hooks{
                   [this](const Jid& from) { return IsOwner(from); },
                   [this](const XmppJingleModule::Session& session, const SessionDescription& offer)
                   { AnswerVideo(session, offer); },
                   [this](const XmppJingleModule::Session& session, const SessionDescription& answer)
                   { OnVideoAnswered(session, answer); },
                   [this](const XmppJingleModule::Session& session, const std::string& content,
                          const MediaCandidate& candidate)
                   {
                       if ( m_video && IsVideoSession(session) )
                           m_video->AddRemoteCandidate(content, candidate);
                   },
                   [this](const XmppJingleModule::Session& session, const wxString& reason)
                   { OnVideoEnded(session, reason); } }),
      m_chat(m_session, XmppChatModule::Hooks{
                            [this](const Jid& from, const wxString& body) { OnOwnerMessage(from, body); },
                            [this](const Jid& from, const wxString& body) { OnStaleMessage(from, body); },
                            {}, {} }),
      m_features(m_session),
      m_services(m_session),
      m_iq(m_session, GatewayCapabilities())
{
    for ( XmppModule* module : std::initializer_list<XmppModule*>{ &m_roster, &m_subscriptions, &m_calls,
                                                                    &m_jingle, &m_chat, &m_features, &m_services,
                                                                    &m_iq } )
        m_session.Add(*module);
    if ( !config.storage.folder.empty() )
        m_storage = std::make_unique<LocalStorage>(static_cast<StorageHost&>(*this), config.storage);
}

XmppGateway::~XmppGateway()
{
    m_storage.reset(); // a recording is finished while its sender still runs
    m_video.reset();
    m_session.Close();
    m_scheduler.Stop();
}

void XmppGateway::OnStateChanged(XmppLinkState state, const wxString& reason)
{
    const wxString jid = m_session.Me().Bare();
    switch ( state )
    {
        case XmppLinkState::Online:
            m_outageTold = false;
            m_staleTold.clear();
            m_log.Write("attach", jid, wxString::Format("status %d", AttachSuccess));
            wxLogMessage("Signed in as %s.", jid);
            break;
        case XmppLinkState::Waiting:
            // Nobody hears the device now; the owners' presence comes again
            // with the next sign-in, and with it the greetings. A recording
            // nobody can stop ends too.
            if ( m_storage )
                m_storage->Stop();
            m_device.Reset();
            if ( !m_outageTold )
            {
                m_outageTold = true;
                m_log.Write("attach", jid, wxString::Format("status %d", AttachNotAvailable));
                wxLogWarning("%s; retrying...", reason);
            }
            break;
        case XmppLinkState::Refused:
            m_log.Write("attach", jid, wxString::Format("status %d", AttachRefused));
            if ( m_options.giveUp )
                m_options.giveUp("Signing in to " + jid + " was refused: " + reason);
            break;
        case XmppLinkState::Connecting:
        case XmppLinkState::Idle:
            break;
    }
}

bool XmppGateway::Heard(const Jid& from, const XmppStanza::Received& stanza)
{
    const OwnerFilter::Verdict verdict = m_owners.Judge(from);
    if ( verdict == OwnerFilter::Owner )
        return true;
    // A stranger's call is heard only to be refused (the call module
    // rejects it), so that the caller's phone stops ringing.
    if ( stanza.Name() == "message" && stanza.Child("propose", XmppStanza::JingleMessageNs) )
    {
        wxLogMessage("Refused a call from %s: not an owner.", from.Bare());
        return true;
    }
    if ( verdict == OwnerFilter::NewStranger )
        wxLogMessage("Ignoring %s: not an owner.", from.Bare());
    return false;
}

// An owner whose presence the gateway does not get, and has not asked for
// yet, is asked now.
void XmppGateway::OnRosterReceived()
{
    std::vector<Jid> owners;
    for ( const wxString& owner : m_config.owners )
        owners.emplace_back(owner);
    m_subscriptions.AskMissing(owners, m_roster);
}

// Whichever resource writes, the result is the same configured text, so the device sees one owner
// and not one per client. The bare JID is the fallback when no owner matches.
wxString XmppGateway::OwnerOf(const Jid& jid) const
{
    for ( const wxString& owner : m_config.owners )
    {
        if ( jid.SameContact(owner) )
            return owner;
    }
    return jid.Bare();
}

void XmppGateway::OnOwnerMessage(const Jid& from, const wxString& body)
{
    const wxString owner = OwnerOf(from);
    // Logged first, so that this line stands before the "sent" line of a reply given at once.
    m_log.Write("received", owner, body);
    m_device.OnCommand(owner, body);
}

// A command kept by the server while the gateway was offline is not carried
// out hours later; the owner hears so, once per command and sign-in.
void XmppGateway::OnStaleMessage(const Jid& from, const wxString& body)
{
    const wxString owner = OwnerOf(from);
    m_log.Write("ignored", owner, body);
    wxLogMessage("Ignored \"%s\" from %s: it was sent while the gateway was offline.", body, owner);
    // The insertion succeeds only for a new pair of contact and text: "play" kept twice gives two
    // "ignored" lines but one reply. The line break keeps the key apart from the text.
    if ( m_staleTold.insert(from.Key() + "\n" + body).second )
        Say(owner, "Ignored '" + body + "' sent while I was offline");
}

void XmppGateway::OnCall(const XmppCallModule::Call& call, int status)
{
    m_log.Write("call", OwnerOf(call.partner), wxString::Format("status %d", status));
    if ( status == CallInProgress && call.proposedByUs )
        AskHowToOffer(call);
    else if ( status == CallFinished && call.id == m_videoSid && call.partner.SameContact(m_videoPeer) )
        StopVideo("success");
}

bool XmppGateway::IsOwner(const Jid& jid) const
{
    return std::any_of(m_config.owners.begin(), m_config.owners.end(),
                       [&jid](const wxString& owner) { return jid.SameContact(owner); });
}

bool XmppGateway::IsVideoSession(const XmppJingleModule::Session& session) const
{
    return !m_videoSid.empty() && session.sid == m_videoSid && session.peer.SameContact(m_videoPeer);
}

namespace
{

VideoSenderSettings SenderSettingsOf(const GatewayConfig& config)
{
    const VideoConfig& video = config.video;
    VideoSenderSettings settings;
    for ( size_t i = 0; i < video.devices.size(); ++i )
        settings.devices[i] = video.devices[i].utf8_string();
    settings.width = video.width;
    settings.height = video.height;
    settings.framerate = video.framerate;
    settings.bitrateKbps = video.bitrateKbps;
    settings.audioDevice = config.audio.device.utf8_string();
    return settings;
}

} // anonymous namespace

// The owner proceeded. webrtcbin cannot take back the bundle of an offer
// that the answer leaves unbundled, so whether the sign-in that proceeded
// bundles (Jingle grouping: Dino 0.4 does not) is asked first; one that does
// not say in time is offered the bundle, as current clients take it.
void XmppGateway::AskHowToOffer(const XmppCallModule::Call& call)
{
    const Jid partner = call.partner;
    const wxString sid = call.id;
    const auto offer = [this, partner, sid](const XmppFeatureQuery::Features& features)
    {
        if ( !IsCallInProgress(partner, sid) )
            return;
        const bool bundles = !features || std::find(features->begin(), features->end(), Jingle::GroupingNs)
                                              != features->end();
        StartVideo(partner, sid, bundles);
    };
    const wxString question = m_features.Ask(partner, offer);
    After(FeatureWaitMs, [this, question] { m_features.Cancel(question); });
}

bool XmppGateway::IsCallInProgress(const Jid& partner, const wxString& sid) const
{
    const std::vector<XmppCallModule::Call>& calls = m_calls.Calls();
    return std::any_of(calls.begin(), calls.end(), [&](const XmppCallModule::Call& call)
                       { return call.id == sid && call.inProgress && call.partner.SameContact(partner); });
}

// The call's session offers the selected camera to the sign-in that proceeded.
void XmppGateway::StartVideo(const Jid& partner, const wxString& sid, bool bundle)
{
    RunCallSender(partner, sid,
                  [this, partner, sid](const SessionDescription& offer) { m_jingle.Initiate(partner, sid, offer); },
                  [](VideoSender& sender) { sender.Start(); }, bundle);
}

// An owner called: its offer is answered with the selected camera and the
// sound, sent only; what the owner sends is not taken.
void XmppGateway::AnswerVideo(const XmppJingleModule::Session& session, const SessionDescription& offer)
{
    const Jid peer = session.peer;
    const wxString sid = session.sid;
    m_log.Write("video", OwnerOf(peer), "called");
    RunCallSender(peer, sid,
                  [this, peer, sid](const SessionDescription& answer) { m_jingle.Accept(peer, sid, answer); },
                  [offer](VideoSender& sender) { sender.Answer(offer); }, true);
}

// The call's sender, in place of any other call's: the gateway sends one
// call at a time.
void XmppGateway::RunCallSender(const Jid& peer, const wxString& sid,
                                std::function<void(const SessionDescription&)> describe,
                                std::function<void(VideoSender&)> start, bool bundle)
{
    if ( !m_videoSid.empty() )
        m_jingle.Terminate(m_videoPeer, m_videoSid, "success");
    m_videoSid = sid;
    m_videoPeer = peer;
    VideoSenderHooks hooks = SenderHooks();
    hooks.description = std::move(describe);
    hooks.localCandidate = [this, peer, sid](const std::string& content, const MediaCandidate& candidate)
    {
        m_jingle.SendCandidate(peer, sid, content, candidate);
    };
    hooks.connected = [this, peer] { m_log.Write("video", OwnerOf(peer), "connected"); };
    hooks.failed = [this, peer](const std::string& reason)
    {
        wxLogWarning("The video call to %s failed: %s.", peer.Bare(), wxString::FromUTF8(reason));
        StopVideo("failed-application");
    };
    hooks.untrusted = [this, peer](const std::string&)
    {
        m_log.Write("video", OwnerOf(peer), "ended: security-error");
        StopVideo("security-error");
    };
    ReplaceSender([this, hooks, start, bundle]
    {
        VideoSenderSettings settings = SenderSettingsOf(m_config);
        settings.muted = m_muted;
        settings.offerBundle = bundle;
        settings.ice = m_services.Ice();
        auto sender = std::make_unique<VideoSender>(settings, hooks);
        if ( m_device.SelectedCamera() > 0 )
            sender->SelectCamera(m_device.SelectedCamera());
        start(*sender);
        return sender;
    });
}

// What every sender tells, with or without a call.
VideoSenderHooks XmppGateway::SenderHooks()
{
    VideoSenderHooks hooks;
    hooks.cameraFailed = [this](int camera, const std::string& reason)
    {
        wxLogWarning("Camera %d cannot be used (%s); its call shows a test pattern.", camera,
                     wxString::FromUTF8(reason));
        m_device.CameraFailed(camera);
    };
    hooks.recordingFailed = [this](const std::string& reason)
    {
        if ( m_storage )
            m_storage->OnRecordingFailed(reason);
    };
    hooks.playbackEnded = [this]
    {
        if ( m_storage )
            m_storage->OnPlaybackEnded();
    };
    return hooks;
}

void XmppGateway::ReplaceSender(const std::function<std::unique_ptr<VideoSender>()>& make)
{
    if ( m_storage )
        m_storage->LeaveSender();
    m_video.reset(); // a camera device opens for one sender at a time
    if ( make )
        m_video = make();
    if ( m_storage )
        m_storage->JoinSender();
}

VideoSender& XmppGateway::RunningSender()
{
    if ( !m_video )
    {
        VideoSenderHooks hooks = SenderHooks();
        hooks.failed = [this](const std::string& reason)
        {
            wxLogWarning("The cameras cannot run: %s.", wxString::FromUTF8(reason));
            if ( m_storage )
                m_storage->OnSenderFailed();
        };
        VideoSenderSettings settings = SenderSettingsOf(m_config);
        settings.muted = m_muted;
        m_video = std::make_unique<VideoSender>(settings, hooks);
        if ( m_device.SelectedCamera() > 0 )
            m_video->SelectCamera(m_device.SelectedCamera());
        m_video->StartWithoutCall();
    }
    return *m_video;
}

void XmppGateway::SenderUnneeded()
{
    if ( m_videoSid.empty() )
        m_video.reset();
}

void XmppGateway::OnVideoAnswered(const XmppJingleModule::Session& session, const SessionDescription& answer)
{
    if ( !m_video || !IsVideoSession(session) )
        return;
    m_video->SetAnswer(answer);
    for ( const MediaContent& content : answer.contents )
    {
        for ( const MediaCandidate& candidate : content.candidates )
            m_video->AddRemoteCandidate(content.name, candidate);
    }
}

// The owner hung up (closed the window) or went: the call ends with it.
void XmppGateway::OnVideoEnded(const XmppJingleModule::Session& session, const wxString& reason)
{
    if ( !IsVideoSession(session) )
        return;
    m_log.Write("video", OwnerOf(session.peer), "ended: " + reason);
    m_videoSid.clear();
    ReplaceSender(nullptr);
    m_calls.Finish(session.peer);
}

void XmppGateway::StopVideo(const char* reason)
{
    if ( m_videoSid.empty() )
        return;
    const wxString sid = m_videoSid;
    m_videoSid.clear();
    ReplaceSender(nullptr);
    m_jingle.Terminate(m_videoPeer, sid, reason);
}

void XmppGateway::After(int delayMs, Action action)
{
    m_scheduler.After(delayMs, std::move(action));
}

void XmppGateway::Say(const wxString& owner, const wxString& text)
{
    // The "sent" line below means that the text was handed to the chat module, not that the owner
    // received it.
    m_chat.Send(Jid(owner), text);
    m_log.Write("sent", owner, text);
}

// The call rings on every device of the owner, when one is online.
void XmppGateway::PlaceCall(const wxString& owner)
{
    if ( !m_roster.OnlineResources(Jid(owner)).empty() )
        m_calls.Propose(Jid(owner));
}

void XmppGateway::EndCall(const wxString& owner)
{
    // The video is not touched here; OnCall stops it when CallFinished is reported for its id.
    m_calls.Finish(Jid(owner));
}

void XmppGateway::Perform(DeviceAction action, int camera, std::function<void(bool)> done)
{
    if ( action == DeviceAction::SelectCamera )
    {
        if ( m_video )
            m_video->SelectCamera(camera);
        if ( m_storage )
            m_storage->CameraSelected(camera);
    }
    else if ( action == DeviceAction::MuteOn || action == DeviceAction::MuteOff )
    {
        m_muted = action == DeviceAction::MuteOn;
        if ( m_video )
            m_video->SetMuted(m_muted);
    }
    const bool onDisk = action == DeviceAction::Record || action == DeviceAction::Play
                        || action == DeviceAction::Stop;
    if ( m_storage && onDisk )
        PerformOnStorage(action, camera, std::move(done));
    else
        RunCommand(action, camera, std::move(done));
}

// A device with storage of its own may have its [Commands] beside the
// gateway's disk: record and play run the program first (it may make the
// device ready), and the disk only after it succeeded; stop ends the disk's
// work first, and is done when either the disk or the program stopped
// something.
void XmppGateway::PerformOnStorage(DeviceAction action, int camera, std::function<void(bool)> done)
{
    if ( action == DeviceAction::Stop )
    {
        const bool stopped = m_storage->Stop();
        const bool hasCommand = m_config.commands.count(action) > 0;
        return RunCommand(action, camera, [stopped, hasCommand, done](bool ran)
        {
            done(stopped || (hasCommand && ran));
        });
    }
    RunCommand(action, camera, [this, action, camera, done](bool ran)
    {
        if ( !ran )
            return done(false);
        done(action == DeviceAction::Record ? m_storage->Record(camera) : m_storage->Play(camera));
    });
}

void XmppGateway::RunCommand(DeviceAction action, int camera, std::function<void(bool)> then)
{
    const auto command = m_config.commands.find(action);
    if ( command == m_config.commands.end() )
        return then(true);
    const std::vector<wxString> words = WithCameraNumber(command->second.words, camera);
    const wxString key = command->second.key;
    m_runner.Run(words, [key, program = words[0], then](const CommandOutcome& outcome)
    {
        if ( !outcome.succeeded )
            wxLogWarning("The %s command failed: %s %s.", key, program, outcome.problem);
        then(outcome.succeeded);
    });
}
