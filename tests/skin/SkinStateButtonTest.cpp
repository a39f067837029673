// Three-state buttons on the screen: whatever happens to the window, only the
// look of the current state shows at the button's place.

#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "skin/MyStateButton.h"
#include "skin/SkinButton.h"
#include "skin/SkinDocument.h"
#include "skin/SkinSimpleFrame.h"
#include "support/EventLoop.h"
#include "support/InputBarrier.h"
#include "support/TempDir.h"

#include <wx/weakref.h>

#include <memory>

using namespace WidgetFixture;
using TestingSupport::InputBarrier;
using TestingSupport::RunLoopUntil;
using TestingSupport::TempDir;

namespace
{

const wxColour Grey(128, 128, 128);
const wxColour Idle(0, 160, 0);
const wxColour IdleOver(0, 0, 200);
const wxColour Off(0, 160, 160);
const wxColour Active(200, 0, 0);
const wxColour ActiveOver(220, 220, 0);

const wxRect ButtonRect(100, 80, 40, 30);

// A shown skinned frame holding one three-state button, styled by a skin
// that describes its three looks at one place, all of them shown, as the
// panel's skin does.
class SkinStateButtonTest : public ::testing::Test
{
protected:
    SkinStateButtonTest()
    {
        m_frame = new wxSkinSimpleFrame(nullptr, wxID_ANY, "states", wxImage(),
                                        wxPoint(100, 100));
        m_frame->SetSkinDocument(m_document);
        m_frame->SetSkin(Filled(300, 200, Grey));
        m_frame->SetTitleBar(wxRect(0, 0, 300, 20));
        // A frame without a sizer stretches a lone child over its client area.
        new wxWindow(m_frame, wxID_ANY, wxPoint(299, 199), wxSize(1, 1));

        const wxWindowID ids[MyStateButton::StateCount] = {wxID_ANY, wxID_ANY, wxID_ANY};
        m_button.Create(m_frame, ids, "add");
        LoadSkin();
        const char* const names[] = {"button_add", "button_add_off", "button_add_active"};
        for ( int state = 0; state < MyStateButton::StateCount; ++state )
            m_document->RegisterWindow(names[state], m_button.GetButton(state));
        m_document->ApplySkins();
    }

    ~SkinStateButtonTest() override
    {
        wxWeakRef<wxSkinSimpleFrame> frame(m_frame);
        m_frame->Destroy();
        RunLoopUntil([&] { return !frame; });
    }

    void LoadSkin()
    {
        m_dir.Write("idle.png", PngBytes(Filled(40, 30, Idle)));
        m_dir.Write("idle_over.png", PngBytes(Filled(40, 30, IdleOver)));
        m_dir.Write("off.png", PngBytes(Filled(40, 30, Off)));
        m_dir.Write("active.png", PngBytes(Filled(40, 30, Active)));
        m_dir.Write("active_over.png", PngBytes(Filled(40, 30, ActiveOver)));
        ASSERT_TRUE(m_document->LoadSkin(m_dir.Write("skin.xml", R"(<s><Buttons>
            <button_add normal="idle.png" over="idle_over.png" pos="100,80" size="40,30"/>
            <button_add_off normal="off.png" pos="100,80" size="40,30"/>
            <button_add_active normal="active.png" over="active_over.png" pos="100,80"
                               size="40,30"/>
          </Buttons></s>)")));
    }

    // How many pixels of the button's place on the screen are not colour.
    int PixelsOtherThan(const wxColour& colour) const
    {
        const wxImage shot = ScreenImage(
            wxRect(m_frame->ClientToScreen(ButtonRect.GetPosition()), ButtonRect.GetSize()));
        int others = 0;
        for ( int y = 0; y < shot.GetHeight(); ++y )
            for ( int x = 0; x < shot.GetWidth(); ++x )
                if ( wxColour(shot.GetRed(x, y), shot.GetGreen(x, y), shot.GetBlue(x, y)) != colour )
                    ++others;
        return others;
    }

    // Waits until the button's place shows colour alone; the number of other
    // pixels it still showed at the end.
    int SettlesOn(const wxColour& colour) const
    {
        int others = 0;
        RunLoopUntil([&] { return (others = PixelsOtherThan(colour)) == 0; }, 3000);
        return others;
    }

    // What stays on the screen after the current look was shown: whatever the
    // window system still had to say is handled and painted first.
    int StaysOn(const wxColour& colour) const
    {
        EXPECT_TRUE(InputBarrier());
        m_frame->Update();
        return SettlesOn(colour);
    }

    wxPoint ButtonCentre() const
    {
        return m_frame->ClientToScreen(ButtonRect.GetPosition() + wxSize(20, 15));
    }

    TempDir m_dir;
    std::shared_ptr<wxSkinDocument> m_document = std::make_shared<wxSkinDocument>();
    wxSkinSimpleFrame* m_frame = nullptr;
    MyStateButton m_button;
};

} // anonymous namespace

TEST_F(SkinStateButtonTest, OnlyTheCurrentLookShowsAfterExposureMovesAndHover)
{
    ShowAndWait(*m_frame);
    EXPECT_EQ(0, StaysOn(Idle));

    struct Look
    {
        int state;
        wxColour normal;
        wxColour over;
    };
    const Look looks[] = {{2, Active, ActiveOver}, {1, Off, Off}, {0, Idle, IdleOver},
                          {2, Active, ActiveOver}};
    for ( const Look& look : looks )
    {
        SCOPED_TRACE(testing::Message() << "state " << look.state);
        m_button.SetState(look.state);
        EXPECT_EQ(0, SettlesOn(look.normal)) << "after the change";

        // Another window registers its widgets and applies the skin again,
        // which shows every look the skin describes.
        m_document->ApplySkins();
        EXPECT_EQ(0, StaysOn(look.normal)) << "after the skin was applied again";

        // Another window over the button and away again.
        auto* cover = new wxFrame(nullptr, wxID_ANY, "cover",
                                  m_frame->ClientToScreen(ButtonRect.GetPosition()) - wxPoint(10, 10),
                                  wxSize(80, 60), wxBORDER_NONE);
        ShowAndWait(*cover);
        wxWeakRef<wxFrame> covering(cover);
        cover->Destroy();
        ASSERT_TRUE(RunLoopUntil([&] { return !covering; }));
        EXPECT_EQ(0, StaysOn(look.normal)) << "after exposure";

        // The frame moved.
        const wxPoint place = m_frame->GetPosition();
        m_frame->Move(place + wxPoint(37, 23));
        ASSERT_TRUE(WaitForPosition(*m_frame, place + wxPoint(37, 23)));
        EXPECT_EQ(0, StaysOn(look.normal)) << "after a move";
        m_frame->Move(place);
        ASSERT_TRUE(WaitForPosition(*m_frame, place));

        // The pointer over the button and away again, once the moves are taken in.
        EXPECT_TRUE(InputBarrier());
        MoveTo(ButtonCentre());
        EXPECT_EQ(0, StaysOn(look.over)) << "under the pointer";
        MoveTo(m_frame->ClientToScreen(wxPoint(10, 180)));
        EXPECT_EQ(0, StaysOn(look.normal)) << "after the pointer left";
    }
    for ( int state = 0; state < MyStateButton::StateCount; ++state )
        EXPECT_EQ(state == m_button.GetState(), m_button.GetButton(state)->IsShown());
}
