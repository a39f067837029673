#include "messaging/xmpp/XmppChatModule.h"

XmppChatModule::XmppChatModule(XmppOutlet& outlet, Hooks hooks)
    : m_outlet(outlet), m_hooks(std::move(hooks))
{
}

bool XmppChatModule::Handle(const XmppInbound& inbound)
{
    const XmppStanza::Received& stanza = inbound.stanza;
    if ( stanza.Name() == "iq" )
    {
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
    if ( m_hooks.received )
        m_hooks.received(inbound.from, *body);
    return true;
}

void XmppChatModule::LinkStateChanged(XmppLinkState state)
{
    if ( state == XmppLinkState::Waiting )
    {
        m_ackTimer.Stop();
        m_unacknowledged.insert(m_unacknowledged.begin(), m_awaitingPing.begin(), m_awaitingPing.end());
        m_awaitingPing.clear();
        m_pingId.clear();
    }
    else if ( state == XmppLinkState::Online && !m_unacknowledged.empty() && !m_ackTimer.IsRunning() )
    {
        m_ackTimer.StartOnce(AckDelayMs);
    }
}

unsigned XmppChatModule::Send(const Jid& to, const wxString& body)
{
    m_outlet.Send(XmppStanza::ChatMessage(to.Full(), m_outlet.NextId("m"), body));
    const unsigned number = ++m_lastNumber;
    if ( !m_hooks.acknowledged )
        return number;
    m_unacknowledged.push_back(number);
    if ( m_pingId.empty() && !m_ackTimer.IsRunning() )
        m_ackTimer.StartOnce(AckDelayMs);
    return number;
}

void XmppChatModule::RequestAcknowledgement()
{
    if ( !m_pingId.empty() || m_unacknowledged.empty() )
        return;
    m_awaitingPing.swap(m_unacknowledged);
    m_unacknowledged.clear();
    m_pingId = m_outlet.NextId("ack");
    m_outlet.Send(XmppStanza::Ping(m_outlet.Me().Domain(), m_pingId));
}

void XmppChatModule::OnAcknowledged()
{
    std::vector<unsigned> sent;
    sent.swap(m_awaitingPing);
    m_pingId.clear();
    if ( !m_unacknowledged.empty() )
        RequestAcknowledgement();
    m_hooks.acknowledged(sent);
}
