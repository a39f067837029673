#pragma once

// A clock for the simulated messaging client that moves only when the test
// says so. What falls due still reaches the program through the wx event
// queue, never inside one of its calls; so a test can let a simulated hour
// pass in milliseconds, and "nothing came" means that nothing was due.

#include "messaging/sim/SimClock.h"

#include <chrono>
#include <functional>

namespace TestingSupport
{

class ManualClock : public SimClock
{
public:
    Time Now() const override { return m_now; }
    // The time passes at once and nothing runs meanwhile; what fell due
    // runs once the event loop runs again.
    void SleepUntil(Time when);
    bool RunsByItself() const override { return false; }

    void SleepFor(std::chrono::milliseconds span) { SleepUntil(m_now + span); }

    // Moves the time on, stopping at each due time on the way so that every
    // action runs at its own time, from the event queue, together with the
    // events it queues. Returns once everything due by the end has run. The
    // steady clock's timers, and windows waiting to be painted, do not run.
    void Advance(std::chrono::milliseconds span);
    void Advance(int ms) { Advance(std::chrono::milliseconds(ms)); }

    // The same, but stops as soon as the condition holds, at most after the
    // span. Returns the condition's last value.
    bool AdvanceUntil(const std::function<bool()>& condition, std::chrono::milliseconds span);

    // The time passed since the clock was made.
    std::chrono::milliseconds Elapsed() const
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(m_now - Time());
    }

private:
    void MoveTo(Time when);
    std::optional<Time> EarliestDue() const;
    // Lets the queued events through until nothing is due and none waits.
    bool RunWhatIsDue();

    Time m_now;
};

} // namespace TestingSupport
