#include "skin/SkinButton.h"

#include <wx/dcclient.h>
#include <wx/eventfilter.h>
#include <wx/pen.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

namespace
{

// The window system hands a button release to the window that saw the press,
// wherever the pointer is by then. A skinned button must also click when the
// press began elsewhere and the release happens over it, so while buttons
// exist this filter passes such releases on to the button under the pointer
// in the window of the press.
class ReleaseRouter : public wxEventFilter
{
public:
    static void Attach()
    {
        if ( s_users++ == 0 )
            wxEvtHandler::AddFilter(&Instance());
    }

    static void Detach()
    {
        if ( --s_users == 0 )
            wxEvtHandler::RemoveFilter(&Instance());
    }

    int FilterEvent(wxEvent& event) override
    {
        if ( event.GetEventType() != wxEVT_LEFT_UP )
            return Event_Skip;
        wxWindow* source = dynamic_cast<wxWindow*>(event.GetEventObject());
        if ( !source )
            return Event_Skip;
        const wxPoint screen =
            source->ClientToScreen(static_cast<wxMouseEvent&>(event).GetPosition());
        wxWindow* top = wxGetTopLevelParent(source);
        if ( !top )
            return Event_Skip;
        auto* target = dynamic_cast<wxSkinButton*>(ShownChildAt(*top, screen));
        if ( target && target != source && target->IsEnabled() )
            target->Release(target->ScreenToClient(screen));
        return Event_Skip;
    }

private:
    // The innermost shown window of the same top-level window as the press
    // under screen, or null. Other top-level windows are never searched: one
    // lying underneath, or minimised, must not take a click meant for this one.
    static wxWindow* ShownChildAt(wxWindow& window, const wxPoint& screen)
    {
        if ( !window.IsShown() || !window.GetScreenRect().Contains(screen) )
            return nullptr;
        if ( const auto* top = dynamic_cast<wxTopLevelWindow*>(&window); top && top->IsIconized() )
            return nullptr;
        // The last child lies on top of its earlier siblings.
        const wxWindowList& children = window.GetChildren();
        for ( auto it = children.rbegin(); it != children.rend(); ++it )
        {
            if ( (*it)->IsTopLevel() )
                continue;
            if ( wxWindow* found = ShownChildAt(**it, screen) )
                return found;
        }
        return &window;
    }

    static ReleaseRouter& Instance()
    {
        static ReleaseRouter router;
        return router;
    }

    static int s_users;
};

int ReleaseRouter::s_users = 0;

} // anonymous namespace

wxIMPLEMENT_DYNAMIC_CLASS(wxSkinButton, wxSkinWindow);

wxBEGIN_EVENT_TABLE(wxSkinButton, wxSkinWindow)
    EVT_LEFT_DOWN(wxSkinButton::OnLeftDown)
    EVT_LEFT_UP(wxSkinButton::OnLeftUp)
    EVT_LEAVE_WINDOW(wxSkinButton::OnLeave)
wxEND_EVENT_TABLE()

wxSkinButton::wxSkinButton(wxWindow* parent, wxWindowID id, const wxString& label,
                           const wxPoint& pos, const wxSize& size, long style,
                           const wxString& name)
{
    Create(parent, id, label, pos, size, style, name);
}

bool wxSkinButton::Create(wxWindow* parent, wxWindowID id, const wxString& label,
                          const wxPoint& pos, const wxSize& size, long style,
                          const wxString& name)
{
    if ( !wxSkinWindow::Create(parent, id, pos, size, style, name, wxSKIN_KIND_BUTTON) )
        return false;
    wxString plain = label;
    plain.Replace("&", "");
    SetLabel(plain);
    ReleaseRouter::Attach();
    m_routed = true;
    return true;
}

wxSkinButton::~wxSkinButton()
{
    if ( m_routed )
        ReleaseRouter::Detach();
}

void wxSkinButton::DrawCustom(wxDC& dc)
{
    if ( m_pressed && m_stateImage.IsOk() )
        DrawScaled(dc, m_stateImage, false);
    DrawLabel(dc);
}

void wxSkinButton::DrawLabel(wxDC& dc) const
{
    const wxString label = GetLabel();
    if ( label.empty() )
        return;
    dc.SetFont(GetFont());
    const wxSize text = dc.GetTextExtent(label);
    const wxSize size = GetSize();
    dc.SetTextForeground(IsEnabled() ? GetForegroundColour() : wxGREY_PEN->GetColour());
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.DrawText(label, (size.x - text.x) / 2, (size.y - text.y) / 2);
}

wxSize wxSkinButton::DoGetBestSize() const
{
    const wxString label = GetLabel();
    if ( !label.empty() )
    {
        // Measured in the context's own font, not the window's.
        wxClientDC dc(const_cast<wxSkinButton*>(this));
        return dc.GetTextExtent(label) + wxSize(6, 6);
    }
    return NormalImageSize(wxSize(10, 10));
}

bool wxSkinButton::IsOverShape(const wxPoint& point) const
{
    if ( !wxRect(GetClientSize()).Contains(point) )
        return false;
    return GetWindowShape().IsEmpty() || GetWindowShape().Contains(point) == wxInRegion;
}

void wxSkinButton::OnLeftDown(wxMouseEvent& event)
{
    if ( IsEnabled() && m_stateImage.IsOk() )
    {
        m_pressed = true;
        Refresh();
        Update();
    }
    event.Skip();
}

void wxSkinButton::OnLeftUp(wxMouseEvent& event)
{
    event.Skip();
    if ( IsEnabled() )
        Release(event.GetPosition());
}

void wxSkinButton::Release(const wxPoint& point)
{
    m_pressed = false;
    Refresh();
    ReleaseCapture();
    // A release that the window system hands us after the pointer has left
    // the button is no click.
    if ( !IsOverShape(point) )
        return;
    wxCommandEvent click(wxEVT_BUTTON, GetId());
    click.SetEventObject(this);
    HandleWindowEvent(click);
}

void wxSkinButton::OnLeave(wxMouseEvent& event)
{
    m_pressed = false;
    event.Skip();
}
