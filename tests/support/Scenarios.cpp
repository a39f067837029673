/*
 * Builds the two stock scenarios, the second on top of the first, as plain values that a test can
 * alter before use.
 */
#include "support/Scenarios.h"

namespace TestingSupport
{

SimScenario ContactsScenario(const std::vector<SimContact>& contacts)
{
    SimScenario scenario;
    scenario.user = "me";
    scenario.attachDelayMs = 0;
    scenario.contacts = contacts;
    return scenario;
}

SimScenario QuickScenario(int camerasOnline, int greetingDelayMs)
{
    SimScenario scenario = ContactsScenario({ { "friend", "Friend", "A Friend", 2 } });

    // The delays are short so that tests stay quick; only the greeting's is a parameter, which
    // NeverMs puts out of reach.
    SimGatewaySetup gateway;
    gateway.contact = { "gw", "Gateway", "The Gateway", 1 };
    gateway.camerasOnline = camerasOnline;
    gateway.greetingDelayMs = greetingDelayMs;
    gateway.replyDelayMs = 1;
    gateway.pairingDelayMs = 5;
    gateway.playbackMs = 20;
    gateway.sdFullAfterMs = 20;
    scenario.gateways = { gateway };
    return scenario;
}

} // namespace TestingSupport
