/*
 * Renders a label into an image, uses it as the window's normal image and cuts the window to its
 * letters. Every label change goes through SetLabel, which stores the text, renders it with the
 * current font and colour, then resizes the window to the result.
 */
#include "skin/SkinStaticText.h"

#include "skin/SkinDocument.h"

#include <wx/dcmemory.h>

wxIMPLEMENT_DYNAMIC_CLASS(wxSkinStaticText, wxSkinWindow);

namespace
{

// Static texts belong to no widget group, so they take no group's default images.
constexpr int KindWithoutGroup = 5;

} // anonymous namespace

wxSkinStaticText::wxSkinStaticText(wxWindow* parent, wxWindowID id, const wxString& label,
                                   const wxPoint& pos, const wxSize& size, long style,
                                   const wxString& name)
{
    Create(parent, id, label, pos, size, style, name);
}

bool wxSkinStaticText::Create(wxWindow* parent, wxWindowID id, const wxString& label,
                              const wxPoint& pos, const wxSize& size, long style,
                              const wxString& name)
{
    if ( !wxSkinWindow::Create(parent, id, pos, size, style, name, KindWithoutGroup) )
        return false;
    SetLabel(label);
    return true;
}

void wxSkinStaticText::SetLabel(const wxString& label)
{
    // The order matters: RenderLabel reads the text back with GetLabel, and SetSize needs the
    // image that RenderLabel has just made.
    wxSkinWindow::SetLabel(label);
    RenderLabel();
    SetSize(NormalImageSize());
    Refresh();
}

void wxSkinStaticText::RenderLabel()
{
    wxMemoryDC dc;
    dc.SetFont(GetFont());
    const wxSize text = dc.GetTextExtent(GetLabel());
    // An empty label has no extent, and a bitmap needs a positive size, so image and shape are
    // reset instead.
    if ( text.x <= 0 || text.y <= 0 )
    {
        SetNormalImage(wxImage());
        SetWindowShape(wxRegion());
        return;
    }

    const wxColour transparent = wxSkinDocument::TransparencyColourOf(this);
    wxBitmap bitmap(text);
    dc.SelectObject(bitmap);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetBackground(wxBrush(transparent));
    // Fills the bitmap with the transparency colour, which becomes the mask below. Letter pixels
    // of exactly that colour are cut out too.
    dc.Clear();
    dc.SetTextForeground(GetForegroundColour());
    dc.DrawText(GetLabel(), 0, 0);
    // The bitmap must leave the DC before it is converted.
    dc.SelectObject(wxNullBitmap);

    wxImage image = bitmap.ConvertToImage();
    image.SetMaskColour(transparent.Red(), transparent.Green(), transparent.Blue());
    SetNormalImage(image);
    SetWindowShape(image);
}

wxSize wxSkinStaticText::DoGetBestSize() const
{
    return NormalImageSize();
}
