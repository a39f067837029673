// Selection by real mouse clicks: which items end up selected, where the
// anchor stays, and which events the parent sees in which order.

#include "ThumbnailFixture.h"

#include <algorithm>

using ThumbnailSelection = ThumbnailFixture;

namespace
{

// One click and all it must leave behind. The steps in before build the starting selection and
// anchor, then a single real click is made, and selection, anchor and events are compared with the
// control and the record.
struct SelectionCase
{
    const char* name;
    long style;
    // These flags are wxTHUMBNAIL_ values, as are those in the expected events; they must not be
    // mixed up with the wxMOD_ bits in modifiers.
    std::vector<std::pair<int, int>> before;   // ApplySelection(item, flags) steps
    int clicked;
    int modifiers;                             // wxMOD_ bits held during the click
    std::vector<int> selection;                // sorted
    int anchor;
    std::vector<RecordedEvent> events;
};

// Both styles give the same layout, so cases differ only in whether several items may be selected.
constexpr long Single = ListStyle;
constexpr long Multi = ListStyle | wxTHUMBNAIL_MULTI_SELECT;

} // anonymous namespace

TEST_F(ThumbnailSelection, ClicksFollowTheSelectionRules)
{
    // The click event comes last, after the selection events. A plain click reports Deselected for
    // the old item first, but none when it hits the selected item. Control moves the anchor even
    // when it removes the item. Shift keeps the anchor and reports the range from the anchor
    // outwards, 2, 1, 0 when going up; items outside the range drop out without an event, as item
    // 0 does in the case from anchor 2 to 5.
    const SelectionCase cases[] =
    {
        { "plain click moves the selection", Single, { {1, 0} }, 3, wxMOD_NONE,
          {3}, 3, { Deselected(1), Selected(3), LeftClick(3) } },
        { "plain click on the selected item", Single, { {2, 0} }, 2, wxMOD_NONE,
          {2}, 2, { Selected(2), LeftClick(2) } },
        { "control click without multi-select is a plain click", Single, { {1, 0} }, 3, wxMOD_CONTROL,
          {3}, 3, { Deselected(1), Selected(3), LeftClick(3, wxTHUMBNAIL_CTRL_DOWN) } },
        { "shift click without multi-select is a plain click", Single, { {1, 0} }, 3, wxMOD_SHIFT,
          {3}, 3, { Deselected(1), Selected(3), LeftClick(3, wxTHUMBNAIL_SHIFT_DOWN) } },
        { "control click adds", Multi, { {1, 0} }, 3, wxMOD_CONTROL,
          {1, 3}, 3, { Selected(3), LeftClick(3, wxTHUMBNAIL_CTRL_DOWN) } },
        { "control click removes", Multi, { {1, 0}, {3, wxTHUMBNAIL_CTRL_DOWN} }, 1, wxMOD_CONTROL,
          {3}, 1, { Deselected(1), LeftClick(1, wxTHUMBNAIL_CTRL_DOWN) } },
        { "shift click selects from the anchor down", Multi, { {0, 0}, {2, wxTHUMBNAIL_CTRL_DOWN} }, 5, wxMOD_SHIFT,
          {2, 3, 4, 5}, 2,
          { Selected(2), Selected(3), Selected(4), Selected(5), LeftClick(5, wxTHUMBNAIL_SHIFT_DOWN) } },
        { "shift click extends from the kept anchor upwards", Multi,
          { {2, 0}, {5, wxTHUMBNAIL_SHIFT_DOWN} }, 0, wxMOD_SHIFT,
          {0, 1, 2}, 2,
          { Selected(2), Selected(1), Selected(0), LeftClick(0, wxTHUMBNAIL_SHIFT_DOWN) } },
        { "shift click on the anchor", Multi, { {2, 0}, {4, wxTHUMBNAIL_CTRL_DOWN} }, 4, wxMOD_SHIFT,
          {4}, 4, { Selected(4), LeftClick(4, wxTHUMBNAIL_SHIFT_DOWN) } },
        { "shift click with no anchor", Multi, {}, 3, wxMOD_SHIFT,
          {3}, 3, { Selected(3), LeftClick(3, wxTHUMBNAIL_SHIFT_DOWN) } },
        { "control and shift together toggle", Multi, { {1, 0} }, 3, wxMOD_CONTROL | wxMOD_SHIFT,
          {1, 3}, 3,
          { Selected(3), LeftClick(3, wxTHUMBNAIL_CTRL_DOWN | wxTHUMBNAIL_SHIFT_DOWN) } },
    };

    for ( const SelectionCase& c : cases )
    {
        SCOPED_TRACE(c.name);
        // The control is taller than usual so that all six rows fit and no click scrolls: with
        // rows 47 pixels apart they need 6 * 47 + 2 = 284 of the 320 pixels.
        Build(6, c.style, ListPicture, wxSize(276, 320));
        for ( const auto& step : c.before )
            m_ctrl->ApplySelection(step.first, step.second);
        // The setup steps may have been recorded too, but the expected lists cover the click
        // alone.
        m_events.clear();

        ClickItem(c.clicked, wxMOUSE_BTN_LEFT, c.modifiers);

        EXPECT_EQ(c.selection, SortedSelection());
        EXPECT_EQ(c.anchor, m_ctrl->GetAnchorItem());
        // The focus item is the clicked one in every case, even where the anchor stays elsewhere
        // or the click removes the item.
        EXPECT_EQ(c.clicked, m_ctrl->GetFocusItem());
        EXPECT_EQ(c.events, m_events);
        // Build gives the focus to the text field, so the click must have taken it.
        EXPECT_TRUE(m_ctrl->HasFocus());

        // The style differs between cases, so each gets a new control. Deleting the frame destroys
        // the old one with it, and m_frame is cleared so that it does not dangle.
        delete m_frame;
        m_frame = nullptr;
        m_events.clear();
    }
}

TEST_F(ThumbnailSelection, ClickInAGapOnlyTakesTheFocus)
{
    Build(20);
    m_ctrl->ApplySelection(1, 0);
    // Starting from a scrolled view, 30 pixels down, lets the check below notice a jump to the top
    // as well.
    m_ctrl->Scroll(0, 3);
    m_events.clear();
    const int viewStart = m_ctrl->GetViewStart().y;

    wxRect cell;
    ASSERT_TRUE(m_ctrl->ItemRect(2, cell, true));
    // GetBottom is the last pixel line inside the cell, so one more is the first of the two gap
    // lines between rows 2 and 3.
    Click(wxPoint(100, cell.GetBottom() + 1));

    EXPECT_TRUE(m_ctrl->HasFocus());
    EXPECT_EQ(std::vector<int>{1}, m_ctrl->GetSelections());
    EXPECT_EQ(viewStart, m_ctrl->GetViewStart().y);
    EXPECT_TRUE(m_events.empty());
}

TEST_F(ThumbnailSelection, ClickOnAPartlyShownItemScrollsItIntoView)
{
    Build(20);
    // 200 pixels show four whole rows and the top of the fifth.
    ASSERT_FALSE(ItemWhollyVisible(4));
    ClickItem(4);
    EXPECT_TRUE(ItemWhollyVisible(4));
    EXPECT_GT(m_ctrl->GetViewStart().y, 0);
    EXPECT_EQ(std::vector<int>{4}, m_ctrl->GetSelections());

    // Now the item is cut off at the top, so the view has to move the other way. With rows 47
    // pixels apart, item 1 covers 49 to 93, and a view starting at 70 shows only its lower part.
    m_ctrl->Scroll(0, 7);
    ASSERT_FALSE(ItemWhollyVisible(1));
    ClickItem(1);
    EXPECT_TRUE(ItemWhollyVisible(1));
}

TEST_F(ThumbnailSelection, OtherButtonsReportTheItemWithoutSelecting)
{
    Build(6, Multi);
    m_ctrl->ApplySelection(0, 0);
    m_events.clear();

    ClickItem(3, wxMOUSE_BTN_RIGHT);
    // A right click moves the focus item and takes the keyboard focus, but leaves the selection on
    // item 0.
    EXPECT_EQ(3, m_ctrl->GetFocusItem());
    EXPECT_TRUE(m_ctrl->HasFocus());

    ClickItem(2, wxMOUSE_BTN_MIDDLE);
    // A middle click moves nothing: the focus item is still the one from the right click.
    EXPECT_EQ(3, m_ctrl->GetFocusItem());

    const std::vector<RecordedEvent> expected =
    {
        { wxEVT_THUMBNAIL_RIGHT_CLICK, 3, 0 },
        { wxEVT_THUMBNAIL_MIDDLE_CLICK, 2, 0 },
    };
    EXPECT_EQ(expected, m_events);
    EXPECT_EQ(std::vector<int>{0}, m_ctrl->GetSelections());

    // The presses of a double click select as clicks do; the double click
    // itself only reports.
    m_events.clear();
    DoubleClickItem(1);
    // Calling back() on an empty vector is undefined, so the test must stop here if nothing was
    // recorded.
    ASSERT_FALSE(m_events.empty());
    EXPECT_EQ((RecordedEvent{ wxEVT_THUMBNAIL_LEFT_DCLICK, 1, 0 }), m_events.back());
    // The double click must be reported once and last. The events of its presses are not listed
    // one by one; only the selection they lead to is checked.
    EXPECT_EQ(1, std::count(m_events.begin(), m_events.end(),
                            RecordedEvent{ wxEVT_THUMBNAIL_LEFT_DCLICK, 1, 0 }));
    EXPECT_EQ(std::vector<int>{1}, m_ctrl->GetSelections());
}
