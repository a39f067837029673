#include "skin/SkinValues.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

namespace SkinValues
{

namespace
{

struct ScannedNumber
{
    bool negative = false;
    std::uint64_t magnitude = 0;   // capped just above 2^32
};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The part of strtol/strtoul they share, over text[from, to): skip blanks,
// read a sign and digits.
ScannedNumber Scan(const std::string& text, size_t from, size_t to)
{
    constexpr std::uint64_t cap = std::uint64_t(1) << 33;
    ScannedNumber number;
    size_t i = from;
    while ( i < to && IsBlank(text[i]) )
        ++i;
    if ( i < to && (text[i] == '+' || text[i] == '-') )
        number.negative = text[i++] == '-';
    number.magnitude = ReadDigits(text, i, to, cap);
    return number;
}

int SaturatedInt(const ScannedNumber& n)
{
    constexpr std::int64_t low = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t high = std::numeric_limits<std::int32_t>::max();
    const std::int64_t value = n.negative ? -std::int64_t(n.magnitude) : std::int64_t(n.magnitude);
    return int(std::clamp(value, low, high));
}

// The integers of a comma-separated list, each read like ReadInt; parts the
// text does not have read 0.
template <size_t N>
std::array<int, N> ReadList(const std::string& text)
{
    std::array<int, N> values{};
    size_t from = 0;
    for ( size_t i = 0; i < N && from <= text.size(); ++i )
    {
        size_t comma = text.find(',', from);
        if ( comma == std::string::npos )
            comma = text.size();
        values[i] = SaturatedInt(Scan(text, from, comma));
        from = comma + 1;
    }
    return values;
}

} // anonymous namespace

std::uint64_t ReadDigits(const std::string& text, size_t& at, size_t end, std::uint64_t cap)
{
    std::uint64_t value = 0;
    for ( ; at < end && text[at] >= '0' && text[at] <= '9'; ++at )
        value = std::min(value * 10 + std::uint64_t(text[at] - '0'), cap);
    return value;
}

int ReadInt(const std::string& text)
{
    return SaturatedInt(Scan(text, 0, text.size()));
}

std::uint32_t ReadUnsigned(const std::string& text)
{
    const ScannedNumber n = Scan(text, 0, text.size());
    constexpr std::uint64_t high = std::numeric_limits<std::uint32_t>::max();
    if ( n.magnitude > high )
        return std::uint32_t(high);
    const auto value = std::uint32_t(n.magnitude);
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
