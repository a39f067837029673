/*
 * Works out how large an image claims to be from its raw bytes, without decoding it. Probe tries
 * one prober per format, and the first that recognises the data decides; DeclaredSize and
 * IsDecodable both build on its answer. The probers read through Bytes, where a missing byte
 * counts as zero, so truncated files need few checks of their own. Formats that can hold several
 * images or frames collect their candidates with Widen. Nothing is cached, so each call probes
 * again.
 */
#include "skin/ImageProbe.h"

#include "base/Digits.h"


#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>

namespace ImageProbe
{

namespace
{

// Reads integers from the file without ever going past its end.
class Bytes
{
public:
    explicit Bytes(const std::string& data) : m_data(data) {}

    size_t Size() const { return m_data.size(); }
    // Subtracts instead of adding offset and count, since a huge offset taken from a file could
    // make the sum wrap round and seem to fit.
    bool Has(size_t offset, size_t count) const
    {
        return offset <= m_data.size() && count <= m_data.size() - offset;
    }
    // The cast keeps bytes from 0x80 up positive where char is signed; 0xFF must read as 255, not
    // -1.
    unsigned At(size_t offset) const { return Has(offset, 1) ? std::uint8_t(m_data[offset]) : 0; }
    unsigned Le16(size_t o) const { return At(o) | At(o + 1) << 8; }
    unsigned Be16(size_t o) const { return At(o) << 8 | At(o + 1); }
    std::uint32_t Le32(size_t o) const { return Le16(o) | std::uint32_t(Le16(o + 2)) << 16; }
    std::uint32_t Be32(size_t o) const { return std::uint32_t(Be16(o)) << 16 | Be16(o + 2); }
    bool StartsWith(const char* magic, size_t offset = 0) const
    {
        const size_t n = std::strlen(magic);
        return Has(offset, n) && m_data.compare(offset, n, magic) == 0;
    }
    const std::string& Data() const { return m_data; }

private:
    // Only a reference: the string must outlive this object.
    const std::string& m_data;
};

// Width and height as the file states them; negative values stay negative.
struct Dimensions
{
    // Wide enough for unsigned 32-bit sides as well as negative ones.
    long long width = 0;
    long long height = 0;
};

// Compares by area, so 300 x 200 replaces 400 x 100. A candidate with a negative side replaces the
// current one whatever its area.
void Widen(std::optional<Dimensions>& largest, Dimensions d)
{
    if ( !largest )
        largest = d;
    else if ( d.width * d.height > largest->width * largest->height || d.width < 0 || d.height < 0 )
        largest = d;
}

std::optional<Dimensions> ProbePng(const Bytes& b, size_t at = 0)
{
    if ( !b.StartsWith("\x89PNG\r\n\x1a\n", at) )
        return std::nullopt;
    // The eight signature bytes, a chunk length and a chunk type come first, so the width starts
    // at byte 16. Icons pass their image's offset as at.
    return Dimensions{b.Be32(at + 16), b.Be32(at + 20)};
}

std::optional<Dimensions> ProbeGif(const Bytes& b)
{
    if ( !b.StartsWith("GIF8") )
        return std::nullopt;
    std::optional<Dimensions> largest = Dimensions{b.Le16(6), b.Le16(8)};
    // Frames may be larger than the logical screen; their descriptors say so.
    for ( size_t i = 13; b.Has(i, 10); ++i )
        if ( b.At(i) == 0x2C )
            Widen(largest, Dimensions{b.Le16(i + 5), b.Le16(i + 7)});
    return largest;
}

// A device-independent bitmap header, as in BMP files and inside icons.
Dimensions DibDimensions(const Bytes& b, size_t header)
{
    // A header of 12 bytes is the old form with 16-bit sides; the later ones use 32 bits.
    if ( b.Le32(header) == 12 )
        return {b.Le16(header + 4), b.Le16(header + 6)};
    const auto width = std::int32_t(b.Le32(header + 4));
    const auto height = std::int32_t(b.Le32(header + 8));
    // A negative height marks rows stored top-down, so -480 means 480 rows. INT32_MIN has no
    // positive counterpart in 32 bits; it stays negative and IsDecodable refuses it.
    return {width, height == INT32_MIN ? INT32_MIN : std::abs(height)};
}

std::optional<Dimensions> ProbeBmp(const Bytes& b)
{
    if ( !b.StartsWith("BM") )
        return std::nullopt;
    // The bitmap header follows a file header of 14 bytes.
    return DibDimensions(b, 14);
}

std::optional<Dimensions> ProbeJpeg(const Bytes& b)
{
    if ( !(b.At(0) == 0xFF && b.At(1) == 0xD8) )
        return std::nullopt;
    std::optional<Dimensions> largest = Dimensions{};
    size_t i = 2;
    while ( b.Has(i, 4) )
    {
        if ( b.At(i) != 0xFF )
        {
            ++i;
            continue;
        }
        const unsigned marker = b.At(i + 1);
        // The three excepted markers lie in the same range but do not start a frame.
        const bool isFrame = marker >= 0xC0 && marker <= 0xCF &&
                             marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if ( isFrame )
            Widen(largest, Dimensions{b.Be16(i + 7), b.Be16(i + 5)});
        // The end of the image or the start of its compressed data; no segment can be stepped over
        // by length from here.
        if ( marker == 0xD9 || marker == 0xDA )
            break;
        // These have no length field. A repeated 0xFF is padding, so only one byte is skipped and
        // the next may still be the marker's prefix.
        if ( marker == 0xFF || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01 )
        {
            i += marker == 0xFF ? 1 : 2;
            continue;
        }
        // The length counts its own two bytes but not the marker: a segment at 2 with length 16
        // leads to 20. Even a length of zero moves i forward.
        i += 2 + b.Be16(i + 2);
    }
    return largest;
}

std::optional<Dimensions> ProbePcx(const Bytes& b)
{
    if ( !(b.At(0) == 0x0A && b.At(2) == 1 && b.Has(0, 128)) )
        return std::nullopt;
    // The header stores inclusive corners, so columns 0 to 639 make 640. Reversed corners can give
    // a negative result, which is kept for IsDecodable to refuse.
    const long long width = (long long)b.Le16(8) - b.Le16(4) + 1;
    const long long height = (long long)b.Le16(10) - b.Le16(6) + 1;
    return Dimensions{width, height};
}

// Reads the next decimal number of a text header, skipping blanks and "#" comments.
long long NextNumber(const Bytes& b, size_t& i)
{
    while ( b.Has(i, 1) )
    {
        const char c = char(b.At(i));
        if ( c == '#' )
            while ( b.Has(i, 1) && b.At(i) != '\n' )
                ++i;
        else if ( std::isspace(static_cast<unsigned char>(c)) )
            ++i;
        else
            break;
    }
    // If i has not moved there was no digit, and -1 makes IsDecodable refuse the file instead of
    // taking the side for zero.
    const size_t start = i;
    const auto value = ReadDigits(b.Data(), i, b.Size(), std::uint64_t(1) << 40);
    return i > start ? static_cast<long long>(value) : -1;
}

std::optional<Dimensions> ProbePnm(const Bytes& b)
{
    if ( !(b.At(0) == 'P' && b.At(1) >= '1' && b.At(1) <= '6') )
        return std::nullopt;
    // Starts after the two signature characters. In "P6 640 480" the first call stops behind 640
    // and the second carries on from there, so the order of the calls matters.
    size_t i = 2;
    const long long width = NextNumber(b, i);
    const long long height = NextNumber(b, i);
    return Dimensions{width, height};
}

std::optional<Dimensions> ProbeXpm(const Bytes& b)
{
    if ( b.Data().find("/* XPM */") == std::string::npos )
        return std::nullopt;
    // The first string of the array holds "width height colours chars-per-pixel".
    const size_t brace = b.Data().find('{');
    // A missing brace is passed on as a missing quote, so one test covers both. The format still
    // counts as recognised, with size 0 x 0.
    const size_t quote = brace == std::string::npos ? brace : b.Data().find('"', brace);
    if ( quote == std::string::npos )
        return Dimensions{};
    size_t i = quote + 1;
    const long long width = NextNumber(b, i);
    const long long height = NextNumber(b, i);
    return Dimensions{width, height};
}

std::optional<Dimensions> ProbeTiff(const Bytes& b)
{
    const bool little = b.StartsWith("II*");
    if ( !little && !b.StartsWith("MM\0*") )
        return std::nullopt;
    // All further reads go through these two, which follow the file's byte order.
    auto u16 = [&](size_t o) { return little ? b.Le16(o) : b.Be16(o); };
    auto u32 = [&](size_t o) { return little ? b.Le32(o) : b.Be32(o); };

    std::optional<Dimensions> largest = Dimensions{};
    size_t ifd = u32(4);
    // Every directory describes one image; follow the chain, but not in circles.
    for ( int directories = 0; ifd && b.Has(ifd, 2) && directories < 64; ++directories )
    {
        Dimensions d;
        const unsigned entries = u16(ifd);
        for ( unsigned e = 0; e < entries && b.Has(ifd + 2 + 12 * e, 12); ++e )
        {
            const size_t entry = ifd + 2 + 12 * e;
            const unsigned tag = u16(entry);
            const unsigned type = u16(entry + 2);
            // A 16-bit value fills only the first half of its four-byte field. Read as 32 bits in
            // a big-endian file, 640 would become 41943040.
            const long long value = type == 3 ? u16(entry + 8) : u32(entry + 8);
            if ( tag == 256 )
                d.width = value;
            else if ( tag == 257 )
                d.height = value;
        }
        Widen(largest, d);
        // The offset of the next directory follows the last entry. Zero ends the chain, and so
        // does an offset beyond the file.
        ifd = u32(ifd + 2 + 12 * entries);
    }
    return largest;
}

// Icon and cursor directories point at PNG or DIB images, whose own headers count.
std::optional<Dimensions> ProbeIconDirectory(const Bytes& b, size_t at)
{
    const unsigned type = b.Le16(at + 2);
    const unsigned count = b.Le16(at + 4);
    // The signature is weak, so the whole table of 16-byte entries must also fit in the file.
    if ( b.Le16(at) != 0 || (type != 1 && type != 2) || count == 0 || !b.Has(at + 6, 16 * count) )
        return std::nullopt;
    std::optional<Dimensions> largest = Dimensions{};
    for ( unsigned i = 0; i < count && b.Has(at + 6 + 16 * i, 16); ++i )
    {
        // Image offsets count from the start of the directory, which is not the start of the file
        // when ProbeAni calls.
        const size_t image = at + b.Le32(at + 6 + 16 * i + 12);
        if ( auto png = ProbePng(b, image) )
            Widen(largest, *png);
        else if ( b.Has(image, 16) )
        {
            Dimensions dib = DibDimensions(b, image);
            // A 32 x 32 icon therefore states a height of 64.
            dib.height /= 2;   // an icon's DIB holds the colour and the mask rows
            Widen(largest, dib);
        }
    }
    return largest;
}

std::optional<Dimensions> ProbeAni(const Bytes& b)
{
    if ( !(b.StartsWith("RIFF") && b.StartsWith("ACON", 8)) )
        return std::nullopt;
    std::optional<Dimensions> largest = Dimensions{};
    // Searches byte by byte instead of walking the chunks; the icon data starts after the
    // four-letter name and a four-byte length.
    for ( size_t i = 12; b.Has(i, 8); ++i )
        if ( b.StartsWith("icon", i) )
            if ( auto icon = ProbeIconDirectory(b, i + 8) )
                Widen(largest, *icon);
    return largest;
}

// TGA files have no signature; trust the header only when it looks like one.
std::optional<Dimensions> ProbeTga(const Bytes& b)
{
    const unsigned colourMapType = b.At(1);
    const unsigned imageType = b.At(2);
    const bool knownType = imageType == 1 || imageType == 2 || imageType == 3 ||
                           imageType == 9 || imageType == 10 || imageType == 11;
    // At gives zero for missing bytes, so reading the two fields before this length check is
    // harmless.
    if ( !b.Has(0, 18) || colourMapType > 1 || !knownType )
        return std::nullopt;
    return Dimensions{b.Le16(12), b.Le16(14)};
}

std::optional<Dimensions> Probe(const Bytes& b)
{
    using Prober = std::optional<Dimensions> (*)(const Bytes&);
    // ProbeTga must stay last: with no signature to test, it could claim files of other formats.
    // The lambdas are needed because a function pointer cannot carry the default argument of
    // ProbePng or supply the offset for ProbeIconDirectory.
    static const Prober probers[] = {
        [](const Bytes& x) { return ProbePng(x); }, ProbeGif, ProbeBmp, ProbeJpeg, ProbePcx,
        ProbePnm, ProbeXpm, ProbeTiff, [](const Bytes& x) { return ProbeIconDirectory(x, 0); },
        ProbeAni, ProbeTga,
    };
    for ( Prober probe : probers )
        if ( auto found = probe(b) )
            return found;
    return std::nullopt;
}

} // anonymous namespace

std::optional<wxSize> DeclaredSize(const std::string& bytes)
{
    const auto found = Probe(Bytes(bytes));
    if ( !found )
        return std::nullopt;
    // A PNG can state 4294967295, which does not fit in an int; it comes back as 2147483647.
    auto clamp = [](long long v) { return int(std::clamp<long long>(v, INT32_MIN, INT32_MAX)); };
    return wxSize(clamp(found->width), clamp(found->height));
}

bool IsDecodable(const std::string& bytes)
{
    const auto found = Probe(Bytes(bytes));
    // An unrecognised format is let through; only a size that was actually read can lead to
    // refusal.
    if ( !found )
        return true;
    const Dimensions d = *found;
    // The sides are checked first, which keeps the product small enough not to overflow. 8192 x
    // 4096 is exactly the pixel limit and passes, while 16384 x 16384 passes the side checks but
    // fails here.
    return d.width >= 0 && d.height >= 0 && d.width <= MaxSide && d.height <= MaxSide &&
           d.width * d.height <= MaxPixels;
}

} // namespace ImageProbe
