/*
 * Ties what the thumbnail control reports to the code that handles it. An event holds an item
 * index and a mask of modifier bits, and its type tells clicks, the Return key and selection
 * changes apart. The macros at the end bind a handler method to one such type and a window id in a
 * static event table.
 */
#pragma once

#include <wx/event.h>

// Modifier flags of the selection operations, also carried by the click and
// key events.
#define wxTHUMBNAIL_SHIFT_DOWN  0x0001
// The flags are single bits and combine: Shift with Ctrl is 0x0003.
#define wxTHUMBNAIL_CTRL_DOWN   0x0002
#define wxTHUMBNAIL_ALT_DOWN    0x0004

// The command event of wxThumbnailCtrl: the item concerned and the modifier
// keys held when it happened.
class wxThumbnailEvent : public wxNotifyEvent
{
public:
    wxThumbnailEvent(wxEventType commandType = wxEVT_NULL, int winid = 0)
        : wxNotifyEvent(commandType, winid)
    {
    }

    // The toolkit copies an event this way when it is queued for later; the index and flags go
    // along.
    wxEvent* Clone() const override { return new wxThumbnailEvent(*this); }

    int GetIndex() const { return m_itemIndex; }
    void SetIndex(int index) { m_itemIndex = index; }

    int GetFlags() const { return m_flags; }
    void SetFlags(int flags) { m_flags = flags; }

private:
    // -1 stands for no item.
    int m_itemIndex = -1;
    int m_flags = 0;

    wxDECLARE_DYNAMIC_CLASS_NO_ASSIGN(wxThumbnailEvent);
};

wxDECLARE_EVENT(wxEVT_THUMBNAIL_ITEM_SELECTED, wxThumbnailEvent);
wxDECLARE_EVENT(wxEVT_THUMBNAIL_ITEM_DESELECTED, wxThumbnailEvent);
wxDECLARE_EVENT(wxEVT_THUMBNAIL_LEFT_CLICK, wxThumbnailEvent);
wxDECLARE_EVENT(wxEVT_THUMBNAIL_MIDDLE_CLICK, wxThumbnailEvent);
wxDECLARE_EVENT(wxEVT_THUMBNAIL_RIGHT_CLICK, wxThumbnailEvent);
wxDECLARE_EVENT(wxEVT_THUMBNAIL_LEFT_DCLICK, wxThumbnailEvent);
wxDECLARE_EVENT(wxEVT_THUMBNAIL_RETURN, wxThumbnailEvent);

typedef void (wxEvtHandler::*wxThumbnailEventFunction)(wxThumbnailEvent&);

#define wxThumbnailEventHandler(func) \
    wxEVENT_HANDLER_CAST(wxThumbnailEventFunction, func)

// Pastes the short name onto the prefix: LEFT_CLICK becomes wxEVT_THUMBNAIL_LEFT_CLICK.
#define wx__DECLARE_THUMBNAILEVT(evt, id, fn) \
    wx__DECLARE_EVT1(wxEVT_THUMBNAIL_ ## evt, id, wxThumbnailEventHandler(fn))

#define EVT_THUMBNAIL_ITEM_SELECTED(id, fn)   wx__DECLARE_THUMBNAILEVT(ITEM_SELECTED, id, fn)
#define EVT_THUMBNAIL_ITEM_DESELECTED(id, fn) wx__DECLARE_THUMBNAILEVT(ITEM_DESELECTED, id, fn)
#define EVT_THUMBNAIL_LEFT_CLICK(id, fn)      wx__DECLARE_THUMBNAILEVT(LEFT_CLICK, id, fn)
#define EVT_THUMBNAIL_MIDDLE_CLICK(id, fn)    wx__DECLARE_THUMBNAILEVT(MIDDLE_CLICK, id, fn)
#define EVT_THUMBNAIL_RIGHT_CLICK(id, fn)     wx__DECLARE_THUMBNAILEVT(RIGHT_CLICK, id, fn)
#define EVT_THUMBNAIL_LEFT_DCLICK(id, fn)     wx__DECLARE_THUMBNAILEVT(LEFT_DCLICK, id, fn)
#define EVT_THUMBNAIL_RETURN(id, fn)          wx__DECLARE_THUMBNAILEVT(RETURN, id, fn)
