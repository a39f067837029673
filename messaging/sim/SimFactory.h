#pragma once

// Where the program gets its messaging client on this platform.

#include "media/VideoDisplay.h"
#include "messaging/MessagingClient.h"
#include "messaging/sim/SimScenario.h"

#include <functional>

class SimClock;
class SimLog;

// The program's default backend: the simulated client playing the scenario
// of the file named by VANTOR_SIMULATOR (the built-in one when the variable is
// unset or empty), logging to the file named by VANTOR_SIMULATOR_LOG. A
// scenario file that cannot be used is reported through tellUser, with its
// name and what is wrong, and none of it is used: the factory then throws
// ClientUnusable, so nobody waits for it or asks it again. The gateways'
// calls show their video where openVideo says (none: no video).
ClientFactory MakeDefaultClientFactory(const std::function<void(const wxString&)>& tellUser,
                                       VideoOpener openVideo = nullptr);

// A factory of simulated clients playing the scenario; the clients it makes
// share the scenario's injected faults, the log and the clock (the steady
// clock when none is given), and show their gateways' video where openVideo
// says.
ClientFactory MakeSimulatedClientFactory(const SimScenario& scenario,
                                       std::shared_ptr<SimLog> log = nullptr,
                                       std::shared_ptr<SimClock> clock = nullptr,
                                       VideoOpener openVideo = nullptr);
