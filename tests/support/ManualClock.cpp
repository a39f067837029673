/*
 * Moves simulated time from one due time to the next: the watchers say when they next have work,
 * the clock jumps there and tells them, and the wx event queue is drained before the next jump. A
 * wxTheApp must exist, since the draining goes through its pending events.
 */
#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <wx/app.h>

#include <algorithm>

namespace TestingSupport
{

namespace
{

const int MaxRounds = 10000;

} // anonymous namespace

void ManualClock::SleepUntil(Time when)
{
    MoveTo(when);
}

void ManualClock::Advance(std::chrono::milliseconds span)
{
    AdvanceUntil([] { return false; }, span);
}

bool ManualClock::AdvanceUntil(const std::function<bool()>& condition, std::chrono::milliseconds span)
{
    const Time end = m_now + span;
    for ( ;; )
    {
        if ( !RunWhatIsDue() || condition() )
            return condition();
        const std::optional<Time> next = EarliestDue();
        // Work due exactly at the end still runs: from 0 with a span of 30, due times 10 and 30
        // are both reached, while 31 is left waiting.
        if ( !next || *next > end )
            break;
        MoveTo(*next);
    }
    MoveTo(end);
    return condition();
}

void ManualClock::MoveTo(Time when)
{
    // Time never runs backwards: an earlier target leaves the clock where it is, though the
    // watchers are still told.
    m_now = std::max(m_now, when);
    for ( Watcher* watcher : Watchers() )
        watcher->TimeMoved();
}

std::optional<SimClock::Time> ManualClock::EarliestDue() const
{
    std::optional<Time> earliest;
    for ( const Watcher* watcher : Watchers() )
    {
        const std::optional<Time> due = watcher->NextDue();
        if ( due && (!earliest || *due < *earliest) )
            earliest = due;
    }
    return earliest;
}

bool ManualClock::RunWhatIsDue()
{
    // Each round lets the queued events through; they may queue more.
    for ( int round = 0; round < MaxRounds; ++round )
    {
        const std::optional<Time> due = EarliestDue();
        if ( (!due || *due > m_now) && !wxTheApp->HasPendingEvents() )
            return true;
        wxTheApp->ProcessPendingEvents();
    }
    ADD_FAILURE() << "the queued events never end: what is due does not run, or queues itself again";
    return false;
}

} // namespace TestingSupport
