/*
 * Removes watchers from a clock's list and supplies the steady clock, which runs by itself and
 * never calls TimeMoved.
 */
#include "messaging/sim/SimClock.h"

#include <algorithm>

void SimClock::Unwatch(Watcher& watcher)
{
    // One call removes every entry of this watcher, even after repeated Watch calls.
    m_watchers.erase(std::remove(m_watchers.begin(), m_watchers.end(), &watcher), m_watchers.end());
}

namespace
{

class SteadySimClock : public SimClock
{
public:
    Time Now() const override { return std::chrono::steady_clock::now(); }
    bool RunsByItself() const override { return true; }
};

} // anonymous namespace

std::shared_ptr<SimClock> MakeSteadySimClock()
{
    return std::make_shared<SteadySimClock>();
}
