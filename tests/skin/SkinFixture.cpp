/*
 * Builds test data in memory, one-colour images and ZIP archives, and returns both by value.
 */
#include "SkinFixture.h"

#include <wx/mstream.h>
#include <wx/zipstrm.h>

namespace SkinFixture
{

wxImage Solid(int width, int height, unsigned char r, unsigned char g, unsigned char b)
{
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), r, g, b);
    return image;
}

std::string ZipBytes(const std::map<std::string, std::string>& files)
{
    wxMemoryOutputStream memory;
    {
        // The inner scope ends the ZIP stream, whose destructor writes the archive's closing
        // directory; bytes copied before that would be an incomplete archive.
        wxZipOutputStream zip(memory);
        for ( const auto& [name, content] : files )
        {
            zip.PutNextEntry(wxString::FromUTF8(name));
            zip.Write(content.data(), content.size());
        }
    }
    std::string bytes(memory.GetSize(), '\0');
    memory.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

} // namespace SkinFixture
