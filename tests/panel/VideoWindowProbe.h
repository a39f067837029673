#pragma once

// What the screen shows of the program's video windows.

#include "media/VideoSender.h"
#include "support/EventLoop.h"
#include "support/Pictures.h"
#include "windows/VideoWindow.h"

#include <cstdlib>

namespace TestingSupport
{

// The one video window open, or null.
inline VideoWindow* FindVideoWindow()
{
    for ( wxWindow* window : wxTopLevelWindows )
        if ( auto* video = dynamic_cast<VideoWindow*>(window) )
            if ( !video->IsBeingDeleted() )
                return video;
    return nullptr;
}

// The open video window's title; empty when none is open.
inline wxString VideoWindowTitle()
{
    const VideoWindow* window = FindVideoWindow();
    return window ? window->GetTitle() : wxString();
}

// Until a video window is on the screen; null when none came.
inline VideoWindow* WaitForVideoWindow(int timeoutMs = 30000)
{
    VideoWindow* shown = nullptr;
    RunLoopUntil([&]
    {
        shown = FindVideoWindow();
        return shown && shown->IsShownOnScreen();
    }, timeoutMs);
    return shown && shown->IsShownOnScreen() ? shown : nullptr;
}

// Whether the screen shows that camera's test pattern near the top left of
// the window's video area, away from the camera's number in the middle.
inline bool ShowsCamera(const VideoWindow& window, int camera)
{
    const wxWindow* area = window.GetVideoArea();
    const wxSize size = area->GetClientSize();
    const wxColour seen = ScreenPixel(area->ClientToScreen(wxPoint(size.x / 10, size.y / 10)));
    const RgbColour expected = VideoSender::PatternColour(camera);
    const auto close = [](int a, int b) { return std::abs(a - b) <= 24; };
    return close(seen.Red(), expected.red) && close(seen.Green(), expected.green)
           && close(seen.Blue(), expected.blue);
}

// Whether a video window is open and shows that camera: a window that the
// call's end closed meanwhile shows none.
inline bool VideoWindowShowsCamera(int camera)
{
    const VideoWindow* window = FindVideoWindow();
    return window && ShowsCamera(*window, camera);
}

} // namespace TestingSupport
