#include "support/EventLoop.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/timer.h>
#include <wx/stopwatch.h>

namespace TestingSupport
{

namespace
{

// Ends a nested event loop once the condition holds or the time is up.
class PollTimer : public wxTimer
{
public:
    PollTimer(wxEventLoopBase& loop, const std::function<bool()>& condition, long timeoutMs)
        : m_loop(loop), m_condition(condition), m_timeoutMs(timeoutMs) {}

    void Notify() override
    {
        // A loop nested in this one (a modal box's) ends first.
        if ( !m_loop.IsRunning() )
            return;
        if ( m_condition() || m_watch.Time() >= m_timeoutMs )
            m_loop.Exit();
    }

private:
    wxEventLoopBase& m_loop;
    const std::function<bool()>& m_condition;
    long m_timeoutMs;
    wxStopWatch m_watch;
};

} // anonymous namespace

bool RunLoopUntil(const std::function<bool()>& condition, int timeoutMs)
{
    if ( condition() )
        return true;

    wxGUIEventLoop loop;
    PollTimer poll(loop, condition, timeoutMs);
    poll.Start(5);
    loop.Run();
    poll.Stop();
    return condition();
}

void RunLoopFor(int milliseconds)
{
    RunLoopUntil([] { return false; }, milliseconds);
}

} // namespace TestingSupport
