#include "WidgetFixture.h"

#include "support/EventLoop.h"
#include "support/InputBarrier.h"
#include "support/Pictures.h"

#include <wx/mstream.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <gtest/gtest.h>

using TestingSupport::RunLoopFor;
using TestingSupport::RunLoopUntil;
using TestingSupport::ScreenPixel;

namespace WidgetFixture
{

namespace
{

// Returns once the toolkit has handled what the simulator sent.
void Settle()
{
    EXPECT_TRUE(TestingSupport::InputBarrier()) << "the input was not handled in time";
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
    // What the window system said about the new window (exposure, pointer
    // crossing) is handled, and the window has been painted once.
    Settle();
    window.Update();
}

} // namespace WidgetFixture
