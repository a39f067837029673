/*
 * Converts the attribute texts of a skin into numbers, rectangles, enum values and strings. No
 * reader reports an error: numbers are limited to their type and unknown words fall back to a
 * default. The integer readers share ScanDecimal, and the list readers build on ReadList.
 */
#include "skin/SkinValues.h"

#include "base/Digits.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

namespace SkinValues
{

namespace
{

// The integers of a comma-separated list, each read like ReadInt; parts the
// text does not have read 0.
template <size_t N>
std::array<int, N> ReadList(const std::string& text)
{
    std::array<int, N> values{};
    size_t from = 0;
    // For N = 4, "10,20" gives 10, 20, 0, 0: after the second part from is 6, past the text's size
    // of 5, and the loop ends. Parts beyond N are ignored.
    for ( size_t i = 0; i < N && from <= text.size(); ++i )
    {
        size_t comma = text.find(',', from);
        if ( comma == std::string::npos )
            comma = text.size();
        values[i] = SaturatedInt(ScanDecimal(text, from, comma));
        from = comma + 1;
    }
    return values;
}

} // anonymous namespace

int ReadInt(const std::string& text)
{
    return SaturatedInt(ScanDecimal(text, 0, text.size()));
}

std::uint32_t ReadUnsigned(const std::string& text)
{
    const ScannedDecimal n = ScanDecimal(text, 0, text.size());
    constexpr std::uint64_t high = std::numeric_limits<std::uint32_t>::max();
    // Tested before the sign, so a magnitude of 5000000000 gives 4294967295 either way.
    if ( n.magnitude > high )
        return std::uint32_t(high);
    const auto value = std::uint32_t(n.magnitude);
    // Negative numbers wrap modulo 2^32: -1 becomes 4294967295.
    return n.negative ? std::uint32_t(0u - value) : value;
}

wxSkinRect ReadMeasure(const std::string& text)
{
    const auto values = ReadList<4>(text);
    wxSkinRect rect;
    rect.x = values[0];
    rect.y = values[1];
    rect.w = values[2];
    rect.h = values[3];
    return rect;
}

std::pair<int, int> ReadPair(const std::string& text)
{
    // Empty text gives -1, -1, the same values wxSkinWidgetInfo and wxSkinPlacementInfo start
    // with; "7" gives 7, 0.
    if ( text.empty() )
        return {-1, -1};
    const auto values = ReadList<2>(text);
    return {values[0], values[1]};
}

wxSkinTitlePosition ReadTitlePosition(const std::string& text)
{
    const wxString word = wxString::FromUTF8(text).Lower();
    if ( word == "middle" )
        return wxSKIN_TITLE_MIDDLE;
    if ( word == "right" )
        return wxSKIN_TITLE_RIGHT;
    return wxSKIN_TITLE_LEFT;
}

wxSkinBoxAnchor ReadAnchor(const std::string& text)
{
    // Unlike the title position, this comparison is case-sensitive: "Top" gives the absolute
    // anchor.
    if ( text == "top" )
        return wxSKIN_ANCHOR_TOP;
    if ( text == "top_left" )
        return wxSKIN_ANCHOR_TOP_LEFT;
    if ( text == "top_right" )
        return wxSKIN_ANCHOR_TOP_RIGHT;
    return wxSKIN_ANCHOR_ABSOLUTE;
}

wxString ExpandNewlines(const wxString& text)
{
    wxString result(text);
    // Replaces each backslash followed by n, two characters in the text, with one line break.
    result.Replace("\\n", "\n");
    return result;
}

} // namespace SkinValues
