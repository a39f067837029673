#pragma once

// A radio button drawn from skin images. Its group is the run of sibling
// windows that starts at the nearest one with the radio-group style.

#include "skin/SkinWindow.h"

#include <wx/radiobut.h>

class wxSkinRadiobutton : public wxSkinWindow
{
public:
    wxSkinRadiobutton() = default;
    wxSkinRadiobutton(wxWindow* parent, wxWindowID id, const wxString& label = wxString(),
                      const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                      long style = 0, const wxString& name = "wxSkinRadiobutton");

    bool Create(wxWindow* parent, wxWindowID id, const wxString& label = wxString(),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = 0, const wxString& name = "wxSkinRadiobutton");

    virtual bool GetValue() const { return m_checked; }
    // Checking also unchecks the other radio buttons of the group. Repaints;
    // sends no event.
    virtual void SetValue(bool checked);

protected:
    void DrawCustom(wxDC& dc) override;
    wxSize DoGetBestSize() const override;

private:
    void OnLeftDown(wxMouseEvent& event);
    void UncheckGroupSiblings();

    bool m_checked = false;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(wxSkinRadiobutton);
    wxDECLARE_EVENT_TABLE();
};
