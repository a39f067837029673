#include "WidgetFixture.h"

#include "support/EventLoop.h"

#include <wx/mstream.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <gdk/gdk.h>

using testing_support::RunLoopFor;
using testing_support::RunLoopUntil;

namespace widget_fixture
{

namespace
{

// Lets the X server and the toolkit deliver what the simulator sent.
void Settle()
{
    RunLoopFor(120);
}

} // anonymous namespace

wxImage Filled(int w, int h, const wxColour& colour)
{
    wxImage image(w, h, false);
    image.SetRGB(wxRect(0, 0, w, h), colour.Red(), colour.Green(), colour.Blue());
    return image;
}

wxImage Framed(int w, int h, int border, const wxColour& colour)
{
    wxImage image = Filled(w, h, MAGENTA);
    image.SetRGB(wxRect(border, border, w - 2 * border, h - 2 * border), colour.Red(),
                 colour.Green(), colour.Blue());
    image.SetMaskColour(MAGENTA.Red(), MAGENTA.Green(), MAGENTA.Blue());
    return image;
}

std::string Png(const wxImage& image)
{
    wxMemoryOutputStream out;
    image.SaveFile(out, wxBITMAP_TYPE_PNG);
    std::string bytes(out.GetLength(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

wxColour ScreenPixel(const wxPoint& point)
{
    // Read from the X server itself: the toolkit's screen context keeps
    // showing what it saw first.
    GdkPixbuf* pixel = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), point.x,
                                                  point.y, 1, 1);
    if ( !pixel )
        return wxNullColour;
    const guchar* rgb = gdk_pixbuf_get_pixels(pixel);
    const wxColour colour(rgb[0], rgb[1], rgb[2]);
    g_object_unref(pixel);
    return colour;
}

wxImage ScreenImage(const wxRect& rect)
{
    GdkPixbuf* pixels = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), rect.x,
                                                   rect.y, rect.width, rect.height);
    if ( !pixels )
        return wxImage();
    wxImage image(rect.width, rect.height, false);
    const int channels = gdk_pixbuf_get_n_channels(pixels);
    const int stride = gdk_pixbuf_get_rowstride(pixels);
    const guchar* data = gdk_pixbuf_get_pixels(pixels);
    for ( int y = 0; y < rect.height; ++y )
        for ( int x = 0; x < rect.width; ++x )
        {
            const guchar* rgb = data + y * stride + x * channels;
            image.SetRGB(x, y, rgb[0], rgb[1], rgb[2]);
        }
    g_object_unref(pixels);
    return image;
}

bool WaitForPixel(const wxWindow& window, const wxPoint& point, const wxColour& colour)
{
    const wxPoint screen = window.ClientToScreen(point);
    return RunLoopUntil([&] { return ScreenPixel(screen) == colour; }, 3000);
}

void MoveTo(const wxPoint& screen)
{
    wxUIActionSimulator().MouseMove(screen);
    RunLoopUntil([&] { return wxGetMousePosition() == screen; }, 2000);
    Settle();
}

void Press()
{
    wxUIActionSimulator().MouseDown();
    Settle();
}

void Release()
{
    wxUIActionSimulator().MouseUp();
    Settle();
}

void ClickAt(const wxPoint& screen)
{
    // Past the double-click time of the last click, wherever it was.
    RunLoopFor(500);
    MoveTo(screen);
    Press();
    Release();
}

bool WaitForPosition(const wxWindow& window, const wxPoint& where)
{
    return RunLoopUntil([&] { return window.GetScreenPosition() == where; }, 3000);
}

void ShowAndWait(wxWindow& window)
{
    window.Show();
    window.Raise();
    RunLoopUntil([&] { return window.IsShownOnScreen(); }, 3000);
    RunLoopFor(300);
}

} // namespace widget_fixture
