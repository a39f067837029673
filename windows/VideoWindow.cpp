#include "windows/VideoWindow.h"

#include "app/GatewayStore.h"
#include "app/SkinElementNames.h"
#include "skin/SkinButton.h"
#include "skin/SkinDocument.h"

#include <wx/display.h>
#include <wx/filename.h>
#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/nativewin.h>
#include <wx/sizer.h>

#include <algorithm>
#include <utility>

const wxSize VideoWindow::DefaultVideoSize(640, 480);
const wxSize VideoWindow::MinimumSize(240, 180);

namespace
{

// Between the parent and a window opened below it.
constexpr int GapBelowParent = 8;

} // anonymous namespace

wxIMPLEMENT_CLASS(VideoWindow, wxSkinFrame);

// The skinned close box and the window menu close the frame through the base
// class; every way ends in OnClose.
wxBEGIN_EVENT_TABLE(VideoWindow, wxSkinFrame)
    EVT_CLOSE(VideoWindow::OnClose)
    EVT_CHAR_HOOK(VideoWindow::OnCharHook)
    EVT_SIZE(VideoWindow::OnSize)
wxEND_EVENT_TABLE()

namespace
{

// Undecorated like the other skinned windows, with the system menu's commands.
const long VideoWindowStyle = wxDEFAULT_FRAME_STYLE | wxSIMPLE_BORDER;

const char* const XKey = "/Video/x";
const char* const YKey = "/Video/y";
const char* const WidthKey = "/Video/width";
const char* const HeightKey = "/Video/height";

// Where start lies when length pixels from it must fit in [low, low + range).
int Clamp(int start, int length, int low, int range)
{
    return std::max(low, std::min(start, low + range - length));
}

// The client area of the display that holds the middle of rect, or of the
// primary display when none does.
wxRect DisplayAreaFor(const wxRect& rect)
{
    const int index = wxDisplay::GetFromPoint(rect.GetPosition() + rect.GetSize() / 2);
    return (index == wxNOT_FOUND ? wxDisplay() : wxDisplay(static_cast<unsigned>(index)))
        .GetClientArea();
}

} // anonymous namespace

VideoWindow::VideoWindow(std::shared_ptr<wxSkinDocument> skin, wxWindow* parent,
                         const wxString& gatewayName, int camera)
    : wxSkinFrame(parent, wxID_ANY, TitleFor(gatewayName, camera), wxDefaultPosition,
                  wxDefaultSize, VideoWindowStyle, "wxSkinFrame"),
      m_gatewayName(gatewayName)
{
    SetSkinDocument(std::move(skin));
    SetResizable(true);

    m_videoArea = new wxWindow(this, wxID_ANY);
    m_videoArea->SetBackgroundColour(*wxBLACK);
    m_videoArea->Bind(wxEVT_LEFT_DCLICK, &VideoWindow::OnVideoDoubleClick, this);
    m_videoArea->Bind(wxEVT_SIZE, &VideoWindow::OnVideoAreaSize, this);

    RegisterWithSkin();
    RestoreGeometry();
}

VideoWindow::~VideoWindow()
{
    StopWaitingForParent();
    SaveGeometry();
}

wxString VideoWindow::TitleFor(const wxString& gatewayName, int camera)
{
    return wxString::Format(L"VantorVideo \u2014 %s \u2014 Camera %d", gatewayName, camera);
}

void VideoWindow::RegisterWithSkin()
{
    GetSkinDocument()->RegisterWindow(SkinElementNames::VideoFrame, this);
    GetSkinDocument()->ApplySkins();
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(m_videoArea, 1, wxEXPAND);
    // Without its border pieces the frame has no client area to put it in.
    if ( !SetClientSizer(sizer) )
        delete sizer;
}

void VideoWindow::SetVideoWidget(void* gtkWidget)
{
    if ( m_videoWidget )
        m_videoWidget->Destroy();
    m_videoWidget = new wxNativeWindow(m_videoArea, wxID_ANY,
                                       static_cast<wxNativeWindowHandle>(gtkWidget));
    m_videoWidget->SetSize(m_videoArea->GetClientSize());
    m_videoWidget->Bind(wxEVT_LEFT_DCLICK, &VideoWindow::OnVideoDoubleClick, this);
}

void VideoWindow::SetCamera(int camera)
{
    SetTitle(TitleFor(m_gatewayName, camera));
}

void VideoWindow::SetMinSize(const wxSize& size)
{
    wxSize least = size;
    least.IncTo(MinimumSize);
    wxSkinFrame::SetMinSize(least);
}

// ----------------------------------------------------------------------------
// position and size
// ----------------------------------------------------------------------------

wxRect VideoWindow::FitToDisplay(const wxRect& rect, const wxRect& display)
{
    const int width = std::max(MinimumSize.x, std::min(rect.width, display.width));
    const int height = std::max(MinimumSize.y, std::min(rect.height, display.height));
    return wxRect(Clamp(rect.x, width, display.x, display.width),
                  Clamp(rect.y, height, display.y, display.height), width, height);
}

void VideoWindow::RestoreGeometry()
{
    wxRect saved;
    const std::unique_ptr<wxFileConfig> store = OpenStore();
    const bool found = store->Read(XKey, &saved.x) && store->Read(YKey, &saved.y)
                       && store->Read(WidthKey, &saved.width)
                       && store->Read(HeightKey, &saved.height);
    if ( found )
    {
        SetSize(FitToDisplay(saved, DisplayAreaFor(saved)));
        return;
    }

    // The frame around the default picture, in the middle of the primary
    // display; below its parent instead, if that is shown when this is.
    m_placeBelowParent = GetParent() != nullptr;
    const wxSize border = GetSize() - m_videoArea->GetSize();
    const wxSize size = DefaultVideoSize + border;
    const wxRect display = DisplayAreaFor(wxRect());
    const wxPoint centred(display.x + (display.width - size.x) / 2,
                          display.y + (display.height - size.y) / 2);
    SetSize(FitToDisplay(wxRect(centred, size), display));
}

bool VideoWindow::Show(bool show)
{
    if ( show && m_placeBelowParent )
    {
        m_placeBelowParent = false;
        if ( GetParent()->IsShown() )
            PlaceBelowParent();
        else
            WaitForParent();
    }
    return wxSkinFrame::Show(show);
}

// Just below the parent, clear of it, as far as the display allows.
void VideoWindow::PlaceBelowParent()
{
    const wxRect below(GetParent()->GetScreenRect().GetBottomLeft() + wxPoint(0, 1 + GapBelowParent), GetSize());
    SetSize(FitToDisplay(below, DisplayAreaFor(below)));
}

// A call may bring its picture before the panel shows itself: the window
// waits in the middle of the display and goes below the panel when that
// shows, unless the user has moved it meanwhile.
void VideoWindow::WaitForParent()
{
    m_positionWhileWaiting = GetPosition();
    m_waitingForParent = true;
    GetParent()->Bind(wxEVT_SHOW, &VideoWindow::OnParentShow, this);
}

void VideoWindow::StopWaitingForParent()
{
    if ( !m_waitingForParent )
        return;
    m_waitingForParent = false;
    GetParent()->Unbind(wxEVT_SHOW, &VideoWindow::OnParentShow, this);
}

void VideoWindow::OnParentShow(wxShowEvent& event)
{
    event.Skip();
    if ( !event.IsShown() )
        return;
    StopWaitingForParent();
    if ( GetPosition() == m_positionWhileWaiting && !IsFullScreen() )
        PlaceBelowParent();
}

void VideoWindow::SaveGeometry() const
{
    // A position that cannot be saved is not worth a word to the user.
    wxLogNull quiet;
    const wxRect rect = WindowedRect();
    const std::unique_ptr<wxFileConfig> store = OpenStore();
    store->Write(XKey, rect.x);
    store->Write(YKey, rect.y);
    store->Write(WidthKey, rect.width);
    store->Write(HeightKey, rect.height);
    wxFileName::Mkdir(wxFileName(UserConfigFile()).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    store->Flush();
}

wxRect VideoWindow::WindowedRect() const
{
    return IsFullScreen() ? m_rectBeforeFullScreen : GetRect();
}

// ----------------------------------------------------------------------------
// full screen
// ----------------------------------------------------------------------------

bool VideoWindow::ShowFullScreen(bool show, long style)
{
    if ( show == IsFullScreen() )
        return false;
    if ( show )
        m_rectBeforeFullScreen = GetRect();
    // In full screen the video covers the frame; the close box would sit on it.
    if ( wxSkinButton* box = GetCloseBox() )
        box->Show(!show);
    wxSkinFrame::ShowFullScreen(show, style);
    // Without a window manager that does full screen, the toolkit moves the
    // window by its offset in the window manager's frame, which without one
    // is its position on the screen: it would leave the screen. A window
    // manager that does full screen puts it at these same places.
    SetSize(show ? wxDisplay(this).GetGeometry() : m_rectBeforeFullScreen);
    if ( show )
        UpdateClientMargins({0, 0, 0, 0});
    else
        UpdateClientSizer();
    return true;
}

void VideoWindow::OnSize(wxSizeEvent& event)
{
    if ( !IsFullScreen() )
    {
        // The skinned frame composes its face for the new size and cuts the window to it.
        event.Skip();
        return;
    }
    // The whole screen is video: no face, no rounded corners cut away.
    const wxSize size = GetClientSize();
    SetShape(wxRegion(0, 0, size.x, size.y));
    Layout();
}

void VideoWindow::OnVideoDoubleClick(wxMouseEvent&)
{
    ShowFullScreen(!IsFullScreen());
}

void VideoWindow::OnVideoAreaSize(wxSizeEvent& event)
{
    if ( m_videoWidget )
        m_videoWidget->SetSize(m_videoArea->GetClientSize());
    event.Skip();
}

// ----------------------------------------------------------------------------
// closing
// ----------------------------------------------------------------------------

void VideoWindow::OnCharHook(wxKeyEvent& event)
{
    if ( event.GetKeyCode() != WXK_ESCAPE )
    {
        event.Skip();
        return;
    }
    if ( IsFullScreen() )
        ShowFullScreen(false);
    else
        Close(false);
}

void VideoWindow::OnClose(wxCloseEvent& event)
{
    if ( !m_closing )
    {
        m_closing = true;
        if ( onClosedByUser )
            onClosedByUser();
    }
    // The toolkit hides the frame and schedules its destruction.
    event.Skip();
}
