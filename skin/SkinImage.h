#pragma once

// How skin images become pictures with transparent parts: decoded from the
// files a skin names, cut by their alpha channel or by the skin's
// transparency colour. Needs no display.

#include <wx/colour.h>
#include <wx/image.h>
#include <wx/string.h>

namespace SkinImage
{

// Alpha below this counts as transparent wherever the engine cuts an image
// to its opaque pixels.
constexpr unsigned char AlphaThreshold = 128;

// The colour that stands for "no pixel" in images without alpha, until a skin
// names another.
inline wxColour DefaultTransparency()
{
    return wxColour(255, 0, 255);
}

// Makes alpha below the threshold the image's mask and drops the alpha
// channel; an image without alpha stays as it is.
void AlphaToMask(wxImage& image);

// image itself when it has a mask already or no alpha; otherwise a copy whose
// mask comes from its alpha.
wxImage WithAlphaAsMask(const wxImage& image);

// Makes the toolkit able to decode every format a skin may use and to open
// locations inside ZIP archives. Runs once; later calls do nothing.
void RegisterHandlers();

// Opens and decodes one image file; an empty image when the file does not
// open, declares a size beyond the limits or does not decode. An image with
// alpha is cut by it, any other by the transparency colour.
wxImage Load(const wxString& location, const wxColour& transparency);

} // namespace SkinImage
