// wxThumbnailCtrl: construction, items, cell geometry, scrolling, painting and
// events; the selection and keyboard navigation are in ThumbnailSelection.cpp.

#include "thumbnail/ThumbnailCtrl.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/settings.h>

#include <algorithm>

namespace
{

// Expects a value of at least 0 and a positive divisor: 418 by 10 gives 427 / 10 = 42, while 420
// by 10 stays 42.
int DivideRoundingUp(int value, int divisor)
{
    return (value + divisor - 1) / divisor;
}

int ModifierFlags(const wxKeyboardState& state)
{
    int flags = 0;
    if ( state.ControlDown() )
        flags |= wxTHUMBNAIL_CTRL_DOWN;
    if ( state.ShiftDown() )
        flags |= wxTHUMBNAIL_SHIFT_DOWN;
    if ( state.AltDown() )
        flags |= wxTHUMBNAIL_ALT_DOWN;
    return flags;
}

// Together with IsBackwardKey this decides which keys OnChar passes to Navigate, and which edge of
// a cell KeepItemVisible brings into view first.
bool IsForwardKey(int keyCode)
{
    return keyCode == WXK_DOWN || keyCode == WXK_RIGHT ||
           keyCode == WXK_END || keyCode == WXK_PAGEDOWN;
}

bool IsBackwardKey(int keyCode)
{
    return keyCode == WXK_UP || keyCode == WXK_LEFT ||
           keyCode == WXK_HOME || keyCode == WXK_PAGEUP;
}

} // anonymous namespace

wxIMPLEMENT_DYNAMIC_CLASS(wxThumbnailCtrl, wxScrolledWindow);

wxBEGIN_EVENT_TABLE(wxThumbnailCtrl, wxScrolledWindow)
    EVT_PAINT(wxThumbnailCtrl::OnPaint)
    EVT_ERASE_BACKGROUND(wxThumbnailCtrl::OnEraseBackground)
    EVT_LEFT_DOWN(wxThumbnailCtrl::OnLeftDown)
    EVT_RIGHT_DOWN(wxThumbnailCtrl::OnRightDown)
    EVT_MIDDLE_DOWN(wxThumbnailCtrl::OnMiddleDown)
    EVT_LEFT_DCLICK(wxThumbnailCtrl::OnLeftDClick)
    EVT_CHAR(wxThumbnailCtrl::OnChar)
    EVT_SIZE(wxThumbnailCtrl::OnSize)
    EVT_SET_FOCUS(wxThumbnailCtrl::OnFocusChange)
    EVT_KILL_FOCUS(wxThumbnailCtrl::OnFocusChange)
    EVT_MENU(wxID_SELECTALL, wxThumbnailCtrl::OnSelectAll)
    EVT_UPDATE_UI(wxID_SELECTALL, wxThumbnailCtrl::OnUpdateSelectAll)
wxEND_EVENT_TABLE()

wxThumbnailCtrl::wxThumbnailCtrl()
{
    Init();
}

wxThumbnailCtrl::wxThumbnailCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                 const wxSize& size, long style, const wxSize& pictureSize)
{
    Init();
    Create(parent, id, pos, size, style, pictureSize);
}

wxThumbnailCtrl::~wxThumbnailCtrl() = default;

// Runs before Create in the full constructor, because ComputeCellSize reads the margin and the
// pitches read the spacing. For the three item indices -1 means none.
void wxThumbnailCtrl::Init()
{
    m_spacing = 2;
    m_margin = 2;
    m_captionHeight = 0;
    m_anchorItem = -1;
    m_lastSelected = -1;
    m_focusItem = -1;
}

bool wxThumbnailCtrl::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                             const wxSize& size, long style, const wxSize& pictureSize)
{
    // A negative size (wxDefaultSize among them) would make cells of no width.
    m_pictureSize = wxSize(std::max(pictureSize.x, 0), std::max(pictureSize.y, 0));
    if ( !wxScrolledWindow::Create(parent, id, pos, size, style | wxFULL_REPAINT_ON_RESIZE,
                                   wxPanelNameStr) )
        return false;

    if ( !GetFont().IsOk() )
        SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    // Needs the window to exist and its font to be settled, since the caption height is measured
    // in that font.
    ComputeCellSize();

    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    // Tells the toolkit that the paint handler covers the whole window, so the background is not
    // erased first, which would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);

    SetInitialSize(size);
    EnsureBuffer(size);
    return true;
}

// ----------------------------------------------------------------------------
// items
// ----------------------------------------------------------------------------

bool wxThumbnailCtrl::DrawItem(int n, wxDC& dc, const wxRect& rect, int state)
{
    wxThumbnailItem* item = GetItem(n);
    return item && item->Draw(dc, this, rect, state);
}

bool wxThumbnailCtrl::DrawItemBackground(int n, wxDC& dc, const wxRect& rect,
                                         const wxRect& pictureRect, int state)
{
    wxThumbnailItem* item = GetItem(n);
    return item && item->DrawBackground(dc, this, rect, pictureRect, state, n);
}

int wxThumbnailCtrl::Append(wxThumbnailItem* item)
{
    return Insert(item, GetCount());
}

// m_items and m_selected run in parallel, so both get an entry at the same place. Selected indices
// at or after pos move up with their items: inserting at 2 turns the selections 1, 2, 5 into 1, 3,
// 6.
int wxThumbnailCtrl::Insert(wxThumbnailItem* item, int pos)
{
    wxCHECK_MSG( item, -1, "no item to insert" );

    pos = std::clamp(pos, 0, GetCount());
    m_items.emplace(m_items.begin() + pos, item);
    m_selected.insert(m_selected.begin() + pos, false);
    for ( int& selection : m_selections )
    {
        if ( selection >= pos )
            ++selection;
    }
    m_anchorItem = m_lastSelected = m_focusItem = -1;

    // The item is already in the list when it loads, and the repaint is requested afterwards, so
    // it can show what was loaded.
    item->LoadPicture(this, false);
    RefreshAfterChange();
    return pos;
}

void wxThumbnailCtrl::Clear()
{
    m_anchorItem = m_lastSelected = m_focusItem = -1;
    m_items.clear();
    m_selected.clear();
    m_selections.clear();
    RefreshAfterChange();
}

// An index out of range is ignored. Deleting item 2 with the selections 1, 2, 5 leaves 1, 4.
void wxThumbnailCtrl::Delete(int n)
{
    if ( !GetItem(n) )
        return;

    for ( int* index : { &m_anchorItem, &m_lastSelected, &m_focusItem } )
    {
        if ( *index == n )
            *index = -1;
    }
    // The deleted index must leave before the later ones shift down; otherwise item n + 1,
    // renumbered to n, could not be told from it.
    m_selections.erase(std::remove(m_selections.begin(), m_selections.end(), n),
                       m_selections.end());
    m_items.erase(m_items.begin() + n);
    m_selected.erase(m_selected.begin() + n);
    for ( int& selection : m_selections )
    {
        if ( selection > n )
            --selection;
    }
    RefreshAfterChange();
}

int wxThumbnailCtrl::GetCount() const
{
    return static_cast<int>(m_items.size());
}

// The bounds check that the drawing, geometry and deletion methods rely on: a null result means
// there is no such item.
wxThumbnailItem* wxThumbnailCtrl::GetItem(int n) const
{
    if ( n < 0 || n >= GetCount() )
        return nullptr;
    return m_items[n].get();
}

// The toolkit calls this once its freeze count is back to 0, so IsFrozen() is false by now and
// UpdateScrollbars does its work.
void wxThumbnailCtrl::DoThaw()
{
    wxScrolledWindow::DoThaw();
    UpdateScrollbars();
    Refresh();
}

// Does nothing while frozen, so many insertions in a row cost one layout and one repaint, made by
// DoThaw.
void wxThumbnailCtrl::RefreshAfterChange()
{
    if ( IsFrozen() )
        return;
    UpdateScrollbars();
    Refresh();
}

// ----------------------------------------------------------------------------
// geometry
// ----------------------------------------------------------------------------

void wxThumbnailCtrl::ComputeCellSize()
{
    // With 80 x 80 pictures, a margin of 2 and a text height of 16, a cell is 84 wide and 80 + 16
    // + 6 = 102 high, or 80 + 32 + 8 = 120 with two captions. The examples below use the 102.
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    m_captionHeight = dc.GetTextExtent("X").y;

    m_cellSize.x = m_pictureSize.x + 2 * m_margin;
    if ( HasFlag(wxTHUMBNAIL_TWO_CAPTIONS) )
        m_cellSize.y = m_pictureSize.y + 2 * m_captionHeight + 4 * m_margin;
    else
        m_cellSize.y = m_pictureSize.y + m_captionHeight + 3 * m_margin;
}

// Counts whole columns: with a pitch of 86, a width of 300 holds 3. The minimum of 1 keeps a very
// narrow window from causing a division by zero in the callers.
int wxThumbnailCtrl::ItemsPerRow(const wxSize& clientSize) const
{
    return std::max(clientSize.x / ColumnPitch(), 1);
}

// With 3 items per row, item 7 is in row 2, column 1, both counted from 0. For a bad index row and
// column stay as they were.
bool wxThumbnailCtrl::ItemRowColumn(int n, const wxSize& clientSize, int& row, int& column) const
{
    if ( !GetItem(n) )
        return false;

    const int perRow = ItemsPerRow(clientSize);
    row = n / perRow;
    column = n % perRow;
    return true;
}

// Returns 0 when scrolling is off, as UpdateScrollbars leaves it for an empty list; whoever
// divides by it must check first.
int wxThumbnailCtrl::VerticalUnit() const
{
    int unitX = 0, unitY = 0;
    GetScrollPixelsPerUnit(&unitX, &unitY);
    return unitY;
}

int wxThumbnailCtrl::ViewTop() const
{
    return GetViewStart().y * VerticalUnit();
}

// With transform the rectangle is in window coordinates, as mouse events and RefreshRect use them;
// without it, it is measured from the top of the whole list.
bool wxThumbnailCtrl::ItemRect(int n, wxRect& rect, bool transform) const
{
    if ( !GetItem(n) )
        return false;
    rect = CellRect(n, ItemsPerRow(GetClientSize()), transform);
    return true;
}

// Does not check n. Item 7 at 3 per row starts at x = 86 + 2 = 88 and y = 2 * 104 + 2 = 210,
// before scrolling. A loop can work out perRow once and pass it in.
wxRect wxThumbnailCtrl::CellRect(int n, int perRow, bool transform) const
{
    const int row = n / perRow;
    const int column = n % perRow;
    wxRect rect(column * ColumnPitch() + m_spacing, row * RowPitch() + m_spacing,
                m_cellSize.x, m_cellSize.y);
    if ( transform )
        rect.Offset(CalcScrolledPosition(wxPoint(0, 0)));
    return rect;
}

bool wxThumbnailCtrl::ItemPictureRect(int n, wxRect& rect, bool transform) const
{
    wxRect outer;
    if ( !ItemRect(n, outer, transform) )
        return false;

    // Centred in the cell, the picture has equal room above and below, which suits two captions.
    // With a single caption it moves up by half the text height: from 11 to 3 pixels below the
    // cell's top in a cell 102 high.
    rect = wxRect(outer.x + (outer.width - m_pictureSize.x) / 2,
                  outer.y + (outer.height - m_pictureSize.y) / 2,
                  m_pictureSize.x, m_pictureSize.y);
    if ( !HasFlag(wxTHUMBNAIL_TWO_CAPTIONS) )
        rect.y -= m_captionHeight / 2;
    return true;
}

// Takes a point in window coordinates; n is left alone on a miss.
bool wxThumbnailCtrl::HitTest(const wxPoint& point, int& n) const
{
    const int perRow = ItemsPerRow(GetClientSize());
    const int column = point.x / ColumnPitch();
    const int row = (ViewTop() + point.y) / RowPitch();
    const int index = row * perRow + column;

    // The division alone is not enough. At 3 per row, a point at x = 270 gives column 3, which is
    // the index of the next row's first item; the rectangle test rejects it, as it does the gaps
    // between cells.
    if ( !GetItem(index) || !CellRect(index, perRow, true).Contains(point) )
        return false;
    n = index;
    return true;
}

// ----------------------------------------------------------------------------
// scrolling
// ----------------------------------------------------------------------------

void wxThumbnailCtrl::UpdateScrollbars()
{
    if ( IsFrozen() )
        return;

    if ( m_items.empty() )
    {
        // Zero units switch scrolling off, which VerticalUnit then reports as 0.
        SetScrollbars(0, 0, 0, 0, 0, 0);
        return;
    }

    const wxSize clientSize = GetClientSize();
    int row = 0, column = 0;
    // The last item's row tells the number of rows: 10 items at 3 per row end in row 3, so the
    // height is 4 * 104 + 2 = 418 pixels, or 42 units.
    ItemRowColumn(GetCount() - 1, clientSize, row, column);
    const int totalHeight = (row + 1) * RowPitch() + m_spacing;

    // Rounded up, so that the last row can always be scrolled wholly into view.
    const int units = DivideRoundingUp(totalHeight, ScrollUnit);
    const int highestStart = DivideRoundingUp(std::max(totalHeight - clientSize.y, 0),
                                              ScrollUnit);
    // Keeps the current position unless the list has become too short for it: with 418 pixels in a
    // window 200 high, the view starts at unit 22 at most.
    const int position = std::min(GetViewStart().y, highestStart);
    SetScrollbars(0, ScrollUnit, 0, units, 0, position);
}

// Takes a cell in unscrolled coordinates. With the view at 0 and 200 high, a cell at y = 210 gives
// 210 + 102 + 2 - 200 = 114, so unit 12; the view then ends at 320, below the cell's bottom at
// 312.
int wxThumbnailCtrl::UnitShowingBottom(const wxRect& cell) const
{
    const int unit = VerticalUnit();
    const int clientHeight = GetClientSize().y;
    if ( cell.y + cell.height <= ViewTop() + clientHeight )
        return -1;
    // Rounded up so that the whole cell shows, not all but a few pixels of it.
    return DivideRoundingUp(cell.y + m_cellSize.y + m_spacing - clientHeight, unit);
}

// Rounded down here, so that the view starts at or above the cell's top: y = 106 gives unit 10,
// pixel 100.
int wxThumbnailCtrl::UnitShowingTop(const wxRect& cell) const
{
    if ( cell.y >= ViewTop() )
        return -1;
    return cell.y / VerticalUnit();
}

void wxThumbnailCtrl::ScrollToUnit(int unit)
{
    // The -1 for x leaves the horizontal position alone.
    if ( unit >= 0 )
        Scroll(-1, unit);
}

void wxThumbnailCtrl::ScrollToItem(int n)
{
    wxRect cell;
    // The unit is 0 while scrolling is off, and the two methods below divide by it.
    if ( !ItemRect(n, cell, false) || VerticalUnit() == 0 )
        return;

    const int bottom = UnitShowingBottom(cell);
    ScrollToUnit(bottom >= 0 ? bottom : UnitShowingTop(cell));
}

// The edge in the direction of travel goes first, the other one is tried if that is visible
// already. In a window lower than a cell, this decides which part shows. Any other key leaves the
// target at -1 and nothing scrolls.
void wxThumbnailCtrl::KeepItemVisible(int n, int keyCode)
{
    wxRect cell;
    if ( !ItemRect(n, cell, false) || VerticalUnit() == 0 )
        return;

    int target = -1;
    if ( IsForwardKey(keyCode) )
    {
        target = UnitShowingBottom(cell);
        if ( target < 0 )
            target = UnitShowingTop(cell);
    }
    else if ( IsBackwardKey(keyCode) )
    {
        target = UnitShowingTop(cell);
        if ( target < 0 )
            target = UnitShowingBottom(cell);
    }
    ScrollToUnit(target);
}

// ----------------------------------------------------------------------------
// painting
// ----------------------------------------------------------------------------

void wxThumbnailCtrl::EnsureBuffer(const wxSize& size)
{
    // A buffer that covers the wanted size both ways is kept, so shrinking the window allocates
    // nothing. Sizes below 1 are skipped because no bitmap can have them.
    const wxSize wanted = size == wxDefaultSize ? GetClientSize() : size;
    if ( wanted.x < 1 || wanted.y < 1 )
        return;
    if ( m_buffer.IsOk() && m_buffer.GetWidth() >= wanted.x && m_buffer.GetHeight() >= wanted.y )
        return;
    m_buffer = wxBitmap(wanted.x, wanted.y, wxBITMAP_SCREEN_DEPTH);
}

void wxThumbnailCtrl::PaintBackground(wxDC& dc)
{
    wxColour colour = GetBackgroundColour();
    if ( !colour.IsOk() )
        colour = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    dc.SetBrush(wxBrush(colour));
    dc.SetPen(*wxTRANSPARENT_PEN);

    const wxSize clientSize = GetClientSize();
    // PrepareDC has shifted the origin, so the window's corner must be converted to list
    // coordinates. The rectangle overlaps the window by 2 pixels on each side.
    dc.DrawRectangle(wxRect(CalcUnscrolledPosition(wxPoint(-2, -2)),
                            wxSize(clientSize.x + 4, clientSize.y + 4)));
}

// The focus item is marked just while the control has the focus; the selected bit does not depend
// on it.
int wxThumbnailCtrl::DrawState(int n, bool hasFocus) const
{
    int state = IsSelected(n) ? wxTHUMBNAIL_DRAW_SELECTED : 0;
    if ( hasFocus )
    {
        state |= wxTHUMBNAIL_DRAW_CTRL_FOCUSED;
        if ( n == m_focusItem )
            state |= wxTHUMBNAIL_DRAW_FOCUS_ITEM;
    }
    return state;
}

void wxThumbnailCtrl::PaintItems(wxDC& dc, const wxRegion& updateRegion)
{
    // Only the rows that the update region's box touches can meet it, so the
    // cost of a repaint does not grow with the number of items.
    const wxRect box = updateRegion.GetBox();
    if ( box.IsEmpty() )
        return;

    const int perRow = ItemsPerRow(GetClientSize());
    // With the view at pixel 100 and a box from 0 to 199, the rows run from 100 / 104 = 0 to 299 /
    // 104 = 2, so at 3 per row items 0 to 8 are looked at.
    const int firstRow = std::max(ViewTop() + box.GetTop(), 0) / RowPitch();
    const int lastRow = std::max(ViewTop() + box.GetBottom(), 0) / RowPitch();
    const int first = firstRow * perRow;
    const int end = std::min((lastRow + 1) * perRow, GetCount());
    const bool hasFocus = HasFocus();

    for ( int n = first; n < end; ++n )
    {
        // The update region is in window coordinates, hence the transformed rectangle here; the
        // drawing below uses the unscrolled one, because the dc applies the scrolling itself.
        if ( updateRegion.Contains(CellRect(n, perRow, true)) == wxOutRegion )
            continue;

        const wxRect cell = CellRect(n, perRow, false);
        wxRect picture;
        ItemPictureRect(n, picture, false);
        const int state = DrawState(n, hasFocus);
        DrawItemBackground(n, dc, cell, picture, state);
        DrawItem(n, dc, cell, state);
    }
}

void wxThumbnailCtrl::RefreshItem(int n)
{
    wxRect rect;
    if ( IsFrozen() || !ItemRect(n, rect, true) )
        return;
    // A cell scrolled out of sight is drawn when it comes back anyway; this
    // keeps a selection change over a long range cheap.
    if ( rect.Intersects(wxRect(GetClientSize())) )
        RefreshRect(rect, false);
}

// ----------------------------------------------------------------------------
// event handlers
// ----------------------------------------------------------------------------

void wxThumbnailCtrl::SendEvent(wxEventType type, int index, int flags)
{
    // Handlers run before this returns and may change the list, so callers send as their last
    // step.
    wxThumbnailEvent event(type, GetId());
    event.SetEventObject(this);
    event.SetIndex(index);
    event.SetFlags(flags);
    HandleWindowEvent(event);
}

void wxThumbnailCtrl::OnPaint(wxPaintEvent&)
{
    // The paint dc is created even when frozen: a paint handler has to make one, or some platforms
    // keep sending paint events.
    wxBufferedPaintDC dc(this, m_buffer);
    PrepareDC(dc);
    if ( IsFrozen() )
        return;

    PaintBackground(dc);
    if ( m_items.empty() )
        return;

    // A memory context starts with the toolkit's default font, not ours.
    dc.SetFont(GetFont());
    PaintItems(dc, GetUpdateRegion());
}

void wxThumbnailCtrl::OnEraseBackground(wxEraseEvent&)
{
    // The whole window is painted in OnPaint.
}

void wxThumbnailCtrl::OnLeftDown(wxMouseEvent& event)
{
    SetFocus();

    int n = -1;
    if ( !HitTest(event.GetPosition(), n) )
        return;

    const int flags = ModifierFlags(event);
    // The hit test comes before this, since scrolling moves another cell under the pointer. The
    // event goes out last, so its handler finds the selection already updated.
    ScrollToItem(n);
    ApplySelection(n, flags);
    SendEvent(wxEVT_THUMBNAIL_LEFT_CLICK, n, flags);
}

// Moves the focus item to the clicked one without going through ApplySelection, then reports the
// click.
void wxThumbnailCtrl::OnRightDown(wxMouseEvent& event)
{
    SetFocus();

    int n = -1;
    if ( !HitTest(event.GetPosition(), n) )
        return;

    if ( n != m_focusItem )
        SetFocusItem(n);
    SendEvent(wxEVT_THUMBNAIL_RIGHT_CLICK, n, ModifierFlags(event));
}

// Leaves the keyboard focus and the selection as they are and just reports the click.
void wxThumbnailCtrl::OnMiddleDown(wxMouseEvent& event)
{
    int n = -1;
    if ( HitTest(event.GetPosition(), n) )
        SendEvent(wxEVT_THUMBNAIL_MIDDLE_CLICK, n, ModifierFlags(event));
}

void wxThumbnailCtrl::OnLeftDClick(wxMouseEvent& event)
{
    int n = -1;
    if ( HitTest(event.GetPosition(), n) )
        SendEvent(wxEVT_THUMBNAIL_LEFT_DCLICK, n, ModifierFlags(event));
}

void wxThumbnailCtrl::OnChar(wxKeyEvent& event)
{
    const int keyCode = event.GetKeyCode();
    const int flags = ModifierFlags(event);
    if ( IsForwardKey(keyCode) || IsBackwardKey(keyCode) )
        Navigate(keyCode, flags);
    else if ( keyCode == WXK_RETURN )
        SendEvent(wxEVT_THUMBNAIL_RETURN, -1, flags);
    else
        event.Skip();
}

void wxThumbnailCtrl::OnSize(wxSizeEvent& event)
{
    // The width sets the items per row and so the total height. This comes before the buffer,
    // because a scrollbar that appears or goes changes the client size.
    UpdateScrollbars();
    EnsureBuffer(GetClientSize());
    event.Skip();
}

void wxThumbnailCtrl::OnFocusChange(wxFocusEvent& event)
{
    // Gaining or losing the focus changes the state bits each item is drawn with, so all visible
    // cells are redrawn.
    if ( !m_items.empty() )
        Refresh();
    event.Skip();
}

void wxThumbnailCtrl::OnSelectAll(wxCommandEvent&)
{
    SelectAll();
}

void wxThumbnailCtrl::OnUpdateSelectAll(wxUpdateUIEvent& event)
{
    event.Enable(!m_items.empty());
}
