#include "messaging/ConnectionClock.h"

#include <wx/timer.h>

#include <algorithm>

namespace
{

class SteadyConnectionClock : public ConnectionClock, private wxTimer
{
public:
    ~SteadyConnectionClock() override { Stop(); }

    Time Now() const override { return std::chrono::steady_clock::now(); }

    void After(std::chrono::milliseconds delay, Step step) override
    {
        m_step = std::move(step);
        // A timer of no time at all is not allowed; one millisecond is as soon.
        StartOnce(static_cast<int>(std::max<std::chrono::milliseconds::rep>(delay.count(), 1)));
    }

    void Cancel() override
    {
        Stop();
        m_step = nullptr;
    }

private:
    void Notify() override
    {
        // The step may schedule the next one.
        const Step step = std::move(m_step);
        m_step = nullptr;
        if ( step )
            step();
    }

    Step m_step;
};

} // anonymous namespace

std::unique_ptr<ConnectionClock> MakeSteadyConnectionClock()
{
    return std::make_unique<SteadyConnectionClock>();
}
