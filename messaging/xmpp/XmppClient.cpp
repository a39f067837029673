/*
 * Presents an XMPP session and its modules as an IMessagingClient. The constructor wires each
 * module's hooks to methods here, which turn link states, messages and calls into events for the
 * subscribed sinks. Events wait in m_pending, and Around empties it after each link event, or a
 * posted call does so otherwise. Video takes a separate path: each offered Jingle session gets an
 * entry in m_videos, which joins a receiver to an optional display until EndVideo removes it.
 * Callbacks that may run after the client has gone hold it weakly, so it must be owned by a
 * shared_ptr.
 */
#include "messaging/xmpp/XmppClient.h"

#include "messaging/xmpp/XmppObjects.h"

#include <wx/app.h>

#include <algorithm>

namespace
{

// What the panel tells other clients it is: a desktop client that takes calls.
XmppCapabilities PanelCapabilities()
{
    // The constructor calls this twice, for the presence and for the discovery replies. Both must
    // get the same set, or the hash announced would not match the features listed.
    return XmppCapabilities::OfProgram("https://vantorvideo.example.org/panel", { "client", "pc", "VantorVideo" });
}

} // anonymous namespace

std::shared_ptr<XmppClient> XmppClient::Create(const XmppAccount& account, std::string password,
                                             XmppClientHooks hooks, XmppLinkTiming timing)
{
    // The constructor is private, which rules out make_shared. Going through here ensures that
    // shared_from_this and weak_from_this work.
    return std::shared_ptr<XmppClient>(new XmppClient(account, std::move(password), std::move(hooks), timing));
}

// The members are built in the order the header declares them: m_hooks first, since m_requests
// takes askUser from it, then m_session, to which the modules are attached. The lambdas capture
// this while later members do not exist yet, so none of them may run before construction is over.
// Without wxTheApp there is no loop to post a question to, so m_requests gets no askUser.
XmppClient::XmppClient(const XmppAccount& account, std::string password, XmppClientHooks hooks,
                       XmppLinkTiming timing)
    : m_hooks(std::move(hooks)),
      m_session(PanelCapabilities().Announcing(account), std::move(password), timing,
                XmppSession::Hooks{
                    [this](const Jid& from, const XmppStanza::Received& stanza) { return Accepts(from, stanza); },
                    [this](XmppLinkState state, const wxString& reason) { OnStateChanged(state, reason); },
                    [this](const std::function<void()>& handle) { Around(handle); } }),
      m_roster(m_session, XmppRosterModule::Hooks{ {}, {}, {}, [this](const Jid& address)
                                                   {
                                                       m_jingle.PeerLeft(address);
                                                       m_calls.PartnerLeft(address);
                                                   } }),
      m_subscriptions(m_session, [this](const Jid& from) { return m_requests.OnRequest(from); }),
      m_requests(m_subscriptions, wxTheApp ? m_hooks.askUser : nullptr,
                 [this](std::function<void()> call) { PostWhileAlive(std::move(call)); }),
      m_calls(m_session, [this](const Jid& from) { return AnswersCallsOf(from); },
              [this](const XmppCallModule::Call& call, int status) { OnCall(call, status); }),
      m_jingle(m_session,
               XmppJingleModule::Hooks{
                   [this](const Jid& from) { return AnswersCallsOf(from); },
                   [this](const XmppJingleModule::Session& session, const SessionDescription& offer)
                   { OnVideoOffered(session, offer); },
                   nullptr,
                   [this](const XmppJingleModule::Session& session, const std::string& content,
                          const MediaCandidate& candidate) { OnVideoCandidate(session, content, candidate); },
                   [this](const XmppJingleModule::Session& session, const wxString&)
                   { EndVideo(session.peer, session.sid, nullptr); } }),
      m_chat(m_session,
             XmppChatModule::Hooks{ [this](const Jid& from, const wxString& body) { OnReceived(from, body); },
                                    {},
                                    [this](const std::vector<unsigned>& sent) { OnAcknowledged(sent); },
                                    [this](const std::vector<unsigned>& sent)
                                    {
                                        // A forgotten message gets no further status. Dropping it
                                        // here keeps m_sending from holding it for as long as the
                                        // client lives.
                                        for ( unsigned number : sent )
                                            m_sending.erase(number);
                                    } },
             XmppChatModule::Options{ true, timing.pingTimeout }),
      m_services(m_session),
      m_iq(m_session, PanelCapabilities())
{
    // Call signals are messages too: they go before the chat.
    for ( XmppModule* module : std::initializer_list<XmppModule*>{ &m_roster, &m_subscriptions, &m_calls,
                                                                    &m_jingle, &m_chat, &m_services, &m_iq } )
        m_session.Add(*module);
}

XmppClient::~XmppClient()
{
    // The receivers' hooks hold a plain this, so the receivers go first, while the modules they
    // call still exist. Each one goes before its display hears that the call has ended, the same
    // order as in EndVideo.
    for ( auto& [key, video] : m_videos )
    {
        video.receiver.reset();
        if ( video.display )
            video.display->CallEnded();
    }
    m_session.Close();
}

// A gateway's session: its video is received, and shown from the first frame.
void XmppClient::OnVideoOffered(const XmppJingleModule::Session& session, const SessionDescription& offer)
{
    // Copies, because the hooks below outlive the session reference passed in.
    const wxString sid = session.sid;
    const Jid peer = session.peer;
    Video& video = m_videos[VideoKeyOf(peer, sid)];
    if ( m_hooks.openVideo )
        video.display = m_hooks.openVideo(HandleOf(session.peer));
    // The weak pointer is for the display, which is shared and may outlive the client. The
    // receiver belongs to m_videos and is destroyed with the client at the latest, so its hooks
    // capture this directly.
    std::weak_ptr<XmppClient> weak = weak_from_this();
    VideoReceiverHooks hooks;
    hooks.description = [this, peer, sid](const SessionDescription& answer) { m_jingle.Accept(peer, sid, answer); };
    hooks.localCandidate = [this, peer, sid](const std::string& content, const MediaCandidate& candidate)
    {
        m_jingle.SendCandidate(peer, sid, content, candidate);
    };
    hooks.failed = [this, peer, sid](const std::string&) { EndVideo(peer, sid, "failed-application"); };
    hooks.untrusted = [this, peer, sid](const std::string&) { EndVideo(peer, sid, "security-error"); };
    // Held weakly, so that the receiver's hook does not keep a display alive that everyone else
    // has let go of.
    hooks.firstFrame = [display = std::weak_ptr<VideoDisplay>(video.display)]
    {
        if ( std::shared_ptr<VideoDisplay> shown = display.lock() )
            shown->FirstFrame();
    };
    if ( video.display )
    {
        video.display->closedByUser = [weak, peer, sid]
        {
            if ( std::shared_ptr<XmppClient> self = weak.lock() )
                self->EndVideo(peer, sid, "success");
        };
    }
    VideoReceiverSettings settings;
    settings.latencyMs = m_hooks.videoLatencyMs;
    settings.ice = m_services.Ice();
    // With no display both sinks are null, and the receiver is still created and given the offer.
    GstElement* sink = video.display ? video.display->TakeSink() : nullptr;
    GstElement* audioSink = video.display ? video.display->TakeAudioSink() : nullptr;
    video.receiver = std::make_unique<VideoReceiver>(settings, hooks, sink, audioSink);
    video.receiver->SetOffer(offer);
}

XmppClient::VideoKey XmppClient::VideoKeyOf(const Jid& peer, const wxString& sid)
{
    return { peer.Key(), sid };
}

void XmppClient::OnVideoCandidate(const XmppJingleModule::Session& session, const std::string& content,
                                  const MediaCandidate& candidate)
{
    // A candidate can arrive after the video has ended here. It finds no entry and is dropped.
    const auto video = m_videos.find(VideoKeyOf(session.peer, session.sid));
    if ( video != m_videos.end() )
        video->second.receiver->AddRemoteCandidate(content, candidate);
}

void XmppClient::EndVideo(const Jid& peer, const wxString& sid, const char* reason)
{
    const auto found = m_videos.find(VideoKeyOf(peer, sid));
    if ( found == m_videos.end() )
        return;
    // The entry leaves the map before anything else happens. Terminate or CallEnded may lead back
    // here for the same session, and that second call then finds nothing and returns. When the
    // user closes the display, for example, the receiver stops, the peer is sent "success" and the
    // display hears CallEnded once.
    Video video = std::move(found->second);
    m_videos.erase(found);
    video.receiver.reset();
    if ( reason )
        m_jingle.Terminate(peer, sid, reason);
    if ( video.display )
        video.display->CallEnded();
}

void XmppClient::Subscribe(const std::shared_ptr<IClientEvents>& sink)
{
    // A null sink is ignored, and one that is already subscribed is not added again, so it hears
    // each event once.
    if ( sink && std::find(m_sinks.begin(), m_sinks.end(), sink) == m_sinks.end() )
        m_sinks.push_back(sink);
}

void XmppClient::Unsubscribe(const std::shared_ptr<IClientEvents>& sink)
{
    // An event already being delivered goes to a copy of this list, so a sink removed in the
    // middle of it may still hear that one event, but no later one.
    m_sinks.erase(std::remove(m_sinks.begin(), m_sinks.end(), sink), m_sinks.end());
}

void XmppClient::Attach(int protocol, bool)
{
    if ( protocol < 1 )
        throw MessagingError(wxString::Format("IMessagingClient.Attach: no protocol %d", protocol));
    // This check must come before the switch: while the user is being asked for a password the
    // session may still be in its Refused state, which would throw below although the refusal is
    // not final yet.
    if ( m_askingPassword )
        return;
    switch ( m_session.State() )
    {
        case XmppLinkState::Refused:
            throw MessagingError("IMessagingClient.Attach: signing in was refused");
        case XmppLinkState::Idle:
            m_session.Start();
            break;
        case XmppLinkState::Waiting:
            // The panel asks every second during an outage; the server is
            // tried again when the link's growing pause says so, not at once.
        case XmppLinkState::Connecting:
        case XmppLinkState::Online:
            break;
    }
}

// The one mapping of the link's state to the numbers of the attachment:
// online is success, a final refusal refused, an outage (the link waiting,
// and its retries connecting again) not available. A first sign-in under way
// is unknown: nothing has been refused or granted yet, and nobody is asked
// to authorise anything, as "pending authorization" would say.
int XmppClient::AttachmentStatusOf(XmppLinkState state, bool afterOutage)
{
    switch ( state )
    {
        case XmppLinkState::Online:
            return AttachSuccess;
        case XmppLinkState::Refused:
            return AttachRefused;
        case XmppLinkState::Waiting:
            return AttachNotAvailable;
        case XmppLinkState::Connecting:
            return afterOutage ? AttachNotAvailable : AttachUnknown;
        case XmppLinkState::Idle:
            break;
    }
    return AttachUnknown;
}

int XmppClient::AttachmentStatus()
{
    if ( m_askingPassword )
        return AttachUnknown; // neither granted nor refused yet
    return AttachmentStatusOf(m_session.State(), m_hadOutage);
}

wxString XmppClient::CurrentUserHandle()
{
    return m_session.Me().Bare();
}

std::shared_ptr<ICallCollection> XmppClient::ActiveCalls()
{
    RequireOnline("IMessagingClient.ActiveCalls");
    std::vector<std::shared_ptr<ICall>> calls;
    for ( const XmppCallModule::Call& call : m_calls.Calls() )
    {
        // An outage clears m_callObjects, so a call the module still lists may have no object
        // here. Such a call is left out.
        const auto object = m_callObjects.find(call.id);
        if ( object != m_callObjects.end() )
            calls.push_back(object->second);
    }
    return std::make_shared<XmppCallCollection>(std::move(calls));
}

std::shared_ptr<IChat> XmppClient::CreateChatWith(const wxString& handle)
{
    RequireOnline("IMessagingClient.CreateChatWith");
    // The resource is cut off, so the chat addresses the contact and not one of its devices. The
    // handle need not be in the roster.
    return std::make_shared<XmppChat>(weak_from_this(), Jid(handle).Bare());
}

std::shared_ptr<IUserCollection> XmppClient::Friends()
{
    RequireOnline("IMessagingClient.Friends");
    // The users are made anew on each call, with the name and online status of that moment. A
    // caller that wants later changes has to ask again.
    std::vector<std::shared_ptr<IUser>> users;
    for ( const XmppRosterModule::Contact& contact : m_roster.Contacts() )
        users.push_back(std::make_shared<XmppUser>(contact.jid.Bare(), contact.name,
                                                   m_roster.OnlineStatus(contact.jid)));
    return std::make_shared<XmppUserCollection>(std::move(users));
}

std::shared_ptr<IChatMessage> XmppClient::SendChatMessage(const wxString& peer, const wxString& text)
{
    RequireOnline("IChat.SendMessage");
    // The number ties the message to its acknowledgement: OnAcknowledged looks it up in m_sending
    // to report the same object as sent. The "sending" event is only queued here, so the caller
    // has the message in hand before a sink hears of it.
    const unsigned number = m_chat.Send(Jid(peer), text);
    auto message = std::make_shared<XmppChatMessage>(CurrentUserHandle(), text);
    m_sending[number] = message;
    Deliver([message](IClientEvents& sink) { sink.MessageStatus(message, ChatMessageSending); });
    return message;
}

void XmppClient::RequireOnline(const char* operation) const
{
    if ( m_session.State() != XmppLinkState::Online )
        throw MessagingError(wxString(operation) + ": not signed in");
}

void XmppClient::Around(const std::function<void()>& handle)
{
    // shared_from_this needs an owner, so link events may be handled only while a shared_ptr holds
    // the client.
    const std::shared_ptr<XmppClient> keepAlive = shared_from_this(); // sinks may let go of us
    // While this is set, Deliver only queues. Everything the link event causes is therefore
    // delivered after the module has finished its work, in one go.
    m_handlingLinkEvent = true;
    handle();
    m_handlingLinkEvent = false;
    DeliverPending();
}

void XmppClient::OnStateChanged(XmppLinkState state, const wxString& reason)
{
    if ( state == XmppLinkState::Waiting )
    {
        // m_hadOutage makes the retries count as an outage and not as a first sign-in.
        // m_outageTold limits the message to the user to one per outage. Both stay set until the
        // link is online, so Waiting, Connecting, Waiting, Online tells the user once.
        m_hadOutage = true;
        m_callObjects.clear();
        if ( !m_outageTold && m_hooks.tellUser )
            m_hooks.tellUser(reason + "; retrying...");
        m_outageTold = true;
    }
    else if ( state == XmppLinkState::Refused )
    {
        OnRefused(reason);
        return;
    }
    else if ( state == XmppLinkState::Online )
    {
        m_outageTold = false;
        m_hadOutage = false;
    }
    ReportStatus(state);
}

// A remembered password that the server refuses may be an old one: the user
// is asked for the new one, after the stream's turn.
void XmppClient::OnRefused(const wxString& reason)
{
    // The user is asked only if the credentials were the cause, a hook to ask with is set and
    // there is an event loop to ask from. Otherwise the refusal is final and is reported at once.
    if ( !m_session.CredentialsRefused() || !m_hooks.askNewPassword || !wxTheApp )
    {
        if ( m_hooks.tellUser )
            m_hooks.tellUser("Signing in to " + CurrentUserHandle() + " was refused: " + reason);
        ReportStatus(XmppLinkState::Refused);
        return;
    }
    // Set before the question is posted, so that in the meantime Attach does nothing and
    // AttachmentStatus says unknown. No status event leaves either, since the outcome is still
    // open.
    m_askingPassword = true;
    std::weak_ptr<XmppClient> weak = weak_from_this();
    wxTheApp->CallAfter([weak, reason]
    {
        if ( std::shared_ptr<XmppClient> self = weak.lock() )
            self->AskForNewPassword(reason);
    });
}

void XmppClient::AskForNewPassword(const wxString& reason)
{
    // The owner may let go of the client while the question is open, and members are used after it
    // returns.
    const std::shared_ptr<XmppClient> keepAlive = shared_from_this();
    std::optional<std::string> password = m_hooks.askNewPassword();
    m_askingPassword = false;
    if ( password )
    {
        m_session.SignInAgain(std::move(*password));
        return;
    }
    // Without the hook, OnRefused takes its first branch: it tells the user and reports the
    // refusal. It also means that a user who cancelled once is not asked again by this client.
    m_hooks.askNewPassword = nullptr; // the refusal stands
    OnRefused(reason);
}

void XmppClient::ReportStatus(XmppLinkState state)
{
    const int status = AttachmentStatusOf(state, m_hadOutage);
    // Unknown is never sent, and a repeated status is sent once. In an outage Waiting reports "not
    // available", and the Connecting of each retry maps to the same number and stays silent.
    // Coming online then sends "available" followed by "success".
    if ( status == m_reportedStatus || status == AttachUnknown )
        return;
    // The client is available again before it is attached again.
    if ( status == AttachSuccess && m_reportedStatus == AttachNotAvailable )
        Deliver([](IClientEvents& sink) { sink.AttachmentStatus(AttachAvailable); });
    // Changed only after the check above, which needs the previous status.
    m_reportedStatus = status;
    Deliver([status](IClientEvents& sink) { sink.AttachmentStatus(status); });
}

// Roster contacts are heard; anyone may ask to become one.
bool XmppClient::Accepts(const Jid& from, const XmppStanza::Received& stanza) const
{
    return m_roster.Find(from) || (stanza.Name() == "presence" && stanza.Type() == "subscribe");
}

// The client stands while the call runs, though a question it asks may let
// the sinks let go of it.
void XmppClient::PostWhileAlive(std::function<void()> call)
{
    std::weak_ptr<XmppClient> weak = weak_from_this();
    wxTheApp->CallAfter([weak, call = std::move(call)]
    {
        if ( const std::shared_ptr<XmppClient> self = weak.lock() )
            call();
    });
}

bool XmppClient::AnswersCallsOf(const Jid& from) const
{
    // Without an isGateway hook no call or video session is answered. The hook gets the handle as
    // the roster spells it, so it can compare it with a stored name.
    return m_roster.Find(from) && m_hooks.isGateway && m_hooks.isGateway(HandleOf(from));
}

// A contact is named as the roster writes it, whatever case its stanzas use.
wxString XmppClient::HandleOf(const Jid& jid) const
{
    const XmppRosterModule::Contact* contact = m_roster.Find(jid);
    return contact ? contact->jid.Bare() : jid.Bare();
}

void XmppClient::OnReceived(const Jid& from, const wxString& body)
{
    auto message = std::make_shared<XmppChatMessage>(HandleOf(from), body);
    Deliver([message](IClientEvents& sink) { sink.MessageStatus(message, ChatMessageReceived); });
}

void XmppClient::OnAcknowledged(const std::vector<unsigned>& sent)
{
    for ( unsigned number : sent )
    {
        // A number without an entry, such as one forgotten earlier, is skipped. The entry is
        // erased before the event is queued, so a message is reported as sent at most once.
        const auto found = m_sending.find(number);
        if ( found == m_sending.end() )
            continue;
        std::shared_ptr<IChatMessage> message = found->second;
        m_sending.erase(found);
        Deliver([message](IClientEvents& sink) { sink.MessageStatus(message, ChatMessageSent); });
    }
}

void XmppClient::OnCall(const XmppCallModule::Call& call, int status)
{
    // Each call id keeps one object from its first status to its last, so sinks can recognise the
    // call by the object. A status for an unknown id, even the final one, creates it.
    std::shared_ptr<XmppCall>& object = m_callObjects[call.id];
    if ( !object )
        object = std::make_shared<XmppCall>(HandleOf(call.partner), call.partner.Full(), call.id);
    // A copy is needed because the erase below destroys the map entry that object refers to.
    std::shared_ptr<XmppCall> told = object;
    if ( status == CallFinished )
        m_callObjects.erase(call.id);
    Deliver([told, status](IClientEvents& sink) { sink.CallStatus(told, status); });
}

// The one rule for the sinks: every event joins one queue, in the order it
// happened, and the queue is emptied from the event loop only: at the end of
// the link event that caused it, or, for an event of a caller's own call (the
// "sending" of SendMessage), by a call posted to the loop. So no sink runs
// inside a call of its owner's, and none overtakes another.
void XmppClient::Deliver(std::function<void(IClientEvents&)> event)
{
    m_pending.push_back(std::move(event));
    // Nothing is posted if a delivery is already certain to follow: at the end of the link event,
    // in the loop under way, or from an earlier post. Two messages sent in a row thus share one
    // posted call. Without wxTheApp the events wait for the next link event.
    if ( m_handlingLinkEvent || m_delivering || m_deliveryPosted || !wxTheApp )
        return;
    m_deliveryPosted = true;
    std::weak_ptr<XmppClient> weak = weak_from_this();
    wxTheApp->CallAfter([weak]
    {
        // Holding self until DeliverPending returns keeps the client alive even if a sink drops
        // the last other reference.
        if ( std::shared_ptr<XmppClient> self = weak.lock() )
        {
            self->m_deliveryPosted = false;
            self->DeliverPending();
        }
    });
}

void XmppClient::DeliverPending()
{
    // A sink may run the event loop, by showing a dialog for instance, and link events handled
    // meanwhile come back here. Returning keeps the order: their events follow once the present
    // one has reached all its sinks.
    if ( m_delivering )
        return; // the delivery under way, further up, takes them
    m_delivering = true;
    while ( !m_pending.empty() )
    {
        // The event is taken out of the queue before any sink runs, since a sink may add events to
        // it. The list of sinks is copied for each event, so subscribing or unsubscribing inside a
        // sink does not disturb the loop and takes effect from the next event.
        const std::function<void(IClientEvents&)> event = std::move(m_pending.front());
        m_pending.pop_front();
        const std::vector<std::shared_ptr<IClientEvents>> sinks = m_sinks;
        for ( const std::shared_ptr<IClientEvents>& sink : sinks )
            event(*sink);
    }
    m_delivering = false;
}
