/*
 * A window that draws its normal image as a background and takes that image's size, both on
 * creation and as its best size.
 */
#include "skin/SkinPanel.h"

wxIMPLEMENT_DYNAMIC_CLASS(wxSkinPanel, wxSkinWindow);

wxSkinPanel::wxSkinPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                         const wxSize& size, long style, const wxString& name)
{
    Create(parent, id, pos, size, style, name);
}

bool wxSkinPanel::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                         const wxSize& size, long style, const wxString& name)
{
    if ( !wxSkinWindow::Create(parent, id, pos, size, style, name, wxSKIN_KIND_PANEL) )
        return false;
    // Runs only after the base window exists, and replaces the size the caller passed.
    SetSize(NormalImageSize());
    return true;
}

wxSize wxSkinPanel::DoGetBestSize() const
{
    return NormalImageSize();
}
