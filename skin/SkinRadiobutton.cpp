/*
 * A two-state button that draws its state image over the normal one while checked. Clicks and
 * SetValue both change m_checked and, when it becomes true, walk the parent's child list to
 * uncheck the rest of the group. Only a click sends wxEVT_RADIOBUTTON.
 */
#include "skin/SkinRadiobutton.h"

#include <wx/dc.h>

wxIMPLEMENT_DYNAMIC_CLASS(wxSkinRadiobutton, wxSkinWindow);

wxBEGIN_EVENT_TABLE(wxSkinRadiobutton, wxSkinWindow)
    EVT_LEFT_DOWN(wxSkinRadiobutton::OnLeftDown)
wxEND_EVENT_TABLE()

namespace
{

// Asked of siblings of any class, so a window that is no radio button but has this flag also
// bounds a group.
bool StartsGroup(const wxWindow* window)
{
    return window->HasFlag(wxRB_GROUP);
}

} // anonymous namespace

wxSkinRadiobutton::wxSkinRadiobutton(wxWindow* parent, wxWindowID id, const wxString& label,
                                     const wxPoint& pos, const wxSize& size, long style,
                                     const wxString& name)
{
    Create(parent, id, label, pos, size, style, name);
}

bool wxSkinRadiobutton::Create(wxWindow* parent, wxWindowID id, const wxString& label,
                               const wxPoint& pos, const wxSize& size, long style,
                               const wxString& name)
{
    if ( !wxSkinWindow::Create(parent, id, pos, size, style, name, wxSKIN_KIND_RADIOBUTTON) )
        return false;
    SetLabel(label);
    return true;
}

void wxSkinRadiobutton::SetValue(bool checked)
{
    m_checked = checked;
    // Only checking touches the siblings. They are unchecked through SetValue(false), which
    // therefore never calls back into the group.
    if ( checked )
        UncheckGroupSiblings();
    Refresh();
}

void wxSkinRadiobutton::OnLeftDown(wxMouseEvent& event)
{
    // A click on a checked (or disabled) radio button unchecks it.
    m_checked = IsEnabled() && !m_checked;
    wxCommandEvent changed(wxEVT_RADIOBUTTON, GetId());
    changed.SetEventObject(this);
    changed.SetInt(m_checked ? 1 : 0);
    // Handlers run before the siblings are unchecked, so they can still see another button
    // checked. m_checked is read again afterwards, so a handler that calls SetValue on this button
    // decides what follows.
    HandleWindowEvent(changed);
    if ( m_checked )
        UncheckGroupSiblings();
    Refresh();
    event.Skip();
}

void wxSkinRadiobutton::UncheckGroupSiblings()
{
    wxWindow* parent = GetParent();
    if ( !parent )
        return;
    const wxWindowList& siblings = parent->GetChildren();
    wxWindowList::compatibility_iterator start = siblings.Find(this);
    if ( !start )
        return;
    // Walks back to the group's first window, or to the parent's first child if none has the flag.
    // With children A (flag), B, C, D (flag) and this being C, start becomes A; the loop below
    // unchecks A and B and stops at D.
    while ( !StartsGroup(start->GetData()) && start->GetPrevious() )
        start = start->GetPrevious();

    for ( auto node = start; node; node = node->GetNext() )
    {
        wxWindow* window = node->GetData();
        if ( node != start && StartsGroup(window) )
            break;
        auto* radio = dynamic_cast<wxSkinRadiobutton*>(window);
        if ( radio && radio != this )
            radio->SetValue(false);
    }
}

void wxSkinRadiobutton::DrawCustom(wxDC& dc)
{
    if ( m_checked && m_stateImage.IsOk() )
        dc.DrawBitmap(wxBitmap(m_stateImage), 0, 0, true);
}

wxSize wxSkinRadiobutton::DoGetBestSize() const
{
    return NormalImageSize();
}
