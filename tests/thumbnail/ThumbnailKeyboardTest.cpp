// Keyboard navigation by real key presses: the eight navigation keys, their
// limits at both ends, scrolling the target into view, and Return.

#include "ThumbnailFixture.h"

using ThumbnailKeyboard = ThumbnailFixture;

namespace
{

// One row of a key table: the test puts the focus on start, presses key once and compares the
// selection with expected. Where both are the same, the row states a limit at which the selection
// stays put.
struct KeyCase
{
    int start;          // focus item before the key, -1 for none
    int key;
    int expected;       // the selected item after the key
};

} // anonymous namespace

TEST_F(ThumbnailKeyboard, EachKeyMovesInOneColumn)
{
    // Ten rows, four of them to a page of 200 pixels.
    Build(10);
    // The Page Up and Page Down rows below (1 to 5, 6 to 2) hold only if a page is four rows. The
    // row height follows the font: a caption height of 17 gives 13 + 2 * 17 = 47 pixels, and 200 /
    // 47 = 4. A font that breaks this stops the test here instead of failing row by row.
    ASSERT_EQ(4, m_ctrl->GetClientSize().y / (m_ctrl->GetCellSize().y + 2));

    // With no focus item, Down and End both land on item 0, so End does not jump to the last item
    // there.
    const KeyCase cases[] =
    {
        { -1, WXK_DOWN, 0 },
        { -1, WXK_END, 0 },
        { 3, WXK_DOWN, 4 },
        { 3, WXK_UP, 2 },
        { 3, WXK_RIGHT, 4 },
        { 3, WXK_LEFT, 2 },
        { 0, WXK_UP, 0 },           // nothing above the first row
        { 0, WXK_LEFT, 0 },
        { 9, WXK_DOWN, 9 },         // nothing below the last
        { 9, WXK_RIGHT, 9 },
        { 1, WXK_PAGEDOWN, 5 },
        { 8, WXK_PAGEDOWN, 9 },     // a page down from the last page ends on the last item
        { 9, WXK_PAGEDOWN, 9 },
        { 6, WXK_PAGEUP, 2 },
        { 2, WXK_PAGEUP, 0 },
        { 6, WXK_HOME, 0 },
        { 2, WXK_END, 9 },
    };
    for ( const KeyCase& c : cases )
    {
        SCOPED_TRACE(testing::Message() << "from " << c.start << ", key " << c.key);
        // Emptying and refilling the list makes the control forget its focus item, which the rows
        // with start -1 depend on; otherwise they would continue from the previous row's item.
        m_ctrl->Clear();
        for ( int i = 0; i < 10; ++i )
            m_ctrl->Append(new CountingItem(m_draws, i));
        m_ctrl->Scroll(0, 0);
        if ( c.start != -1 )
        {
            m_ctrl->ApplySelection(c.start, 0);
            // The start item is brought into view first, so that the visibility check after the
            // key judges the scrolling done for the key itself.
            m_ctrl->ScrollToItem(c.start);
        }
        // Only what the key sends may count, not what the setup has recorded.
        m_events.clear();

        PressKey(c.key);

        EXPECT_EQ(std::vector<int>{c.expected}, m_ctrl->GetSelections());
        EXPECT_EQ(c.expected, m_ctrl->GetFocusItem());
        EXPECT_TRUE(ItemWhollyVisible(c.expected));
        // A key that moves nowhere sends nothing; Page Down on the last item
        // selects it once more.
        const bool moves = c.start != c.expected || c.key == WXK_PAGEDOWN;
        // From 0, Up expects 0 and must leave the record empty, while from 9, Page Down expects 9
        // and must still send something.
        EXPECT_EQ(moves, !m_events.empty());
    }
}

TEST_F(ThumbnailKeyboard, UpAndDownMoveByAWholeRowInAGrid)
{
    // 160 / 46 = 3 items per row, 10 items: rows 0-2, 3-5, 6-8, 9.
    Build(10, wxVSCROLL, wxSize(40, 30), wxSize(160, 300));
    // A target outside the list cancels the move instead of being clipped to the nearest item: 1 -
    // 3 and 8 + 3 leave the selection alone, while 6 + 3 = 9 is the lone item of the last row.
    // Left and Right step by one and cross row ends, as 2 to 3 does.
    const KeyCase cases[] =
    {
        { 1, WXK_DOWN, 4 },
        { 4, WXK_UP, 1 },
        { 1, WXK_UP, 1 },
        { 8, WXK_DOWN, 8 },
        { 2, WXK_RIGHT, 3 },
        { 3, WXK_LEFT, 2 },
        { 7, WXK_DOWN, 7 },         // 10 is past the end
        { 6, WXK_DOWN, 9 },
    };
    for ( const KeyCase& c : cases )
    {
        SCOPED_TRACE(testing::Message() << "from " << c.start << ", key " << c.key);
        m_ctrl->ApplySelection(c.start, 0);
        PressKey(c.key);
        EXPECT_EQ(std::vector<int>{c.expected}, m_ctrl->GetSelections());
    }
}

TEST_F(ThumbnailKeyboard, ShiftExtendsFromTheAnchorAndControlMovesAlone)
{
    Build(10, ListStyle | wxTHUMBNAIL_MULTI_SELECT);
    m_ctrl->ApplySelection(2, 0);
    m_events.clear();

    PressKey(WXK_DOWN, wxMOD_SHIFT);
    PressKey(WXK_DOWN, wxMOD_SHIFT);
    EXPECT_EQ((std::vector<int>{2, 3, 4}), SortedSelection());
    EXPECT_EQ(2, m_ctrl->GetAnchorItem());
    EXPECT_EQ(4, m_ctrl->GetFocusItem());
    // Each Shift press selects the whole range from the anchor again and reports every item in it,
    // including those already selected. The first press therefore sends two events and the second
    // sends three.
    const std::vector<RecordedEvent> expected =
    {
        Selected(2), Selected(3),
        Selected(2), Selected(3), Selected(4),
    };
    EXPECT_EQ(expected, m_events);

    // Control toggles the item moved to.
    m_events.clear();
    // Down goes from focus item 4 to 5, which was not selected and is added. Up then returns to 4,
    // which was selected and is removed.
    PressKey(WXK_DOWN, wxMOD_CONTROL);
    EXPECT_EQ((std::vector<int>{2, 3, 4, 5}), SortedSelection());
    PressKey(WXK_UP, wxMOD_CONTROL);
    EXPECT_EQ((std::vector<int>{2, 3, 5}), SortedSelection());
    EXPECT_EQ((std::vector<RecordedEvent>{ Selected(5), Deselected(4) }), m_events);
}

TEST_F(ThumbnailKeyboard, ReturnReportsNoItemWithItsModifiers)
{
    Build(3);
    m_ctrl->ApplySelection(1, 0);
    m_events.clear();

    PressKey(WXK_RETURN);
    PressKey(WXK_RETURN, wxMOD_CONTROL);
    // The index is -1 although item 1 is selected and has the focus, so a handler must ask the
    // control for the selection.
    const std::vector<RecordedEvent> expected =
    {
        { wxEVT_THUMBNAIL_RETURN, -1, 0 },
        { wxEVT_THUMBNAIL_RETURN, -1, wxTHUMBNAIL_CTRL_DOWN },
    };
    EXPECT_EQ(expected, m_events);
    EXPECT_EQ(std::vector<int>{1}, m_ctrl->GetSelections());
}

TEST_F(ThumbnailKeyboard, ChangingTheItemsForgetsTheFocusSoTheNextKeyStartsAtTheTop)
{
    const struct
    {
        const char* name;
        // A plain function pointer takes only lambdas without captures, so the control and the
        // draw record are passed in as arguments.
        void (*change)(wxThumbnailCtrl&, std::vector<DrawCall>&);
        // Indices as they are after the change: inserting at 2 pushes the selected item 4 to 5,
        // while item 1 keeps its place.
        std::vector<int> selectionAfter;     // sorted, before the key
    } cases[] =
    {
        { "append", [](wxThumbnailCtrl& c, std::vector<DrawCall>& d)
          { c.Append(new CountingItem(d, 9)); }, {1, 4} },
        { "insert before the selection", [](wxThumbnailCtrl& c, std::vector<DrawCall>& d)
          { c.Insert(new CountingItem(d, 9), 2); }, {1, 5} },
        { "delete the focus item", [](wxThumbnailCtrl& c, std::vector<DrawCall>&)
          { c.Delete(4); }, {1} },
        { "clear", [](wxThumbnailCtrl& c, std::vector<DrawCall>& d)
          { c.Clear(); for ( int i = 0; i < 3; ++i ) c.Append(new CountingItem(d, i)); }, {} },
    };
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.name);
        Build(6, ListStyle | wxTHUMBNAIL_MULTI_SELECT);
        m_ctrl->ApplySelection(1, 0);
        m_ctrl->ApplySelection(4, wxTHUMBNAIL_CTRL_DOWN);

        c.change(*m_ctrl, m_draws);
        EXPECT_EQ(c.selectionAfter, SortedSelection());
        EXPECT_EQ(-1, m_ctrl->GetFocusItem());
        EXPECT_EQ(-1, m_ctrl->GetAnchorItem());
        EXPECT_EQ(-1, m_ctrl->GetLastSelected());

        // Without a focus item Down goes to 0, although items may still be selected further down.
        PressKey(WXK_DOWN);
        EXPECT_EQ(std::vector<int>{0}, m_ctrl->GetSelections());

        // Deleting the frame also destroys the control in it, so m_ctrl must not be used until the
        // next Build. Clearing m_frame keeps it from pointing at the deleted frame after the last
        // case.
        delete m_frame;
        m_frame = nullptr;
    }
}

TEST_F(ThumbnailKeyboard, DeletingAnotherItemKeepsTheFocus)
{
    Build(6);
    m_ctrl->ApplySelection(2, 0);
    // Item 4 lies behind the focus item, so index 2 still names the same item, and the key below
    // moves on from there.
    m_ctrl->Delete(4);
    EXPECT_EQ(std::vector<int>{2}, m_ctrl->GetSelections());
    EXPECT_EQ(2, m_ctrl->GetFocusItem());
    EXPECT_EQ(2, m_ctrl->GetAnchorItem());

    PressKey(WXK_DOWN);
    EXPECT_EQ(std::vector<int>{3}, m_ctrl->GetSelections());
}
