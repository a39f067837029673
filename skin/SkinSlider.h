#pragma once

// A slider drawn from skin images: the normal image is the track, the state
// image the thumb (the over image while the thumb is hovered or dragged).

#include "skin/SkinWindow.h"

#include <wx/slider.h>

class wxSkinSlider : public wxSkinWindow
{
public:
    wxSkinSlider() = default;
    wxSkinSlider(wxWindow* parent, wxWindowID id, int value = 0, int range = 0,
                 const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                 long style = wxSL_HORIZONTAL, const wxString& name = "wxSkinSlider");

    // wxSL_VERTICAL in style makes a vertical slider.
    bool Create(wxWindow* parent, wxWindowID id, int value = 0, int range = 0,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxSL_HORIZONTAL, const wxString& name = "wxSkinSlider");

    int GetRange() const { return m_range; }
    int GetValue() const { return m_value; }
    bool IsVertical() const { return m_vertical; }
    // These repaint and send no event.
    void SetRange(int range);
    void SetValue(int value);
    void SetVertical(bool vertical);

    // Where the thumb was drawn last; empty when none was drawn.
    const wxRect& GetThumbRect() const { return m_thumb; }
    bool IsThumbActive() const { return m_thumbActive; }

    // The thumb's offset along a track length pixels long; a thumb that
    // would start at the far end is drawn flush with it instead.
    static int ThumbPosition(int length, int thumbLength, int range, int value);
    // The value for the pointer at offset along a track length pixels long,
    // limited to 0 ... range.
    static int ValueAt(int offset, int length, int range);

protected:
    void DrawCustom(wxDC& dc) override;
    wxSize DoGetBestSize() const override;

private:
    void OnMotion(wxMouseEvent& event);
    void OnEnter(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    void Deactivate();
    // Whether a thumb is drawn and can be grabbed: it needs an image and a range.
    bool HasThumb() const;

    bool m_vertical = false;
    int m_range = 0;
    int m_value = 0;
    wxRect m_thumb;
    bool m_thumbActive = false;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(wxSkinSlider);
    wxDECLARE_EVENT_TABLE();
};
