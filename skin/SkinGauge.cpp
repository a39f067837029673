/*
 * Draws a gauge's bar by stretching the state image to a width that follows the value. SetRange
 * and SetValue store their number unchecked and ask for a repaint; DrawCustom then gets the width
 * from BarWidth, limits it to the window and has StretchedPrefix make just the visible columns.
 */
#include "skin/SkinGauge.h"

#include <wx/dc.h>

#include <algorithm>
#include <climits>

wxIMPLEMENT_DYNAMIC_CLASS(wxSkinGauge, wxSkinWindow);

namespace
{

// The first visibleWidth columns of image stretched to fullWidth x height,
// without making the full stretched image: a value far above the range would
// otherwise ask for an image of any width.
wxImage StretchedPrefix(const wxImage& image, int fullWidth, int visibleWidth, int height)
{
    const wxImage tall = image.Scale(image.GetWidth(), height);
    const long long sourceWidth = tall.GetWidth();
    // The new image is left uncleared because the loops below write every pixel.
    wxImage prefix(visibleWidth, height, false);
    const unsigned char* from = tall.GetData();
    unsigned char* to = prefix.GetData();
    for ( int x = 0; x < visibleWidth; ++x )
    {
        // Since x stays below fullWidth, the column stays inside the source: 100 columns stretched
        // to 200 map x 50 to column 25. The product is long long so that it cannot overflow int.
        const long long sourceX = x * sourceWidth / fullWidth;
        for ( int y = 0; y < height; ++y )
            std::copy_n(from + 3 * (y * sourceWidth + sourceX), 3, to + 3 * (y * visibleWidth + x));
    }
    return prefix;
}

} // anonymous namespace

wxSkinGauge::wxSkinGauge(wxWindow* parent, wxWindowID id, int range, const wxPoint& pos,
                         const wxSize& size, long style, const wxString& name)
{
    Create(parent, id, range, pos, size, style, name);
}

bool wxSkinGauge::Create(wxWindow* parent, wxWindowID id, int range, const wxPoint& pos,
                         const wxSize& size, long style, const wxString& name)
{
    if ( !wxSkinWindow::Create(parent, id, pos, size, style, name, wxSKIN_KIND_GAUGE) )
        return false;
    m_range = range;
    return true;
}

void wxSkinGauge::SetRange(int range)
{
    m_range = range;
    Refresh();
}

void wxSkinGauge::SetValue(int value)
{
    m_value = value;
    Refresh();
}

int wxSkinGauge::BarWidth(int w, int range, int value)
{
    if ( range == 0 )
        return 0;
    // A width of 200, range 100 and value 50 give 101; the added pixel means a value of 0 still
    // shows one column.
    const float fill = static_cast<float>(static_cast<double>(w) / range * value + 1);
    if ( !(fill > 0) )
        return 0;
    // Converting a float beyond int's range is undefined, so large results are capped first.
    return fill >= static_cast<float>(INT_MAX) ? INT_MAX : static_cast<int>(fill);
}

void wxSkinGauge::DrawCustom(wxDC& dc)
{
    const wxSize size = GetSize();
    const int fill = BarWidth(size.x, m_range, m_value);
    if ( !m_stateImage.IsOk() || fill <= 0 || size.y <= 0 )
        return;
    // A bar wider than the window is clipped by it.
    const int visible = std::min(fill, size.x);
    if ( visible <= 0 )
        return;
    dc.DrawBitmap(wxBitmap(StretchedPrefix(m_stateImage, fill, visible, size.y)), 0, 0, false);
}

wxSize wxSkinGauge::DoGetBestSize() const
{
    return NormalImageSize(wxSize(70, 30));
}
