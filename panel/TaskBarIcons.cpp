/*
 * Keeps a tray icon that opens, minimises or closes the panel frame. Menu choices and double
 * clicks reach the shared handlers in PanelTaskBarIcon through the event table of each derived
 * class, which has its own identifiers. SetIcon and RemoveIcon also record what the tray shows,
 * and ShowPicture goes through SetIcon so that the record stays right. The frame must outlive the
 * icon, because the handlers use the pointer unchecked.
 */
#include "panel/TaskBarIcons.h"

#include "app/UserMessage.h"

#include <wx/icon.h>
#include <wx/log.h>
#include <wx/menu.h>

// Allocated at start-up in this order: open, quit, about of one class, then
// of the other.
const wxWindowID MyTaskBarIcon::ID_OPEN_MINIMIZE = wxWindow::NewControlId();
const wxWindowID MyTaskBarIcon::ID_QUIT = wxWindow::NewControlId();
const wxWindowID MyTaskBarIcon::ID_ABOUT = wxWindow::NewControlId();
const wxWindowID MyTaskBarIconConnecting::ID_OPEN_MINIMIZE = wxWindow::NewControlId();
const wxWindowID MyTaskBarIconConnecting::ID_QUIT = wxWindow::NewControlId();
const wxWindowID MyTaskBarIconConnecting::ID_ABOUT = wxWindow::NewControlId();

const char* const PanelTaskBarIcon::AboutText = "Vantor V1.00.0038";

wxBEGIN_EVENT_TABLE(MyTaskBarIcon, PanelTaskBarIcon)
    EVT_MENU(MyTaskBarIcon::ID_OPEN_MINIMIZE, MyTaskBarIcon::OnOpenMinimize)
    EVT_MENU(MyTaskBarIcon::ID_QUIT, MyTaskBarIcon::OnQuit)
    EVT_MENU(MyTaskBarIcon::ID_ABOUT, MyTaskBarIcon::OnAbout)
    EVT_TASKBAR_LEFT_DCLICK(MyTaskBarIcon::OnLeftDoubleClick)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(MyTaskBarIconConnecting, PanelTaskBarIcon)
    EVT_MENU(MyTaskBarIconConnecting::ID_OPEN_MINIMIZE, MyTaskBarIconConnecting::OnOpenMinimize)
    EVT_MENU(MyTaskBarIconConnecting::ID_QUIT, MyTaskBarIconConnecting::OnQuit)
    EVT_MENU(MyTaskBarIconConnecting::ID_ABOUT, MyTaskBarIconConnecting::OnAbout)
    EVT_TASKBAR_LEFT_DCLICK(MyTaskBarIconConnecting::OnLeftDoubleClick)
wxEND_EVENT_TABLE()

namespace
{

// A window manager may ignore a minimise request (or there may be none), and
// a hidden panel must still come back from the tray: hidden counts as
// minimised.
bool IsMinimised(const wxTopLevelWindow& frame)
{
    return frame.IsIconized() || !frame.IsShown();
}

// Undoes both halves of OpenOrMinimize: a frame that is restored but still hidden would not be
// seen.
void BringBack(wxTopLevelWindow& frame)
{
    frame.Iconize(false);
    frame.SetFocus();
    frame.Raise();
    frame.Show(true);
}

} // anonymous namespace

void PanelTaskBarIcon::ShowPicture(const wxString& iconFile, const wxString& tooltip)
{
    wxIcon icon;
    {
        // The braces end the silence right after loading, so messages from SetIcon are logged as
        // usual.
        wxLogNull quiet; // a missing picture is no error for the user
        icon.LoadFile(iconFile, wxBITMAP_TYPE_ICO);
    }
    if ( icon.IsOk() )
        SetIcon(icon, tooltip);
}

// The record changes only once the toolkit has accepted the icon; after a failure the getters
// still describe the previous picture.
bool PanelTaskBarIcon::SetIcon(const wxBitmapBundle& icon, const wxString& tooltip)
{
    if ( !wxTaskBarIcon::SetIcon(icon, tooltip) )
        return false;
    m_shownPicture = icon;
    m_shownTooltip = tooltip;
    return true;
}

bool PanelTaskBarIcon::RemoveIcon()
{
    if ( !wxTaskBarIcon::RemoveIcon() )
        return false;
    // An empty bundle is what makes ShowsPicture return false.
    m_shownPicture = wxBitmapBundle();
    m_shownTooltip.clear();
    return true;
}

// The toolkit deletes the popup menu after use, so a stored one must not be returned. All three
// identifiers have the same type: swapping About and Quit would still compile.
wxMenu* PanelTaskBarIcon::BuildMenu(wxWindowID openMinimizeId, wxWindowID aboutId,
                                    wxWindowID quitId) const
{
    wxMenu* menu = new wxMenu;
    menu->Append(openMinimizeId, "Open/Minimize");
    menu->AppendSeparator();
    menu->Append(aboutId, "About");
    menu->Append(quitId, "Quit");
    return menu;
}

void PanelTaskBarIcon::OnOpenMinimize(wxCommandEvent& WXUNUSED(event))
{
    OpenOrMinimize();
}

void PanelTaskBarIcon::OnLeftDoubleClick(wxTaskBarIconEvent& WXUNUSED(event))
{
    OpenOrMinimize();
}

void PanelTaskBarIcon::OpenOrMinimize()
{
    if ( IsMinimised(*m_frame) )
    {
        BringBack(*m_frame);
    }
    else
    {
        // Hiding as well makes IsMinimised true even where the minimise request is ignored, so the
        // next call brings the panel back.
        m_frame->Iconize(true);
        m_frame->Show(false);
    }
}

void PanelTaskBarIcon::OnQuit(wxCommandEvent& WXUNUSED(event))
{
    // Without force, the frame's close handler may veto the request, and the panel then stays
    // open.
    m_frame->Close(false);
}

void PanelTaskBarIcon::OnAbout(wxCommandEvent& WXUNUSED(event))
{
    ShowUserMessage(AboutText);
}

void MyTaskBarIcon::RestoreFrame()
{
    if ( !IsMinimised(*m_frame) )
        return;
    // The frame may be only hidden or only iconised here; these two calls request the state
    // OpenOrMinimize leaves before BringBack reverses it.
    m_frame->Iconize(true);
    m_frame->Show(false);
    BringBack(*m_frame);
}

wxMenu* MyTaskBarIcon::CreatePopupMenu()
{
    return BuildMenu(ID_OPEN_MINIMIZE, ID_ABOUT, ID_QUIT);
}

wxMenu* MyTaskBarIconConnecting::CreatePopupMenu()
{
    return BuildMenu(ID_OPEN_MINIMIZE, ID_ABOUT, ID_QUIT);
}
