#pragma once

// Reading a whole file into memory, as the layout tools and the skin engine
// read layout texts, skin descriptions and images.

#include <wx/string.h>

#include <cstddef>
#include <limits>
#include <string>

// The whole file at path, byte for byte. False, with nothing logged (callers
// say what failed in their own words), when the path names a folder, does
// not open, cannot be read completely or holds more than maxBytes.
bool wxGbReadWholeFile(const wxString& path, std::string& bytes,
                       size_t maxBytes = std::numeric_limits<size_t>::max());
