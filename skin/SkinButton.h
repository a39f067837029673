#pragma once

// A push button drawn from skin images: normal, over, pressed and disabled
// looks, an optional centred label, and the toolkit's button-clicked event.

#include "skin/SkinWindow.h"

class wxSkinButton : public wxSkinWindow
{
public:
    wxSkinButton() = default;
    // Every "&" is removed from label: skinned buttons have no mnemonics.
    wxSkinButton(wxWindow* parent, wxWindowID id, const wxString& label = wxString(),
                 const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                 long style = 0, const wxString& name = "wxSkinButton");

    bool Create(wxWindow* parent, wxWindowID id, const wxString& label = wxString(),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = 0, const wxString& name = "wxSkinButton");

    ~wxSkinButton() override;

    // True between a press and the release or the pointer leaving.
    bool IsPressed() const { return m_pressed; }
    // The end of a press, with the pointer at point (client coordinates):
    // repaints and, when the pointer is over the button's shape, clicks.
    void Release(const wxPoint& point);

protected:
    void DrawCustom(wxDC& dc) override;
    wxSize DoGetBestSize() const override;

private:
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    bool IsOverShape(const wxPoint& point) const;
    void DrawLabel(wxDC& dc) const;

    // The pressed look lasts from the press to the release; a flag and a
    // repaint show it, as drawing outside a paint event does not show on GTK 3.
    bool m_pressed = false;
    // Whether this button counts towards the release router (see the source).
    bool m_routed = false;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(wxSkinButton);
    wxDECLARE_EVENT_TABLE();
};
