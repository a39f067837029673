#pragma once

// A shown frame holding one wxThumbnailCtrl, a record of the control's events
// and helpers that drive it with real mouse clicks and key presses.

#include <gtest/gtest.h>

#include "thumbnail/ThumbnailCtrl.h"

#include <wx/frame.h>
#include <wx/textctrl.h>

#include <ostream>
#include <vector>

struct RecordedEvent
{
    wxEventType type;
    int index;
    int flags;

    bool operator==(const RecordedEvent& other) const
    {
        return type == other.type && index == other.index && flags == other.flags;
    }
};

std::ostream& operator<<(std::ostream& out, const RecordedEvent& event);

// Shorthands for expected events.
RecordedEvent Selected(int index);
RecordedEvent Deselected(int index);
RecordedEvent LeftClick(int index, int flags = 0);

// An item that draws nothing but remembers every draw: the item index and the
// draw state, in the order the control asked.
struct DrawCall
{
    int index;
    int state;
};

class CountingItem : public wxThumbnailItem
{
public:
    CountingItem(std::vector<DrawCall>& draws, int index) : m_draws(draws), m_index(index) {}

    bool Draw(wxDC&, wxThumbnailCtrl*, const wxRect&, int state) override
    {
        m_draws.push_back({m_index, state});
        return true;
    }

private:
    std::vector<DrawCall>& m_draws;
    int m_index;
};

// The picture size and style of the contact list: one column of rows.
constexpr long ListStyle = wxVSCROLL | wxTHUMBNAIL_TWO_CAPTIONS;
extern const wxSize ListPicture;

class ThumbnailFixture : public ::testing::Test
{
protected:
    ~ThumbnailFixture() override;

    // Creates the control in a shown frame with `count` counting items. The
    // frame also holds a text field that has the focus at first.
    void Build(int count, long style = ListStyle, const wxSize& pictureSize = ListPicture,
               const wxSize& ctrlSize = wxSize(276, 200));

    // Real input. Each call returns once the control has received the
    // button's release or the key's release.
    void Click(const wxPoint& clientPoint, int button = wxMOUSE_BTN_LEFT, int modifiers = wxMOD_NONE);
    void ClickItem(int n, int button = wxMOUSE_BTN_LEFT, int modifiers = wxMOD_NONE);
    void DoubleClickItem(int n);
    void PressKey(int keyCode, int modifiers = wxMOD_NONE);

    // Paints the control now; returns the items drawn.
    std::vector<DrawCall> Repaint(const wxRect& area);

    bool ItemWhollyVisible(int n) const;
    std::vector<int> SortedSelection() const;

    wxFrame* m_frame = nullptr;
    wxTextCtrl* m_other = nullptr;
    wxThumbnailCtrl* m_ctrl = nullptr;
    std::vector<RecordedEvent> m_events;
    std::vector<DrawCall> m_draws;

private:
    void WaitForRelease(int& counter, int before, const char* what);
    wxPoint PointInItem(int n);

    int m_buttonReleases = 0;
    int m_keyReleases = 0;
    bool m_leftSide = true;
};
