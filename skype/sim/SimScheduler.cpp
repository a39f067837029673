/*
 * Keeps actions in a multimap sorted by due time and runs them from a one-shot timer, set again
 * for the earliest one after each change.
 */
#include "skype/sim/SimScheduler.h"

#include <algorithm>

void SimScheduler::After(std::chrono::milliseconds delay, Action action)
{
    m_queue.emplace(Clock::now() + std::max(delay, std::chrono::milliseconds(0)),
                    std::move(action));
    Rearm();
}

void SimScheduler::Notify()
{
    const std::shared_ptr<void> keepOwner = m_owner.lock();
    // Actions may schedule more; take them one at a time.
    while ( !m_queue.empty() && m_queue.begin()->first <= Clock::now() )
    {
        Action action = std::move(m_queue.begin()->second);
        m_queue.erase(m_queue.begin());
        action();
    }
    Rearm();
}

void SimScheduler::Rearm()
{
    if ( m_queue.empty() )
    {
        Stop();
        return;
    }
    // Rounded up, so that 2.3 ms left waits 3 ms and the timer does not fire early. An overdue
    // action gives zero or less, hence the minimum of 1.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(m_queue.begin()->first - Clock::now());
    Start(std::max<int>(1, static_cast<int>(wait.count())), wxTIMER_ONE_SHOT);
}
