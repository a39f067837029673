#pragma once

// Reading a whole file into memory, as the layout tools, the skin engine and
// the simulated client read layout texts, skin descriptions, images and
// scenarios.

#include <wx/string.h>

#include <cstddef>
#include <limits>
#include <string>

// The whole file at path, byte for byte. False, with nothing logged (callers
// say what failed in their own words), when the path names a folder, does
// not open, cannot be read completely or holds more than maxBytes.
bool ReadWholeFile(const wxString& path, std::string& bytes,
                   size_t maxBytes = std::numeric_limits<size_t>::max());
