#pragma once

// Pictures, screen reads and real mouse input for the skinned-window tests.

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/image.h>

#include "support/Pictures.h"

#include <string>

class wxWindow;

namespace WidgetFixture
{

// The transparency colour skins use unless they say otherwise.
const wxColour MAGENTA(255, 0, 255);

// A w x h image of one colour.
wxImage Filled(int w, int h, const wxColour& colour);
// A w x h image of one colour with a border pixels wide of the
// transparency colour, which its mask cuts away.
wxImage Framed(int w, int h, int border, const wxColour& colour);

using TestingSupport::PngBytes;
using TestingSupport::ScreenImage;
using TestingSupport::ScreenPixel;

// Waits until the screen pixel at point of window (client coordinates) has
// colour; false when it never does.
bool WaitForPixel(const wxWindow& window, const wxPoint& point, const wxColour& colour);

// Real pointer input through the window system. Every step returns once the
// toolkit has handled it and what it queued (TestingSupport::InputBarrier), so
// a check right after one may say that the step had no effect.
void MoveTo(const wxPoint& screen);
void Press();
void Release();
// A click at point, far enough in place or time from any earlier click that
// the two never make a double click.
void ClickAt(const wxPoint& screen);
// Runs the event loop until the window's screen position is where, or a
// few seconds have passed.
bool WaitForPosition(const wxWindow& window, const wxPoint& where);
// Shows a top-level window and waits until it is on the screen and painted.
void ShowAndWait(wxWindow& window);

} // namespace WidgetFixture
