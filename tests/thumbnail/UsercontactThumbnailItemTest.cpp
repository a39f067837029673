// The contact row: its built-in pictures, where it draws them and its name,
// and how long names are cut.

#include <gtest/gtest.h>

#include "thumbnail/ThumbnailCtrl.h"
#include "thumbnail/UsercontactPictures.h"
#include "thumbnail/UsercontactThumbnailItem.h"

#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/settings.h>

#include <functional>

namespace
{

// The cell of the first row of the contact list, in scrolled coordinates.
const wxRect ROW(2, 2, 253, 45);

// Paints on a grey backdrop with a transparent pen, as the list leaves the
// context before its items draw.
wxImage Render(const std::function<void(wxDC&)>& paint)
{
    wxBitmap bitmap(260, 50, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(wxColour(240, 240, 240)));
    dc.Clear();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    paint(dc);
    dc.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

wxImage RenderItem(wxThumbnailItem& item, bool* result = nullptr)
{
    return Render([&](wxDC& dc)
    {
        const bool drawn = item.Draw(dc, nullptr, ROW, 0);
        if ( result )
            *result = drawn;
    });
}

// The row as it must look: white rounded row, status tile at x = 4, name at
// x = 30, mark at x = 227, each centred in the row's height (the name 10
// pixels above the middle).
wxImage RenderExpectedRow(int status, const wxString& shownName, bool gateway)
{
    return Render([&](wxDC& dc)
    {
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRoundedRectangle(2, ROW.y, ROW.width, ROW.height, 5);
        dc.DrawBitmap(UsercontactPictures::Status(status), 4, ROW.y + 11);
        dc.DrawText(shownName, 30, ROW.y + 12);
        dc.DrawBitmap(UsercontactPictures::Mark(gateway ? 1 : 0), 227, ROW.y + 11);
    });
}

bool SameImage(const wxImage& a, const wxImage& b)
{
    return a.GetSize() == b.GetSize() &&
           memcmp(a.GetData(), b.GetData(), a.GetWidth() * a.GetHeight() * 3) == 0;
}

wxColour PixelOf(const wxBitmap& bitmap, int x, int y)
{
    const wxImage image = bitmap.ConvertToImage();
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

} // anonymous namespace

TEST(UsercontactPictures, AreOpaqueTilesAndBoxesOfTheirSizes)
{
    for ( int i = 0; i < UsercontactPictures::StatusCount; ++i )
    {
        const wxBitmap& tile = UsercontactPictures::Status(i);
        EXPECT_EQ(wxSize(23, 23), tile.GetSize()) << i;
        EXPECT_EQ(nullptr, tile.GetMask()) << i;
        EXPECT_FALSE(tile.ConvertToImage().HasAlpha()) << i;
    }
    for ( int i = 0; i < UsercontactPictures::MarkCount; ++i )
    {
        const wxBitmap& mark = UsercontactPictures::Mark(i);
        EXPECT_EQ(wxSize(24, 22), mark.GetSize()) << i;
        EXPECT_EQ(nullptr, mark.GetMask()) << i;
        EXPECT_FALSE(mark.ConvertToImage().HasAlpha()) << i;
    }

    EXPECT_TRUE(UsercontactPictures::Status(3).IsSameAs(UsercontactPictures::Status(0)));
    const int distinct[] = { 0, 1, 2, 4, 5 };
    for ( int a : distinct )
    {
        for ( int b : distinct )
        {
            if ( a < b )
            {
                EXPECT_FALSE(SameImage(UsercontactPictures::Status(a).ConvertToImage(),
                                       UsercontactPictures::Status(b).ConvertToImage()))
                    << a << " and " << b;
            }
        }
    }
    EXPECT_FALSE(SameImage(UsercontactPictures::Mark(0).ConvertToImage(),
                           UsercontactPictures::Mark(1).ConvertToImage()));
}

TEST(UsercontactPictures, TileColoursTellTheStatus)
{
    // A pixel on the tile near its left edge, clear of the white symbol.
    const auto tile = [](int status) { return PixelOf(UsercontactPictures::Status(status), 3, 11); };

    const wxColour offline = tile(0);
    EXPECT_LT(std::abs(offline.Red() - offline.Blue()), 20);
    EXPECT_GT(offline.Red(), 180);
    for ( int green : { 1, 5 } )
        EXPECT_GT(tile(green).Green(), tile(green).Red() + 60) << green;
    EXPECT_GT(tile(2).Red(), tile(2).Blue() + 100);
    EXPECT_GT(tile(2).Green(), tile(2).Blue() + 60);
    EXPECT_GT(tile(4).Red(), tile(4).Green() + 100);

    // The corners are the white of the row, the tiles are rounded.
    for ( int status : { 0, 1, 2, 4, 5 } )
        EXPECT_EQ(*wxWHITE, PixelOf(UsercontactPictures::Status(status), 0, 0)) << status;

    // The ticked box has green inside it where the empty box is light grey.
    const wxColour empty = PixelOf(UsercontactPictures::Mark(0), 11, 14);
    const wxColour ticked = PixelOf(UsercontactPictures::Mark(1), 11, 14);
    EXPECT_LT(std::abs(empty.Red() - empty.Green()), 20);
    EXPECT_GT(ticked.Green(), ticked.Red() + 60);
}

TEST(UsercontactThumbnailItem, DrawsTileNameAndMarkAtTheirPlaces)
{
    const struct
    {
        int status;
        bool gateway;
    } cases[] = { {0, false}, {1, true}, {2, false}, {4, true}, {5, false} };
    for ( const auto& c : cases )
    {
        wxUsercontactThumbnailItem item("", c.status, "Alice", "alice.cam", c.gateway);
        bool drawn = false;
        EXPECT_TRUE(SameImage(RenderExpectedRow(c.status, "Alice", c.gateway),
                              RenderItem(item, &drawn))) << "status " << c.status;
        EXPECT_TRUE(drawn);
    }

    // The mark follows the flag that the owner sets.
    wxUsercontactThumbnailItem item("", 1, "Bob", "bob", false);
    item.SetGateway(true);
    EXPECT_TRUE(SameImage(RenderExpectedRow(1, "Bob", true), RenderItem(item)));
    EXPECT_EQ("bob", item.GetHandle());
}

TEST(UsercontactThumbnailItem, StatusThreeLooksLikeStatusZero)
{
    wxUsercontactThumbnailItem three("", 3, "Carol", "carol", false);
    wxUsercontactThumbnailItem zero("", 0, "Carol", "carol", false);
    EXPECT_TRUE(SameImage(RenderItem(zero), RenderItem(three)));

    // Out of range, the offline tile is shown rather than reading past the pictures.
    for ( int status : { -1, 6 } )
    {
        wxUsercontactThumbnailItem odd("", status, "Carol", "carol", false);
        EXPECT_EQ(0, odd.GetStatusIndex());
        EXPECT_TRUE(SameImage(RenderItem(zero), RenderItem(odd))) << status;
    }
}

TEST(UsercontactThumbnailItem, NamesLongerThanTwentyFiveUnitsAreCut)
{
    const wxString exactly25 = "abcdefghijklmnopqrstuvwxy";
    const wxString just26 = exactly25 + "z";
    ASSERT_EQ(25u, exactly25.length());

    wxUsercontactThumbnailItem whole("", 1, exactly25, "h", false);
    EXPECT_TRUE(SameImage(RenderExpectedRow(1, exactly25, false), RenderItem(whole)));

    wxUsercontactThumbnailItem cut("", 1, just26, "h", false);
    const wxImage drawn = RenderItem(cut);
    EXPECT_TRUE(SameImage(RenderExpectedRow(1, exactly25 + "...", false), drawn));
    EXPECT_FALSE(SameImage(RenderExpectedRow(1, just26, false), drawn));

    // Lengths count UTF-16 code units: a character beyond the basic plane
    // counts two, and is never split in half.
    const wxString emoji = wxString::FromUTF8("\xF0\x9F\x98\x80");
    const struct
    {
        wxString name;
        wxString shown;
    } cases[] =
    {
        { exactly25.Left(23) + emoji, exactly25.Left(23) + emoji },
        { exactly25.Left(24) + emoji, exactly25.Left(24) + "..." },
        { exactly25 + emoji, exactly25 + "..." },
        { "", "" },
    };
    for ( const auto& c : cases )
        EXPECT_EQ(c.shown, wxUsercontactThumbnailItem("", 0, c.name, "h", false).GetShownName());
}

TEST(ThumbnailItem, BaseClassDrawsNothing)
{
    wxThumbnailItem item("picture.png");
    EXPECT_EQ("picture.png", item.GetFileName());
    bool drawn = true;
    const wxImage blank = Render([](wxDC&) {});
    EXPECT_TRUE(SameImage(blank, RenderItem(item, &drawn)));
    EXPECT_FALSE(drawn);
    EXPECT_FALSE(item.LoadPicture(nullptr, false));

    wxUsercontactThumbnailItem contact("", 1, "Dan", "dan", false);
    wxMemoryDC dc;
    EXPECT_TRUE(contact.DrawBackground(dc, nullptr, ROW, ROW, 0, 0));
}
