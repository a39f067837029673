/*
 * Answers the requests left over by other modules and claims every iq, so a module that waits for
 * results or errors must come before it.
 */
#include "messaging/xmpp/XmppIqResponder.h"

bool XmppIqResponder::Handle(const XmppInbound& inbound)
{
    const XmppStanza::Received& stanza = inbound.stanza;
    if ( stanza.Name() != "iq" )
        return false;
    const wxString type = stanza.Type();
    if ( type == "get" && stanza.Child("ping", XmppStanza::PingNs) )
        m_outlet.Send(XmppStanza::IqResult(stanza));
    else if ( type == "get" || type == "set" )
        m_outlet.Send(XmppStanza::IqServiceUnavailable(stanza));
    return true;
}
