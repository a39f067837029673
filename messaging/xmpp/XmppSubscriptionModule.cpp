/*
 * Answers incoming presence subscription requests as the owner's policy decides, and sends
 * requests of its own. Nothing is remembered here: a request answered with Later stays open until
 * the owner calls Grant() or Refuse().
 */
#include "messaging/xmpp/XmppSubscriptionModule.h"

#include "messaging/xmpp/XmppRosterModule.h"

bool XmppSubscriptionModule::Handle(const XmppInbound& inbound)
{
    if ( inbound.stanza.Name() != "presence" || inbound.stanza.Type() != "subscribe" )
        return false;
    // A request from the server itself counts as handled, but gets no answer and never reaches the
    // policy.
    if ( inbound.fromServer )
        return true;
    // Without a policy each request is refused, because calling an empty std::function would
    // throw.
    switch ( m_policy ? m_policy(inbound.from) : Answer::Refuse )
    {
        case Answer::Grant:
            Grant(inbound.from);
            break;
        case Answer::Refuse:
            Refuse(inbound.from);
            break;
        case Answer::Later:
            break;
    }
    return true;
}

void XmppSubscriptionModule::Grant(const Jid& from)
{
    m_outlet.Send(XmppStanza::Presence("subscribed", from.Bare()));
    m_outlet.Send(XmppStanza::Presence("subscribe", from.Bare()));
}

void XmppSubscriptionModule::Refuse(const Jid& from)
{
    m_outlet.Send(XmppStanza::Presence("unsubscribed", from.Bare()));
}

void XmppSubscriptionModule::AskMissing(const std::vector<Jid>& wanted, const XmppRosterModule& roster)
{
    for ( const Jid& jid : wanted )
    {
        const XmppRosterModule::Contact* contact = roster.Find(jid);
        // A subscription of "from" alone means the contact sees us but we do not see them, so that
        // contact is asked, unless a request is already pending.
        const bool subscribed = contact
                                && (contact->subscription == "to" || contact->subscription == "both"
                                    || contact->asked);
        if ( !subscribed )
            m_outlet.Send(XmppStanza::Presence("subscribe", jid.Bare()));
    }
}
