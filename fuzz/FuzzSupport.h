#pragma once

// What every fuzz target shares: the toolkit started once, without a display,
// and a log target that takes every message (so the texts are still formatted,
// as they are in the program) and drops it.

#include <cstddef>
#include <cstdint>
#include <string>

#include <wx/string.h>

namespace FuzzSupport
{

// Starts the toolkit's base once and installs the silent log target. Call it
// first in every input.
void Prepare();

// The input as text: UTF-8 when it is valid UTF-8, Latin-1 otherwise, so that
// every byte sequence reaches the code under test as some text.
wxString TextOf(const uint8_t* data, size_t size);

// A folder of its own for a target's files, made once and reused by every input.
const wxString& ScratchFolder();

// Writes bytes to a file, replacing it; aborts when the file cannot be written
// (the run would test nothing).
void WriteFile(const wxString& path, const std::string& bytes);

} // namespace FuzzSupport
