// Cell layout, hit testing and the scroll range of the thumbnail list.

#include "ThumbnailFixture.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>

namespace
{

int CaptionHeightOf(wxWindow* window)
{
    wxClientDC dc(window);
    dc.SetFont(window->GetFont());
    return dc.GetTextExtent("X").y;
}

} // anonymous namespace

using ThumbnailGeometry = ThumbnailFixture;

TEST_F(ThumbnailGeometry, TwoCaptionCellsOfTheContactListStackInOneColumn)
{
    Build(3);
    const int h = CaptionHeightOf(m_ctrl);
    ASSERT_GT(h, 0);
    EXPECT_EQ(h, m_ctrl->GetCaptionHeight());
    EXPECT_EQ(wxSize(253, 11 + 2 * h), m_ctrl->GetCellSize());

    for ( int n = 0; n < 3; ++n )
    {
        wxRect rect;
        ASSERT_TRUE(m_ctrl->ItemRect(n, rect, false));
        EXPECT_EQ(wxRect(2, 2 + n * (13 + 2 * h), 253, 11 + 2 * h), rect) << "item " << n;

        int row = -1, column = -1;
        ASSERT_TRUE(m_ctrl->ItemRowColumn(n, m_ctrl->GetClientSize(), row, column));
        EXPECT_EQ(n, row);
        EXPECT_EQ(0, column);

        // The picture is centred in the cell; with two captions it stays centred.
        wxRect picture;
        ASSERT_TRUE(m_ctrl->ItemPictureRect(n, picture, false));
        EXPECT_EQ(wxRect(4, rect.y + (rect.height - 3) / 2, 249, 3), picture);
    }
}

TEST_F(ThumbnailGeometry, OneCaptionCellsFillRowsAndLiftThePicture)
{
    Build(10, wxVSCROLL, wxSize(40, 30), wxSize(200, 300));
    const int h = m_ctrl->GetCaptionHeight();
    const wxSize cell(44, 30 + h + 6);
    EXPECT_EQ(cell, m_ctrl->GetCellSize());

    // 200 / (44 + 2) = 4 items per row: item 5 is the second of the second row.
    int row = -1, column = -1;
    ASSERT_TRUE(m_ctrl->ItemRowColumn(5, m_ctrl->GetClientSize(), row, column));
    EXPECT_EQ(1, row);
    EXPECT_EQ(1, column);

    wxRect rect, picture;
    ASSERT_TRUE(m_ctrl->ItemRect(5, rect, false));
    EXPECT_EQ(wxRect(2 + 46, 2 + cell.y + 2, cell.x, cell.y), rect);
    ASSERT_TRUE(m_ctrl->ItemPictureRect(5, picture, false));
    EXPECT_EQ(wxRect(rect.x + 2, rect.y + (cell.y - 30) / 2 - h / 2, 40, 30), picture);

    // Narrower than one cell, every row still holds one item.
    ASSERT_TRUE(m_ctrl->ItemRowColumn(5, wxSize(30, 300), row, column));
    EXPECT_EQ(5, row);
    EXPECT_EQ(0, column);
}

TEST_F(ThumbnailGeometry, NegativePictureSizeGivesEmptyPictures)
{
    Build(3, wxVSCROLL, wxDefaultSize);
    EXPECT_EQ(wxSize(0, 0), m_ctrl->GetPictureSize());
    EXPECT_EQ(wxSize(4, m_ctrl->GetCaptionHeight() + 6), m_ctrl->GetCellSize());
    int n = -1;
    EXPECT_TRUE(m_ctrl->HitTest(wxPoint(2, 2), n));
    EXPECT_EQ(0, n);
}

TEST_F(ThumbnailGeometry, IndicesOutsideTheListAreRefused)
{
    Build(3);
    wxRect rect;
    int row = 0, column = 0;
    wxMemoryDC dc;
    for ( int n : { -1, 3, 100 } )
    {
        EXPECT_FALSE(m_ctrl->ItemRect(n, rect)) << n;
        EXPECT_FALSE(m_ctrl->ItemPictureRect(n, rect)) << n;
        EXPECT_FALSE(m_ctrl->ItemRowColumn(n, m_ctrl->GetClientSize(), row, column)) << n;
        EXPECT_EQ(nullptr, m_ctrl->GetItem(n)) << n;
        EXPECT_FALSE(m_ctrl->DrawItem(n, dc, rect, 0)) << n;
        EXPECT_FALSE(m_ctrl->DrawItemBackground(n, dc, rect, rect, 0)) << n;
        EXPECT_FALSE(m_ctrl->IsSelected(n)) << n;
    }
    m_ctrl->SetFocusItem(3);
    m_ctrl->Select(3);
    m_ctrl->Delete(3);
    EXPECT_EQ(3, m_ctrl->GetCount());
    EXPECT_EQ(-1, m_ctrl->GetFocusItem());
    EXPECT_TRUE(m_ctrl->GetSelections().empty());
}

TEST_F(ThumbnailGeometry, ScrollRangeCoversTheLastRowInUnitsOfTenPixels)
{
    Build(0);
    int unitX = -1, unitY = -1;
    m_ctrl->GetScrollPixelsPerUnit(&unitX, &unitY);
    EXPECT_EQ(0, unitX);
    EXPECT_EQ(0, unitY);
    EXPECT_FALSE(m_ctrl->Navigate(WXK_DOWN, 0));

    for ( int i = 0; i < 11; ++i )
        m_ctrl->Append(new CountingItem(m_draws, i));
    m_ctrl->GetScrollPixelsPerUnit(&unitX, &unitY);
    EXPECT_EQ(0, unitX);
    EXPECT_EQ(10, unitY);

    // 11 rows: total height 11 * pitch + 2; the range is rounded up to whole
    // units, so the last row can be scrolled into view completely.
    const int pitch = m_ctrl->GetCellSize().y + 2;
    const int total = 11 * pitch + 2;
    EXPECT_EQ((total + 9) / 10 * 10, m_ctrl->GetVirtualSize().y);

    m_ctrl->Scroll(0, 1000);
    wxRect last;
    ASSERT_TRUE(m_ctrl->ItemRect(10, last, true));
    EXPECT_LE(last.GetBottom(), m_ctrl->GetClientSize().y - 1);
    EXPECT_GE(last.GetBottom(), m_ctrl->GetClientSize().y - 12);

    // Transformed rectangles are the scrolled ones moved by the view start.
    wxRect logical;
    ASSERT_TRUE(m_ctrl->ItemRect(10, logical, false));
    EXPECT_EQ(logical.y - 10 * m_ctrl->GetViewStart().y, last.y);

    // Removing items lowers the view start to what is still scrollable.
    while ( m_ctrl->GetCount() > 2 )
        m_ctrl->Delete(0);
    EXPECT_EQ(0, m_ctrl->GetViewStart().y);
}

TEST_F(ThumbnailGeometry, HitTestFindsCellsButNotTheGapsAroundThem)
{
    Build(0, wxVSCROLL, wxSize(40, 30), wxSize(160, 300));
    for ( int i = 0; i < 7; ++i )
        m_ctrl->Append(new CountingItem(m_draws, i));
    // 160 / 46 = 3 per row; cells 44 wide at x = 2, 48, 94; rows at y = 2 + k * pitch.
    const int cellHeight = m_ctrl->GetCellSize().y;
    const int pitch = cellHeight + 2;

    const struct
    {
        wxPoint point;
        int expected;   // -1: no hit
    } cases[] =
    {
        { {2, 2}, 0 },
        { {45, 2 + cellHeight - 1}, 0 },        // bottom right pixel of cell 0
        { {1, 10}, -1 },                        // left of the first column
        { {10, 1}, -1 },                        // above the first row
        { {46, 10}, -1 },                       // gap between columns
        { {47, 10}, -1 },
        { {48, 10}, 1 },
        { {139, 10}, -1 },                      // right of the last column
        { {145, 10}, -1 },
        { {10, 2 + cellHeight}, -1 },           // gap between rows
        { {10, 2 + cellHeight + 1}, -1 },
        { {10, 2 + pitch}, 3 },
        { {50, 2 + 2 * pitch}, -1 },            // after the last item, in its row
        { {10, 2 + 3 * pitch}, -1 },            // below all rows
    };
    for ( const auto& c : cases )
    {
        int n = -1;
        EXPECT_EQ(c.expected != -1, m_ctrl->HitTest(c.point, n)) << c.point.x << "," << c.point.y;
        if ( c.expected != -1 )
        {
            EXPECT_EQ(c.expected, n) << c.point.x << "," << c.point.y;
        }
    }

    // Points are in window coordinates: scrolled by one unit, row 1 starts 10 pixels higher.
    m_ctrl->SetClientSize(160, 60);
    m_ctrl->UpdateScrollbars();
    m_ctrl->Scroll(0, 1);
    ASSERT_EQ(1, m_ctrl->GetViewStart().y);
    int n = -1;
    EXPECT_TRUE(m_ctrl->HitTest(wxPoint(10, 2 + pitch - 10), n));
    EXPECT_EQ(3, n);
    EXPECT_FALSE(m_ctrl->HitTest(wxPoint(10, 2 + pitch - 11), n));
}
