#pragma once

// A check box drawn from skin images; the checked image lies over the
// normal, over or disabled look.

#include "skin/SkinWindow.h"

class wxSkinCheckBox : public wxSkinWindow
{
public:
    wxSkinCheckBox() = default;
    wxSkinCheckBox(wxWindow* parent, wxWindowID id, const wxString& label = wxString(),
                   const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                   long style = 0, const wxString& name = "wxSkinCheckBox");

    bool Create(wxWindow* parent, wxWindowID id, const wxString& label = wxString(),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = 0, const wxString& name = "wxSkinCheckBox");

    virtual bool GetValue() const { return m_checked; }
    // Repaints; sends no event.
    virtual void SetValue(bool checked);
    virtual bool IsChecked() const { return GetValue(); }

protected:
    void DrawCustom(wxDC& dc) override;
    wxSize DoGetBestSize() const override;

private:
    void OnLeftDown(wxMouseEvent& event);

    bool m_checked = false;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(wxSkinCheckBox);
    wxDECLARE_EVENT_TABLE();
};
