#pragma once

// Subscriptions: who may see our presence, and whose we ask for. A request
// goes to the owner's policy: one accepted is granted and answered with a
// request of ours, one declined is refused. The owner may also ask, once the
// roster is known, each of the contacts it needs and is not subscribed to.

#include "messaging/xmpp/XmppModule.h"

#include <functional>
#include <vector>

class XmppRosterModule;

class XmppSubscriptionModule : public XmppModule
{
public:
    // True to accept the request of that address.
    using Policy = std::function<bool(const Jid& from)>;

    XmppSubscriptionModule(XmppOutlet& outlet, Policy policy) : m_outlet(outlet), m_policy(std::move(policy)) {}

    bool Handle(const XmppInbound& inbound) override;

    // Asks each of wanted whose presence the roster neither has nor awaits.
    void AskMissing(const std::vector<Jid>& wanted, const XmppRosterModule& roster);

private:
    XmppOutlet& m_outlet;
    Policy m_policy;
};
