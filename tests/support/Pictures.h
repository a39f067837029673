#pragma once

// Pictures for tests: image files made on the fly and what the screen shows.

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/image.h>

#include <string>

namespace TestingSupport
{

// The bytes of image as a file of the given type; empty when the toolkit
// cannot write that type.
std::string ImageBytes(const wxImage& image, wxBitmapType type);
// The bytes of image as a PNG file (keeping its alpha channel, if any).
std::string PngBytes(const wxImage& image);

// The colour of the screen pixel at point (screen coordinates), read from the
// X server itself: the toolkit's screen context keeps showing what it saw first.
wxColour ScreenPixel(const wxPoint& point);
// What the screen shows in rect (screen coordinates).
wxImage ScreenImage(const wxRect& rect);

} // namespace TestingSupport
