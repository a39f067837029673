#pragma once

// Call signalling with Jingle Message Initiation (XEP-0353), both ways, as
// the common clients speak it. We propose a call to a contact's bare address,
// so that every one of its devices rings; the first of them that proceeds
// takes the call, and the others are not heard on it again. Either side ends
// it with retract, reject or finish, each with a reason. A call proposed to
// us is answered with "proceed" at once when the owner accepts its proposer,
// else with "reject". Only the signals travel; a call is matched by its id
// and its partner, the partner compared as one contact whatever its case, so
// only the partner can end it. At most MaxCalls are kept.

#include "messaging/xmpp/XmppModule.h"

#include <functional>
#include <string>
#include <vector>

class XmppCallModule : public XmppModule
{
public:
    struct Call
    {
        // Where the signals go: the contact's bare address while our
        // proposal rings, then the full address of the sign-in that took it.
        Jid partner;
        wxString id; // ours are random UUIDs: every device and archive sees them
        bool proposedByUs = false;
        bool inProgress = false;
        std::vector<std::string> media; // as the proposal listed them: "audio", "video"
        // Once finished, why, as the ending signal said it ("success",
        // "cancel", "busy", "decline" ...), or "gone" when the partner left.
        wxString reason;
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

    // Proposes a call with those media to the contact (a full address counts
    // as its bare one), finishing any call with it first; with MaxCalls under
    // way, the oldest is finished too.
    void Propose(const Jid& contact, std::vector<std::string> media = { "audio", "video" });
    // Ends our call with that contact, if there is one: retracted while it
    // rings, else finished.
    void Finish(const Jid& contact);
    // The partner at that address went away (a bare address: all of the
    // contact's): its calls are over, without a word to it.
    void PartnerLeft(const Jid& address);

    const std::vector<Call>& Calls() const { return m_calls; }

private:
    void OnProposed(const Jid& from, const wxString& id, const XmppElement& proposal);
    void OnSignal(const Jid& from, const wxString& name, const wxString& id, const XmppElement& signal);
    void Signal(const Jid& to, const char* signal, const wxString& id, const wxString& reason = wxString(),
                const std::vector<std::string>& media = {});
    std::vector<Call>::iterator FindCall(const Jid& from, const wxString& id);
    std::vector<Call>::iterator FindCallWith(const Jid& contact);
    void End(std::vector<Call>::iterator call, const wxString& reason);
    void Tell(const Call& call, int status);

    XmppOutlet& m_outlet;
    Policy m_answers;
    Listener m_listener;
    std::vector<Call> m_calls;
};
