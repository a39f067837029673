#pragma once

// The base of every skinned widget: a plain window that draws itself from up
// to four skin images instead of looking like a native control.

#include "skin/SkinInfo.h"

#include <wx/image.h>
#include <wx/window.h>

class wxSkinWindow : public wxWindow
{
public:
    // An uncreated widget with empty images (creation by class name).
    wxSkinWindow() = default;
    // Creates the window and gives it the default images of its kind from the
    // current skin document.
    wxSkinWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                 long style, const wxString& name, int kind);

    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                long style, const wxString& name, int kind);

    // Setting an image does not repaint.
    void SetNormalImage(const wxImage& image) { m_normalImage = image; }
    void SetStateImage(const wxImage& image) { m_stateImage = image; }
    void SetOverImage(const wxImage& image) { m_overImage = image; }
    void SetDisabledImage(const wxImage& image) { m_disabledImage = image; }

    const wxImage& GetNormalImage() const { return m_normalImage; }
    const wxImage& GetStateImage() const { return m_stateImage; }
    const wxImage& GetOverImage() const { return m_overImage; }
    const wxImage& GetDisabledImage() const { return m_disabledImage; }

    int GetKind() const { return m_kind; }
    bool IsMouseOver() const { return m_mouseOver; }

protected:
    void SetKind(int kind) { m_kind = kind; }

    wxImage m_normalImage;
    wxImage m_stateImage;
    wxImage m_overImage;
    wxImage m_disabledImage;
    bool m_mouseOver = false;
    int m_kind = -1;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(wxSkinWindow);
};
