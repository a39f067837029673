// The control panel's skin on a skinned simple frame with its boxes and a few
// buttons: the screen must show exactly the skin, each button's opaque
// pixels over it and the frame's face through their transparent ones.
//
// Set VANTOR_DEMO_PAUSE_MS to keep the frame on the screen that long, for a
// look or a screenshot.

#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "skin/SkinButton.h"
#include "skin/SkinDocument.h"
#include "skin/SkinSimpleFrame.h"
#include "support/EventLoop.h"

#include <wx/weakref.h>

#include <cstdlib>
#include <memory>

using namespace WidgetFixture;

namespace
{

// The face as it should look: the skin, then every shown child's normal
// image through its mask. Pixels the frame's shape cuts away stay masked.
wxImage ExpectedFace(const wxSkinSimpleFrame& frame)
{
    wxImage face = frame.GetCurrentSkin().Copy();
    for ( const wxWindow* child : frame.GetChildren() )
    {
        const auto* button = dynamic_cast<const wxSkinButton*>(child);
        if ( !button || !button->IsShown() )
            continue;
        const wxImage& image = button->GetNormalImage();
        const wxPoint at = button->GetPosition();
        for ( int y = 0; y < image.GetHeight(); ++y )
            for ( int x = 0; x < image.GetWidth(); ++x )
                if ( !image.HasMask() || !image.IsTransparent(x, y) )
                    face.SetRGB(at.x + x, at.y + y, image.GetRed(x, y), image.GetGreen(x, y),
                                image.GetBlue(x, y));
    }
    return face;
}

} // anonymous namespace

TEST(SkinDemo, ShippedSkinShowsItsFrameBoxesAndButtons)
{
    auto document = std::make_shared<wxSkinDocument>();
    ASSERT_TRUE(document->LoadSkin(VANTOR_SOURCE_DIR "/skinfiles/MiniVantorSkin/skin.xml"));

    auto* frame = new wxSkinSimpleFrame(nullptr, wxID_ANY, document->GetSkinName(), wxImage(),
                                        wxPoint(40, 40));
    frame->SetSkinDocument(document);
    ASSERT_TRUE(document->RegisterWindow("PlayerFrame", frame));
    for ( const char* name : {"button_add", "button_selectMode", "button_cam1_online",
                              "button_cam2", "button_record", "button_play", "button_stop",
                              "button_mute"} )
        ASSERT_TRUE(document->RegisterWindow(name, new wxSkinButton(frame, wxID_ANY)));
    document->ApplySkins();
    ASSERT_NE(nullptr, frame->GetCloseBox());
    ASSERT_NE(nullptr, frame->GetMinimizeBox());
    MoveTo(wxPoint(1000, 900));
    ShowAndWait(*frame);
    if ( const char* pause = std::getenv("VANTOR_DEMO_PAUSE_MS") )
        TestingSupport::RunLoopFor(std::atoi(pause)); // time for a person to look

    const wxImage expected = ExpectedFace(*frame);
    const wxImage screen = ScreenImage(wxRect(frame->GetScreenPosition(), expected.GetSize()));
    ASSERT_EQ(expected.GetSize(), screen.GetSize());
    const wxRect title = frame->GetTitleBar();
    int compared = 0;
    int wrong = 0;
    for ( int y = 0; y < expected.GetHeight(); ++y )
        for ( int x = 0; x < expected.GetWidth(); ++x )
        {
            // The title text is the toolkit's; the cut-away corners show the desktop.
            if ( title.Contains(x, y) || expected.IsTransparent(x, y) )
                continue;
            ++compared;
            if ( expected.GetRed(x, y) != screen.GetRed(x, y)
                 || expected.GetGreen(x, y) != screen.GetGreen(x, y)
                 || expected.GetBlue(x, y) != screen.GetBlue(x, y) )
                ++wrong;
        }
    EXPECT_GT(compared, expected.GetWidth() * expected.GetHeight() / 2);
    EXPECT_EQ(0, wrong) << "of " << compared << " pixels";

    wxWeakRef<wxSkinSimpleFrame> gone(frame);
    frame->Destroy();
    TestingSupport::RunLoopUntil([&] { return !gone; });
}
