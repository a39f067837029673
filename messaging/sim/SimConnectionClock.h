#pragma once

// The connection object's clock on a SimClock: with a clock that a test
// moves, the settling reads and retries of the connection fall due together
// with the simulated client's own actions, and no test waits for real time.

#include "messaging/ConnectionClock.h"
#include "messaging/sim/SimScheduler.h"

class SimConnectionClock : public ConnectionClock
{
public:
    explicit SimConnectionClock(std::shared_ptr<SimClock> clock) : m_scheduler(std::move(clock)) {}

    Time Now() const override { return m_scheduler.Clock().Now(); }
    void After(std::chrono::milliseconds delay, Step step) override;
    void Cancel() override { ++m_generation; }

private:
    SimScheduler m_scheduler;
    // A step runs only while no later After or Cancel has superseded it.
    unsigned m_generation = 0;
};
