#include "support/Clicks.h"

#include "support/EventLoop.h"

#include <wx/stopwatch.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <cstdlib>

namespace TestingSupport
{

namespace
{

// The toolkit turns two clicks this close in space and time into a double click.
const int DoubleClickDistance = 6;
const long DoubleClickMs = 600;

} // anonymous namespace

void ClickAt(const wxPoint& screen)
{
    static wxPoint lastClick(-100, -100);
    static wxStopWatch sinceLastClick;
    const wxPoint distance = screen - lastClick;
    if ( std::abs(distance.x) <= DoubleClickDistance && std::abs(distance.y) <= DoubleClickDistance
         && sinceLastClick.Time() < DoubleClickMs )
        RunLoopFor(DoubleClickMs - sinceLastClick.Time());

    wxUIActionSimulator pointer;
    pointer.MouseMove(screen);
    RunLoopUntil([&] { return wxGetMousePosition() == screen; }, 2000);
    // Short pauses between the steps, as a hand makes them.
    RunLoopFor(30);
    pointer.MouseDown();
    RunLoopFor(30);
    pointer.MouseUp();
    RunLoopFor(30);
    lastClick = screen;
    sinceLastClick.Start();
}

wxPoint CentreOf(const wxWindow& window)
{
    const wxSize size = window.GetClientSize();
    return window.ClientToScreen(wxPoint(size.x / 2, size.y / 2));
}

} // namespace TestingSupport
