// What the panel shows on the screen: every logical button paints the look of
// its state, enabled or disabled, and none of its hidden looks.

#include "PanelFixture.h"

#include "skin/SkinButton.h"
#include "messaging/GatewayProtocol.h"
#include "messaging/sim/SimClient.h"
#include "support/EventLoop.h"
#include "support/Pictures.h"

using TestingSupport::RunLoopUntil;
using TestingSupport::ScreenPixel;

namespace
{

// The middle of the look, where every button image is opaque and the three
// camera looks differ.
wxColour ExpectedMiddle(const wxSkinButton& look)
{
    const wxImage& image = look.IsEnabled() ? look.GetNormalImage() : look.GetDisabledImage();
    const int x = image.GetWidth() / 2;
    const int y = image.GetHeight() / 2;
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

} // anonymous namespace

TEST_F(PanelTest, ButtonsPaintTheLookOfTheirState)
{
    MySkinFrame* panel = Open();
    ASSERT_TRUE(WaitUntilAttached());
    ASSERT_TRUE(WaitUntilGreeted());
    m_sim->ReceiveMessage("gw", GatewayReplyText::Camera1Selected);
    ASSERT_TRUE(RunLoopUntil([&] { return panel->GetLooks().GetSelectedCamera() == 1; }));
    EXPECT_EQ((std::vector<int>{ 2, 0, 1, 0 }), CameraStates(*panel));

    // The pointer is away from the buttons (see Open), so none shows its
    // pointer-over look.
    for ( const MyStateButton* button :
          { &panel->GetCameraButton(1), &panel->GetCameraButton(2), &panel->GetCameraButton(3),
            &panel->GetSelectModeButton(), &panel->GetPlayButton() } )
    {
        const wxSkinButton& shown = *button->GetCurrentButton();
        SCOPED_TRACE(shown.GetToolTipText());
        const wxRect rect = shown.GetScreenRect();
        const wxPoint middle(rect.x + rect.width / 2, rect.y + rect.height / 2);
        const wxColour expected = ExpectedMiddle(shown);
        EXPECT_TRUE(RunLoopUntil([&] { return ScreenPixel(middle) == expected; }, 3000))
            << "screen " << ScreenPixel(middle).GetAsString(wxC2S_CSS_SYNTAX)
            << ", look " << expected.GetAsString(wxC2S_CSS_SYNTAX);
    }
    // The three camera looks differ where they were read.
    EXPECT_NE(ExpectedMiddle(*panel->GetCameraButton(1).GetCurrentButton()),
              ExpectedMiddle(*panel->GetCameraButton(2).GetCurrentButton()));
    EXPECT_NE(ExpectedMiddle(*panel->GetCameraButton(2).GetCurrentButton()),
              ExpectedMiddle(*panel->GetCameraButton(3).GetCurrentButton()));
    EXPECT_NE(ExpectedMiddle(*panel->GetCameraButton(1).GetCurrentButton()),
              ExpectedMiddle(*panel->GetCameraButton(3).GetCurrentButton()));
}
