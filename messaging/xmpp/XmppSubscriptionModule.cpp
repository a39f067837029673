#include "messaging/xmpp/XmppSubscriptionModule.h"

#include "messaging/xmpp/XmppRosterModule.h"

bool XmppSubscriptionModule::Handle(const XmppInbound& inbound)
{
    if ( inbound.stanza.Name() != "presence" || inbound.stanza.Type() != "subscribe" )
        return false;
    if ( inbound.fromServer )
        return true;
    const wxString to = inbound.from.Bare();
    if ( !(m_policy && m_policy(inbound.from)) )
    {
        m_outlet.Send(XmppStanza::Presence("unsubscribed", to));
        return true;
    }
    m_outlet.Send(XmppStanza::Presence("subscribed", to));
    m_outlet.Send(XmppStanza::Presence("subscribe", to));
    return true;
}

void XmppSubscriptionModule::AskMissing(const std::vector<Jid>& wanted, const XmppRosterModule& roster)
{
    for ( const Jid& jid : wanted )
    {
        const XmppRosterModule::Contact* contact = roster.Find(jid);
        const bool subscribed = contact
                                && (contact->subscription == "to" || contact->subscription == "both"
                                    || contact->asked);
        if ( !subscribed )
            m_outlet.Send(XmppStanza::Presence("subscribe", jid.Bare()));
    }
}
