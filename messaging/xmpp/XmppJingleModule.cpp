/*
 * Keeps a table of Jingle sessions, turning incoming iq requests into hook calls and the owner's
 * calls into iq requests. Incoming sets pass from Handle through OnRequest to OnInitiate or
 * OnSessionRequest. Outgoing actions pass through SendAction, which notes the request id while the
 * session is in the table, so that an error reply can end it. Hooks may call back into the module,
 * so a session enters the table before it is offered and leaves it before its end is reported.
 */
#include "messaging/xmpp/XmppJingleModule.h"

#include "messaging/xmpp/XmppStanza.h"

#include <algorithm>

using XmppStanza::Attr;

namespace
{

const char* const UnknownSession = "<unknown-session xmlns='urn:xmpp:jingle:errors:1'/>";

} // anonymous namespace

bool XmppJingleModule::Handle(const XmppInbound& inbound)
{
    const XmppStanza::Received& stanza = inbound.stanza;
    if ( stanza.Name() != "iq" )
        return false;
    const wxString type = stanza.Type();
    if ( type == "result" || type == "error" )
    {
        // Only the peer a request went to answers it.
        const auto request = m_requests.find(stanza.Id());
        // The comparison uses the contact key, so another sign-in of the same contact may answer
        // too.
        if ( request == m_requests.end() || request->second.first != inbound.from.Key() )
            return false;
        OnAnswerToUs(inbound);
        return true;
    }
    const XmppElement* jingle = stanza.Child("jingle", Jingle::Ns);
    if ( type != "set" || !jingle )
        return false;
    OnRequest(inbound, *jingle);
    return true;
}

// An error to one of our requests ends its session; a result needs nothing.
void XmppJingleModule::OnAnswerToUs(const XmppInbound& inbound)
{
    // Handle has just found this id, so the lookup needs no check. The key is copied because the
    // erase destroys the stored one.
    const auto request = m_requests.find(inbound.stanza.Id());
    const Key key = request->second;
    m_requests.erase(request);
    if ( inbound.stanza.Type() == "error" )
        End(key, "failed-transport");
}

void XmppJingleModule::OnRequest(const XmppInbound& inbound, const XmppElement& jingle)
{
    const XmppStanza::Received& stanza = inbound.stanza;
    const wxString action = jingle.Attribute("action");
    const wxString sid = jingle.Attribute("sid");
    if ( sid.empty() || action.empty() )
    {
        m_outlet.Send(XmppStanza::IqError(stanza, "modify", "bad-request"));
        return;
    }
    // Comes before the lookup, since a new offer has no session to find yet.
    if ( action == "session-initiate" )
    {
        OnInitiate(inbound, jingle, sid);
        return;
    }
    const auto found = m_sessions.find(KeyOf(inbound.from, sid));
    if ( found == m_sessions.end() )
    {
        m_outlet.Send(XmppStanza::IqError(stanza, "cancel", "item-not-found", UnknownSession));
        return;
    }
    OnSessionRequest(inbound, jingle, action, found->second);
}

// Each branch replies to the request first, so the acknowledgement goes out ahead of whatever a
// hook sends. A session-accept for a session in which we are the responder falls through to
// feature-not-implemented.
void XmppJingleModule::OnSessionRequest(const XmppInbound& inbound, const XmppElement& jingle,
                                        const wxString& action, Entry& entry)
{
    const XmppStanza::Received& stanza = inbound.stanza;
    if ( action == "session-accept" && entry.session.us == Jingle::Side::Initiator )
    {
        m_outlet.Send(XmppStanza::IqResult(stanza));
        // The entry was found under this sender's contact key, so the map key still fits after the
        // change; later actions go to this full address.
        entry.session.peer = inbound.from; // the sign-in that took it
        if ( m_hooks.accepted )
            m_hooks.accepted(entry.session, Jingle::ReadContents(jingle, Jingle::Side::Responder));
    }
    else if ( action == "transport-info" )
    {
        m_outlet.Send(XmppStanza::IqResult(stanza));
        // The copy outlives the entry: if the hook ends the session at the first of three
        // candidates, Has fails for the other two and they are skipped.
        const Session session = entry.session;
        for ( const auto& [content, candidate] : Jingle::ReadCandidates(jingle) )
        {
            // A hook may end the session: `entry` is not used again.
            if ( m_hooks.candidate && Has(session.peer, session.sid) )
                m_hooks.candidate(session, content, candidate);
        }
    }
    else if ( action == "session-terminate" )
    {
        m_outlet.Send(XmppStanza::IqResult(stanza));
        End(KeyOf(entry.session), Jingle::ReasonOf(jingle, "general-error"));
    }
    else if ( action == "session-info" )
    {
        m_outlet.Send(XmppStanza::IqResult(stanza)); // ringing, mute ...: nothing to do
    }
    else
    {
        m_outlet.Send(XmppStanza::IqError(stanza, "cancel", "feature-not-implemented"));
    }
}

void XmppJingleModule::OnInitiate(const XmppInbound& inbound, const XmppElement& jingle, const wxString& sid)
{
    const XmppStanza::Received& stanza = inbound.stanza;
    const Key key = KeyOf(inbound.from, sid);
    // A repeated offer leaves the existing session as it is.
    if ( m_sessions.count(key) )
    {
        m_outlet.Send(XmppStanza::IqError(stanza, "cancel", "conflict"));
        return;
    }
    // Even an offer about to be declined is acknowledged; the refusal follows as a request of its
    // own.
    m_outlet.Send(XmppStanza::IqResult(stanza));
    const Session session{ sid, inbound.from, Jingle::Side::Responder };
    // Without an accepts hook every offer is declined. Sessions of both directions count towards
    // the limit: with four open, a fifth offer is declined even if the hook agrees.
    const bool taken = m_hooks.accepts && m_hooks.accepts(inbound.from) && m_sessions.size() < MaxSessions;
    if ( !taken )
    {
        SendAction(session, "session-terminate", "<reason><decline/></reason>");
        return;
    }
    // Stored before the hook runs, so that offered may call Accept or Terminate straight away.
    m_sessions[key].session = session;
    if ( m_hooks.offered )
        m_hooks.offered(session, Jingle::ReadContents(jingle, Jingle::Side::Initiator));
}

void XmppJingleModule::LinkStateChanged(XmppLinkState state)
{
    if ( state == XmppLinkState::Online )
        return;
    // Terminate leaves the ids of earlier requests behind, so this clears more than the End calls
    // below would.
    m_requests.clear();
    while ( !m_sessions.empty() )
        End(m_sessions.begin()->first, "connectivity-error");
}

// Does nothing, and calls no hook, when the sid is empty, the session exists already or the table
// is full.
void XmppJingleModule::Initiate(const Jid& to, const wxString& sid, SessionDescription offer)
{
    const Key key = KeyOf(to, sid);
    if ( sid.empty() || m_sessions.count(key) || m_sessions.size() >= MaxSessions )
        return;
    Entry& entry = m_sessions[key];
    entry.session = Session{ sid, to, Jingle::Side::Initiator };
    entry.local = std::move(offer);
    // The entry must be in the table by now, or SendAction would not note the request and an error
    // to the offer would go unnoticed.
    Describe(entry, "session-initiate", "initiator");
}

void XmppJingleModule::Accept(const Jid& peer, const wxString& sid, SessionDescription answer)
{
    const auto found = m_sessions.find(KeyOf(peer, sid));
    // The described flag lets only the first Accept through; a second one is ignored.
    if ( found == m_sessions.end() || found->second.session.us != Jingle::Side::Responder || found->second.described )
        return;
    found->second.local = std::move(answer);
    Describe(found->second, "session-accept", "responder");
}

// Sends our description, naming us in our role, then the candidates that came before it.
void XmppJingleModule::Describe(Entry& entry, const char* action, const char* ourRole)
{
    SendAction(entry.session, action, Jingle::ContentsXml(entry.local, entry.session.us),
               Attr(ourRole, m_outlet.Me().Full()));
    entry.described = true;
    for ( const auto& [content, candidate] : entry.waiting )
        SendCandidateNow(entry, content, candidate);
    entry.waiting.clear();
}

// If two candidates come before Accept and a third after it, the first two are queued and follow
// session-accept in their order, and the third is sent directly.
void XmppJingleModule::SendCandidate(const Jid& peer, const wxString& sid, const std::string& content,
                                     const MediaCandidate& candidate)
{
    const auto found = m_sessions.find(KeyOf(peer, sid));
    if ( found == m_sessions.end() )
        return;
    if ( found->second.described )
        SendCandidateNow(found->second, content, candidate);
    else
        found->second.waiting.emplace_back(content, candidate);
}

void XmppJingleModule::SendCandidateNow(const Entry& entry, const std::string& content, const MediaCandidate& candidate)
{
    const auto& contents = entry.local.contents;
    // The content is looked up by name in our own description, so that must be set before
    // candidates go out; a candidate for a name it lacks is dropped.
    const auto ours = std::find_if(contents.begin(), contents.end(),
                                   [&](const MediaContent& each) { return each.name == content; });
    if ( ours != contents.end() )
        SendAction(entry.session, "transport-info", Jingle::CandidateXml(*ours, candidate, entry.session.us));
}

void XmppJingleModule::Terminate(const Jid& peer, const wxString& sid, const char* reason)
{
    const auto found = m_sessions.find(KeyOf(peer, sid));
    if ( found == m_sessions.end() )
        return;
    const Session session = found->second.session;
    // Erased before sending, so SendAction does not note the id and an error to the terminate ends
    // nothing.
    m_sessions.erase(found);
    // The reason becomes an element name as it stands, so it must be a valid one.
    SendAction(session, "session-terminate", std::string("<reason><") + reason + "/></reason>");
}

// Both inner and attributes go into the stanza as given, so callers pass finished XML.
void XmppJingleModule::SendAction(const Session& session, const char* action, const std::string& inner,
                                  const std::string& attributes)
{
    const wxString id = m_outlet.NextId("j");
    if ( m_sessions.count(KeyOf(session)) )
        m_requests[id] = KeyOf(session);
    m_outlet.Send("<iq" + Attr("type", "set") + Attr("to", session.peer.Full()) + Attr("id", id) + "><jingle"
                  + Attr("xmlns", Jingle::Ns) + Attr("action", action) + attributes + Attr("sid", session.sid) + ">"
                  + inner + "</jingle></iq>");
}

void XmppJingleModule::PeerLeft(const Jid& address)
{
    // Keys are collected first because End erases from the map being walked and its hook may
    // change it further; a key already gone by its turn is ignored by End.
    std::vector<Key> gone;
    for ( const auto& [key, entry] : m_sessions )
        if ( address.Covers(entry.session.peer) )
            gone.push_back(key);
    for ( const Key& key : gone )
        End(key, "gone");
}

void XmppJingleModule::End(Key key, const wxString& reason)
{
    const auto found = m_sessions.find(key);
    if ( found == m_sessions.end() )
        return;
    const Session session = found->second.session;
    m_sessions.erase(found);
    // Forgetting the session's requests keeps a late error from ending a newer session with the
    // same peer and sid.
    for ( auto request = m_requests.begin(); request != m_requests.end(); )
        request = request->second == key ? m_requests.erase(request) : std::next(request);
    if ( m_hooks.ended )
        m_hooks.ended(session, reason);
}
