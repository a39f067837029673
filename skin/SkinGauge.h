#pragma once

// A gauge drawn from skin images: the normal image fills the window and the
// state image, stretched to the value's share of the width, is the bar.

#include "skin/SkinWindow.h"

class wxSkinGauge : public wxSkinWindow
{
public:
    wxSkinGauge() = default;
    wxSkinGauge(wxWindow* parent, wxWindowID id, int range = 0,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = 0, const wxString& name = "wxSkinGauge");

    bool Create(wxWindow* parent, wxWindowID id, int range = 0,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = 0, const wxString& name = "wxSkinGauge");

    int GetRange() const { return m_range; }
    int GetValue() const { return m_value; }
    // Both repaint.
    void SetRange(int range);
    void SetValue(int value);

    // The bar's width in a window w pixels wide: one pixel more than the
    // value's share, so that value 0 still shows a sliver; 0 for range 0.
    static int BarWidth(int w, int range, int value);

protected:
    void DrawCustom(wxDC& dc) override;
    wxSize DoGetBestSize() const override;

private:
    int m_range = 0;
    int m_value = 0;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(wxSkinGauge);
};
