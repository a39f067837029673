#pragma once

// Small skins written on the fly, aimed at one behaviour each.

#include <wx/image.h>

#include "support/Pictures.h"

#include <map>
#include <string>

namespace SkinFixture
{

using TestingSupport::PngBytes;

// A solid image of the given size and colour.
wxImage Solid(int width, int height, unsigned char r, unsigned char g, unsigned char b);

// The bytes of a ZIP archive holding the given files.
std::string ZipBytes(const std::map<std::string, std::string>& files);

} // namespace SkinFixture
