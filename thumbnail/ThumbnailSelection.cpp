// wxThumbnailCtrl: the selection, the focus item and moving them by keys.

#include "thumbnail/ThumbnailCtrl.h"

#include <algorithm>
#include <vector>

// ----------------------------------------------------------------------------
// selection and focus
// ----------------------------------------------------------------------------

bool wxThumbnailCtrl::IsSelected(int n) const
{
    return GetItem(n) && m_selected[n];
}

// Keeps m_selections (the chosen indices in order of choosing) and m_selected (one flag per item)
// in step. Anchor, last selected item and focus move to n even when n is being deselected or is
// already in the wanted state. No event is sent here; ApplySelection does that.
void wxThumbnailCtrl::Select(int n, bool select)
{
    if ( !GetItem(n) )
        return;

    if ( select && !m_selected[n] )
    {
        m_selections.push_back(n);
        m_selected[n] = true;
    }
    else if ( !select && m_selected[n] )
    {
        m_selections.erase(std::find(m_selections.begin(), m_selections.end(), n));
        m_selected[n] = false;
    }

    const int oldFocus = m_focusItem;
    m_anchorItem = m_lastSelected = m_focusItem = n;

    RefreshItem(n);
    if ( oldFocus != n )
        RefreshItem(oldFocus);
}

void wxThumbnailCtrl::SelectAll()
{
    Freeze();
    for ( int i = 0; i < GetCount(); ++i )
        Select(i, true);
    // The loop leaves the focus on the last item already; with no items this line sets it to -1.
    m_focusItem = GetCount() - 1;
    Thaw();
}

// A negative n removes the focus and an n past the end is ignored. The selection and the anchor
// stay as they are.
void wxThumbnailCtrl::SetFocusItem(int n)
{
    if ( n >= GetCount() )
        return;

    const int oldFocus = m_focusItem;
    m_focusItem = n < 0 ? -1 : n;
    RefreshItem(oldFocus);
    RefreshItem(m_focusItem);
}

void wxThumbnailCtrl::ApplySelection(int n, int flags)
{
    if ( !GetItem(n) )
        return;

    const bool wasSelected = m_selected[n];
    const bool multiple = HasFlag(wxTHUMBNAIL_MULTI_SELECT);
    // The items touched, in the order their events go out; only n can come
    // up twice, the other indices are distinct by construction.
    std::vector<int> changed;

    // Ctrl is tested first, so it wins when both modifiers are down. Without multiple selection,
    // modifiers count for nothing and the last branch runs.
    if ( multiple && (flags & wxTHUMBNAIL_CTRL_DOWN) )
    {
        Select(n, !wasSelected);
    }
    else if ( multiple && (flags & wxTHUMBNAIL_SHIFT_DOWN) )
    {
        // Saved because Select below moves m_anchorItem to n, while further Shift steps must still
        // extend from the same start.
        const int anchor = m_anchorItem;
        const std::vector<int> oldSelections = m_selections;
        for ( int old : oldSelections )
            m_selected[old] = false;
        m_selections.clear();

        // With no anchor, one past the end or one equal to n, only n is selected and becomes the
        // new anchor.
        const bool walkRange = anchor != -1 && anchor < GetCount() && anchor != n;
        if ( walkRange )
        {
            const int step = n > anchor ? 1 : -1;
            // Stops short of n, which Select adds last. With anchor 2 and n 5 this adds 2, 3 and
            // 4; with anchor 5 and n 2 it adds 5, 4 and 3.
            for ( int i = anchor; i != n; i += step )
            {
                m_selections.push_back(i);
                m_selected[i] = true;
                changed.push_back(i);
                RefreshItem(i);
            }
        }
        for ( int old : oldSelections )
        {
            if ( !m_selected[old] )
                RefreshItem(old);
        }

        Select(n, true);
        if ( walkRange )
            m_anchorItem = anchor;
    }
    else
    {
        for ( int selection : m_selections )
        {
            RefreshItem(selection);
            changed.push_back(selection);
            // The flag must be cleared for n too, otherwise Select would take it as already
            // selected and not put it back into the emptied m_selections.
            m_selected[selection] = false;
        }
        m_selections.clear();
        Select(n, true);
    }
    if ( std::find(changed.begin(), changed.end(), n) == changed.end() )
        changed.push_back(n);

    // Sent once the selection is final. With items 1 and 3 selected and a plain step to 3, item 1
    // is reported deselected and item 3 selected.
    for ( int index : changed )
    {
        SendEvent(IsSelected(index) ? wxEVT_THUMBNAIL_ITEM_SELECTED
                                    : wxEVT_THUMBNAIL_ITEM_DESELECTED,
                  index, 0);
    }
}

// ----------------------------------------------------------------------------
// keyboard
// ----------------------------------------------------------------------------

bool wxThumbnailCtrl::Navigate(int keyCode, int flags)
{
    if ( m_items.empty() )
        return false;

    const wxSize clientSize = GetClientSize();
    const int perRow = ItemsPerRow(clientSize);
    // At least one row, so that the page keys move even in a window lower than a row.
    const int rowsPerPage = std::max(clientSize.y / RowPitch(), 1);
    const int count = GetCount();

    const int current = m_focusItem != -1 ? m_focusItem : m_lastSelected;
    // With neither a focus nor a last selected item in range, whatever the key, item 0 is taken.
    if ( current < 0 || current >= count )
    {
        ApplySelection(0, flags);
        KeepItemVisible(0, keyCode);
        return true;
    }

    int target = -1;
    // Only the page keys are clamped. With 10 items, 4 per row and 2 rows per page, Down from 8
    // gives 12 and moves nothing, while Page Down gives 16 and is cut to 9.
    switch ( keyCode )
    {
        case WXK_RIGHT:    target = current + 1; break;
        case WXK_LEFT:     target = current - 1; break;
        case WXK_UP:       target = current - perRow; break;
        case WXK_DOWN:     target = current + perRow; break;
        case WXK_PAGEUP:   target = std::max(current - perRow * rowsPerPage, 0); break;
        case WXK_PAGEDOWN: target = std::min(current + perRow * rowsPerPage, count - 1); break;
        case WXK_HOME:     target = 0; break;
        case WXK_END:      target = count - 1; break;
    }
    if ( target >= 0 && target < count )
    {
        ApplySelection(target, flags);
        KeepItemVisible(target, keyCode);
    }
    return true;
}
