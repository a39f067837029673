#pragma once

#include <functional>

namespace TestingSupport
{

// Runs the GUI event loop (timers, queued events, paint) until the condition
// holds or the time is up. Returns the condition's last value.
bool RunLoopUntil(const std::function<bool()>& condition, int timeoutMs = 5000);

// Runs the GUI event loop for about the given time, whatever happens: for
// waits where real time must pass (a double-click interval, a child process's
// delay). To show that something did not happen, use InputBarrier().
void RunLoopFor(int milliseconds);

} // namespace TestingSupport
