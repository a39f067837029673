/*
 * Plays the other end of a call over XMPP for tests and writes down what its partner does wrong.
 * The listener brings each stanza to OnStanza(), from where the call is found by its session id
 * and moved on: proposal, proceed, then Jingle with a StrictMedia for the call. The media answers
 * through the hooks set in Start(), which turn descriptions and candidates back into stanzas.
 * Candidates wait until the call is described, and once it has ended, late Jingle, descriptions
 * and candidates are not acted on. Tests run the event loop in the waiting methods, then read
 * Faults() and Progress().
 */
#include "StrictPeer.h"

#include "StrictChecks.h"

#include "messaging/Jid.h"
#include "messaging/xmpp/JingleContent.h"
#include "support/EventLoop.h"

#include <glib.h>

using TestingSupport::RunLoopUntil;
using XmppStanza::Attr;

namespace
{

std::string Utf8(const wxString& text)
{
    return text.utf8_string();
}

std::string Uuid()
{
    gchar* uuid = g_uuid_string_random();
    const std::string text = uuid;
    g_free(uuid);
    return text;
}

std::string Names(const std::set<std::string>& media)
{
    // The set is sorted, so the text does not depend on the order of the contents: video and audio
    // give "audio+video", an empty set gives "no media".
    std::string names;
    for ( const std::string& name : media )
        names += (names.empty() ? "" : "+") + name;
    return names.empty() ? "no media" : names;
}

constexpr char DiscoInfoNs[] = "http://jabber.org/protocol/disco#info";
constexpr char CapsNs[] = "http://jabber.org/protocol/caps";
constexpr char CapsNode[] = "https://strict.example.org/client";

// An element without character data, as XML.
std::string XmlOf(const XmppElement& element)
{
    std::string xml = "<" + element.name;
    for ( const auto& [name, value] : element.attributes )
        xml += Attr(name.c_str(), wxString::FromUTF8(value));
    if ( element.children.empty() )
        return xml + "/>";
    xml += ">";
    for ( const XmppElement& child : element.children )
        xml += XmlOf(child);
    return xml + "</" + element.name + ">";
}

// OnCallMessage() tries these in order and handles the first one that it finds in a message. It
// treats propose apart, because the call of a proposal does not exist yet.
const char* const CallSignals[] = { "propose", "proceed", "reject", "retract", "finish" };

// The condition inside a <reason/>, or nothing.
std::string ReasonOf(const XmppElement& element)
{
    const XmppElement* reason = element.Child("reason", Jingle::Ns);
    if ( !reason || reason->children.empty() )
        return std::string();
    // The condition is the name of the first child, so a reason that holds a decline element gives
    // "decline".
    return reason->children.front().name;
}

// One hex digit of every fingerprint changed, as a man in the middle would
// show his own certificate.
void AlterFingerprints(SessionDescription& description)
{
    for ( MediaContent& content : description.contents )
    {
        const size_t digit = content.fingerprint.find_first_of("0123456789ABCDEFabcdef");
        // The new digit is sure to differ: 3A becomes 0A, and 0F becomes 1F. Length and colons
        // stay, so the value still reads as a fingerprint and fails in the comparison instead.
        if ( digit != std::string::npos )
            content.fingerprint[digit] = content.fingerprint[digit] == '0' ? '1' : '0';
    }
}

} // anonymous namespace

StrictPeer::StrictPeer(const std::string& user, const std::string& password, unsigned short port,
                       const std::string& cafile, Answering answering)
    : m_answering(answering),
      m_peer(user, password, port, cafile)
{
    m_peer.AcceptSubscriptions();
    m_peer.SetListener([this](const XmppStanza::Received& stanza) { OnStanza(stanza); });
}

// Waits first for the connection and then for our own JID, each up to timeoutMs, so the whole can
// take twice that. A filled m_whoAmI also marks the ping as sent, so a repeated call sends no
// other; OnIqAnswer() recognises the reply by this id and fills m_me.
bool StrictPeer::WaitOnline(int timeoutMs)
{
    if ( !m_peer.WaitOnline(timeoutMs) )
        return false;
    // The server's answer to a ping tells the full JID it bound.
    if ( m_whoAmI.empty() )
    {
        m_whoAmI = "whoami" + std::to_string(++m_nextId);
        m_peer.Send(XmppStanza::Ping("localhost", m_whoAmI));
    }
    return RunLoopUntil([this] { return !m_me.empty(); }, timeoutMs);
}

// Serves both as the answer to a disco#info query and as the input of the hash in
// AnnounceCapabilities(). Both must come from the same list, or a partner that checks the hash
// would find it wrong. With IgnoreBundle the grouping feature is left out, so the partner can tell
// beforehand.
XmppElement StrictPeer::DiscoInfo() const
{
    XmppElement query{ "query", { { "xmlns", DiscoInfoNs } }, "", {} };
    query.children.push_back({ "identity", { { "category", "client" }, { "type", "phone" }, { "name", "Strict" } },
                               "", {} });
    std::vector<const char*> features = { DiscoInfoNs, CapsNs, Jingle::Ns, Jingle::RtpNs,
                                          "urn:xmpp:jingle:apps:rtp:audio", "urn:xmpp:jingle:apps:rtp:video",
                                          Jingle::IceUdpNs, Jingle::DtlsNs, XmppStanza::JingleMessageNs };
    if ( m_answering != Answering::IgnoreBundle )
        features.push_back(Jingle::GroupingNs);
    for ( const char* feature : features )
        query.children.push_back({ "feature", { { "var", feature } }, "", {} });
    return query;
}

void StrictPeer::AnnounceCapabilities()
{
    m_peer.Send("<presence><c" + Attr("xmlns", CapsNs) + Attr("hash", "sha-1") + Attr("node", CapsNode)
                + Attr("ver", StrictChecks::CapsVersion(DiscoInfo())) + "/></presence>");
}

// Answers to our own requests are sorted out before the rest, because an iq of type result or
// error must not be answered. Any other iq is a request and gets a reply, if only
// service-unavailable.
void StrictPeer::OnStanza(const XmppStanza::Received& stanza)
{
    if ( stanza.Name() == "message" )
        OnCallMessage(stanza);
    else if ( stanza.Name() != "iq" )
        return;
    else if ( stanza.Type() == "result" || stanza.Type() == "error" )
        OnIqAnswer(stanza);
    else if ( const XmppElement* jingle = stanza.Child("jingle", Jingle::Ns); jingle && stanza.Type() == "set" )
        OnJingle(stanza, *jingle);
    else if ( stanza.Child("query", DiscoInfoNs) && stanza.Type() == "get" )
        m_peer.Send("<iq" + Attr("type", "result") + Attr("to", stanza.From()) + Attr("id", stanza.Id()) + ">"
                    + XmlOf(DiscoInfo()) + "</iq>");
    else
        m_peer.Send(XmppStanza::IqServiceUnavailable(stanza));
}

void StrictPeer::OnCallMessage(const XmppStanza::Received& message)
{
    for ( const char* name : CallSignals )
    {
        const XmppElement* signal = message.Child(name, XmppStanza::JingleMessageNs);
        if ( !signal )
            continue;
        const std::string element = name;
        if ( element == "propose" )
        {
            OnPropose(message, *signal);
            return;
        }
        Call* call = FindCall(signal->Attribute("id"));
        if ( !call )
        {
            Fault("a " + element + " from " + Utf8(message.From()) + " for a call we do not know");
            return;
        }
        if ( element == "proceed" )
            OnProceed(message, *call);
        else
        {
            call->rejected = element == "reject";
            const std::string reason = ReasonOf(*signal);
            // A reject may come without a reason and ends the call as "reject"; retract and finish
            // must carry one. A finish with the reason success ends it as "success", one without a
            // reason as "no reason" and with a fault.
            if ( element != "reject" && reason.empty() )
                Fault("the " + element + " of " + Utf8(call->sid) + " carries no <reason/>");
            End(*call, element == "reject" ? element : reason.empty() ? "no reason" : reason);
        }
        return;
    }
}

void StrictPeer::OnPropose(const XmppStanza::Received& message, const XmppElement& propose)
{
    const std::set<std::string> media = StrictChecks::DescribedMedia(propose);
    // Without audio no Call is made, so a later signal with this id is reported as one for an
    // unknown call.
    if ( !media.count("audio") )
    {
        Fault("the proposal " + Utf8(propose.Attribute("id")) + " from " + Utf8(message.From())
              + " has no audio description: ignored, as Monal ignores it");
        return;
    }
    for ( const std::string& fault : StrictChecks::CheckProposal(message, propose) )
        Fault(fault);
    auto call = std::make_unique<Call>();
    call->sid = propose.Attribute("id");
    call->partner = message.From();
    call->proposedMedia = media;
    if ( m_answering == Answering::Decline )
    {
        // Set right away, so that OnJingle() refuses a session that is initiated in spite of the
        // reject.
        call->ended = "decline";
        SendMessage(call->partner, "<reject" + Attr("xmlns", XmppStanza::JingleMessageNs) + Attr("id", call->sid)
                                       + "><reason" + Attr("xmlns", Jingle::Ns) + "><decline/></reason></reject>");
    }
    else
    {
        // To the very resource that proposed.
        call->proceeded = true;
        SendMessage(call->partner, "<proceed" + Attr("xmlns", XmppStanza::JingleMessageNs) + Attr("id", call->sid)
                                       + "/>");
    }
    m_calls.push_back(std::move(call));
}

// Only proposes: the partner stays the bare JID, and there is no media, until a device takes the
// call in OnProceed(). Both media are proposed because StrictMedia::Offer() offers both.
void StrictPeer::Place(const wxString& bareJid)
{
    auto call = std::make_unique<Call>();
    call->sid = Uuid();
    call->partner = bareJid;
    call->placedByUs = true;
    call->proposedMedia = { "audio", "video" };
    std::string descriptions;
    for ( const char* media : { "audio", "video" } )
        descriptions += "<description" + Attr("xmlns", Jingle::RtpNs) + Attr("media", media) + "/>";
    SendMessage(bareJid, "<propose" + Attr("xmlns", XmppStanza::JingleMessageNs) + Attr("id", call->sid) + ">"
                             + descriptions + "</propose>");
    m_calls.push_back(std::move(call));
}

void StrictPeer::OnProceed(const XmppStanza::Received& message, Call& call)
{
    // A second proceed, as from another device of the same contact, is a fault; acting on it would
    // replace the media of the running call.
    if ( !call.placedByUs || call.proceeded )
    {
        Fault("a proceed from " + Utf8(message.From()) + " for a call it did not take from us");
        return;
    }
    call.proceeded = true;
    // Set before the offer is made, because the session-initiate goes to call.partner and has to
    // reach the device that took the call.
    call.partner = message.From();
    Start(call, true);
    call.media->Offer();
}

void StrictPeer::OnJingle(const XmppStanza::Received& iq, const XmppElement& jingle)
{
    Call* call = FindCall(jingle.Attribute("sid"));
    // The session id alone is not enough: the sender must also be the call's partner. An ended
    // call gets the same error as an unknown one, but without a fault; its media is stopped and
    // must not be given candidates any more.
    const bool known = call && Jid(call->partner).Covers(Jid(iq.From()));
    // What was on its way when we ended the session is not the partner's fault.
    if ( !known || !call->ended.empty() )
    {
        if ( !known )
            Fault("a Jingle " + Utf8(jingle.Attribute("action")) + " from " + Utf8(iq.From())
                  + " for a session that no proposal announced");
        m_peer.Send(XmppStanza::IqError(iq, "cancel", "item-not-found",
                                        "<unknown-session" + Attr("xmlns", Jingle::ErrorsNs) + "/>"));
        return;
    }
    // Acknowledged before it is acted on, so that the partner has this answer ahead of any request
    // of ours that follows from it. Later problems become faults or a session-terminate, not an iq
    // error.
    m_peer.Send(XmppStanza::IqResult(iq));
    const wxString action = jingle.Attribute("action");
    // The tests for media keep the order: a session is initiated once, and an accept or a
    // candidate needs media that exists. What comes out of turn falls through to the last branch.
    if ( action == "session-initiate" && !call->placedByUs && !call->media )
        OnInitiate(iq, jingle, *call);
    else if ( action == "session-accept" && call->placedByUs && call->media )
        OnAccept(jingle, *call);
    else if ( action == "transport-info" && call->media )
    {
        for ( const auto& [content, candidate] : Jingle::ReadCandidates(jingle) )
            call->media->AddRemoteCandidate(content, candidate);
    }
    else if ( action == "session-terminate" )
    {
        const std::string reason = ReasonOf(jingle);
        if ( reason.empty() )
            Fault("the session-terminate of " + Utf8(call->sid) + " carries no <reason/>");
        End(*call, reason.empty() ? "no reason" : reason);
    }
    else
        Fault("an unexpected Jingle " + Utf8(action) + " from " + Utf8(iq.From()));
}

void StrictPeer::OnInitiate(const XmppStanza::Received& iq, const XmppElement& jingle, Call& call)
{
    const bool bundle = m_answering != Answering::IgnoreBundle;
    for ( const std::string& fault : StrictChecks::CheckInitiate(iq, jingle, bundle) )
        Fault(fault);
    // As Conversations does: the session must be the call that was proposed.
    const std::set<std::string> media = StrictChecks::ContentMedia(jingle);
    // The sets must be equal: audio alone where audio and video were proposed ends the session,
    // and so does a video that was not proposed.
    if ( media != call.proposedMedia )
    {
        Fault("session-initiate of " + Utf8(call.sid) + " carries " + Names(media) + " where " + Names(call.proposedMedia)
              + " were proposed");
        Terminate(call, "failed-application");
        return;
    }
    if ( RefusedForFingerprints(jingle, call) )
        return;
    const SessionDescription offer = Jingle::ReadContents(jingle, Jingle::Side::Initiator);
    // Kept before the media starts, because CheckCertificates() compares with them as soon as DTLS
    // is up.
    for ( const MediaContent& content : offer.contents )
        call.partnerFingerprints.push_back(content.fingerprint);
    Start(call, bundle);
    call.media->Answer(offer);
}

// A description without a strong fingerprint on every content ends the
// session, as strict clients end it.
bool StrictPeer::RefusedForFingerprints(const XmppElement& jingle, Call& call)
{
    // On true the call has been terminated and any media it has is stopped, so the caller must
    // return at once.
    const std::vector<std::string> missing = StrictChecks::MissingFingerprints(jingle);
    for ( const std::string& fault : missing )
        Fault(fault);
    if ( missing.empty() )
        return false;
    Terminate(call, "security-error");
    return true;
}

void StrictPeer::OnAccept(const XmppElement& jingle, Call& call)
{
    for ( const std::string& fault : StrictChecks::CheckAccept(jingle) )
        Fault(fault);
    if ( RefusedForFingerprints(jingle, call) )
        return;
    call.accepted = true;
    const SessionDescription answer = Jingle::ReadContents(jingle, Jingle::Side::Responder);
    for ( const MediaContent& content : answer.contents )
        call.partnerFingerprints.push_back(content.fingerprint);
    call.media->AcceptAnswer(answer);
}

void StrictPeer::Start(Call& call, bool bundle)
{
    // The hooks hold a reference to the Call, so it must stay in place while its media lives.
    // m_calls stores unique_ptrs, so a growing vector moves the pointers and not the calls.
    StrictMedia::Hooks hooks;
    hooks.description = [this, &call](const SessionDescription& description) { OnLocalDescription(call, description); };
    hooks.candidate = [this, &call](const std::string& content, const MediaCandidate& candidate)
    {
        SendCandidate(call, content, candidate);
    };
    hooks.failed = [this, &call](const std::string& reason) { Fault(Utf8(call.sid) + ": " + reason); };
    hooks.connected = [this, &call] { CheckCertificates(call); };
    call.media = std::make_unique<StrictMedia>(bundle, std::move(hooks));
}

// Sends the media's description as session-initiate or session-accept, depending on who placed the
// call. It is taken by value because an answer may be altered here, while webrtcbin goes on with
// the true one: a changed fingerprint then no longer matches the certificate that is shown.
void StrictPeer::OnLocalDescription(Call& call, SessionDescription description)
{
    if ( !call.ended.empty() )
        return;
    if ( call.placedByUs )
    {
        call.local = description;
        call.described = true;
        SendJingle(call, "session-initiate", Attr("initiator", m_me),
                   Jingle::ContentsXml(description, Jingle::Side::Initiator));
    }
    else
    {
        if ( m_answering == Answering::AlteredFingerprint )
            AlterFingerprints(description);
        else if ( m_answering == Answering::NoFingerprint )
            for ( MediaContent& content : description.contents )
                content.fingerprint.clear();
        else if ( m_answering == Answering::IgnoreBundle )
            description.bundle.clear();
        call.local = description;
        call.described = true;
        call.accepted = true;
        SendJingle(call, "session-accept", Attr("responder", m_me),
                   Jingle::ContentsXml(description, Jingle::Side::Responder));
    }
    // These follow the description, since the partner does not know the session before it.
    // described is already true, so SendCandidate() does not queue them again. The clear() is
    // there because the content of a moved-from container is unspecified.
    const auto unsent = std::move(call.unsentCandidates);
    call.unsentCandidates.clear();
    for ( const auto& [content, candidate] : unsent )
        SendCandidate(call, content, candidate);
}

void StrictPeer::SendCandidate(Call& call, const std::string& content, const MediaCandidate& candidate)
{
    if ( !call.ended.empty() )
        return;
    if ( !call.described )
    {
        call.unsentCandidates.emplace_back(content, candidate);
        return;
    }
    // A candidate whose content is not in the description that was sent goes nowhere.
    for ( const MediaContent& described : call.local.contents )
    {
        if ( described.name == content )
            SendJingle(call, "transport-info", "",
                       Jingle::CandidateXml(described, candidate,
                                            call.placedByUs ? Jingle::Side::Initiator : Jingle::Side::Responder));
    }
}

// GStreamer's DTLS takes any certificate: a standard client compares the
// one it was shown with the fingerprint that was signalled, and hangs up on
// a man in the middle.
void StrictPeer::CheckCertificates(Call& call)
{
    if ( !call.ended.empty() )
        return;
    // Each certificate has to match the fingerprint of some content, not of a particular one, and
    // hex digits compare without regard to case. The first mismatch ends the call, so one fault is
    // written even if several differ. With no certificate to read, nothing is compared.
    for ( const std::string& pem : call.media->RemoteCertificates() )
    {
        const std::string shown = StrictChecks::Sha256Fingerprint(pem);
        bool signalled = false;
        for ( const std::string& fingerprint : call.partnerFingerprints )
            signalled = signalled || g_ascii_strcasecmp(fingerprint.c_str(), shown.c_str()) == 0;
        if ( !signalled )
        {
            Fault("the certificate that " + Utf8(call.partner) + " showed (" + shown
                  + ") is not the one it signalled");
            Terminate(call, "security-error");
            return;
        }
    }
}

// An error in reply to this request is not counted as a fault, because the call has ended by the
// time it arrives.
void StrictPeer::Terminate(Call& call, const std::string& reason)
{
    SendJingle(call, "session-terminate", "",
               "<reason" + Attr("xmlns", Jingle::Ns) + "><" + reason + "/></reason>");
    End(call, reason);
}

// The first ending is the one that counts: a finish follows a terminate.
void StrictPeer::End(Call& call, const std::string& reason)
{
    if ( call.ended.empty() )
        call.ended = reason;
    // Stopped but not destroyed: this can run inside one of the media's own hooks, as when
    // CheckCertificates() terminates the call, and Progress() still reads the counters. A later
    // ending may stop it again.
    if ( call.media )
        call.media->Stop();
}

// Sends one request and remembers it under its id before it goes out, so that OnIqAnswer() can say
// what was refused. The record holds the session id rather than a pointer to the Call. attributes
// and inner are inserted as they are, so they must be finished XML.
void StrictPeer::SendJingle(const Call& call, const std::string& action, const std::string& attributes,
                            const std::string& inner)
{
    const std::string id = "strict" + std::to_string(++m_nextId);
    m_requests[id] = Request{ call.sid, action + " of " + Utf8(call.sid) + " to " + Utf8(call.partner) };
    m_peer.Send("<iq" + Attr("type", "set") + Attr("to", call.partner) + Attr("id", id) + "><jingle"
                + Attr("xmlns", Jingle::Ns) + Attr("action", action) + Attr("sid", call.sid) + attributes + ">" + inner
                + "</jingle></iq>");
}

void StrictPeer::SendMessage(const wxString& to, const std::string& inner)
{
    m_peer.Send("<message" + Attr("type", "chat") + Attr("to", to) + Attr("id", Uuid()) + ">" + inner + "<store"
                + Attr("xmlns", XmppStanza::HintsNs) + "/></message>");
}

void StrictPeer::OnIqAnswer(const XmppStanza::Received& iq)
{
    const std::string id = Utf8(iq.Id());
    // m_me is filled once, so the capabilities are announced once too. The ping is not in
    // m_requests, so the lookup below ends the method for it.
    if ( id == m_whoAmI && m_me.empty() )
    {
        m_me = iq.Attribute("to");
        AnnounceCapabilities();
    }
    const auto request = m_requests.find(id);
    if ( request == m_requests.end() )
        return;
    // What crossed the partner's ending is not its fault.
    const Call* call = FindCall(request->second.sid);
    if ( iq.Type() == "error" && call && call->ended.empty() )
    {
        const XmppElement* error = iq.Child("error");
        // The condition is the name of the error's first child, such as item-not-found; "?" stands
        // for an error without one.
        const std::string condition = error && !error->children.empty() ? error->children.front().name : "?";
        Fault("the " + request->second.what + " was refused: " + condition);
    }
    m_requests.erase(request);
}

StrictPeer::Call* StrictPeer::FindCall(const wxString& sid)
{
    for ( const std::unique_ptr<Call>& call : m_calls )
    {
        if ( call->sid == sid )
            return call.get();
    }
    return nullptr;
}

const StrictPeer::Call* StrictPeer::CallWith(const wxString& bareJid) const
{
    // Searched from the newest call back: after two calls with the same contact, the second is the
    // one found.
    for ( auto call = m_calls.rbegin(); call != m_calls.rend(); ++call )
    {
        if ( Jid((*call)->partner).SameContact(Jid(bareJid)) )
            return call->get();
    }
    return nullptr;
}

bool StrictPeer::WaitForCall(const wxString& bareJid, const std::function<bool(const Call&)>& test, int timeoutMs)
{
    // The call is looked up afresh in each round, so one that is proposed during the wait is found
    // too, and test is not called before there is one.
    return RunLoopUntil([&]
    {
        const Call* call = CallWith(bareJid);
        return call && test(*call);
    }, timeoutMs);
}

// Collects and goes on; whether the call ends is up to the caller.
void StrictPeer::Fault(const std::string& text)
{
    m_faults.push_back(text);
}

std::string StrictPeer::Faults() const
{
    std::string text;
    for ( const std::string& fault : m_faults )
        text += fault + "\n";
    return text;
}

std::string StrictPeer::Progress(const wxString& bareJid) const
{
    const Call* call = CallWith(bareJid);
    if ( !call )
        return "no call with " + Utf8(bareJid) + "\n";
    // The middle part reads, for instance, "proceeded, accepted, going on". The counts follow once
    // media has been made, and they can still be read after it was stopped.
    std::string text = "the call " + Utf8(call->sid) + (call->placedByUs ? " placed by us to " : " from ")
                       + Utf8(call->partner) + ": " + (call->proceeded ? "proceeded" : "no proceed")
                       + (call->accepted ? ", accepted" : ", no session-accept")
                       + (call->ended.empty() ? ", going on" : ", ended: " + call->ended);
    if ( call->media )
        text += ", " + std::to_string(call->media->Frames()) + " frames, "
                + std::to_string(call->media->AudioBuffers()) + " audio buffers";
    return text + "\n";
}
