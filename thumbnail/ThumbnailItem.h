#pragma once

#include <wx/dc.h>
#include <wx/object.h>
#include <wx/string.h>

class wxThumbnailCtrl;

// Draw state bits handed to an item: whether it is selected, whether the
// control has the keyboard focus, and whether it is the focus item then.
#define wxTHUMBNAIL_DRAW_SELECTED      0x0001
#define wxTHUMBNAIL_DRAW_CTRL_FOCUSED  0x0004
#define wxTHUMBNAIL_DRAW_FOCUS_ITEM    0x0008

// One entry of a wxThumbnailCtrl. The control owns its items and asks each to
// draw itself into the cell it lays out; what a cell shows is the item's
// business alone.
class wxThumbnailItem : public wxObject
{
public:
    explicit wxThumbnailItem(const wxString& fileName = wxEmptyString)
        : m_fileName(fileName)
    {
    }

    const wxString& GetFileName() const { return m_fileName; }
    void SetFileName(const wxString& fileName) { m_fileName = fileName; }

    // Draws the item into rect, the cell in scrolled coordinates. The base
    // class shows nothing.
    virtual bool Draw(wxDC& dc, wxThumbnailCtrl* ctrl, const wxRect& rect, int state);

    // Draws the cell background; the base leaves it as the control painted it.
    virtual bool DrawBackground(wxDC& dc, wxThumbnailCtrl* ctrl, const wxRect& rect,
                                const wxRect& pictureRect, int state, int index);

    // Called when the item joins a control, so that an item showing a file
    // can load it then. The base has nothing to load.
    virtual bool LoadPicture(wxThumbnailCtrl* ctrl, bool force);

private:
    wxString m_fileName;

    wxDECLARE_CLASS(wxThumbnailItem);
};
