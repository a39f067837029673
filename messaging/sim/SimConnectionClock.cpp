/*
 * Superseded steps stay scheduled, but the generation captured with them no longer matches, so
 * they do nothing when due.
 */
#include "messaging/sim/SimConnectionClock.h"

void SimConnectionClock::After(std::chrono::milliseconds delay, Step step)
{
    const unsigned generation = ++m_generation;
    m_scheduler.After(delay, [this, generation, step = std::move(step)]
    {
        if ( generation == m_generation )
            step();
    });
}
