#include "messaging/xmpp/XmppCallModule.h"

#include "messaging/MessagingClient.h"

#include <algorithm>

namespace
{

const char* const Signals[] = { "propose", "proceed", "retract", "reject", "finish" };

} // anonymous namespace

bool XmppCallModule::Handle(const XmppInbound& inbound)
{
    if ( inbound.stanza.Name() != "message" || inbound.fromServer )
        return false;
    for ( const char* signalName : Signals )
    {
        const XmppElement* signal = inbound.stanza.Child(signalName, XmppStanza::JingleMessageNs);
        if ( !signal )
            continue;
        const wxString name(signalName);
        const wxString id = signal->Attribute("id");
        if ( id.empty() )
            return true;
        if ( name == "propose" )
        {
            OnProposed(inbound.from, id);
            return true;
        }
        const auto call = FindCall(inbound.from, id);
        if ( call == m_calls.end() )
            return true;
        if ( name == "proceed" )
        {
            if ( call->proposedByUs )
                Tell(*call, CallInProgress);
            return true;
        }
        const Call ended = *call;
        m_calls.erase(call);
        Tell(ended, CallFinished);
        return true;
    }
    return false;
}

void XmppCallModule::OnProposed(const Jid& from, const wxString& id)
{
    if ( FindCall(from, id) != m_calls.end() )
        return;
    if ( !(m_answers && m_answers(from)) || m_calls.size() >= MaxCalls )
    {
        Signal(from, "reject", id);
        return;
    }
    const Call call{ from, id, false };
    m_calls.push_back(call);
    Tell(call, CallRinging);
    Signal(from, "proceed", id);
    Tell(call, CallInProgress);
}

void XmppCallModule::Signal(const Jid& to, const char* signal, const wxString& id)
{
    m_outlet.Send(XmppStanza::JingleMessage(to.Full(), signal, id));
}

void XmppCallModule::LinkStateChanged(XmppLinkState state)
{
    if ( state == XmppLinkState::Waiting )
        m_calls.clear();
}

void XmppCallModule::Propose(const Jid& to)
{
    Forget(to);
    if ( m_calls.size() >= MaxCalls )
        Finish(m_calls.front().partner);
    const Call call{ to, m_outlet.NextId("call"), true };
    m_calls.push_back(call);
    Signal(to, "propose", call.id);
    Tell(call, CallRinging);
}

void XmppCallModule::Finish(const Jid& contact)
{
    const auto call = FindCallWith(contact);
    if ( call == m_calls.end() )
        return;
    const Call ended = *call;
    m_calls.erase(call);
    Signal(ended.partner, "finish", ended.id);
    Tell(ended, CallFinished);
}

void XmppCallModule::Forget(const Jid& contact)
{
    const auto call = FindCallWith(contact);
    if ( call != m_calls.end() )
        m_calls.erase(call);
}

void XmppCallModule::PartnerLeft(const Jid& address)
{
    std::vector<Call> ended;
    m_calls.erase(std::remove_if(m_calls.begin(), m_calls.end(), [&](const Call& call)
                                 {
                                     if ( !address.Covers(call.partner) )
                                         return false;
                                     ended.push_back(call);
                                     return true;
                                 }),
                  m_calls.end());
    for ( const Call& call : ended )
        Tell(call, CallFinished);
}

std::vector<XmppCallModule::Call>::iterator XmppCallModule::FindCall(const Jid& partner, const wxString& id)
{
    return std::find_if(m_calls.begin(), m_calls.end(), [&](const Call& call)
                        { return call.id == id && call.partner.SameContact(partner); });
}

std::vector<XmppCallModule::Call>::iterator XmppCallModule::FindCallWith(const Jid& contact)
{
    return std::find_if(m_calls.begin(), m_calls.end(),
                        [&](const Call& call) { return call.partner.SameContact(contact); });
}

void XmppCallModule::Tell(const Call& call, int status)
{
    if ( m_listener )
        m_listener(call, status);
}
