#pragma once

// A skinned background for other controls: a window the size of its
// background image. Derived panels draw their own content in DrawCustom.

#include "skin/SkinWindow.h"

class wxSkinPanel : public wxSkinWindow
{
public:
    wxSkinPanel() = default;
    // Takes the size of its background image, keeping pos.
    wxSkinPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0,
                const wxString& name = "wxSkinPanel");

    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0,
                const wxString& name = "wxSkinPanel");

protected:
    wxSize DoGetBestSize() const override;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(wxSkinPanel);
};
