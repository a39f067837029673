/*
 * Composes a window face of any size from border pieces and a body, then paints it and cuts the
 * window to it. A size event runs BuildSkin for the new client size; it draws the pieces onto a
 * bitmap, moves the anchored boxes along the stretched top edge and keeps the result in
 * m_composed. That one image then feeds both the window shape and PaintSkin. Until the border
 * pieces are set and a face has been built, painting shows only the title.
 */
#include "skin/SkinFrame.h"

#include "skin/SkinButton.h"
#include "skin/SkinDocument.h"

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(wxSkinFrame, wxSkinFrameBase);

wxBEGIN_EVENT_TABLE(wxSkinFrame, wxSkinFrameBase)
    EVT_PAINT(wxSkinFrame::OnPaint)
    EVT_SIZE(wxSkinFrame::OnSize)
wxEND_EVENT_TABLE()

namespace
{

int W(const wxImage& image)
{
    return image.IsOk() ? image.GetWidth() : 0;
}

int H(const wxImage& image)
{
    return image.IsOk() ? image.GetHeight() : 0;
}

// Draws image at (x, y), stretched to w x h, through its mask.
void DrawStretched(wxDC& dc, const wxImage& image, int x, int y, int w, int h)
{
    // wxImage::Scale needs a valid image and positive sizes, so a missing body, or one the edges
    // leave no room for, is skipped here.
    if ( !image.IsOk() || w <= 0 || h <= 0 )
        return;
    const wxImage scaled = image.GetSize() == wxSize(w, h) ? image : image.Scale(w, h);
    dc.DrawBitmap(wxBitmap(scaled), x, y, true);
}

void DrawPiece(wxDC& dc, const wxImage& image, int x, int y)
{
    DrawStretched(dc, image, x, y, W(image), H(image));
}

} // anonymous namespace

wxSkinFrame::wxSkinFrame(wxWindow* parent, wxWindowID id, const wxString& title,
                         const wxPoint& pos, const wxSize& size, long style,
                         const wxString& name)
{
    Create(parent, id, title, pos, size, style, name);
}

void wxSkinFrame::SetTopImage(const wxImage& image)
{
    m_top = SkinImage::WithAlphaAsMask(image);
    // This width holds until BuildSkin replaces it with that of the stretched edge.
    m_titleBar.width = W(m_top);
}

bool wxSkinFrame::HasAllBorderPieces() const
{
    for ( const wxImage* piece : {&m_topLeft, &m_top, &m_topRight, &m_bottom, &m_bottomLeft,
                                  &m_bottomRight, &m_left, &m_right} )
        if ( !piece->IsOk() )
            return false;
    return true;
}

int wxSkinFrame::AnchoredBoxX(int homeX, int middleWidth, int topWidth, int topLeftWidth)
{
    // With homeX 150 and a top piece 200 wide, an edge stretched to 300 gives 250: the box moves
    // by the 100 pixels the edge gained. An edge of 40 gives -10, so the box goes to the right end
    // of the top left corner instead.
    const int x = homeX + middleWidth - topWidth;
    return x < 0 ? topLeftWidth : x;
}

void wxSkinFrame::PlaceAnchoredBox(wxSkinButton* box, wxSkinBoxAnchor anchor,
                                   std::optional<int>& homeX, int middleWidth)
{
    if ( !box || anchor != wxSKIN_ANCHOR_TOP )
        return;
    const wxRect rect = box->GetRect();
    // The home position is taken once, at the first placement, and later positions are derived
    // from it. Reading the current x each time would add the stretch again on every resize.
    if ( !homeX )
        homeX = rect.x;
    box->Move(AnchoredBoxX(*homeX, middleWidth, W(m_top), W(m_topLeft)), rect.y);
}

bool wxSkinFrame::BuildSkin(int w, int h)
{
    if ( !HasAllBorderPieces() || w <= 0 || h <= 0 )
        return false;

    // Each edge gets what its two corners leave, but at least one pixel: a width of 400 with
    // corners of 30 and 50 leaves a top edge of 320.
    const int mt = std::max(1, w - W(m_topLeft) - W(m_topRight));
    const int mb = std::max(1, w - W(m_bottomLeft) - W(m_bottomRight));
    const int ml = std::max(1, h - H(m_topLeft) - H(m_bottomLeft));
    const int mr = std::max(1, h - H(m_topRight) - H(m_bottomRight));
    SetMinSize(wxSize(W(m_topRight) + W(m_topLeft) + 1, H(m_bottomLeft) + H(m_topLeft) + 1));

    const wxColour transparent = wxSkinDocument::TransparencyColourOf(this);
    wxBitmap canvas(w, h);
    wxMemoryDC dc(canvas);
    // Pixels that no piece covers keep this colour. It becomes the mask colour of the composed
    // image below, which puts them outside the window's shape.
    dc.SetBackground(wxBrush(transparent));
    dc.Clear();

    // The body fills everything inside the edges, also where a corner is wider
    // or taller than the edge beside it, so the face has no hole there.
    DrawStretched(dc, m_body, W(m_left), H(m_top), w - W(m_left) - W(m_right),
                  h - H(m_top) - H(m_bottom));
    DrawPiece(dc, m_topLeft, 0, 0);
    DrawStretched(dc, m_top, W(m_topLeft), 0, mt, H(m_top));
    DrawPiece(dc, m_topRight, W(m_topLeft) + mt, 0);

    m_titleBar.x = W(m_topLeft);
    m_titleBar.width = mt;
    PlaceAnchoredBox(m_closeBox, m_closeBoxAnchor, m_closeBoxHomeX, mt);
    PlaceAnchoredBox(m_minimizeBox, m_minimizeBoxAnchor, m_minimizeBoxHomeX, mt);

    DrawPiece(dc, m_bottomLeft, 0, h - H(m_bottomLeft));
    DrawStretched(dc, m_bottom, W(m_bottomLeft), h - H(m_bottom), mb, H(m_bottom));
    DrawPiece(dc, m_bottomRight, W(m_bottomLeft) + mb, h - H(m_bottomRight));
    DrawStretched(dc, m_left, 0, H(m_topLeft), W(m_left), ml);
    DrawStretched(dc, m_right, w - W(m_right), H(m_topRight), W(m_right), mr);
    // The bitmap is taken out of the DC before it is read back as an image.
    dc.SelectObject(wxNullBitmap);

    m_composed = canvas.ConvertToImage();
    m_composed.SetMaskColour(transparent.Red(), transparent.Green(), transparent.Blue());
    return true;
}

wxSkinFrameBase::Margins wxSkinFrame::BorderMargins() const
{
    return {H(m_top), W(m_left), W(m_right), H(m_bottom)};
}

bool wxSkinFrame::SetClientSizer(wxSizer* sizer)
{
    if ( !HasAllBorderPieces() )
        return false;
    InstallClientSizer(sizer, BorderMargins());
    return true;
}

void wxSkinFrame::UpdateClientSizer()
{
    if ( HasAllBorderPieces() )
        UpdateClientMargins(BorderMargins());
}

void wxSkinFrame::PaintSkin()
{
    wxAutoBufferedPaintDC dc(this);
    if ( m_composed.IsOk() )
        dc.DrawBitmap(wxBitmap(m_composed), 0, 0, true);
    dc.SetTextForeground(GetForegroundColour());
    // The skin's title font applies here as in the simple frame.
    dc.SetFont(GetFont());
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const wxString title = GetTitle();
    const wxSize text = dc.GetTextExtent(title);
    dc.DrawText(title, TitleX(m_titleBar, m_titleAlignment, text.x),
                (m_titleBar.height - text.y) / 2);
}

void wxSkinFrame::OnPaint(wxPaintEvent&)
{
    PaintSkin();
}

void wxSkinFrame::OnSize(wxSizeEvent& event)
{
    const wxSize size = GetClientSize();
    // When no face can be built, the previous shape stays in place.
    if ( BuildSkin(size.x, size.y) )
        SetShapeFromImage(m_composed);
    Refresh();
    Layout();
    event.Skip();
}
