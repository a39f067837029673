/*
 * Passes received chat bodies to the owner and follows each sent message by number until the
 * server confirms it. A number waits in m_unacknowledged, moves to m_awaitingPing when a ping
 * leaves, and goes out through the acknowledged hook when the reply comes. One timer serves both
 * the delay before the ping and the wait for its answer; whether m_pingId is empty tells the two
 * apart.
 */
#include "messaging/xmpp/XmppChatModule.h"

#include <wx/log.h>

XmppChatModule::XmppChatModule(XmppOutlet& outlet, Hooks hooks, Options options)
    : m_outlet(outlet), m_hooks(std::move(hooks)), m_options(options)
{
}

bool XmppChatModule::Handle(const XmppInbound& inbound)
{
    const XmppStanza::Received& stanza = inbound.stanza;
    if ( stanza.Name() == "iq" )
    {
        // An error counts as much as a result: either is the server's reply to our ping, so it has
        // read the stream up to there.
        const bool ours = !m_pingId.empty() && inbound.fromServer && stanza.Id() == m_pingId
                          && (stanza.Type() == "result" || stanza.Type() == "error");
        if ( ours )
            OnAcknowledged();
        return ours;
    }
    if ( stanza.Name() != "message" )
        return false;
    const std::optional<wxString> body = stanza.ChildText("body");
    if ( !body || stanza.Type() == "error" || stanza.Type() == "groupchat" )
        return false;
    if ( m_hooks.stale && stanza.Child("delay", XmppStanza::DelayNs) )
        m_hooks.stale(inbound.from, *body);
    else if ( m_hooks.received )
        m_hooks.received(inbound.from, *body);
    return true;
}

void XmppChatModule::LinkStateChanged(XmppLinkState state)
{
    if ( state != XmppLinkState::Online )
    {
        m_ackTimer.Stop();
        // The numbers under the lost ping are older, so they go back in front: {1, 2} in flight
        // and {3} waiting become {1, 2, 3}. ForgetOldest relies on this order.
        m_unacknowledged.insert(m_unacknowledged.begin(), m_awaitingPing.begin(), m_awaitingPing.end());
        m_awaitingPing.clear();
        m_pingId.clear();
    }
    else if ( !m_unacknowledged.empty() && !m_ackTimer.IsRunning() )
    {
        m_ackTimer.StartOnce(AckDelayMs);
    }
}

unsigned XmppChatModule::Send(const Jid& to, const wxString& body)
{
    m_outlet.Send(XmppStanza::ChatMessage(to.Full(), m_outlet.NextId("m"), body, m_options.noStore));
    const unsigned number = ++m_lastNumber;
    if ( !m_hooks.acknowledged )
        return number;
    m_unacknowledged.push_back(number);
    // Both lists count towards the limit, but only a waiting number can be dropped: with 1000
    // under the ping in flight, the next message is itself the one forgotten.
    if ( m_unacknowledged.size() + m_awaitingPing.size() > MaxUnacknowledged )
        ForgetOldest();
    // Messages sent within the same 50 ms share one ping. While a ping is in flight the timer is
    // left alone, since it measures the answer; OnAcknowledged sends the next ping.
    if ( m_pingId.empty() && !m_ackTimer.IsRunning() )
        m_ackTimer.StartOnce(AckDelayMs);
    return number;
}

// The oldest message that waits for a ping of its own; those under the ping
// in flight stay.
void XmppChatModule::ForgetOldest()
{
    if ( m_unacknowledged.empty() )
        return;
    const unsigned oldest = m_unacknowledged.front();
    m_unacknowledged.pop_front();
    wxLogWarning("More than %zu chat messages wait for the server's acknowledgement; message %u is no longer followed.",
                 MaxUnacknowledged, oldest);
    if ( m_hooks.forgotten )
        m_hooks.forgotten({ oldest });
}

void XmppChatModule::OnAckTimer()
{
    if ( m_pingId.empty() )
    {
        RequestAcknowledgement();
        return;
    }
    // The ping went unanswered: nothing more arrives on this stream.
    m_outlet.DropStream("The server " + m_outlet.Me().Domain() + " stopped answering");
}

void XmppChatModule::RequestAcknowledgement()
{
    if ( !m_pingId.empty() || m_unacknowledged.empty() )
        return;
    // All waiting numbers move under this ping; messages sent after it gather in the emptied queue
    // for the next one.
    m_awaitingPing.assign(m_unacknowledged.begin(), m_unacknowledged.end());
    m_unacknowledged.clear();
    m_pingId = m_outlet.NextId("ack");
    m_outlet.Send(XmppStanza::Ping(m_outlet.Me().Domain(), m_pingId));
    m_ackTimer.StartOnce(static_cast<int>(m_options.ackTimeout.count()));
}

void XmppChatModule::OnAcknowledged()
{
    m_ackTimer.Stop();
    std::vector<unsigned> sent;
    // Taken out first, because RequestAcknowledgement below refills m_awaitingPing, and refuses to
    // run until m_pingId is cleared.
    sent.swap(m_awaitingPing);
    m_pingId.clear();
    if ( !m_unacknowledged.empty() )
        RequestAcknowledgement();
    // The hook needs no test here: without it Send records no numbers, so no ping leaves.
    m_hooks.acknowledged(sent);
}
