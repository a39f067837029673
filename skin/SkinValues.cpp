#include "skin/SkinValues.h"

#include <wx/tokenzr.h>

#include <cstdint>
#include <limits>

namespace SkinValues
{

namespace
{

struct ScannedNumber
{
    bool negative = false;
    bool overflow = false;
    std::uint64_t magnitude = 0;   // capped just above 2^32
};

// The part of strtol/strtoul they share: skip blanks, read a sign and digits.
ScannedNumber Scan(const wxString& text)
{
    constexpr std::uint64_t cap = std::uint64_t(1) << 33;
    ScannedNumber number;
    auto it = text.begin();
    while ( it != text.end() && (*it == ' ' || *it == '\t' || *it == '\n' ||
                                 *it == '\r' || *it == '\f' || *it == '\v') )
        ++it;
    if ( it != text.end() && (*it == '+' || *it == '-') )
    {
        number.negative = *it == '-';
        ++it;
    }
    for ( ; it != text.end() && *it >= '0' && *it <= '9'; ++it )
    {
        number.magnitude = number.magnitude * 10 + (*it - '0');
        if ( number.magnitude > cap )
        {
            number.magnitude = cap;
            number.overflow = true;
        }
    }
    return number;
}

int PartAsInt(const wxArrayString& parts, size_t index)
{
    return index < parts.size() ? ReadInt(parts[index]) : 0;
}

wxArrayString SplitAtCommas(const wxString& text)
{
    return wxSplit(text, ',', '\0');
}

} // anonymous namespace

int ReadInt(const wxString& text)
{
    const ScannedNumber n = Scan(text);
    constexpr std::int64_t low = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t high = std::numeric_limits<std::int32_t>::max();
    const std::int64_t value = n.negative ? -std::int64_t(n.magnitude) : std::int64_t(n.magnitude);
    if ( value < low )
        return int(low);
    if ( value > high )
        return int(high);
    return int(value);
}

std::uint32_t ReadUnsigned(const wxString& text)
{
    const ScannedNumber n = Scan(text);
    constexpr std::uint64_t high = std::numeric_limits<std::uint32_t>::max();
    if ( n.magnitude > high )
        return std::uint32_t(high);
    const auto value = std::uint32_t(n.magnitude);
    return n.negative ? std::uint32_t(0u - value) : value;
}

wxSkinRect ReadMeasure(const wxString& text)
{
    const wxArrayString parts = SplitAtCommas(text);
    wxSkinRect rect;
    rect.x = PartAsInt(parts, 0);
    rect.y = PartAsInt(parts, 1);
    rect.w = PartAsInt(parts, 2);
    rect.h = PartAsInt(parts, 3);
    return rect;
}

std::pair<int, int> ReadPair(const wxString& text)
{
    if ( text.empty() )
        return {-1, -1};
    const wxArrayString parts = SplitAtCommas(text);
    return {PartAsInt(parts, 0), PartAsInt(parts, 1)};
}

wxSkinTitlePosition ReadTitlePosition(const wxString& text)
{
    const wxString word = text.Lower();
    if ( word == "middle" )
        return wxSKIN_TITLE_MIDDLE;
    if ( word == "right" )
        return wxSKIN_TITLE_RIGHT;
    return wxSKIN_TITLE_LEFT;
}

wxSkinBoxAnchor ReadAnchor(const wxString& text)
{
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
    result.Replace("\\n", "\n");
    return result;
}

} // namespace SkinValues
