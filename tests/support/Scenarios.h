#pragma once

// Scenarios of the simulated messaging client for tests: the signed-in user
// "me", attached at once, and a gateway device that answers at once.

#include "messaging/sim/SimScenario.h"

#include <vector>

namespace TestingSupport
{

// A delay that no test outlives: a gateway greeting that late speaks only
// when the test makes it.
constexpr int NeverMs = 86400000;

// The user "me", attached at once, with these contacts and no gateway.
SimScenario ContactsScenario(const std::vector<SimContact>& contacts);

// The user "me", attached at once, with the contact "friend" (away) and the
// gateway "gw", online with these cameras. The gateway greets
// greetingDelayMs after the attachment, answers after 1 ms, pairs after
// 5 ms, plays back for 20 ms, and a card that fills up is full after 20 ms;
// tests that need other delays set them on gateways[0].
SimScenario QuickScenario(int camerasOnline = 0x3, int greetingDelayMs = 0);

} // namespace TestingSupport
