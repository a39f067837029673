#include "messaging/xmpp/XmppContactRequests.h"

#include <wx/log.h>

XmppSubscriptionModule::Answer XmppContactRequests::OnRequest(const Jid& from)
{
    if ( !m_ask || !m_post || IsDeclined(from) )
        return XmppSubscriptionModule::Answer::Refuse;
    if ( m_pending.count(from.Key()) )
        return XmppSubscriptionModule::Answer::Later; // its question is open or waiting
    if ( m_waiting.size() >= MostWaiting )
    {
        wxLogMessage("Refused the contact request of %s: too many requests wait for an answer.", from.Bare());
        return XmppSubscriptionModule::Answer::Refuse;
    }
    m_pending.insert(from.Key());
    m_waiting.push_back(from);
    if ( !m_questionUnderWay )
        PostNextQuestion();
    return XmppSubscriptionModule::Answer::Later;
}

void XmppContactRequests::PostNextQuestion()
{
    m_questionUnderWay = true;
    m_post([this] { AskNextQuestion(); });
}

// The question may run an event loop of its own (a modal box): requests
// that come meanwhile wait behind it, and the next question is posted, so
// the loop runs between two of them.
void XmppContactRequests::AskNextQuestion()
{
    const Jid from = m_waiting.front();
    m_waiting.pop_front();
    const bool accepted = m_ask(from.Bare() + " asks to be added to your contacts");
    m_pending.erase(from.Key());
    if ( accepted )
        m_subscriptions.Grant(from);
    else
        Decline(from);
    m_questionUnderWay = false;
    if ( !m_waiting.empty() )
        PostNextQuestion();
}

void XmppContactRequests::Decline(const Jid& address)
{
    m_subscriptions.Refuse(address);
    m_declined.insert(address.Key());
    m_declinedInOrder.push_back(address.Key());
    if ( m_declinedInOrder.size() > MostDeclined )
    {
        m_declined.erase(m_declinedInOrder.front());
        m_declinedInOrder.pop_front();
    }
}
