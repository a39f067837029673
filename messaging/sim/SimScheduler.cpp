#include "messaging/sim/SimScheduler.h"

#include <algorithm>

namespace
{

// The longest wait a timer is armed for. Without a display, wx counts a
// timer's interval in microseconds in an int: one of more than about 35
// minutes goes off at once, again and again, and keeps the event loop from
// ever finishing. A far action is reached by waking on the way.
const std::chrono::milliseconds LongestTimerWait = std::chrono::minutes(30);

} // anonymous namespace

SimScheduler::SimScheduler(std::shared_ptr<SimClock> clock)
    : m_clock(std::move(clock))
{
    m_clock->Watch(*this);
}

SimScheduler::~SimScheduler()
{
    m_clock->Unwatch(*this);
}

void SimScheduler::After(std::chrono::milliseconds delay, Action action)
{
    m_queue.emplace(m_clock->Now() + std::max(delay, std::chrono::milliseconds(0)),
                    std::move(action));
    Rearm();
}

void SimScheduler::Notify()
{
    const std::shared_ptr<void> keepOwner = m_owner.lock();
    // Actions may schedule more; take them one at a time.
    while ( !m_queue.empty() && m_queue.begin()->first <= m_clock->Now() )
    {
        Action action = std::move(m_queue.begin()->second);
        m_queue.erase(m_queue.begin());
        action();
    }
    Rearm();
}

std::optional<SimClock::Time> SimScheduler::NextDue() const
{
    if ( m_queue.empty() )
        return std::nullopt;
    return m_queue.begin()->first;
}

void SimScheduler::Rearm()
{
    if ( m_queue.empty() )
    {
        Stop();
        return;
    }
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(m_queue.begin()->first - m_clock->Now());
    // What is due already runs when the owner's open turn ends, else at the
    // loop's next turn: a timer would wait at least a millisecond for it.
    if ( wait.count() <= 0 )
    {
        Stop();
        if ( !m_runQueued && m_openTurns == 0 )
        {
            m_runQueued = true;
            CallAfter(&SimScheduler::RunQueued);
        }
        return;
    }
    // A clock that moves only when told rearms us when it moves; a wx timer
    // would wait for real time.
    if ( m_clock->RunsByItself() )
        Start(static_cast<int>(std::min(wait, LongestTimerWait).count()), wxTIMER_ONE_SHOT);
}

SimScheduler::Turn::Turn(SimScheduler& scheduler)
    : m_scheduler(scheduler)
{
    ++m_scheduler.m_openTurns;
}

SimScheduler::Turn::~Turn()
{
    // Still open meanwhile, so that what the actions schedule for now runs
    // here too.
    if ( m_scheduler.m_openTurns == 1 )
        m_scheduler.Notify();
    --m_scheduler.m_openTurns;
}

void SimScheduler::RunQueued()
{
    m_runQueued = false;
    Notify();
}
