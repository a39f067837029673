// The live video window with the shipped video skin and a real video sink fed
// by a local test pipeline: what the screen shows, full screen, the ways of
// closing and the kept position and size.
//
// Set VANTOR_DEMO_PAUSE_MS to keep the window on the screen that long once the
// picture shows, for a look or a screenshot.

#include "app/GatewayStore.h"
#include "panel/SkinLoading.h"
#include "skin/SkinButton.h"
#include "skin/SkinDocument.h"
#include "support/Clicks.h"
#include "support/EventLoop.h"
#include "support/InputBarrier.h"
#include "support/MessageBoxRecorder.h"
#include "support/Pictures.h"
#include "support/TempDir.h"
#include "windows/VideoWindow.h"

#include <wx/display.h>
#include <wx/fileconf.h>
#include <wx/frame.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/weakref.h>
#include <wx/windowptr.h>

#include <gst/gst.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using namespace TestingSupport;

namespace
{

const wxString VideoSkinFile = VANTOR_SOURCE_DIR "/skinfiles/MiniVantorVideoSkin/skin.xml";

// The test picture: 320 x 240 (4:3) of one colour.
const char* const TestPipeline =
    "videotestsrc pattern=solid-color foreground-color=0xff20c040 ! gtksink name=sink";
const wxColour Picture(0x20, 0xc0, 0x40);

// A point of the video area, on the screen, at fractions of its width and height.
wxPoint InVideo(const VideoWindow& window, double x, double y)
{
    const wxSize size = window.GetVideoArea()->GetClientSize();
    return window.GetVideoArea()->ClientToScreen(
        wxPoint(static_cast<int>(size.x * x), static_cast<int>(size.y * y)));
}

// A point of the title strip of a window at rect, clear of the title and the close box.
wxPoint InTitleStrip(const wxRect& rect)
{
    return rect.GetTopRight() + wxPoint(-60, 12);
}

bool ScreenShows(const wxPoint& point, const wxColour& colour)
{
    return ScreenPixel(point) == colour;
}

void PointerTo(const wxPoint& screen)
{
    wxUIActionSimulator pointer;
    pointer.MouseMove(screen);
    RunLoopUntil([&] { return wxGetMousePosition() == screen; }, 2000);
}

void DoubleClickAt(const wxPoint& screen)
{
    PointerTo(screen);
    wxUIActionSimulator().MouseDblClick();
    EXPECT_TRUE(InputBarrier());
}

void PressEscapeIn(wxWindow& window)
{
    PointerTo(window.GetScreenRect().GetPosition() + wxPoint(40, 12));
    window.SetFocus();
    wxUIActionSimulator().Char(WXK_ESCAPE);
    EXPECT_TRUE(InputBarrier());
}

wxRect SavedRect()
{
    const std::unique_ptr<wxFileConfig> store = OpenStore();
    return wxRect(store->ReadLong("/Video/x", -1), store->ReadLong("/Video/y", -1),
                  store->ReadLong("/Video/width", -1), store->ReadLong("/Video/height", -1));
}

class VideoWindowTest : public ::testing::Test
{
protected:
    VideoWindowTest()
    {
        gst_init(nullptr, nullptr);
    }

    ~VideoWindowTest() override
    {
        // The sink goes before its widget, as in a call.
        StopPipeline();
        if ( m_window )
            m_window->Destroy();
        EXPECT_TRUE(RunLoopUntil([&] { return !m_window; }));
        EXPECT_EQ(0u, m_boxes.Count());
    }

    // A window of the gateway "Garden" on camera 2, made as the owner makes it.
    VideoWindow* Open(wxWindow* parent = nullptr)
    {
        auto skin = std::make_shared<wxSkinDocument>();
        EXPECT_TRUE(LoadSkinOrTellUser(*skin, VideoSkinFile));
        m_window = new VideoWindow(skin, parent, "Garden", 2);
        m_window->onClosedByUser = [this] { ++m_closedByUser; };
        return m_window;
    }

    // Plays the test picture into the window's video area.
    void Play()
    {
        m_pipeline = gst_parse_launch(TestPipeline, nullptr);
        ASSERT_TRUE(m_pipeline);
        GstElement* sink = gst_bin_get_by_name(GST_BIN(m_pipeline), "sink");
        ASSERT_TRUE(sink) << "no gtksink: gstreamer1.0-gtk3 is missing";
        gpointer widget = nullptr;
        g_object_get(sink, "widget", &widget, nullptr);
        gst_object_unref(sink);
        ASSERT_TRUE(widget);
        m_window->SetVideoWidget(widget);
        g_object_unref(widget);
        ASSERT_NE(GST_STATE_CHANGE_FAILURE, gst_element_set_state(m_pipeline, GST_STATE_PLAYING));
    }

    void StopPipeline()
    {
        if ( !m_pipeline )
            return;
        gst_element_set_state(m_pipeline, GST_STATE_NULL);
        gst_object_unref(m_pipeline);
        m_pipeline = nullptr;
    }

    void ShowAndWait()
    {
        m_window->Show();
        m_window->Raise();
        ASSERT_TRUE(RunLoopUntil([&] { return m_window->IsShownOnScreen(); }, 3000));
        EXPECT_TRUE(InputBarrier());
        m_window->Update();
    }

    // Until the picture fills the middle of the video area.
    bool WaitForPicture()
    {
        return RunLoopUntil([&] { return ScreenShows(InVideo(*m_window, 0.5, 0.5), Picture); });
    }

    TempConfigDir m_config;
    MessageBoxRecorder m_boxes;
    GstElement* m_pipeline = nullptr;
    wxWeakRef<VideoWindow> m_window;
    int m_closedByUser = 0;
};

} // anonymous namespace

TEST_F(VideoWindowTest, ShowsThePictureScaledWithItsAspectInTheSkinnedFrame)
{
    VideoWindow* window = Open();
    EXPECT_FALSE(window->IsShown());
    EXPECT_EQ(wxString::FromUTF8("VantorVideo \xE2\x80\x94 Garden \xE2\x80\x94 Camera 2"),
              window->GetTitle());
    window->SetCamera(3);
    EXPECT_EQ(wxString::FromUTF8("VantorVideo \xE2\x80\x94 Garden \xE2\x80\x94 Camera 3"),
              window->GetTitle());

    Play();
    ShowAndWait();
    ASSERT_TRUE(WaitForPicture()) << ScreenPixel(InVideo(*window, 0.5, 0.5)).GetAsString();
    if ( const char* pause = std::getenv("VANTOR_DEMO_PAUSE_MS") )
        RunLoopFor(std::atoi(pause)); // time for a person to look
    // The frame's face is around it: the title strip above the video area.
    const wxColour title = ScreenPixel(InTitleStrip(window->GetScreenRect()));
    EXPECT_NE(*wxBLACK, title);
    EXPECT_NE(Picture, title);

    // Much wider than 4:3: the picture keeps its aspect, black bars at the sides.
    window->SetSize(wxSize(1200, 300));
    EXPECT_TRUE(RunLoopUntil([&] {
        return ScreenShows(InVideo(*window, 0.5, 0.5), Picture)
            && ScreenShows(InVideo(*window, 0.5, 0.02), Picture)
            && ScreenShows(InVideo(*window, 0.02, 0.5), *wxBLACK)
            && ScreenShows(InVideo(*window, 0.98, 0.5), *wxBLACK);
    })) << "left " << ScreenPixel(InVideo(*window, 0.02, 0.5)).GetAsString()
        << ", right " << ScreenPixel(InVideo(*window, 0.98, 0.5)).GetAsString();

    // However small it is asked to be, the picture keeps some room.
    window->SetSize(wxSize(30, 20));
    EXPECT_EQ(VideoWindow::MinimumSize, window->GetSize());
}

TEST_F(VideoWindowTest, DoubleClickTogglesFullScreenAndEscapeLeavesIt)
{
    const wxRect screen = wxDisplay(0u).GetGeometry();
    // A white desktop, which shows wherever the window's shape cuts it away
    // (the pointer destroys it).
    wxWindowPtr<wxFrame> desktop(new wxFrame(nullptr, wxID_ANY, "desktop", screen.GetPosition(),
                                             screen.GetSize(), wxBORDER_NONE));
    desktop->SetBackgroundColour(*wxWHITE);
    desktop->Show();
    ASSERT_TRUE(RunLoopUntil([&] { return ScreenShows(screen.GetBottomRight(), *wxWHITE); }));
    VideoWindow* window = Open();
    Play();
    ShowAndWait();
    ASSERT_TRUE(WaitForPicture());
    const wxRect windowed = window->GetRect();
    // The frame's rounded corner.
    EXPECT_EQ(*wxWHITE, ScreenPixel(windowed.GetPosition()))
        << ScreenPixel(windowed.GetPosition()).GetAsString();
    const wxPoint titleStrip = InTitleStrip(windowed);

    auto isFullScreen = [&] {
        // The 4:3 picture spans the whole width of the 5:4 screen, over where
        // the frame's left border would be, with black bars where its title
        // strip would be.
        return m_window && window->IsFullScreen() && window->GetScreenRect() == screen
            && ScreenShows(wxPoint(5, screen.height / 2), Picture)
            && ScreenShows(wxPoint(screen.width / 2, 16), *wxBLACK)
            && ScreenShows(screen.GetPosition(), *wxBLACK);
    };
    auto isWindowed = [&] {
        return m_window && !window->IsFullScreen() && window->GetScreenRect() == windowed
            && !ScreenShows(titleStrip, *wxBLACK)
            && ScreenShows(InVideo(*window, 0.5, 0.5), Picture);
    };

    DoubleClickAt(InVideo(*window, 0.5, 0.5));
    EXPECT_TRUE(RunLoopUntil(isFullScreen));
    EXPECT_FALSE(window->GetCloseBox()->IsShown());
    DoubleClickAt(wxPoint(screen.width / 2, screen.height / 2));
    EXPECT_TRUE(RunLoopUntil(isWindowed));
    EXPECT_TRUE(window->GetCloseBox()->IsShown());

    DoubleClickAt(InVideo(*window, 0.3, 0.6));
    ASSERT_TRUE(RunLoopUntil(isFullScreen));
    PressEscapeIn(*window);
    EXPECT_TRUE(RunLoopUntil(isWindowed));
    EXPECT_EQ(0, m_closedByUser);
    ASSERT_TRUE(m_window);
    EXPECT_TRUE(window->IsShown());
}

TEST_F(VideoWindowTest, OnlyTheUserClosingItCallsOnClosedByUserOnce)
{
    enum Way { CloseBox, Escape, WindowMenu, Owner };
    for ( Way way : { CloseBox, Escape, WindowMenu, Owner } )
    {
        SCOPED_TRACE(way);
        m_closedByUser = 0;
        VideoWindow* window = Open();
        // The owner ends the call and closes the window once more on its
        // way: the window tells it only once.
        window->onClosedByUser = [&] { ++m_closedByUser; window->Close(); };
        Play();
        ShowAndWait();

        if ( way == CloseBox )
            ClickAt(CentreOf(*window->GetCloseBox()));
        else if ( way == Escape )
            PressEscapeIn(*window);
        else if ( way == WindowMenu )
        {
            wxCommandEvent close(wxEVT_MENU, wxID_CLOSE_FRAME);
            window->GetEventHandler()->ProcessEvent(close);
        }
        else
        {
            StopPipeline();
            window->Destroy();
        }
        ASSERT_TRUE(RunLoopUntil([&] { return !m_window; }));
        EXPECT_EQ(way == Owner ? 0 : 1, m_closedByUser);
        StopPipeline();
    }
}

TEST_F(VideoWindowTest, PositionAndSizeAreKeptAndRestoredOnTheDisplay)
{
    const wxRect display = wxDisplay(0u).GetClientArea();
    // The first time: the default picture size in the middle of the display.
    VideoWindow* window = Open();
    const wxRect first = window->GetRect();
    EXPECT_EQ(VideoWindow::DefaultVideoSize, window->GetVideoArea()->GetSize());
    EXPECT_EQ(display.GetPosition() + (display.GetSize() - first.GetSize()) / 2,
              first.GetPosition());

    const wxRect moved(70, 90, 500, 330);
    window->SetSize(moved);
    ShowAndWait();
    ASSERT_TRUE(RunLoopUntil([&] { return window->GetScreenRect() == moved; }));
    // Leaving from full screen keeps the rectangle it had before.
    window->ShowFullScreen(true);
    ASSERT_TRUE(RunLoopUntil([&] { return window->GetScreenRect() != moved; }));
    window->Destroy();
    ASSERT_TRUE(RunLoopUntil([&] { return !m_window; }));
    EXPECT_EQ(moved, SavedRect());

    window = Open();
    EXPECT_EQ(moved, window->GetRect());
    EXPECT_EQ(moved.GetSize() - (first.GetSize() - VideoWindow::DefaultVideoSize),
              window->GetVideoArea()->GetSize());
    window->Destroy();
    ASSERT_TRUE(RunLoopUntil([&] { return !m_window; }));

    // Saved where no display is any more: back on the display, whole.
    const std::unique_ptr<wxFileConfig> store = OpenStore();
    store->Write("/Video/x", display.GetRight() + 800);
    store->Write("/Video/y", -600);
    ASSERT_TRUE(store->Flush());
    window = Open();
    EXPECT_TRUE(display.Contains(window->GetRect()))
        << window->GetRect().x << "," << window->GetRect().y;
    EXPECT_EQ(moved.GetSize(), window->GetSize());
}

// A picture may come before the panel shows itself: the window waits in the
// middle of the display and goes below the panel when that shows, unless it
// was moved meanwhile.
TEST_F(VideoWindowTest, OpenedBeforeItsParentShowsItGoesBelowItThen)
{
    for ( const bool moved : { false, true } )
    {
        SCOPED_TRACE(moved ? "moved meanwhile" : "left where it opened");
        OpenStore()->DeleteGroup("/Video"); // each time the first window
        wxFrame* panel = new wxFrame(nullptr, wxID_ANY, "panel", wxPoint(100, 50), wxSize(300, 60));
        VideoWindow* window = Open(panel);
        const wxPoint centred = window->GetPosition();
        ShowAndWait();
        EXPECT_EQ(centred, window->GetScreenPosition());
        if ( moved )
            window->Move(40, 300);
        const wxPoint before = window->GetPosition();

        panel->Show();
        ASSERT_TRUE(RunLoopUntil([&] { return panel->IsShownOnScreen(); }, 3000));
        // Below the panel's last row, 8 pixels clear of it.
        const wxPoint expected = moved ? before : panel->GetScreenRect().GetBottomLeft() + wxPoint(0, 1 + 8);
        EXPECT_TRUE(RunLoopUntil([&] { return window->GetScreenPosition() == expected; }, 3000))
            << window->GetScreenPosition().x << "," << window->GetScreenPosition().y;

        window->Destroy();
        ASSERT_TRUE(RunLoopUntil([&] { return !m_window; }));
        panel->Destroy();
    }
}

TEST(VideoWindowGeometry, SavedRectanglesAreFittedIntoTheDisplay)
{
    const wxRect display(100, 50, 1000, 700);
    const wxSize least = VideoWindow::MinimumSize;
    const struct
    {
        wxRect saved;
        wxRect fitted;
    } cases[] = {
        {{200, 100, 400, 300}, {200, 100, 400, 300}},      // inside: unchanged
        {{900, 600, 400, 300}, {700, 450, 400, 300}},      // over the right and bottom edges
        {{-500, -500, 400, 300}, {100, 50, 400, 300}},     // over the left and top edges
        {{300, 200, 1600, 900}, {100, 50, 1000, 700}},     // larger than the display
        {{300, 200, 10, 5}, {300, 200, least.x, least.y}}, // below the smallest window
    };
    for ( const auto& c : cases )
        EXPECT_EQ(c.fitted, VideoWindow::FitToDisplay(c.saved, display))
            << c.saved.x << "," << c.saved.y << " " << c.saved.width << "x" << c.saved.height;
}
