#pragma once

// Runs the simulated client's actions later, from the wx event loop, in the
// order of their due times (and of scheduling, for equal times). Nothing
// scheduled ever runs inside the call that scheduled it.

#include <wx/timer.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>

class SimScheduler : public wxTimer
{
public:
    using Action = std::function<void()>;

    // The object that owns the scheduler; it is kept alive while actions run,
    // so that an action that drops the last outside reference cannot destroy
    // the scheduler under its own feet.
    void SetOwner(const std::weak_ptr<void>& owner) { m_owner = owner; }

    void After(std::chrono::milliseconds delay, Action action);
    void After(int delayMs, Action action) { After(std::chrono::milliseconds(delayMs), std::move(action)); }

    void Notify() override;

private:
    using Clock = std::chrono::steady_clock;

    void Rearm();

    std::multimap<Clock::time_point, Action> m_queue;
    std::weak_ptr<void> m_owner;
};
