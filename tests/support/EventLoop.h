#pragma once

#include <functional>

namespace TestingSupport
{

// Runs the GUI event loop (timers, queued events, paint) until the condition
// holds or the time is up. Returns the condition's last value.
bool RunLoopUntil(const std::function<bool()>& condition, int timeoutMs = 5000);

// Runs the GUI event loop for about the given time, whatever happens.
void RunLoopFor(int milliseconds);

} // namespace TestingSupport
