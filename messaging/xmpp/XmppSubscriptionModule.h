#pragma once

// Subscriptions: who may see our presence, and whose we ask for. A request
// goes to the owner's policy, which grants it (and a request of ours goes
// back), refuses it, or answers later, in its own time, with Grant or
// Refuse. The owner may also ask, once the roster is known, each of the
// contacts it needs and is not subscribed to.

#include "messaging/xmpp/XmppModule.h"

#include <functional>
#include <vector>

class XmppRosterModule;

class XmppSubscriptionModule : public XmppModule
{
public:
    enum class Answer
    {
        Grant,
        Refuse,
        Later
    };
    using Policy = std::function<Answer(const Jid& from)>;

    XmppSubscriptionModule(XmppOutlet& outlet, Policy policy) : m_outlet(outlet), m_policy(std::move(policy)) {}

    bool Handle(const XmppInbound& inbound) override;

    void Grant(const Jid& from);
    void Refuse(const Jid& from);

    // Asks each of wanted whose presence the roster neither has nor awaits.
    void AskMissing(const std::vector<Jid>& wanted, const XmppRosterModule& roster);

private:
    XmppOutlet& m_outlet;
    Policy m_policy;
};
