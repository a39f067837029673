#pragma once

// A skinned frame whose face is one image; a rectangle of it holds the
// client layout.

#include "skin/SkinFrameBase.h"

class wxSkinSimpleFrame : public wxSkinFrameBase
{
public:
    wxSkinSimpleFrame() = default;
    // An empty skin gives a 1 x 1 black face until SetSkin.
    wxSkinSimpleFrame(wxWindow* parent, wxWindowID id, const wxString& title,
                      const wxImage& skin = wxImage(), const wxPoint& pos = wxDefaultPosition,
                      const wxSize& size = wxDefaultSize, long style = wxBORDER_NONE,
                      const wxString& name = wxFrameNameStr);

    bool Create(wxWindow* parent, wxWindowID id, const wxString& title,
                const wxImage& skin = wxImage(), const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxBORDER_NONE,
                const wxString& name = wxFrameNameStr);

    // The client size becomes the image's size and the skin is shown at it.
    void SetSkin(const wxImage& image);
    // Shows the skin as set, scaled to size, and cuts the frame to it.
    void ScaleSkin(const wxSize& size);
    const wxImage& GetSkin() const { return m_unscaledSkin; }
    const wxImage& GetCurrentSkin() const { return m_currentSkin; }

    // Skin image coordinates of the rectangle the client sizer fills.
    const wxRect& GetClientArea() const { return m_clientArea; }
    void SetClientArea(const wxRect& area) { m_clientArea = area; }

    // Installs sizer inside the client area as the frame's sizer. False, with
    // sizer left to the caller, while there is no skin to place it in.
    bool SetClientSizer(wxSizer* sizer);
    // Fits the margins of an installed client sizer to the client area.
    void UpdateClientSizer();

    // Paints the skin and the title.
    virtual void PaintSkin();

    // Where a title textHeight pixels high goes: on the bar's bottom edge.
    static int TitleY(const wxRect& bar, int textHeight);

private:
    Margins ClientMargins() const;
    void OnPaint(wxPaintEvent& event);

    wxImage m_unscaledSkin;
    wxImage m_currentSkin;
    wxRect m_clientArea;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(wxSkinSimpleFrame);
    wxDECLARE_EVENT_TABLE();
};
