#pragma once

// The clock that paces the connection object's start-up: the settling reads,
// the repeated attach request and the attempts to create the client. Each
// step runs later from the event loop, so the GUI thread never waits for one.
// The program runs on the steady clock; a test hands in a clock it moves
// itself (messaging/sim/SimConnectionClock.h).

#include <chrono>
#include <functional>
#include <memory>

class ConnectionClock
{
public:
    using Time = std::chrono::steady_clock::time_point;
    using Step = std::function<void()>;

    virtual ~ConnectionClock() = default;

    virtual Time Now() const = 0;
    // Runs step from the event loop once delay has passed, never inside this
    // call. It replaces a step scheduled before that has not run yet.
    virtual void After(std::chrono::milliseconds delay, Step step) = 0;
    // The step scheduled, if any, does not run.
    virtual void Cancel() = 0;
};

// The program's clock: std::chrono::steady_clock and a wx timer.
std::unique_ptr<ConnectionClock> MakeSteadyConnectionClock();
