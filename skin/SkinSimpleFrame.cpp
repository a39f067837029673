/*
 * A frame that paints one image as its face and cuts its window shape to it. The skin is kept
 * twice: as set, and as currently scaled; painting, shape and client margins use the scaled one.
 * SetClientArea only stores its rectangle, so UpdateClientSizer must follow it to move an
 * installed sizer.
 */
#include "skin/SkinSimpleFrame.h"

#include <wx/dcclient.h>

wxIMPLEMENT_DYNAMIC_CLASS(wxSkinSimpleFrame, wxSkinFrameBase);

wxBEGIN_EVENT_TABLE(wxSkinSimpleFrame, wxSkinFrameBase)
    EVT_PAINT(wxSkinSimpleFrame::OnPaint)
wxEND_EVENT_TABLE()

wxSkinSimpleFrame::wxSkinSimpleFrame(wxWindow* parent, wxWindowID id, const wxString& title,
                                     const wxImage& skin, const wxPoint& pos,
                                     const wxSize& size, long style, const wxString& name)
{
    Create(parent, id, title, skin, pos, size, style, name);
}

bool wxSkinSimpleFrame::Create(wxWindow* parent, wxWindowID id, const wxString& title,
                               const wxImage& skin, const wxPoint& pos, const wxSize& size,
                               long style, const wxString& name)
{
    if ( !wxSkinFrameBase::Create(parent, id, title, pos, size, style, name) )
        return false;
    m_unscaledSkin = skin.IsOk() ? skin : wxImage(1, 1);
    m_currentSkin = m_unscaledSkin;
    SetClientSize(m_currentSkin.GetSize());
    SetShapeFromImage(m_currentSkin);
    return true;
}

void wxSkinSimpleFrame::SetSkin(const wxImage& image)
{
    m_unscaledSkin = image;
    m_currentSkin = image;
    // An empty image gives a zero size, at which ScaleSkin returns early and leaves the window
    // shape as it was.
    const wxSize size = image.IsOk() ? image.GetSize() : wxSize(0, 0);
    SetClientSize(size);
    ScaleSkin(size);
}

void wxSkinSimpleFrame::ScaleSkin(const wxSize& size)
{
    if ( !m_unscaledSkin.IsOk() || size.x <= 0 || size.y <= 0 )
        return;
    // Scales from the image as set, not from the last result, so repeated resizing does not add up
    // losses.
    m_currentSkin = m_unscaledSkin.Scale(size.x, size.y);
    SetShapeFromImage(m_currentSkin);
}

wxSkinFrameBase::Margins wxSkinSimpleFrame::ClientMargins() const
{
    // The order is top, left, right, bottom. A 300 x 200 skin with the area x 10, y 30, 280 x 160
    // gives 30, 10, 10, 10. The area itself is not scaled with the skin.
    const wxRect& area = m_clientArea;
    return {area.y, area.x, m_currentSkin.GetWidth() - (area.x + area.width),
            m_currentSkin.GetHeight() - (area.y + area.height)};
}

bool wxSkinSimpleFrame::SetClientSizer(wxSizer* sizer)
{
    if ( !m_currentSkin.IsOk() )
        return false;
    InstallClientSizer(sizer, ClientMargins());
    return true;
}

void wxSkinSimpleFrame::UpdateClientSizer()
{
    if ( m_currentSkin.IsOk() )
        UpdateClientMargins(ClientMargins());
    else
        Layout();
}

int wxSkinSimpleFrame::TitleY(const wxRect& bar, int textHeight)
{
    // Leaves one pixel row free below the text: a bar at y 5 of height 20 with text 12 high gives
    // 5 + 20 - 12 - 1 = 12.
    return bar.y + bar.height - textHeight - 1;
}

void wxSkinSimpleFrame::PaintSkin()
{
    // wxPaintDC is valid only while a paint event is handled, so call this from OnPaint alone and
    // use Refresh elsewhere.
    wxPaintDC dc(this);
    if ( m_currentSkin.IsOk() )
        dc.DrawBitmap(wxBitmap(m_currentSkin), 0, 0, true);
    dc.SetTextForeground(GetForegroundColour());
    dc.SetFont(GetFont());
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const wxString title = GetTitle();
    const wxSize text = dc.GetTextExtent(title);
    dc.DrawText(title, TitleX(m_titleBar, m_titleAlignment, text.x), TitleY(m_titleBar, text.y));
}

void wxSkinSimpleFrame::OnPaint(wxPaintEvent&)
{
    PaintSkin();
}
