#pragma once

#include <wx/string.h>

#include <cstddef>

// Decodes a layout file: UTF-16LE, two bytes per unit, low byte first, ending
// at the end of the data or at the first NUL character. A byte-order mark is
// kept (the parser then refuses the text); surrogate pairs become one
// character, a lone surrogate becomes U+FFFD, and an odd last byte is ignored.
wxString wxGbLayoutTextFromUtf16LE(const void* data, size_t size);
