#pragma once

// How skin.xml attribute texts read as numbers and lists.

#include "skin/SkinInfo.h"

#include <wx/string.h>

#include <cstdint>
#include <utility>

namespace SkinValues
{

// Decimal like strtol: leading blanks, an optional sign, digits up to the
// first non-digit; no digits reads 0; out-of-range values saturate at the
// limits of a 32-bit int.
int ReadInt(const wxString& text);
// Decimal like a 32-bit strtoul: a minus sign negates modulo 2^32 and values
// beyond the range saturate at 2^32 - 1.
std::uint32_t ReadUnsigned(const wxString& text);
// Four comma-separated integers x,y,w,h; missing parts read 0.
wxSkinRect ReadMeasure(const wxString& text);
// Two comma-separated integers; an empty text leaves both at -1, any other
// text sets both (missing parts read 0).
std::pair<int, int> ReadPair(const wxString& text);
// "left", "middle" or "right", in any case; anything else is left.
wxSkinTitlePosition ReadTitlePosition(const wxString& text);
// "absolute", "top", "top_left" or "top_right", exactly; anything else is absolute.
wxSkinBoxAnchor ReadAnchor(const wxString& text);
// Every backslash followed by "n" becomes a line break.
wxString ExpandNewlines(const wxString& text);

} // namespace SkinValues
