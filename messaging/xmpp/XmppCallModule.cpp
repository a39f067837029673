/*
 * Keeps the list of current calls in step with the signals exchanged. Messages enter through
 * Handle, which passes a proposal to OnProposed and the other signals to OnSignal; local requests
 * enter through Propose, Finish and PartnerLeft. Both paths share m_calls, which stays in the
 * order the calls were added, and send through Signal. A call that ends leaves the list before the
 * listener hears CallFinished, so a listener that reads Calls() no longer finds it there.
 */
#include "messaging/xmpp/XmppCallModule.h"

#include "messaging/MessagingClient.h"
#include "messaging/RandomId.h"
#include "messaging/xmpp/JingleContent.h"

#include <algorithm>

namespace
{

const char* const Signals[] = { "propose", "proceed", "retract", "reject", "finish" };

// What an ending signal without a reason means.
wxString DefaultReason(const wxString& signal)
{
    // Used only when the signal names no condition itself: a bare "retract" reads as "cancel", a
    // bare "finish" falls through to "success".
    if ( signal == "retract" )
        return "cancel";
    if ( signal == "reject" )
        return "decline";
    return "success";
}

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
        const wxString id = signal->Attribute("id");
        // True without any action: the message is a call signal, but with no id it can be neither
        // matched nor answered.
        if ( id.empty() )
            return true;
        if ( wxString(signalName) == "propose" )
            OnProposed(inbound.from, id, *signal);
        else
            OnSignal(inbound.from, signalName, id, *signal);
        return true;
    }
    return false;
}

void XmppCallModule::OnProposed(const Jid& from, const wxString& id, const XmppElement& proposal)
{
    // A repeated proposal gets no second answer and makes no second entry.
    if ( FindCall(from, id) != m_calls.end() )
        return;
    // Asked before the limit is checked, so a proposer we do not accept hears "decline" even when
    // all places are taken, never "busy".
    if ( !(m_answers && m_answers(from)) )
    {
        Signal(from, "reject", id, "decline");
        return;
    }
    if ( m_calls.size() >= MaxCalls )
    {
        Signal(from, "reject", id, "busy");
        return;
    }
    // Starts in progress with the proposer's own address as partner, since "proceed" follows at
    // once; Finish therefore never treats it as ringing.
    Call call{ from, id, false, true, {}, {} };
    for ( const XmppElement& description : proposal.children )
    {
        if ( description.name == "description" )
            call.media.push_back(description.Attribute("media").utf8_string());
    }
    m_calls.push_back(call);
    Tell(call, CallRinging);
    Signal(from, "proceed", id);
    Tell(call, CallInProgress);
}

// Our proposal rings on every sign-in of the contact: the first that
// proceeds takes the call, and from then on only that one is heard on it.
void XmppCallModule::OnSignal(const Jid& from, const wxString& name, const wxString& id, const XmppElement& signal)
{
    const auto call = FindCall(from, id);
    if ( call == m_calls.end() )
        return;
    if ( name == "proceed" )
    {
        // Only our own proposal can be taken, and only once; a late "proceed" must not move the
        // call to another partner.
        if ( !call->proposedByUs || call->inProgress )
            return;
        // Narrows the partner from the bare address to this sign-in, after which FindCall no
        // longer matches the contact's others.
        call->partner = from;
        call->inProgress = true;
        Tell(*call, CallInProgress);
        return;
    }
    End(call, Jingle::ReasonOf(signal, DefaultReason(name)));
}

void XmppCallModule::Signal(const Jid& to, const char* signal, const wxString& id, const wxString& reason,
                            const std::vector<std::string>& media)
{
    m_outlet.Send(XmppStanza::JingleMessage(to.Full(), signal, id, reason, media));
}

void XmppCallModule::LinkStateChanged(XmppLinkState state)
{
    // The entries go without a CallFinished to the listener.
    if ( state == XmppLinkState::Waiting )
        m_calls.clear();
}

void XmppCallModule::Propose(const Jid& contact, std::vector<std::string> media)
{
    const Jid bare(contact.Bare());
    Finish(bare);
    // The front is the oldest, as calls are appended and erasing keeps their order. The argument
    // refers into m_calls and dies with the entry, so Finish must not read it after End.
    if ( m_calls.size() >= MaxCalls )
        Finish(m_calls.front().partner);
    Call call{ bare, RandomUuid(), true, false, std::move(media), {} };
    m_calls.push_back(call);
    Signal(bare, "propose", call.id, wxString(), call.media);
    Tell(call, CallRinging);
}

void XmppCallModule::Finish(const Jid& contact)
{
    const auto call = FindCallWith(contact);
    if ( call == m_calls.end() )
        return;
    // Our unanswered proposal is retracted with "cancel"; a call in progress, whoever proposed it,
    // is finished with "success".
    const bool ringing = call->proposedByUs && !call->inProgress;
    const wxString reason = ringing ? "cancel" : "success";
    Signal(call->partner, ringing ? "retract" : "finish", call->id, reason);
    End(call, reason);
}

void XmppCallModule::PartnerLeft(const Jid& address)
{
    // Copies are collected first and told afterwards, so that the listener never runs while
    // remove_if is rearranging m_calls.
    std::vector<Call> ended;
    m_calls.erase(std::remove_if(m_calls.begin(), m_calls.end(), [&](const Call& call)
                                 {
                                     if ( !address.Covers(call.partner) )
                                         return false;
                                     ended.push_back(call);
                                     return true;
                                 }),
                  m_calls.end());
    for ( Call& call : ended )
    {
        call.reason = "gone";
        Tell(call, CallFinished);
    }
}

// A bare partner (our proposal, ringing) is any sign-in of the contact; a
// full one is that sign-in only.
std::vector<XmppCallModule::Call>::iterator XmppCallModule::FindCall(const Jid& from, const wxString& id)
{
    return std::find_if(m_calls.begin(), m_calls.end(), [&](const Call& call)
                        { return call.id == id && call.partner.Covers(from); });
}

std::vector<XmppCallModule::Call>::iterator XmppCallModule::FindCallWith(const Jid& contact)
{
    // With several calls to one contact, this finds the one added first.
    return std::find_if(m_calls.begin(), m_calls.end(),
                        [&](const Call& call) { return call.partner.SameContact(contact); });
}

void XmppCallModule::End(std::vector<Call>::iterator call, const wxString& reason)
{
    // Copied because erasing invalidates the iterator, and the listener still needs the call's
    // details.
    Call ended = *call;
    m_calls.erase(call);
    ended.reason = reason;
    Tell(ended, CallFinished);
}

void XmppCallModule::Tell(const Call& call, int status)
{
    if ( m_listener )
        m_listener(call, status);
}
