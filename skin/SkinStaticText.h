#pragma once

// A static text whose window is cut to the pixels of its rendered label, so
// that the skin behind it shows between the letters.

#include "skin/SkinWindow.h"

class wxSkinStaticText : public wxSkinWindow
{
public:
    wxSkinStaticText() = default;
    wxSkinStaticText(wxWindow* parent, wxWindowID id, const wxString& label = wxString(),
                     const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                     long style = 0, const wxString& name = "wxSkinStaticText");

    bool Create(wxWindow* parent, wxWindowID id, const wxString& label = wxString(),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = 0, const wxString& name = "wxSkinStaticText");

    // Renders the label into the normal image and gives the window exactly
    // its size, keeping the position.
    void SetLabel(const wxString& label) override;

protected:
    wxSize DoGetBestSize() const override;

private:
    void RenderLabel();

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(wxSkinStaticText);
};
