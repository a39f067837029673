#pragma once

#include "thumbnail/ThumbnailEvent.h"
#include "thumbnail/ThumbnailItem.h"

#include <wx/bitmap.h>
#include <wx/scrolwin.h>

#include <memory>
#include <vector>

// Window style bits read by the control; all other bits go to the toolkit.
#define wxTHUMBNAIL_MULTI_SELECT   0x0010
#define wxTHUMBNAIL_TWO_CAPTIONS   0x0080

// A vertically scrolling list of self-drawing items laid out in equal cells,
// row by row, with mouse and keyboard selection. The control owns its items,
// keeps the selection and the focus item, and reports clicks, keys and
// selection changes to its parent as wxThumbnailEvent command events.
class wxThumbnailCtrl : public wxScrolledWindow
{
public:
    // Pixels per vertical scroll unit.
    static constexpr int ScrollUnit = 10;

    wxThumbnailCtrl();
    wxThumbnailCtrl(wxWindow* parent, wxWindowID id = wxID_ANY,
                    const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize,
                    long style = wxVSCROLL,
                    const wxSize& pictureSize = wxSize(80, 80));
    ~wxThumbnailCtrl() override;

    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY,
                const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize,
                long style = wxVSCROLL,
                const wxSize& pictureSize = wxSize(80, 80));

    virtual bool DrawItem(int n, wxDC& dc, const wxRect& rect, int state);
    virtual bool DrawItemBackground(int n, wxDC& dc, const wxRect& rect,
                                    const wxRect& pictureRect, int state);
    // Takes ownership of the item. Returns its index.
    virtual int Append(wxThumbnailItem* item);
    // Takes ownership of the item; pos is limited to 0..GetCount(). Returns
    // the index the item got.
    virtual int Insert(wxThumbnailItem* item, int pos);
    virtual void Clear();
    virtual void Delete(int n);
    virtual int GetCount() const;
    // Moves the selection by a navigation key; false when there are no items.
    virtual bool Navigate(int keyCode, int flags);
    using wxScrolledWindow::Navigate;

    wxThumbnailItem* GetItem(int n) const;
    bool IsSelected(int n) const;
    const std::vector<int>& GetSelections() const { return m_selections; }
    void Select(int n, bool select = true);
    void SelectAll();
    void SetFocusItem(int n);
    int GetFocusItem() const { return m_focusItem; }
    int GetAnchorItem() const { return m_anchorItem; }
    int GetLastSelected() const { return m_lastSelected; }
    // The selection step of a click or key on item n with the given modifier flags.
    void ApplySelection(int n, int flags);

    bool HitTest(const wxPoint& point, int& n) const;
    bool ItemRect(int n, wxRect& rect, bool transform = true) const;
    bool ItemPictureRect(int n, wxRect& rect, bool transform = true) const;
    bool ItemRowColumn(int n, const wxSize& clientSize, int& row, int& column) const;

    void ScrollToItem(int n);
    void KeepItemVisible(int n, int keyCode);
    void UpdateScrollbars();
    void ComputeCellSize();
    void EnsureBuffer(const wxSize& size = wxDefaultSize);
    void PaintBackground(wxDC& dc);

    const wxSize& GetCellSize() const { return m_cellSize; }
    const wxSize& GetPictureSize() const { return m_pictureSize; }
    int GetSpacing() const { return m_spacing; }
    int GetMargin() const { return m_margin; }
    int GetCaptionHeight() const { return m_captionHeight; }
    const wxBitmap& GetBuffer() const { return m_buffer; }

protected:
    // While frozen (the toolkit's Freeze and Thaw, counted by the toolkit) the
    // control neither updates its scrollbars nor paints; the last Thaw does
    // both once.
    void DoThaw() override;

private:
    void Init();
    int ItemsPerRow(const wxSize& clientSize) const;
    // The rectangle of cell n with the given number of items per row.
    wxRect CellRect(int n, int perRow, bool transform) const;
    int ColumnPitch() const { return m_cellSize.x + m_spacing; }
    int RowPitch() const { return m_cellSize.y + m_spacing; }
    int VerticalUnit() const;
    int ViewTop() const;
    int DrawState(int n, bool hasFocus) const;
    void PaintItems(wxDC& dc, const wxRegion& updateRegion);
    void RefreshItem(int n);
    void RefreshAfterChange();
    void SendEvent(wxEventType type, int index, int flags);
    // Scroll targets (in units) that bring a cell's bottom or top into view,
    // or -1 when that edge is visible already.
    int UnitShowingBottom(const wxRect& cell) const;
    int UnitShowingTop(const wxRect& cell) const;
    void ScrollToUnit(int unit);

    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnMiddleDown(wxMouseEvent& event);
    void OnLeftDClick(wxMouseEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnFocusChange(wxFocusEvent& event);
    void OnSelectAll(wxCommandEvent& event);
    void OnUpdateSelectAll(wxUpdateUIEvent& event);

    std::vector<std::unique_ptr<wxThumbnailItem>> m_items;
    std::vector<int> m_selections;
    wxSize m_cellSize;
    wxSize m_pictureSize;
    int m_spacing;
    int m_margin;
    int m_captionHeight;
    int m_anchorItem;
    int m_lastSelected;
    int m_focusItem;
    wxBitmap m_buffer;
    // Whether each item is selected, by index: keeps selecting all items of a
    // long list linear instead of searching m_selections for each.
    std::vector<bool> m_selected;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(wxThumbnailCtrl);
    wxDECLARE_EVENT_TABLE();
};
