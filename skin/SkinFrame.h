#pragma once

// A skinned frame composed of nine pieces: four corners, four edges that
// stretch along the frame's sides and a body that fills everything inside the
// edges (where the client sizer goes), so the frame can take any size.

#include "skin/SkinFrameBase.h"
#include "skin/SkinImage.h"

#include <optional>

class wxSkinFrame : public wxSkinFrameBase
{
public:
    wxSkinFrame() = default;
    wxSkinFrame(wxWindow* parent, wxWindowID id, const wxString& title,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxBORDER_NONE, const wxString& name = wxFrameNameStr);

    // The top piece also gives the title bar its width.
    void SetTopImage(const wxImage& image);
    void SetTopLeftImage(const wxImage& image) { m_topLeft = SkinImage::WithAlphaAsMask(image); }
    void SetTopRightImage(const wxImage& image) { m_topRight = SkinImage::WithAlphaAsMask(image); }
    void SetBottomImage(const wxImage& image) { m_bottom = SkinImage::WithAlphaAsMask(image); }
    void SetBottomLeftImage(const wxImage& image) { m_bottomLeft = SkinImage::WithAlphaAsMask(image); }
    void SetBottomRightImage(const wxImage& image) { m_bottomRight = SkinImage::WithAlphaAsMask(image); }
    void SetLeftImage(const wxImage& image) { m_left = SkinImage::WithAlphaAsMask(image); }
    void SetRightImage(const wxImage& image) { m_right = SkinImage::WithAlphaAsMask(image); }
    void SetBodyImage(const wxImage& image) { m_body = SkinImage::WithAlphaAsMask(image); }

    wxSkinBoxAnchor GetCloseBoxAnchor() const { return m_closeBoxAnchor; }
    void SetCloseBoxAnchor(wxSkinBoxAnchor anchor) { m_closeBoxAnchor = anchor; }
    wxSkinBoxAnchor GetMinimizeBoxAnchor() const { return m_minimizeBoxAnchor; }
    void SetMinimizeBoxAnchor(wxSkinBoxAnchor anchor) { m_minimizeBoxAnchor = anchor; }

    // Composes the face for a frame of w x h pixels. False, with nothing
    // changed, when a corner or edge piece is missing (the body may be).
    bool BuildSkin(int w, int h);
    const wxImage& GetComposedImage() const { return m_composed; }

    // Installs sizer inside the border pieces as the frame's sizer. False,
    // with sizer left to the caller, when a corner or edge piece is missing.
    bool SetClientSizer(wxSizer* sizer);
    // Fits the margins of an installed client sizer to the border pieces.
    void UpdateClientSizer();

    // Paints the composed face and the title.
    virtual void PaintSkin();

    // Where a box anchored to the top edge goes once the top edge is
    // middleWidth wide: it keeps its distance from the edge's right end.
    static int AnchoredBoxX(int homeX, int middleWidth, int topWidth, int topLeftWidth);

private:
    bool HasAllBorderPieces() const;
    Margins BorderMargins() const;
    void PlaceAnchoredBox(wxSkinButton* box, wxSkinBoxAnchor anchor,
                          std::optional<int>& homeX, int middleWidth);

    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);

    wxImage m_top;
    wxImage m_topLeft;
    wxImage m_topRight;
    wxImage m_bottom;
    wxImage m_bottomLeft;
    wxImage m_bottomRight;
    wxImage m_left;
    wxImage m_right;
    wxImage m_body;
    wxImage m_composed;
    wxSkinBoxAnchor m_closeBoxAnchor = wxSKIN_ANCHOR_ABSOLUTE;
    wxSkinBoxAnchor m_minimizeBoxAnchor = wxSKIN_ANCHOR_ABSOLUTE;
    std::optional<int> m_closeBoxHomeX;
    std::optional<int> m_minimizeBoxHomeX;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(wxSkinFrame);
    wxDECLARE_EVENT_TABLE();
};
