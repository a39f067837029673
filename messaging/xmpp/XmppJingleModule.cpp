#include "messaging/xmpp/XmppJingleModule.h"

#include "messaging/xmpp/XmppStanza.h"

#include <algorithm>

using XmppStanza::Attr;

namespace
{

const char* const UnknownSession = "<unknown-session xmlns='urn:xmpp:jingle:errors:1'/>";

// The condition of <reason/> ("success", "decline" ...): its first child but <text/>.
wxString ReasonOf(const XmppElement& jingle)
{
    if ( const XmppElement* reason = jingle.Child("reason") )
    {
        for ( const XmppElement& child : reason->children )
        {
            if ( child.name != "text" )
                return wxString::FromUTF8(child.name);
        }
    }
    return "general-error";
}

} // anonymous namespace

bool XmppJingleModule::Handle(const XmppInbound& inbound)
{
    const XmppStanza::Received& stanza = inbound.stanza;
    if ( stanza.Name() != "iq" )
        return false;
    const wxString type = stanza.Type();
    if ( type == "result" || type == "error" )
    {
        if ( !m_requests.count(stanza.Id()) )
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
    const auto request = m_requests.find(inbound.stanza.Id());
    const wxString sid = request->second;
    m_requests.erase(request);
    const auto entry = m_sessions.find(sid);
    if ( inbound.stanza.Type() == "error" && entry != m_sessions.end()
         && entry->second.session.peer.SameContact(inbound.from) )
        End(sid, "failed-transport");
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
    if ( action == "session-initiate" )
    {
        OnInitiate(inbound, jingle, sid);
        return;
    }
    const auto found = m_sessions.find(sid);
    if ( found == m_sessions.end() || !found->second.session.peer.SameContact(inbound.from) )
    {
        m_outlet.Send(XmppStanza::IqError(stanza, "cancel", "item-not-found", UnknownSession));
        return;
    }
    Entry& entry = found->second;
    if ( action == "session-accept" && entry.session.us == Jingle::Side::Initiator )
    {
        m_outlet.Send(XmppStanza::IqResult(stanza));
        entry.session.peer = inbound.from; // the sign-in that took it
        if ( m_hooks.accepted )
            m_hooks.accepted(entry.session, Jingle::ReadContents(jingle, Jingle::Side::Responder));
    }
    else if ( action == "transport-info" )
    {
        m_outlet.Send(XmppStanza::IqResult(stanza));
        const Session session = entry.session;
        for ( const auto& [content, candidate] : Jingle::ReadCandidates(jingle) )
        {
            if ( m_hooks.candidate && Has(sid) )
                m_hooks.candidate(session, content, candidate);
        }
    }
    else if ( action == "session-terminate" )
    {
        m_outlet.Send(XmppStanza::IqResult(stanza));
        End(sid, ReasonOf(jingle));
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
    if ( m_sessions.count(sid) )
    {
        m_outlet.Send(XmppStanza::IqError(stanza, "cancel", "conflict"));
        return;
    }
    m_outlet.Send(XmppStanza::IqResult(stanza));
    const Session session{ sid, inbound.from, Jingle::Side::Responder };
    const bool taken = m_hooks.accepts && m_hooks.accepts(inbound.from) && m_sessions.size() < MaxSessions;
    if ( !taken )
    {
        SendAction(session, "session-terminate", "<reason><decline/></reason>");
        return;
    }
    m_sessions[sid].session = session;
    if ( m_hooks.offered )
        m_hooks.offered(session, Jingle::ReadContents(jingle, Jingle::Side::Initiator));
}

void XmppJingleModule::LinkStateChanged(XmppLinkState state)
{
    if ( state == XmppLinkState::Online )
        return;
    m_requests.clear();
    while ( !m_sessions.empty() )
        End(m_sessions.begin()->first, "connectivity-error");
}

void XmppJingleModule::Initiate(const Jid& to, const wxString& sid, SessionDescription offer)
{
    if ( m_sessions.count(sid) || m_sessions.size() >= MaxSessions )
        return;
    Entry& entry = m_sessions[sid];
    entry.session = Session{ sid, to, Jingle::Side::Initiator };
    entry.local = std::move(offer);
    Describe(entry, "session-initiate");
}

void XmppJingleModule::Accept(const wxString& sid, SessionDescription answer)
{
    const auto found = m_sessions.find(sid);
    if ( found == m_sessions.end() || found->second.session.us != Jingle::Side::Responder || found->second.described )
        return;
    found->second.local = std::move(answer);
    Describe(found->second, "session-accept");
}

// Sends our description, then the candidates that came before it.
void XmppJingleModule::Describe(Entry& entry, const char* action)
{
    SendAction(entry.session, action, Jingle::ContentsXml(entry.local, entry.session.us));
    entry.described = true;
    for ( const auto& [content, candidate] : entry.waiting )
        SendCandidateNow(entry, content, candidate);
    entry.waiting.clear();
}

void XmppJingleModule::SendCandidate(const wxString& sid, const std::string& content, const MediaCandidate& candidate)
{
    const auto found = m_sessions.find(sid);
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
    const auto ours = std::find_if(contents.begin(), contents.end(),
                                   [&](const MediaContent& each) { return each.name == content; });
    if ( ours != contents.end() )
        SendAction(entry.session, "transport-info", Jingle::CandidateXml(*ours, candidate, entry.session.us));
}

void XmppJingleModule::Terminate(const wxString& sid, const char* reason)
{
    const auto found = m_sessions.find(sid);
    if ( found == m_sessions.end() )
        return;
    const Session session = found->second.session;
    m_sessions.erase(found);
    SendAction(session, "session-terminate", std::string("<reason><") + reason + "/></reason>");
}

void XmppJingleModule::SendAction(const Session& session, const char* action, const std::string& inner)
{
    const wxString id = m_outlet.NextId("j");
    if ( m_sessions.count(session.sid) )
        m_requests[id] = session.sid;
    m_outlet.Send("<iq" + Attr("type", "set") + Attr("to", session.peer.Full()) + Attr("id", id) + "><jingle"
                  + Attr("xmlns", Jingle::Ns) + Attr("action", action) + Attr("sid", session.sid) + ">" + inner
                  + "</jingle></iq>");
}

void XmppJingleModule::PeerLeft(const Jid& address)
{
    std::vector<wxString> gone;
    for ( const auto& [sid, entry] : m_sessions )
        if ( address.Covers(entry.session.peer) )
            gone.push_back(sid);
    for ( const wxString& sid : gone )
        End(sid, "gone");
}

void XmppJingleModule::End(const wxString& sid, const wxString& reason)
{
    const auto found = m_sessions.find(sid);
    if ( found == m_sessions.end() )
        return;
    const Session session = found->second.session;
    m_sessions.erase(found);
    for ( auto request = m_requests.begin(); request != m_requests.end(); )
        request = request->second == sid ? m_requests.erase(request) : std::next(request);
    if ( m_hooks.ended )
        m_hooks.ended(session, reason);
}
