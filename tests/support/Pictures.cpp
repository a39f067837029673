/*
 * Encodes images in memory and copies pixels from the root window through GDK. Failures come back
 * as an empty string, an invalid image or wxNullColour, so callers check the result before they
 * use it.
 */
#include "support/Pictures.h"

#include <wx/mstream.h>

#include <gdk/gdk.h>

namespace TestingSupport
{

std::string ImageBytes(const wxImage& image, wxBitmapType type)
{
    wxMemoryOutputStream out;
    if ( !image.SaveFile(out, type) )
        return std::string();
    std::string bytes(out.GetSize(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

std::string PngBytes(const wxImage& image)
{
    return ImageBytes(image, wxBITMAP_TYPE_PNG);
}

wxImage ScreenImage(const wxRect& rect)
{
    GdkPixbuf* pixels = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), rect.x,
                                                   rect.y, rect.width, rect.height);
    if ( !pixels )
        return wxImage();
    // The false skips clearing the new image, as the loops below write each pixel.
    wxImage image(rect.width, rect.height, false);
    const int channels = gdk_pixbuf_get_n_channels(pixels);
    const int stride = gdk_pixbuf_get_rowstride(pixels);
    const guchar* data = gdk_pixbuf_get_pixels(pixels);
    for ( int y = 0; y < rect.height; ++y )
        for ( int x = 0; x < rect.width; ++x )
        {
            // Rows may be padded and pixels may carry alpha, so the offset uses the stride and the
            // channel count: with stride 16 and 4 channels, pixel (2, 1) starts at byte 24.
            const guchar* rgb = data + y * stride + x * channels;
            image.SetRGB(x, y, rgb[0], rgb[1], rgb[2]);
        }
    g_object_unref(pixels);
    return image;
}

wxColour ScreenPixel(const wxPoint& point)
{
    const wxImage pixel = ScreenImage(wxRect(point, wxSize(1, 1)));
    if ( !pixel.IsOk() )
        return wxNullColour;
    return wxColour(pixel.GetRed(0, 0), pixel.GetGreen(0, 0), pixel.GetBlue(0, 0));
}

} // namespace TestingSupport
