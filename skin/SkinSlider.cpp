/*
 * Draws a thumb on a track and lets the mouse drag it. DrawCustom works out the thumb's rectangle
 * from value, range and client size and stores it; OnMotion tests the pointer against that stored
 * rectangle, so hits follow what was last painted. Hovering the thumb captures the mouse, and
 * moving with a button down while captured sets the value, sends wxEVT_SLIDER and repaints.
 */
#include "skin/SkinSlider.h"

#include <wx/dc.h>

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(wxSkinSlider, wxSkinWindow);

wxBEGIN_EVENT_TABLE(wxSkinSlider, wxSkinWindow)
    EVT_MOTION(wxSkinSlider::OnMotion)
    EVT_ENTER_WINDOW(wxSkinSlider::OnEnter)
    EVT_LEAVE_WINDOW(wxSkinSlider::OnLeave)
wxEND_EVENT_TABLE()

wxSkinSlider::wxSkinSlider(wxWindow* parent, wxWindowID id, int value, int range,
                           const wxPoint& pos, const wxSize& size, long style,
                           const wxString& name)
{
    Create(parent, id, value, range, pos, size, style, name);
}

bool wxSkinSlider::Create(wxWindow* parent, wxWindowID id, int value, int range,
                          const wxPoint& pos, const wxSize& size, long style,
                          const wxString& name)
{
    if ( !wxSkinWindow::Create(parent, id, pos, size, style, name, wxSKIN_KIND_SLIDER) )
        return false;
    m_vertical = (style & wxSL_VERTICAL) != 0;
    m_range = range;
    m_value = value;
    return true;
}

void wxSkinSlider::SetRange(int range)
{
    m_range = range;
    Refresh();
}

void wxSkinSlider::SetValue(int value)
{
    m_value = value;
    Refresh();
}

void wxSkinSlider::SetVertical(bool vertical)
{
    m_vertical = vertical;
    Refresh();
}

int wxSkinSlider::ThumbPosition(int length, int thumbLength, int range, int value)
{
    // The range must not be 0; DrawCustom ensures that through HasThumb. For length 200, range 100
    // and a thumb of 20, value 50 gives 100, while value 100 gives 200, which is the far end, and
    // so becomes 180.
    const int pos = static_cast<int>(static_cast<double>(length) / range * value);
    return pos >= length ? length - thumbLength : pos;
}

int wxSkinSlider::ValueAt(int offset, int length, int range)
{
    if ( length <= 0 )
        return 0;
    const double value = static_cast<double>(range) / length * offset;
    // A captured pointer can lie outside the track, hence the clamp. With length 200 and range
    // 100, offset 50 gives 25, offset 260 gives 130 and is cut to 100, and offset -10 gives 0. The
    // inner max keeps the upper bound from falling below the lower one, which std::clamp requires.
    return static_cast<int>(std::clamp(value, 0.0, static_cast<double>(std::max(range, 0))));
}

bool wxSkinSlider::HasThumb() const
{
    return m_stateImage.IsOk() && m_range != 0;
}

void wxSkinSlider::DrawCustom(wxDC& dc)
{
    // A thumb not drawn leaves nothing to grab.
    m_thumb = wxRect();
    if ( !HasThumb() )
        return;
    const wxSize client = GetClientSize();
    // The state image sets the size of the grab area even when the over image is the one drawn.
    m_thumb.SetSize(m_stateImage.GetSize());
    if ( m_vertical )
        m_thumb.y = ThumbPosition(client.y, m_thumb.height, m_range, m_value);
    else
        m_thumb.x = ThumbPosition(client.x, m_thumb.width, m_range, m_value);
    // A skin without a hover image keeps showing the thumb while it is active.
    const wxImage& thumb = m_thumbActive && m_overImage.IsOk() ? m_overImage : m_stateImage;
    // The last argument is false, so a mask in the thumb image is not applied.
    dc.DrawBitmap(wxBitmap(thumb), m_thumb.GetPosition(), false);
}

void wxSkinSlider::OnMotion(wxMouseEvent& event)
{
    const wxPoint point = event.GetPosition();
    // The range or the thumb image may have gone since the last paint.
    if ( !HasThumb() )
        Deactivate();
    else if ( HasCapture() && event.ButtonIsDown(wxMOUSE_BTN_ANY) )
    {
        m_thumbActive = true;
        const wxSize client = GetClientSize();
        // Stored before the event goes out, so a handler calling GetValue reads the new value. The
        // pointer's position alone sets it, with no regard to where on the thumb the drag began.
        m_value = m_vertical ? ValueAt(point.y, client.y, m_range)
                             : ValueAt(point.x, client.x, m_range);
        wxCommandEvent changed(wxEVT_SLIDER, GetId());
        changed.SetEventObject(this);
        changed.SetInt(m_value);
        HandleWindowEvent(changed);
    }
    else if ( m_thumb.Contains(point) )
    {
        m_thumbActive = true;
        // Capturing on hover, before any button is pressed, is what lets the next motion with a
        // button down count as a drag.
        if ( !HasCapture() )
            CaptureMouse();
    }
    else
    {
        Deactivate();
    }
    Refresh();
}

void wxSkinSlider::OnEnter(wxMouseEvent&)
{
    // Swallowed: the slider lights its thumb, never the whole window.
}

void wxSkinSlider::OnLeave(wxMouseEvent& event)
{
    // A drag goes on outside the slider until the button is released.
    if ( HasCapture() && event.ButtonIsDown(wxMOUSE_BTN_ANY) )
        return;
    Deactivate();
    Refresh();
}

void wxSkinSlider::Deactivate()
{
    m_thumbActive = false;
    ReleaseCapture();
}

wxSize wxSkinSlider::DoGetBestSize() const
{
    return NormalImageSize(wxSize(70, 30));
}
