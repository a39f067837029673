#pragma once

// The live video of a call: the skinned, resizable frame "VideoFrame" (a
// nine-piece frame) around a black video area, which holds the widget of a
// video sink; the sink scales the picture into it and keeps its aspect.
//
// The window is made hidden: its owner shows it when the call's first frame
// arrives. When the user closes it (the close box, Escape, the window menu),
// onClosedByUser is called once and the window hides and destroys itself
// afterwards; the owner ends the call and forgets the window (it may call
// Destroy() on it again, but never delete it from inside the call). When the
// call ends, the owner destroys the window with Destroy(), which calls
// nothing. Whoever ends it, the window's last position and size outside full
// screen are saved in the user's configuration file (group "/Video": x, y,
// width, height), and the next window opens there, kept on a display; the
// first opens below its parent (the panel), or, while that is hidden, in the
// middle of the display until it shows.
//
// A double click on the video toggles full screen, where the picture fills
// the whole screen; Escape there leaves full screen instead of closing.
//
// The window registers itself with the skin document it is given and styles
// itself from it; that document must not be used for styling once the window
// is gone.

#include "skin/SkinFrame.h"

#include <functional>
#include <memory>

class wxSkinDocument;

class VideoWindow : public wxSkinFrame
{
public:
    // The skin's description file beside the program (SkinPathBesideProgram).
    static constexpr const char* SkinFile = "/skinfiles/MiniVantorVideoSkin/skin.xml";
    // The video area when no position and size are saved.
    static const wxSize DefaultVideoSize;
    // The smallest the window becomes, whatever its skin's corners allow.
    static const wxSize MinimumSize;

    // skin: the video skin, loaded; gatewayName names the calling gateway in
    // the title; parent: the window it stays in front of. Not shown yet.
    VideoWindow(std::shared_ptr<wxSkinDocument> skin, wxWindow* parent,
                const wxString& gatewayName, int camera = 1);
    ~VideoWindow() override;

    // Puts the video widget of a sink (gtksink's "widget" property, a
    // GtkWidget*) into the video area. The window takes a reference of its
    // own and destroys the widget when it goes (the sink then reports its
    // output window closed, so stop the sink first); a second widget
    // replaces the first.
    void SetVideoWidget(void* gtkWidget);
    void SetCamera(int camera);

    // Called when the user closes the window (close box, Escape, window menu): the call ends.
    std::function<void()> onClosedByUser;

    // The black area the video fills.
    wxWindow* GetVideoArea() const { return m_videoArea; }

    // A saved window rectangle moved, and shrunk if need be, to lie wholly in
    // display, the client area of the display it is to open on; never smaller
    // than MinimumSize.
    static wxRect FitToDisplay(const wxRect& rect, const wxRect& display);

    // The skin's minimum (its corners, set at every composition) is raised to
    // MinimumSize.
    void SetMinSize(const wxSize& size) override;
    // Full screen is the video alone over the whole display; leaving it
    // brings back the frame where it was.
    bool ShowFullScreen(bool show, long style = wxFULLSCREEN_ALL) override;
    // The first time, without a saved position, it goes below its parent,
    // or below it as soon as that shows.
    bool Show(bool show = true) override;

private:
    // "VantorVideo — <gateway name> — Camera N".
    static wxString TitleFor(const wxString& gatewayName, int camera);

    void RegisterWithSkin();
    void RestoreGeometry();
    void PlaceBelowParent();
    void WaitForParent();
    void StopWaitingForParent();
    void OnParentShow(wxShowEvent& event);
    void SaveGeometry() const;
    // The rectangle to keep: in full screen, the one it had before.
    wxRect WindowedRect() const;

    void OnClose(wxCloseEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnVideoDoubleClick(wxMouseEvent& event);
    void OnVideoAreaSize(wxSizeEvent& event);
    void OnSize(wxSizeEvent& event);

    wxString m_gatewayName;
    wxWindow* m_videoArea = nullptr;
    wxWindow* m_videoWidget = nullptr;
    wxRect m_rectBeforeFullScreen;
    // Set by the first close, which alone calls onClosedByUser.
    bool m_closing = false;
    // No position was saved: the first showing places it below its parent.
    bool m_placeBelowParent = false;
    // Shown before its parent: where it was put until the parent shows.
    bool m_waitingForParent = false;
    wxPoint m_positionWhileWaiting;

    wxDECLARE_CLASS(VideoWindow);
    wxDECLARE_NO_COPY_CLASS(VideoWindow);
    wxDECLARE_EVENT_TABLE();
};
