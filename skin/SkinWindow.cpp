#include "skin/SkinWindow.h"

#include "skin/SkinDocument.h"
#include "skin/SkinImage.h"
#include "skin/platform/WindowServices.h"

#include <wx/dcclient.h>

wxIMPLEMENT_DYNAMIC_CLASS(wxSkinWindow, wxWindow);

wxBEGIN_EVENT_TABLE(wxSkinWindow, wxWindow)
    EVT_PAINT(wxSkinWindow::OnPaint)
    EVT_ERASE_BACKGROUND(wxSkinWindow::OnEraseBackground)
    EVT_SIZE(wxSkinWindow::OnSize)
    EVT_ENTER_WINDOW(wxSkinWindow::OnEnter)
    EVT_LEAVE_WINDOW(wxSkinWindow::OnLeave)
    EVT_MOUSE_CAPTURE_LOST(wxSkinWindow::OnCaptureLost)
wxEND_EVENT_TABLE()

wxSkinWindow::wxSkinWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                           const wxSize& size, long style, const wxString& name, int kind)
{
    Create(parent, id, pos, size, style, name, kind);
}

bool wxSkinWindow::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                          const wxSize& size, long style, const wxString& name, int kind)
{
    m_kind = kind;
    // Pixels we do not paint show the parent: the widget's transparent parts
    // must look like the skin behind it. This has to be set before creation.
    SetBackgroundStyle(wxBG_STYLE_TRANSPARENT);
    if ( !wxWindow::Create(parent, id, pos, size, style, name) )
        return false;
    if ( const wxSkinDocument* document = wxSkinDocument::Of(this) )
        document->AssignDefaultImages(this);
    else
        wxSkinDocument::AssignBlankImages(this);
    return true;
}

void wxSkinWindow::SetNormalImage(const wxImage& image)
{
    m_normalImage = image;
    InvalidateBestSize();
}

void wxSkinWindow::SetLabel(const wxString& label)
{
    m_label = label;
    InvalidateBestSize();
    Refresh();
}

// ----------------------------------------------------------------------------
// shape
// ----------------------------------------------------------------------------

bool wxSkinWindow::SetWindowShape(const wxRegion& region)
{
    if ( region.IsEmpty() )
    {
        m_shape.Clear();
        return SkinPlatform::SetInputShape(*this, m_shape);
    }

    m_shape = region;
    const wxPoint origin = GetClientAreaOrigin();
    m_shape.Offset(origin.x, origin.y);
    const bool accepted = SkinPlatform::SetInputShape(*this, m_shape);
    Refresh();
    return accepted;
}

bool wxSkinWindow::SetWindowShape(const wxBitmap& bitmap)
{
    if ( !bitmap.IsOk() )
        return SetWindowShape(wxRegion());
    if ( !bitmap.GetMask() )
        return SetWindowShape(wxRegion(0, 0, bitmap.GetWidth(), bitmap.GetHeight()));
    return SetWindowShape(wxRegion(bitmap));
}

bool wxSkinWindow::SetWindowShape(const wxImage& image)
{
    if ( !image.IsOk() )
        return SetWindowShape(wxRegion());
    return SetWindowShape(wxBitmap(SkinImage::WithAlphaAsMask(image)));
}

void wxSkinWindow::UpdateWindowShape()
{
    const wxSize size = GetSize();
    if ( m_normalImage.IsOk() && size.x > 0 && size.y > 0 )
    {
        // One pixel larger than the window, so that the scaled image's last
        // row and column fall outside and never leave a gap at the edges.
        SetWindowShape(wxBitmap(m_normalImage.Scale(size.x + 1, size.y + 1)));
    }
}

void wxSkinWindow::OnSize(wxSizeEvent& event)
{
    UpdateWindowShape();
    event.Skip();
}

// ----------------------------------------------------------------------------
// painting
// ----------------------------------------------------------------------------

const wxImage* wxSkinWindow::ChooseImage() const
{
    if ( m_mouseOver && m_overImage.IsOk() )
        return &m_overImage;
    if ( IsThisEnabled() && m_normalImage.IsOk() )
        return &m_normalImage;
    if ( m_disabledImage.IsOk() )
        return &m_disabledImage;
    return nullptr;
}

void wxSkinWindow::DrawScaled(wxDC& dc, const wxImage& image, bool useMask) const
{
    const wxSize size = GetSize();
    if ( size.x <= 0 || size.y <= 0 )
        return;
    wxImage scaled = image.Scale(size.x, size.y);
    if ( !useMask )
        scaled.SetMask(false);
    dc.DrawBitmap(wxBitmap(scaled), 0, 0, useMask);
}

void wxSkinWindow::DrawCustom(wxDC&)
{
}

void wxSkinWindow::OnPaint(wxPaintEvent&)
{
    // GTK 3 double-buffers every window, so a plain paint context draws
    // without flicker; a buffer bitmap of our own would paint over the
    // see-through pixels.
    wxPaintDC dc(this);
    if ( !m_shape.IsEmpty() )
        dc.SetDeviceClippingRegion(m_shape);
    if ( const wxImage* image = ChooseImage() )
        DrawScaled(dc, *image, true);
    DrawCustom(dc);
}

void wxSkinWindow::OnEraseBackground(wxEraseEvent&)
{
    // Nothing is erased: the skin covers what it draws.
}

wxSize wxSkinWindow::NormalImageSize(const wxSize& fallback) const
{
    return m_normalImage.IsOk() ? m_normalImage.GetSize() : fallback;
}

wxSize wxSkinWindow::DoGetBestSize() const
{
    return NormalImageSize();
}

// ----------------------------------------------------------------------------
// mouse
// ----------------------------------------------------------------------------

void wxSkinWindow::DoEnable(bool enable)
{
    // A disabled window hears of no leave: the pointer counts as gone now, so
    // that the disabled look shows instead of the over look.
    if ( !enable )
        m_mouseOver = false;
    wxWindow::DoEnable(enable);
}

void wxSkinWindow::ReleaseCapture()
{
    if ( HasCapture() )
        ReleaseMouse();
}

void wxSkinWindow::OnEnter(wxMouseEvent& event)
{
    m_mouseOver = true;
    if ( m_overImage.IsOk() )
        Refresh();
    event.Skip();
}

void wxSkinWindow::OnLeave(wxMouseEvent& event)
{
    m_mouseOver = false;
    ReleaseCapture();
    Refresh();
    event.Skip();
}

void wxSkinWindow::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    // Another window took the mouse; nothing of ours depends on keeping it.
}
