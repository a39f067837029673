#pragma once

#include <wx/gdicmn.h>

class wxWindow;

namespace TestingSupport
{

// A real left click at a point of the screen: the pointer moves there, waits
// until it has arrived, then presses and releases. A click close to the last
// one, within the double-click time, first waits long enough that the two
// stay single clicks. The caller waits for the click's effect.
void ClickAt(const wxPoint& screen);

// The centre of a window's client area, on the screen.
wxPoint CentreOf(const wxWindow& window);

} // namespace TestingSupport
