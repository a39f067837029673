#pragma once

// Call signalling with Jingle Message Initiation, both ways: we may propose
// a call (the partner proceeds, either side ends it with retract, reject or
// finish), and a call proposed to us is answered with "proceed" at once when
// the owner accepts its proposer, else with "reject". Only the signals
// travel; a call is matched by its id and its partner, the partner compared
// as one contact whatever its case, so only the partner can end it. At most
// MaxCalls are kept.

#include "messaging/xmpp/XmppModule.h"

#include <functional>
#include <vector>

class XmppCallModule : public XmppModule
{
public:
    struct Call
    {
        Jid partner; // the full address the signals go to
        wxString id;
        bool proposedByUs = false;
    };
    // status: CallRinging, CallInProgress or CallFinished (MessagingClient.h).
    using Listener = std::function<void(const Call& call, int status)>;
    // True when a call proposed by that address is answered; without it none is.
    using Policy = std::function<bool(const Jid& from)>;

    static constexpr size_t MaxCalls = 4;

    XmppCallModule(XmppOutlet& outlet, Policy answers, Listener listener)
        : m_outlet(outlet), m_answers(std::move(answers)), m_listener(std::move(listener)) {}

    bool Handle(const XmppInbound& inbound) override;
    // A stream that drops ends every call without a word.
    void LinkStateChanged(XmppLinkState state) override;

    // Proposes a call to that full address, instead of any call with the same
    // contact; with MaxCalls under way, the oldest is finished first.
    void Propose(const Jid& to);
    // Ends our call with that contact, if there is one.
    void Finish(const Jid& contact);
    // The partner at that address went away (a bare address: all of the
    // contact's): its calls are over, without a word to it.
    void PartnerLeft(const Jid& address);

    const std::vector<Call>& Calls() const { return m_calls; }

private:
    // Drops our call with that contact without a word or a status.
    void Forget(const Jid& contact);
    void OnProposed(const Jid& from, const wxString& id);
    void Signal(const Jid& to, const char* signal, const wxString& id);
    std::vector<Call>::iterator FindCall(const Jid& partner, const wxString& id);
    std::vector<Call>::iterator FindCallWith(const Jid& contact);
    void Tell(const Call& call, int status);

    XmppOutlet& m_outlet;
    Policy m_answers;
    Listener m_listener;
    std::vector<Call> m_calls;
};
