#pragma once

// Reading decimal numbers from outside texts (skin descriptions, images,
// gateway replies) without overflow. Text is any string or string view of
// char or wchar_t.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

// The decimal digits at text[at, end), moving at past them; values beyond cap
// read as cap, so no text overflows. 0 when there is no digit at at.
template <typename Text>
std::uint64_t ReadDigits(const Text& text, size_t& at, size_t end, std::uint64_t cap)
{
    std::uint64_t value = 0;
    for ( ; at < end && text[at] >= '0' && text[at] <= '9'; ++at )
        value = std::min(value * 10 + std::uint64_t(text[at] - '0'), cap);
    return value;
}

struct ScannedDecimal
{
    bool negative = false;
    std::uint64_t magnitude = 0; // capped just above 2^32
};

// What strtol and strtoul share, over text[from, to): blanks, an optional
// sign, then digits up to the first non-digit; no digits read 0.
template <typename Text>
ScannedDecimal ScanDecimal(const Text& text, size_t from, size_t to)
{
    constexpr std::uint64_t cap = std::uint64_t(1) << 33;
    const auto isBlank = [](auto c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    ScannedDecimal number;
    size_t i = from;
    while ( i < to && isBlank(text[i]) )
        ++i;
    if ( i < to && (text[i] == '+' || text[i] == '-') )
        number.negative = text[i++] == '-';
    number.magnitude = ReadDigits(text, i, to, cap);
    return number;
}

// The number as a 32-bit int, out-of-range values saturating at its limits.
inline int SaturatedInt(const ScannedDecimal& number)
{
    constexpr std::int64_t low = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t high = std::numeric_limits<std::int32_t>::max();
    const std::int64_t value = number.negative ? -std::int64_t(number.magnitude)
                                               : std::int64_t(number.magnitude);
    return int(std::clamp(value, low, high));
}
