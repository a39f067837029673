// Painting, freezing, select-all and the off-screen buffer.

#include "ThumbnailFixture.h"

#include "support/EventLoop.h"

#include <memory>

using ThumbnailPaint = ThumbnailFixture;

namespace
{

// Keeps the order and any repeats of the draws, so a comparison also fails when an item is drawn
// twice or out of turn.
std::vector<int> DrawnItems(const std::vector<DrawCall>& draws)
{
    std::vector<int> items;
    for ( const DrawCall& draw : draws )
        items.push_back(draw.index);
    return items;
}

} // anonymous namespace

// The strip in the second check starts three pixels above row 2 and is four high: the last pixel
// line of row 1, the two of the gap and the first of row 2.
TEST_F(ThumbnailPaint, OnlyCellsInTheUpdateRegionAreDrawn)
{
    Build(100);
    wxRect cell;
    // The rectangle is asked for in scrolled coordinates, the ones that Repaint is given
    // throughout these tests.
    ASSERT_TRUE(m_ctrl->ItemRect(2, cell, true));
    EXPECT_EQ(std::vector<int>{2}, DrawnItems(Repaint(cell)));

    // A strip across the gap between rows 1 and 2 touches both.
    EXPECT_EQ((std::vector<int>{1, 2}), DrawnItems(Repaint(wxRect(0, cell.y - 3, 50, 4))));

    // In the middle of a long list only the shown rows are drawn.
    m_ctrl->Scroll(0, 250);
    // Which row is on top depends on the font, so it is looked up rather than fixed. With rows 47
    // pixels apart, the view starts at 2500 and its 200 pixels meet rows 53 to 57, the first and
    // last only in part.
    int first = -1;
    ASSERT_TRUE(m_ctrl->HitTest(wxPoint(10, 10), first));
    EXPECT_EQ((std::vector<int>{first, first + 1, first + 2, first + 3, first + 4}),
              DrawnItems(Repaint(wxRect(m_ctrl->GetClientSize()))));
}

TEST_F(ThumbnailPaint, OnlyTheColumnsInTheUpdateRegionAreDrawn)
{
    // Three items to a row; a strip down the middle column meets only that column.
    Build(9, wxVSCROLL, wxSize(40, 30), wxSize(160, 300));
    // The middle column covers x = 48 to 91, so a strip of 10 pixels from x = 53 stays clear of
    // both neighbours.
    wxRect middle;
    ASSERT_TRUE(m_ctrl->ItemRect(1, middle, true));
    EXPECT_EQ((std::vector<int>{1, 4, 7}),
              DrawnItems(Repaint(wxRect(middle.x + 5, 0, 10, m_ctrl->GetClientSize().y))));
}

TEST_F(ThumbnailPaint, DrawStateTellsSelectionAndFocus)
{
    Build(4, ListStyle | wxTHUMBNAIL_MULTI_SELECT);
    m_ctrl->ApplySelection(0, 0);
    m_ctrl->ApplySelection(1, wxTHUMBNAIL_CTRL_DOWN);
    // Moves the focus item off the selection, so that the selected bit and the focus bit can be
    // told apart.
    m_ctrl->SetFocusItem(2);

    const wxRect all(m_ctrl->GetClientSize());
    auto draws = Repaint(all);
    // The size must be right before the entries are read, as indexing past the end of the vector
    // is undefined.
    ASSERT_EQ(4u, draws.size());
    EXPECT_EQ(wxTHUMBNAIL_DRAW_SELECTED, draws[0].state);
    EXPECT_EQ(wxTHUMBNAIL_DRAW_SELECTED, draws[1].state);
    // Item 2 is the focus item, but this shows only while the control itself has the keyboard
    // focus, which Build gave to the text field.
    EXPECT_EQ(0, draws[2].state);

    m_ctrl->SetFocus();
    // The focus change may arrive only through the event loop, so the second paint waits for it.
    ASSERT_TRUE(TestingSupport::RunLoopUntil([this] { return m_ctrl->HasFocus(); }));
    draws = Repaint(all);
    ASSERT_EQ(4u, draws.size());
    EXPECT_EQ(wxTHUMBNAIL_DRAW_SELECTED | wxTHUMBNAIL_DRAW_CTRL_FOCUSED, draws[1].state);
    EXPECT_EQ(wxTHUMBNAIL_DRAW_CTRL_FOCUSED | wxTHUMBNAIL_DRAW_FOCUS_ITEM, draws[2].state);
    EXPECT_EQ(wxTHUMBNAIL_DRAW_CTRL_FOCUSED, draws[3].state);

    // -1 is accepted and clears the focus item, unlike other indices outside the list, which are
    // ignored.
    m_ctrl->SetFocusItem(-1);
    EXPECT_EQ(-1, m_ctrl->GetFocusItem());
}

TEST_F(ThumbnailPaint, FreezingIsCountedAndTheLastThawUpdatesOnce)
{
    Build(0);
    m_ctrl->Freeze();
    m_ctrl->Freeze();
    for ( int i = 0; i < 30; ++i )
        m_ctrl->Append(new CountingItem(m_draws, i));

    int unitX = 0, unitY = 0;
    m_ctrl->GetScrollPixelsPerUnit(&unitX, &unitY);
    // While frozen, the control does not set up scrolling for the new items, so the unit is still
    // that of the empty list.
    EXPECT_EQ(0, unitY);
    EXPECT_TRUE(Repaint(wxRect(m_ctrl->GetClientSize())).empty());

    m_ctrl->Thaw();
    // Two freezes need two thaws: after the first, nothing may be drawn or updated yet.
    EXPECT_TRUE(m_ctrl->IsFrozen());
    m_ctrl->GetScrollPixelsPerUnit(&unitX, &unitY);
    EXPECT_EQ(0, unitY);
    EXPECT_TRUE(Repaint(wxRect(m_ctrl->GetClientSize())).empty());

    m_ctrl->Thaw();
    EXPECT_FALSE(m_ctrl->IsFrozen());
    m_ctrl->GetScrollPixelsPerUnit(&unitX, &unitY);
    EXPECT_EQ(10, unitY);
    EXPECT_FALSE(Repaint(wxRect(m_ctrl->GetClientSize())).empty());
}

TEST_F(ThumbnailPaint, SelectAllByMenuCommandSendsNoEvents)
{
    Build(0);
    wxUpdateUIEvent update(wxID_SELECTALL);
    m_ctrl->ProcessWindowEvent(update);
    EXPECT_FALSE(update.GetEnabled());

    for ( int i = 0; i < 5; ++i )
        m_ctrl->Append(new CountingItem(m_draws, i));
    // A new event is used because the first one already carries the answer for the empty list.
    wxUpdateUIEvent updateWithItems(wxID_SELECTALL);
    m_ctrl->ProcessWindowEvent(updateWithItems);
    EXPECT_TRUE(updateWithItems.GetEnabled());

    wxCommandEvent selectAll(wxEVT_MENU, wxID_SELECTALL);
    m_ctrl->ProcessWindowEvent(selectAll);
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4}), m_ctrl->GetSelections());
    // Select-all leaves the focus item on the last item.
    EXPECT_EQ(4, m_ctrl->GetFocusItem());
    EXPECT_FALSE(m_ctrl->IsFrozen());
    EXPECT_TRUE(m_events.empty());
}

TEST_F(ThumbnailPaint, BufferGrowsButNeverShrinks)
{
    Build(3);
    // Copying a wxBitmap shares its data, and IsSameAs compares that shared data. A match below
    // therefore means that the buffer was not replaced, not merely that it has the same size.
    const wxBitmap initial = m_ctrl->GetBuffer();
    ASSERT_TRUE(initial.IsOk());
    EXPECT_GE(initial.GetWidth(), 276);
    EXPECT_GE(initial.GetHeight(), 200);

    // A smaller size is already covered, and a size with a zero or negative side is ignored even
    // though its other side asks for 500.
    for ( const wxSize& size : { wxSize(10, 10), wxSize(0, 500), wxSize(500, -5) } )
    {
        m_ctrl->EnsureBuffer(size);
        EXPECT_TRUE(m_ctrl->GetBuffer().IsSameAs(initial)) << size.x << "x" << size.y;
    }

    m_ctrl->EnsureBuffer(wxSize(300, 250));
    EXPECT_EQ(wxSize(300, 250), m_ctrl->GetBuffer().GetSize());

    // Growing the window beyond the buffer replaces it by one of the new client size.
    m_ctrl->SetSize(420, 280);
    // The buffer follows the control's size event, which may need the event loop to be delivered.
    EXPECT_TRUE(TestingSupport::RunLoopUntil([this]
    {
        return m_ctrl->GetBuffer().GetSize() == m_ctrl->GetClientSize();
    }));
    EXPECT_GT(m_ctrl->GetBuffer().GetWidth(), 300);
}

TEST(ThumbnailEvent, CloneKeepsItemAndFlags)
{
    wxThumbnailEvent event(wxEVT_THUMBNAIL_RIGHT_CLICK, 20020);
    EXPECT_EQ(-1, event.GetIndex());
    EXPECT_EQ(0, event.GetFlags());
    event.SetIndex(7);
    event.SetFlags(wxTHUMBNAIL_CTRL_DOWN | wxTHUMBNAIL_ALT_DOWN);

    // Clone returns a new object that the caller owns.
    std::unique_ptr<wxEvent> clone(event.Clone());
    // The cast fails if Clone yields only a base class event, which would lose the index and
    // flags.
    auto* copy = dynamic_cast<wxThumbnailEvent*>(clone.get());
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(wxEVT_THUMBNAIL_RIGHT_CLICK, copy->GetEventType());
    EXPECT_EQ(20020, copy->GetId());
    EXPECT_EQ(7, copy->GetIndex());
    // The Control and Alt flags add up to 6, so this also pins their numeric values.
    EXPECT_EQ(6, copy->GetFlags());
}
