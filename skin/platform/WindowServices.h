#pragma once

// The few things skinned windows need from the platform beyond the toolkit.

class wxRegion;
class wxTopLevelWindow;
class wxWindow;

namespace SkinPlatform
{

// Limits where a custom-drawn child window receives the mouse to region
// (client coordinates), so presses elsewhere reach the window below; an empty
// region gives the whole window back. False where the platform offers no
// input shapes: the window then stays rectangular for the mouse.
bool SetInputShape(wxWindow& window, const wxRegion& region);

// Opens the window manager's own window menu for frame at the pointer, for
// the mouse event being handled now. False when there is none to reach.
bool ShowSystemMenu(wxTopLevelWindow& frame);

} // namespace SkinPlatform
