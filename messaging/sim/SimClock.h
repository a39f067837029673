#pragma once

// The time of the simulated client: when attachments resolve and when the
// gateways' replies, greetings and calls fall due. The program runs on the
// steady clock; a test may hand in a clock that moves only when it says so,
// so that it never waits for real time to pass.

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

class SimClock
{
public:
    using Time = std::chrono::steady_clock::time_point;

    // Hears of a clock that does not run by itself when it has moved on.
    class Watcher
    {
    public:
        virtual void TimeMoved() = 0;
        // The earliest time at which the watcher has something to do.
        virtual std::optional<Time> NextDue() const = 0;

    protected:
        ~Watcher() = default;
    };

    virtual ~SimClock() = default;

    virtual Time Now() const = 0;
    // A clock that runs by itself can be waited for with real timers; any
    // other moves only when told and then tells its watchers.
    virtual bool RunsByItself() const = 0;

    void Watch(Watcher& watcher) { m_watchers.push_back(&watcher); }
    void Unwatch(Watcher& watcher);

protected:
    const std::vector<Watcher*>& Watchers() const { return m_watchers; }

private:
    std::vector<Watcher*> m_watchers;
};

// The program's clock: std::chrono::steady_clock.
std::shared_ptr<SimClock> MakeSteadySimClock();
