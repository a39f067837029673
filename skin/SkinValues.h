#pragma once

// How skin.xml attribute texts (UTF-8, as the parser gives them) read as
// numbers, lists and words.

#include "skin/SkinInfo.h"

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace SkinValues
{

// Decimal like strtol: leading blanks, an optional sign, digits up to the
// first non-digit; no digits reads 0; out-of-range values saturate at the
// limits of a 32-bit int.
int ReadInt(const std::string& text);
// Decimal like a 32-bit strtoul: a minus sign negates modulo 2^32 and values
// beyond the range saturate at 2^32 - 1.
std::uint32_t ReadUnsigned(const std::string& text);
// Four comma-separated integers x,y,w,h; missing parts read 0.
wxSkinRect ReadMeasure(const std::string& text);
// Two comma-separated integers; an empty text leaves both at -1, any other
// text sets both (missing parts read 0).
std::pair<int, int> ReadPair(const std::string& text);
// "left", "middle" or "right", in any case; anything else is left.
wxSkinTitlePosition ReadTitlePosition(const std::string& text);
// "absolute", "top", "top_left" or "top_right", exactly; anything else is absolute.
wxSkinBoxAnchor ReadAnchor(const std::string& text);
// Every backslash followed by "n" becomes a line break.
wxString ExpandNewlines(const wxString& text);

} // namespace SkinValues
