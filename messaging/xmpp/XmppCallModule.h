#pragma once

// Call signalling with Jingle Message Initiation, both ways: we may propose
// a call (the partner proceeds, either side ends it with retract, reject or
// finish), and, when the owner wants it, a call proposed to us is answered
// with "proceed" at once. Only the signals travel; a call is matched by its
// id and its partner, the partner compared as one contact whatever its case.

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

    XmppCallModule(XmppOutlet& outlet, bool answerProposals, Listener listener)
        : m_outlet(outlet), m_answerProposals(answerProposals), m_listener(std::move(listener)) {}

    bool Handle(const XmppInbound& inbound) override;
    // A stream that drops ends every call without a word.
    void LinkStateChanged(XmppLinkState state) override;

    // Proposes a call to that full address, instead of any call with the same contact.
    void Propose(const Jid& to);
    // Ends our call with that contact, if there is one.
    void Finish(const Jid& contact);
    // Forgets our call with that contact without a word (the partner went away).
    void Forget(const Jid& contact);

    const std::vector<Call>& Calls() const { return m_calls; }

private:
    void OnProposed(const Jid& from, const wxString& id);
    std::vector<Call>::iterator FindCall(const Jid& partner, const wxString& id);
    std::vector<Call>::iterator FindCallWith(const Jid& contact);
    void Tell(const Call& call, int status);

    XmppOutlet& m_outlet;
    bool m_answerProposals;
    Listener m_listener;
    std::vector<Call> m_calls;
};
