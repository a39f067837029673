// The arithmetic of skinned windows: where titles go, how a nine-piece frame
// composes its face, where anchored boxes move, gauge bars, slider thumbs
// and values, and best sizes.

#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "skin/SkinButton.h"
#include "skin/SkinCheckBox.h"
#include "skin/SkinDocument.h"
#include "skin/SkinFrame.h"
#include "skin/SkinGauge.h"
#include "skin/SkinPanel.h"
#include "skin/SkinRadiobutton.h"
#include "skin/SkinSimpleFrame.h"
#include "skin/SkinSlider.h"
#include "skin/SkinStaticText.h"
#include "support/TempDir.h"

#include <wx/dcclient.h>

#include <functional>
#include <memory>

using namespace WidgetFixture;

namespace
{

// Widgets in a plain frame, which has no skin document: they start with
// blank images.
class SkinGeometryTest : public ::testing::Test
{
protected:
    // Destroying the host also destroys its children, and with them the widgets and skinned frames
    // the tests create in it, so no test deletes any.
    ~SkinGeometryTest() override
    {
        m_host->Destroy();
    }

    wxFrame* m_host = new wxFrame(nullptr, wxID_ANY, "host");
};

} // anonymous namespace

TEST(SkinTitle, PlacementFollowsAlignmentAndTitleBar)
{
    struct Case
    {
        wxRect bar;
        wxSkinTitlePosition alignment;
        wxSize text;
        int x;
        int y;
    };
    // The middle is x + w / 2 - text / 2, as in 0 + 50 - 10 = 40. Left starts one pixel inside the
    // bar, 28 + 1 = 29, and right ends one pixel before its end, 10 + 100 - 30 - 1 = 79.
    // Vertically the text sits one pixel above the bar's bottom: 5 + 20 - 10 - 1 = 14. Text as
    // tall as the bar therefore starts at -1.
    const Case cases[] = {
        {{0, 0, 101, 30}, wxSKIN_TITLE_MIDDLE, {20, 16}, 40, 13},
        {{28, 0, 504, 20}, wxSKIN_TITLE_LEFT, {80, 12}, 29, 7},
        {{10, 5, 100, 20}, wxSKIN_TITLE_RIGHT, {30, 10}, 79, 14},
        // Divisions truncate: 7 / 2 is 3 and 5 / 2 is 2.
        {{1, 0, 7, 4}, wxSKIN_TITLE_MIDDLE, {5, 4}, 2, -1},
    };
    for ( const Case& c : cases )
    {
        SCOPED_TRACE(testing::Message() << "bar x " << c.bar.x << " w " << c.bar.width);
        EXPECT_EQ(c.x, wxSkinFrameBase::TitleX(c.bar, c.alignment, c.text.x));
        EXPECT_EQ(c.y, wxSkinSimpleFrame::TitleY(c.bar, c.text.y));
    }
}

TEST(SkinGaugeBar, WidthIsTheValuesShareOfTheWindowPlusOne)
{
    struct Case
    {
        int w, range, value, bar;
    };
    // Half of the range in a window 200 wide gives 200 * 50 / 100 + 1 = 101. A value of -50 would
    // give -99 and is held at 0, while there is no upper limit.
    const Case cases[] = {
        {200, 100, 50, 101},
        {200, 100, 0, 1},       // a sliver even at 0
        {200, 0, 50, 0},        // no range: no bar
        {100, 10, 20, 201},     // wider than the window, which clips it
        {3, 7, 1, 1},           // 1.43 truncates
        {200, 100, -50, 0},
    };
    for ( const Case& c : cases )
        EXPECT_EQ(c.bar, wxSkinGauge::BarWidth(c.w, c.range, c.value))
            << c.w << " " << c.range << " " << c.value;
}

TEST(SkinSliderArithmetic, ThumbPositionsAndValuesFromThePointer)
{
    struct ThumbCase
    {
        int length, thumb, range, value, pos;
    };
    // The position is value * length / range, as in 1 * 100 / 3 = 33, but at most length - thumb
    // so that the thumb stays on the track. For value 12 of 10 on a track of 60 that is 60 - 20 =
    // 40, not 72.
    const ThumbCase thumbs[] = {
        {100, 10, 10, 0, 0},
        {100, 10, 10, 5, 50},
        {100, 10, 10, 10, 90},   // at the far end: flush with it
        {100, 10, 3, 1, 33},
        {60, 20, 10, 12, 40},
    };
    for ( const ThumbCase& c : thumbs )
        EXPECT_EQ(c.pos, wxSkinSlider::ThumbPosition(c.length, c.thumb, c.range, c.value))
            << c.length << " " << c.range << " " << c.value;

    struct ValueCase
    {
        int offset, length, range, value;
    };
    // The value is offset * range / length rounded down, so 57 * 10 / 100 gives 5 and the last
    // pixel, 99, gives 9. Pointers outside the track are held to 0 and to the range. A length or
    // range of 0 has to give 0 without dividing.
    const ValueCase values[] = {
        {57, 100, 10, 5},
        {150, 100, 10, 10},
        {-20, 100, 10, 0},
        {99, 100, 10, 9},
        {5, 0, 10, 0},            // a track without length
        {50, 100, 0, 0},
    };
    for ( const ValueCase& c : values )
        EXPECT_EQ(c.value, wxSkinSlider::ValueAt(c.offset, c.length, c.range))
            << c.offset << " " << c.length << " " << c.range;
}

TEST(SkinFrameAnchors, TopAnchoredBoxKeepsItsDistanceFromTheTopEdgesEnd)
{
    // The arguments are the home x, the current and the natural width of the top edge, and the
    // width of the top-left corner: 300 + 260 - 200 = 360.
    EXPECT_EQ(360, wxSkinFrame::AnchoredBoxX(300, 260, 200, 10));
    EXPECT_EQ(300, wxSkinFrame::AnchoredBoxX(300, 200, 200, 10));
    EXPECT_EQ(10, wxSkinFrame::AnchoredBoxX(50, 1, 200, 10));   // would be negative
    // 199 + 1 - 200 is exactly 0, which is not negative and so is kept; only results below 0 are
    // replaced by the corner's width.
    EXPECT_EQ(0, wxSkinFrame::AnchoredBoxX(199, 1, 200, 10));
}

TEST_F(SkinGeometryTest, NinePieceFaceComposesToAnySize)
{
    const wxColour tl(200, 0, 0), t(0, 200, 0), tr(0, 0, 200), l(200, 200, 0), r(0, 200, 200),
        bl(100, 0, 0), b(0, 100, 0), br(0, 0, 100), body(90, 90, 90);
    wxSkinFrame* frame = new wxSkinFrame(m_host, wxID_ANY, "nine");
    // Built before all pieces are there: false, nothing composed.
    EXPECT_FALSE(frame->BuildSkin(100, 80));

    frame->SetTopImage(Filled(30, 20, t));
    // The title bar already follows the top image before any face is composed.
    EXPECT_EQ(30, frame->GetTitleBar().width);
    // The top-left corner has a transparent pixel at its origin.
    wxImage corner = Filled(10, 20, tl);
    corner.SetRGB(0, 0, 255, 0, 255);
    corner.SetMaskColour(255, 0, 255);
    frame->SetTopLeftImage(corner);
    frame->SetTopRightImage(Filled(12, 20, tr));
    frame->SetBottomImage(Filled(1, 8, b));
    frame->SetBottomLeftImage(Filled(10, 8, bl));
    frame->SetBottomRightImage(Filled(12, 8, br));
    frame->SetLeftImage(Filled(5, 1, l));
    frame->SetRightImage(Filled(6, 1, r));
    // No body yet: it may be missing.
    EXPECT_TRUE(frame->BuildSkin(100, 80));
    frame->SetBodyImage(Filled(1, 1, body));

    struct Case
    {
        wxSize size;
        int middleTop;
    };
    // The top edge gets what the corners leave, 100 - 10 - 12 = 78 and 40 - 22 = 18. At width 15
    // that would be -7, so it is held at 1.
    const Case cases[] = {{{100, 80}, 78}, {{40, 60}, 18}, {{15, 10}, 1}};
    for ( const Case& c : cases )
    {
        SCOPED_TRACE(testing::Message() << c.size.x << " x " << c.size.y);
        ASSERT_TRUE(frame->BuildSkin(c.size.x, c.size.y));
        const wxImage& face = frame->GetComposedImage();
        ASSERT_EQ(c.size, face.GetSize());
        // The smallest size leaves one pixel for the middle: 10 + 12 + 1 = 23 wide and 20 + 8 + 1
        // = 29 high. It depends on the pieces only, so each case expects the same.
        EXPECT_EQ(wxSize(23, 29), frame->GetMinSize());
        EXPECT_EQ(10, frame->GetTitleBar().x);
        EXPECT_EQ(c.middleTop, frame->GetTitleBar().width);
        ASSERT_TRUE(face.HasMask());
        // The corner's transparent pixel must reach the face in the mask colour, or the frame's
        // shape would have no cut-out there.
        EXPECT_EQ(wxColour(255, 0, 255), wxColour(face.GetRed(0, 0), face.GetGreen(0, 0),
                                                  face.GetBlue(0, 0)));
        auto at = [&](int x, int y) {
            return wxColour(face.GetRed(x, y), face.GetGreen(x, y), face.GetBlue(x, y));
        };
        const int w = c.size.x, h = c.size.y;
        if ( w < 22 )
            continue;   // the corners overlap; only the sizes are defined
        // (1, 1) is taken because (0, 0) is the transparent pixel checked above.
        EXPECT_EQ(tl, at(1, 1));
        // The samples lie in the middle of each stretched piece. For 100 x 80 that is x = 10 + 39
        // = 49 on the top edge and y = 20 + 26 = 46 on the sides.
        EXPECT_EQ(t, at(10 + c.middleTop / 2, 5));
        EXPECT_EQ(tr, at(w - 1, 0));
        EXPECT_EQ(bl, at(0, h - 1));
        EXPECT_EQ(b, at(10 + (w - 22) / 2, h - 1));
        EXPECT_EQ(br, at(w - 1, h - 1));
        EXPECT_EQ(l, at(0, 20 + (h - 28) / 2));
        EXPECT_EQ(r, at(w - 1, 20 + (h - 28) / 2));
        EXPECT_EQ(body, at(w / 2, h / 2));
        // Below the corners, which are wider than the edges: body, not a hole.
        EXPECT_EQ(body, at(7, 20 + (h - 28) / 2));
        // At width 100 this is x 91: under the right corner, which covers 88 to 99, but left of
        // the side piece, which covers 94 to 99.
        EXPECT_EQ(body, at(w - 9, 20 + (h - 28) / 2));
    }
}

TEST_F(SkinGeometryTest, BoxAnchoredToTheTopFollowsTheStretchedTopEdge)
{
    wxSkinFrame* frame = new wxSkinFrame(m_host, wxID_ANY, "nine");
    // 200 is the natural width of the top edge, which the anchored box's distance is measured
    // against.
    frame->SetTopImage(Filled(200, 20, *wxGREEN));
    for ( auto set : {&wxSkinFrame::SetTopLeftImage, &wxSkinFrame::SetTopRightImage} )
        (frame->*set)(Filled(10, 20, *wxRED));
    for ( auto set : {&wxSkinFrame::SetBottomImage, &wxSkinFrame::SetBottomLeftImage,
                      &wxSkinFrame::SetBottomRightImage, &wxSkinFrame::SetLeftImage,
                      &wxSkinFrame::SetRightImage} )
        (frame->*set)(Filled(10, 10, *wxBLUE));
    frame->SetCloseBox(wxPoint(300, 3), Filled(8, 8, *wxWHITE));
    frame->SetCloseBoxAnchor(wxSKIN_ANCHOR_TOP);
    frame->SetMinimizeBox(wxPoint(150, 4), Filled(8, 8, *wxWHITE));
    // A box with this anchor is expected to stay where it was put at every width, like an absolute
    // one.
    frame->SetMinimizeBoxAnchor(wxSKIN_ANCHOR_TOP_RIGHT);

    struct Case
    {
        int width, closeX;
    };
    // mt = width - 20; close x = home 300 + mt - 200, or 10 when negative.
    const Case cases[] = {{280, 360}, {220, 300}, {400, 480}, {21, 101}, {30, 110}};
    // The cases run one after another on the same frame, so the position has to be worked out from
    // the home x each time. Adding to the last position would go wrong at the second width, where
    // the box returns from 360 to 300.
    for ( const Case& c : cases )
    {
        ASSERT_TRUE(frame->BuildSkin(c.width, 50));
        EXPECT_EQ(wxPoint(c.closeX, 3), frame->GetCloseBox()->GetPosition()) << c.width;
        EXPECT_EQ(wxPoint(150, 4), frame->GetMinimizeBox()->GetPosition()) << c.width;
    }

    // Home x 50: 50 + 1 - 200 is negative, so the box goes to W(TL).
    frame->SetMinimizeBoxAnchor(wxSKIN_ANCHOR_TOP);
    frame->GetMinimizeBox()->Move(50, 4);
    ASSERT_TRUE(frame->BuildSkin(21, 50));
    EXPECT_EQ(wxPoint(10, 4), frame->GetMinimizeBox()->GetPosition());
}

TEST_F(SkinGeometryTest, BestSizesOfTheWidgets)
{
    struct Case
    {
        const char* what;
        // std::function lets lambdas that return different widget classes share one table, as each
        // pointer converts to wxSkinWindow*.
        std::function<wxSkinWindow*(wxWindow*)> make;
        wxImage normal;
        wxSize best;
    };
    auto button = [](wxWindow* p) { return new wxSkinButton(p, wxID_ANY); };
    auto check = [](wxWindow* p) { return new wxSkinCheckBox(p, wxID_ANY); };
    auto radio = [](wxWindow* p) { return new wxSkinRadiobutton(p, wxID_ANY); };
    auto gauge = [](wxWindow* p) { return new wxSkinGauge(p, wxID_ANY); };
    auto slider = [](wxWindow* p) { return new wxSkinSlider(p, wxID_ANY); };
    auto panel = [](wxWindow* p) { return new wxSkinPanel(p, wxID_ANY); };
    const wxImage image = Filled(33, 17, *wxRED);
    // With an image the best size is the image's own. Without one each class has its own fixed
    // size, and for radio buttons and panels that is nothing at all.
    const Case cases[] = {
        {"button", button, image, {33, 17}},
        {"button", button, wxImage(), {10, 10}},
        {"check box", check, image, {33, 17}},
        {"check box", check, wxImage(), {25, 25}},
        {"radio button", radio, image, {33, 17}},
        {"radio button", radio, wxImage(), {0, 0}},
        {"gauge", gauge, image, {33, 17}},
        {"gauge", gauge, wxImage(), {70, 30}},
        {"slider", slider, image, {33, 17}},
        {"slider", slider, wxImage(), {70, 30}},
        {"panel", panel, image, {33, 17}},
        {"panel", panel, wxImage(), {0, 0}},
    };
    for ( const Case& c : cases )
    {
        wxSkinWindow* widget = c.make(m_host);
        // This also passes on the empty images, which replace the 1 x 1 picture a new widget
        // starts with; otherwise the cases without an image would measure that picture.
        widget->SetNormalImage(c.normal);
        EXPECT_EQ(c.best, widget->GetBestSize()) << c.what << (c.normal.IsOk() ? " with" : " without")
                                                 << " an image";
    }

    // A label decides a button's best size: its extent in the context's font, plus 6.
    auto* labelled = new wxSkinButton(m_host, wxID_ANY, "Save & Exit");
    labelled->SetNormalImage(image);
    // A single & marks the shortcut key and is dropped from the label, which leaves the two spaces
    // around it.
    EXPECT_EQ("Save  Exit", labelled->GetLabel());
    const wxSize extent = wxClientDC(labelled).GetTextExtent("Save  Exit");
    // The 33 x 17 image is set but does not count once there is a label.
    EXPECT_EQ(extent + wxSize(6, 6), labelled->GetBestSize());
}

TEST_F(SkinGeometryTest, WidgetShapeFollowsTheNormalImageAtEachSize)
{
    auto* button = new wxSkinButton(m_host, wxID_ANY, wxString(), wxPoint(0, 0), wxSize(40, 40));
    button->SetNormalImage(Framed(40, 40, 10, *wxGREEN));
    button->SetSize(80, 40);
    // The border scales with the window: about 20 pixels across, 10 down.
    const wxRegion shape = button->GetWindowShape();
    // The test points keep a pixel or two of distance from the expected border at 20, since
    // scaling may shift it slightly.
    EXPECT_EQ(wxOutRegion, shape.Contains(wxPoint(18, 20)));
    EXPECT_EQ(wxInRegion, shape.Contains(wxPoint(22, 20)));
    EXPECT_EQ(wxOutRegion, shape.Contains(wxPoint(40, 9)));

    // A window without width keeps the shape it had.
    button->SetSize(0, 40);
    // An image cannot be scaled to a width of 0, so the last shape stays. shape is a copy taken
    // before the resize, so the region is not compared with itself.
    EXPECT_TRUE(button->GetWindowShape() == shape);
}

TEST_F(SkinGeometryTest, PanelsTakeTheSizeOfTheirBackground)
{
    // No "default" panel in the skin: the 1 x 1 black fallback.
    wxSkinPanel* bare = new wxSkinPanel(m_host, wxID_ANY, wxPoint(4, 5));
    EXPECT_EQ(wxRect(4, 5, 1, 1), bare->GetRect());

    // In a skinned frame, the default of its document.
    TestingSupport::TempDir dir;
    dir.Write("panel.png", PngBytes(Filled(40, 30, *wxBLUE)));
    auto document = std::make_shared<wxSkinDocument>();
    ASSERT_TRUE(document->LoadSkin(dir.Write("skin.xml",
        "<s><Panels><default background='panel.png'/></Panels></s>")));
    auto* skinned = new wxSkinSimpleFrame(m_host, wxID_ANY, "skinned");
    // The document has to be set before the panel is created, because the panel takes its
    // background and size when it is constructed.
    skinned->SetSkinDocument(document);
    wxSkinPanel* panel = new wxSkinPanel(skinned, wxID_ANY, wxPoint(4, 5), wxSize(200, 200));
    // The background's 40 x 30 wins over the requested 200 x 200; only the position is taken from
    // the caller.
    EXPECT_EQ(wxRect(4, 5, 40, 30), panel->GetRect());

    // A default whose background does not load: an empty image, a 0 x 0 panel.
    document->Clear();
    ASSERT_TRUE(document->LoadSkin(dir.Write("broken.xml",
        "<s><Panels><default background='none.png'/></Panels></s>")));
    wxSkinPanel* empty = new wxSkinPanel(skinned, wxID_ANY, wxPoint(4, 5), wxSize(200, 200));
    // A default that exists but does not load is not replaced by the 1 x 1 fallback, which is kept
    // for skins without a default.
    EXPECT_FALSE(empty->GetNormalImage().IsOk());
    EXPECT_EQ(wxRect(4, 5, 0, 0), empty->GetRect());
}

TEST_F(SkinGeometryTest, StaticTextIsExactlyItsRenderedLabel)
{
    auto* text = new wxSkinStaticText(m_host, wxID_ANY, "Hello", wxPoint(7, 8));
    text->SetForegroundColour(*wxBLACK);
    text->SetLabel("Hello");
    // The label is measured apart from the widget's own code but in the widget's font. The lambda
    // ends the device context before the widget is examined.
    const wxSize extent = [&] {
        wxClientDC dc(text);
        dc.SetFont(text->GetFont());
        return dc.GetTextExtent("Hello");
    }();
    EXPECT_EQ(extent, text->GetNormalImage().GetSize());
    // No size was passed in, so the control took it from its text while keeping its position.
    EXPECT_EQ(wxRect(wxPoint(7, 8), extent), text->GetRect());
    ASSERT_TRUE(text->GetNormalImage().HasMask());
    // The letters are opaque, the space around them is cut away.
    const wxRegion& shape = text->GetWindowShape();
    EXPECT_FALSE(shape.IsEmpty());
    // The first pixel lies in the blank space above the H, so it belongs to the part that is cut
    // away.
    EXPECT_EQ(wxOutRegion, shape.Contains(wxPoint(0, 0)));

    // An empty label is allowed and makes the control 0 x 0, without keeping the old picture's
    // size or moving it.
    text->SetLabel(wxString());
    EXPECT_EQ(wxSize(0, 0), text->GetSize());
    EXPECT_EQ(wxPoint(7, 8), text->GetPosition());
}
