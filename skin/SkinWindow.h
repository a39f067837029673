#pragma once

// The base of every skinned widget: a plain window that draws itself from up
// to four skin images instead of looking like a native control, cut to the
// opaque pixels of its normal image.

#include "skin/SkinInfo.h"

#include <wx/image.h>
#include <wx/region.h>
#include <wx/window.h>

class wxSkinWindow : public wxWindow
{
public:
    // An uncreated widget with empty images (creation by class name).
    wxSkinWindow() = default;
    // Creates the window and gives it the default images of its kind from the
    // skin document of its top-level frame (blank images without one).
    wxSkinWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                 long style, const wxString& name, int kind);

    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                long style, const wxString& name, int kind);

    // Setting an image does not repaint; the window's shape follows a new
    // normal image at the next size change.
    void SetNormalImage(const wxImage& image);
    void SetStateImage(const wxImage& image) { m_stateImage = image; }
    void SetOverImage(const wxImage& image) { m_overImage = image; }
    void SetDisabledImage(const wxImage& image) { m_disabledImage = image; }

    const wxImage& GetNormalImage() const { return m_normalImage; }
    const wxImage& GetStateImage() const { return m_stateImage; }
    const wxImage& GetOverImage() const { return m_overImage; }
    const wxImage& GetDisabledImage() const { return m_disabledImage; }

    int GetKind() const { return m_kind; }
    bool IsMouseOver() const { return m_mouseOver; }

    // Sets the window text and repaints.
    void SetLabel(const wxString& label) override;
    wxString GetLabel() const override { return m_label; }

    // Cuts the window to region (client coordinates) for drawing and, where
    // the platform allows, for the mouse; an empty region removes the cut.
    // Returns whether the platform accepted the region for the mouse.
    bool SetWindowShape(const wxRegion& region);
    // The region of the bitmap's opaque pixels; the whole bitmap without a mask.
    bool SetWindowShape(const wxBitmap& bitmap);
    // As for a bitmap; an alpha channel counts as transparent below 128.
    bool SetWindowShape(const wxImage& image);
    // The current cut, empty when there is none.
    const wxRegion& GetWindowShape() const { return m_shape; }
    // Cuts the window to its normal image's opaque pixels at the current
    // size; done at every size change.
    void UpdateWindowShape();

protected:
    void SetKind(int kind) { m_kind = kind; }

    // Draws on top of the base painting at the end of every paint, also when
    // no image was drawn. Nothing here; the widgets add their own.
    virtual void DrawCustom(wxDC& dc);
    // The image the base painting draws now, or null when there is none.
    const wxImage* ChooseImage() const;
    // Draws image scaled to the window at 0, 0.
    void DrawScaled(wxDC& dc, const wxImage& image, bool useMask) const;
    // The normal image's size; a widget without one has size fallback.
    wxSize NormalImageSize(const wxSize& fallback = wxSize()) const;
    wxSize DoGetBestSize() const override;
    void DoEnable(bool enable) override;
    // Releases the mouse when this window holds it.
    void ReleaseCapture();

    wxImage m_normalImage;
    wxImage m_stateImage;
    wxImage m_overImage;
    wxImage m_disabledImage;
    bool m_mouseOver = false;
    int m_kind = -1;

private:
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnEnter(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);

    wxString m_label;
    wxRegion m_shape;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(wxSkinWindow);
    wxDECLARE_EVENT_TABLE();
};
