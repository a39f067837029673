// Image headers are read before decoding, so that a file claiming enormous
// dimensions is refused instead of making the decoder allocate them.

#include <gtest/gtest.h>

#include "skin/ImageProbe.h"
#include "support/Pictures.h"

#include <wx/image.h>

namespace
{

// Encodes tiny images with the toolkit, or builds the bytes by hand, and puts them to ImageProbe,
// which reports the declared size and whether decoding may go ahead. The helpers make valid input;
// the tests then compare sizes, overwrite the dimensions with absurd ones, or cut the header
// short.
std::string Saved(const wxImage& image, wxBitmapType type)
{
    const std::string bytes = TestingSupport::ImageBytes(image, type);
    EXPECT_FALSE(bytes.empty()) << "type " << int(type);
    return bytes;
}

// Big-endian, as PNG stores its dimensions: 20000 is 0x4E20 and becomes 00 00 4E 20.
std::string Be32(unsigned v)
{
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

// Little-endian, as GIF stores its sizes: 5 becomes 05 00. Only the low 16 bits are kept, so 65535
// is the largest value.
std::string Le16(unsigned v)
{
    return {char(v), char(v >> 8)};
}

// A one-frame GIF of the given logical screen and frame size.
std::string Gif(unsigned width, unsigned height)
{
    return "GIF89a" + Le16(width) + Le16(height) + std::string("\x80\x00\x00", 3) +
           std::string(6, '\0') + "," + Le16(0) + Le16(0) + Le16(width) + Le16(height) +
           std::string("\x00\x02\x02\x44\x01\x00;", 7);
}

} // anonymous namespace

TEST(ImageProbe, ReadsTheDimensionsOfEveryFormatTheToolkitWrites)
{
    // Width and height differ so that a swapped pair would show.
    wxImage image(5, 3);
    const wxBitmapType types[] = {
        wxBITMAP_TYPE_PNG, wxBITMAP_TYPE_BMP, wxBITMAP_TYPE_JPEG, wxBITMAP_TYPE_PCX,
        wxBITMAP_TYPE_PNM, wxBITMAP_TYPE_TIFF, wxBITMAP_TYPE_XPM, wxBITMAP_TYPE_ICO,
        wxBITMAP_TYPE_TGA,
    };
    for ( wxBitmapType type : types )
    {
        const std::string bytes = Saved(image, type);
        const auto size = ImageProbe::DeclaredSize(bytes);
        ASSERT_TRUE(size.has_value()) << "type " << int(type);
        EXPECT_EQ(wxSize(5, 3), *size) << "type " << int(type);
        EXPECT_TRUE(ImageProbe::IsDecodable(bytes));
    }
    EXPECT_EQ(wxSize(5, 3), ImageProbe::DeclaredSize(Gif(5, 3)));
}

TEST(ImageProbe, RefusesHeadersThatClaimTooMuch)
{
    std::string png = Saved(wxImage(1, 1), wxBITMAP_TYPE_PNG);
    // The signature, chunk length and chunk type take 16 bytes, so width and height are bytes 16
    // to 23.
    png.replace(16, 8, Be32(20000) + Be32(20000));

    const std::string gif = Gif(65535, 65535);

    std::string bmp = Saved(wxImage(1, 1), wxBITMAP_TYPE_BMP);
    // A BMP keeps width and height at bytes 18 to 25, low byte first: 00 00 01 00 is 65536.
    bmp.replace(18, 8, std::string("\x00\x00\x01\x00\x00\x00\x01\x00", 8));

    std::string pnm = "P6\n# comment\n100000 100000\n255\n";
    std::string negativeBmp = Saved(wxImage(1, 1), wxBITMAP_TYPE_BMP);
    // Four FF bytes are -1 in the signed width field.
    negativeBmp.replace(18, 4, std::string("\xff\xff\xff\xff", 4));

    for ( const std::string& bytes : {png, gif, bmp, pnm, negativeBmp} )
        EXPECT_FALSE(ImageProbe::IsDecodable(bytes));

    // True means only that the probe has no objection, not that decoding will succeed.
    EXPECT_TRUE(ImageProbe::IsDecodable("unknown format: left to the decoders"));
    EXPECT_TRUE(ImageProbe::IsDecodable(""));
}

TEST(ImageProbe, ShortAndTruncatedHeadersNeverReadPastTheEnd)
{
    const std::string full = Saved(wxImage(4, 4), wxBITMAP_TYPE_TIFF);
    // Tries each length from nothing to one byte short. The results are dropped because only the
    // memory accesses matter.
    for ( size_t length = 0; length < full.size(); ++length )
        ImageProbe::DeclaredSize(full.substr(0, length));
    for ( const char* prefix : {"\x89PNG\r\n\x1a\n", "GIF89a", "BM", "\xff\xd8\xff", "II*", "MM",
                                "P5", "RIFF\x00\x00\x00\x00" "ACONicon"} )
        ImageProbe::DeclaredSize(prefix);
    SUCCEED() << "no out-of-bounds read (checked under AddressSanitizer)";
}
