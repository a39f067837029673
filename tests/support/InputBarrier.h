#pragma once

namespace TestingSupport
{

// Returns once everything sent before the call has been handled: the X events
// made from real input (wxUIActionSimulator returns only after the X server has
// taken its input in), and the events and CallAfter calls the handlers queued
// in turn. A test that shows some input had no effect calls this between the
// input and its check, instead of running the loop for a while and hoping the
// input arrived. False when the toolkit did not get through it in time.
//
// A repaint is not input: a check of screen pixels after the barrier still
// waits for the picture (or forces it with wxWindow::Update()).
bool InputBarrier(int timeoutMs = 5000);

} // namespace TestingSupport
