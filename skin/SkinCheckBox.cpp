/*
 * A left press flips the flag and sends a wxEVT_CHECKBOX event, while SetValue() changes it
 * silently. Both end in a repaint, in which DrawCustom() adds the state image when the flag is
 * set.
 */
#include "skin/SkinCheckBox.h"

#include <wx/dc.h>

wxIMPLEMENT_DYNAMIC_CLASS(wxSkinCheckBox, wxSkinWindow);

wxBEGIN_EVENT_TABLE(wxSkinCheckBox, wxSkinWindow)
    EVT_LEFT_DOWN(wxSkinCheckBox::OnLeftDown)
wxEND_EVENT_TABLE()

wxSkinCheckBox::wxSkinCheckBox(wxWindow* parent, wxWindowID id, const wxString& label,
                               const wxPoint& pos, const wxSize& size, long style,
                               const wxString& name)
{
    Create(parent, id, label, pos, size, style, name);
}

bool wxSkinCheckBox::Create(wxWindow* parent, wxWindowID id, const wxString& label,
                            const wxPoint& pos, const wxSize& size, long style,
                            const wxString& name)
{
    if ( !wxSkinWindow::Create(parent, id, pos, size, style, name, wxSKIN_KIND_CHECKBOX) )
        return false;
    SetLabel(label);
    return true;
}

void wxSkinCheckBox::SetValue(bool checked)
{
    m_checked = checked;
    Refresh();
}

void wxSkinCheckBox::OnLeftDown(wxMouseEvent& event)
{
    // A disabled box that still gets a press is unchecked by it.
    m_checked = IsEnabled() && !m_checked;
    // Handlers run inside HandleWindowEvent(), after the flag has changed, so GetValue() already
    // gives them the new state. A SetValue() made by a handler is what the repaint below shows.
    wxCommandEvent changed(wxEVT_CHECKBOX, GetId());
    changed.SetEventObject(this);
    changed.SetInt(m_checked ? 1 : 0);
    HandleWindowEvent(changed);
    Refresh();
    event.Skip();
}

void wxSkinCheckBox::DrawCustom(wxDC& dc)
{
    // Without a usable state image the box still toggles and reports, but looks the same in both
    // states.
    if ( m_checked && m_stateImage.IsOk() )
        dc.DrawBitmap(wxBitmap(m_stateImage), 0, 0, true);
}

wxSize wxSkinCheckBox::DoGetBestSize() const
{
    return NormalImageSize(wxSize(25, 25));
}
