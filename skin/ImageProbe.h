#pragma once

// Guards image decoding against files whose headers claim enormous sizes:
// decoders allocate what the header says before reading a single pixel, so a
// tiny file could ask for gigabytes. We read the dimensions from the header
// first and refuse anything larger than a skin could sensibly use.

#include <wx/gdicmn.h>

#include <optional>
#include <string>

namespace ImageProbe
{

// Largest accepted side and pixel count of one image.
constexpr long MaxSide = 16384;
constexpr long long MaxPixels = 32LL * 1024 * 1024;

// The largest dimensions the file's headers declare, for the formats whose
// headers we know (PNG, GIF, BMP, JPEG, PCX, PNM, TGA, TIFF, XPM, ICO, CUR,
// ANI); nothing when the format is not recognised.
std::optional<wxSize> DeclaredSize(const std::string& bytes);

// False when the declared size is beyond the limits, or negative.
bool IsDecodable(const std::string& bytes);

} // namespace ImageProbe
