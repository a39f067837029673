/*
 * Answers pings, disco#info requests and otherwise unclaimed iq requests. Handle takes every iq it
 * sees, results and errors included, so a module placed after it would get none.
 */
#include "messaging/xmpp/XmppIqResponder.h"

bool XmppIqResponder::Handle(const XmppInbound& inbound)
{
    const XmppStanza::Received& stanza = inbound.stanza;
    if ( stanza.Name() != "iq" )
        return false;
    const wxString type = stanza.Type();
    const XmppElement* discoInfo = stanza.Child("query", XmppCapabilities::DiscoInfoNs);
    if ( type == "get" && stanza.Child("ping", XmppStanza::PingNs) )
        m_outlet.Send(XmppStanza::IqResult(stanza));
    else if ( type == "get" && discoInfo )
        AnswerDiscoInfo(stanza, *discoInfo);
    else if ( type == "get" || type == "set" )
        m_outlet.Send(XmppStanza::IqServiceUnavailable(stanza));
    return true;
}

// A node we do not have is not found (XEP-0030, 3.1).
void XmppIqResponder::AnswerDiscoInfo(const XmppStanza::Received& request, const XmppElement& query)
{
    // A missing node reads as an empty string; the same value picks the answer and is passed on to
    // build it.
    const std::string node = query.Attribute("node").utf8_string();
    if ( m_capabilities.Answers(node) )
        m_outlet.Send(XmppStanza::IqResult(request, m_capabilities.InfoQuery(node)));
    else
        m_outlet.Send(XmppStanza::IqError(request, "cancel", "item-not-found"));
}
