#pragma once

// Runs the simulated client's actions later, from the wx event loop, in the
// order of their due times (and of scheduling, for equal times). Nothing
// scheduled ever runs inside the call that scheduled it. On a clock that runs
// by itself a timer waits for the next due time; on one that moves only when
// told, what is due is queued as an event as soon as the clock gets there.

#include "messaging/sim/SimClock.h"

#include <wx/timer.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>

class SimScheduler : public wxTimer, private SimClock::Watcher
{
public:
    using Action = std::function<void()>;

    explicit SimScheduler(std::shared_ptr<SimClock> clock);
    ~SimScheduler() override;

    // The object that owns the scheduler; it is kept alive while actions run,
    // so that an action that drops the last outside reference cannot destroy
    // the scheduler under its own feet.
    void SetOwner(const std::weak_ptr<void>& owner) { m_owner = owner; }

    void After(std::chrono::milliseconds delay, Action action);
    void After(int delayMs, Action action) { After(std::chrono::milliseconds(delayMs), std::move(action)); }

    SimClock& Clock() const { return *m_clock; }

    // Opened by the owner around the events it handles in one turn of the
    // loop: what falls due meanwhile runs when the scope closes, still in
    // that turn (but never inside the call that scheduled it), instead of
    // waking the loop for another turn.
    class Turn
    {
    public:
        explicit Turn(SimScheduler& scheduler);
        ~Turn();
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;

    private:
        SimScheduler& m_scheduler;
    };

    void Notify() override;

private:
    // SimClock::Watcher
    void TimeMoved() override { Rearm(); }
    std::optional<SimClock::Time> NextDue() const override;

    void Rearm();
    void RunQueued();

    std::shared_ptr<SimClock> m_clock;
    bool m_runQueued = false;
    int m_openTurns = 0;
    std::multimap<SimClock::Time, Action> m_queue;
    std::weak_ptr<void> m_owner;
};
