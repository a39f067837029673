/*
 * Turns UTF-16 bytes into a wxString, putting units together byte by byte so that neither
 * alignment nor the host's byte order matters.
 */
#include "guibuilder/GbLayoutText.h"

namespace
{

bool IsHighSurrogate(unsigned unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(unsigned unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // anonymous namespace

wxString wxGbLayoutTextFromUtf16LE(const void* data, size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    const size_t units = size / 2;
    auto unitAt = [bytes](size_t i) { return unsigned(bytes[2 * i]) | (unsigned(bytes[2 * i + 1]) << 8); };

    wxString text;
    text.reserve(units);
    for ( size_t i = 0; i < units; ++i )
    {
        const unsigned unit = unitAt(i);
        if ( unit == 0 )
            break;
        if ( IsHighSurrogate(unit) && i + 1 < units && IsLowSurrogate(unitAt(i + 1)) )
        {
            // Units D83D DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra step after
            // it keeps the low half from being read again as a lone surrogate.
            text += wxUniChar(0x10000 + ((unit - 0xD800) << 10) + (unitAt(i + 1) - 0xDC00));
            ++i;
        }
        else if ( IsHighSurrogate(unit) || IsLowSurrogate(unit) )
        {
            text += wxUniChar(0xFFFD);
        }
        else
        {
            text += wxUniChar(unit);
        }
    }
    return text;
}
