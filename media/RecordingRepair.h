#pragma once

// A recording cut off while it was written (the program killed, the power
// gone) lacks its duration and index, and its last cluster may be half
// written: its complete clusters are copied into a whole file.

#include <string>

// False when nothing could be copied (the file holds no complete frame).
// Waits for the copy, which reads the file once.
bool RepairRecording(const std::string& cutOff, const std::string& whole);
