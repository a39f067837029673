// Skinned windows under real pointer input: moving frames, the close box,
// the looks and clicks of buttons, check boxes and radio groups, slider
// dragging, and clicks that pass through the transparent pixels of a widget.

#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "skin/SkinButton.h"
#include "skin/SkinCheckBox.h"
#include "skin/SkinDocument.h"
#include "skin/SkinGauge.h"
#include "skin/SkinRadiobutton.h"
#include "skin/SkinSimpleFrame.h"
#include "skin/SkinSlider.h"
#include "support/EventLoop.h"
#include "support/InputBarrier.h"

#include <wx/menu.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <functional>
#include <vector>

using namespace WidgetFixture;
using TestingSupport::InputBarrier;
using TestingSupport::RunLoopFor;
using TestingSupport::RunLoopUntil;

namespace
{

const wxColour GREY(128, 128, 128);
const wxColour GREEN(0, 160, 0);
const wxColour BLUE(0, 0, 200);
const wxColour RED(200, 0, 0);
const wxColour YELLOW(220, 220, 0);

// A shown 300 x 200 skinned frame at 100, 100 with a 20 pixel title bar.
class SkinMouseTest : public ::testing::Test
{
protected:
    SkinMouseTest()
    {
        m_frame = new wxSkinSimpleFrame(nullptr, wxID_ANY, "mouse", wxImage(),
                                        wxPoint(100, 100));
        m_frame->SetSkin(Filled(300, 200, GREY));
        m_frame->SetTitleBar(wxRect(0, 0, 300, 20));
    }

    ~SkinMouseTest() override
    {
        wxWeakRef<wxSkinSimpleFrame> frame(m_frame);
        if ( m_frame )
            m_frame->Destroy();
        RunLoopUntil([&] { return !frame; });
    }

    void Show() { ShowAndWait(*m_frame); }

    // A frame without a sizer stretches a single child over its whole client
    // area; a second one keeps a lone widget where the test puts it.
    // A horizontal slider 0..10 at (100, 100): a green track 100 x 20, a
    // red thumb 10 x 20, yellow under the pointer.
    wxSkinSlider* AddSlider()
    {
        auto* slider = new wxSkinSlider(m_frame, wxID_ANY, 0, 10, wxPoint(100, 100), wxSize(100, 20));
        slider->SetNormalImage(Filled(100, 20, GREEN));
        slider->SetStateImage(Filled(10, 20, RED));
        slider->SetOverImage(Filled(10, 20, YELLOW));
        return slider;
    }

    void KeepInPlace(wxWindow* frame = nullptr)
    {
        new wxWindow(frame ? frame : m_frame, wxID_ANY, wxPoint(299, 199), wxSize(1, 1));
    }

    wxPoint Screen(const wxWindow* window, int x, int y) const
    {
        return window->ClientToScreen(wxPoint(x, y));
    }

    // A drag with the left button from one client point of the frame by offset.
    void Drag(const wxPoint& from, const wxPoint& offset)
    {
        const wxPoint start = Screen(m_frame, from.x, from.y);
        // Past the double-click time of an earlier press, which may have been here.
        RunLoopFor(500);
        MoveTo(start);
        Press();
        MoveTo(start + wxPoint(offset.x / 2, offset.y / 2));
        MoveTo(start + offset);
        Release();
    }

    wxSkinButton* MakeButton(const wxPoint& pos, bool withOver, wxWindow* frame = nullptr)
    {
        auto* button = new wxSkinButton(frame ? frame : m_frame, wxID_ANY, wxString(), pos,
                                        wxSize(40, 30));
        button->SetNormalImage(Filled(40, 30, GREEN));
        if ( withOver )
            button->SetOverImage(Filled(40, 30, BLUE));
        button->SetStateImage(Filled(40, 30, RED));
        button->UpdateWindowShape();
        button->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ++m_clicks; });
        return button;
    }

    wxSkinSimpleFrame* m_frame = nullptr;
    int m_clicks = 0;
};

} // anonymous namespace

TEST_F(SkinMouseTest, DraggingTheTitleBarMovesTheFrameAndElsewhereOnlyAMovableOne)
{
    Show();
    ASSERT_EQ(wxPoint(100, 100), m_frame->GetScreenPosition());

    Drag(wxPoint(50, 10), wxPoint(30, 40));
    EXPECT_TRUE(WaitForPosition(*m_frame, wxPoint(130, 140)));

    // Below the title bar a frame that is not movable stays where it is.
    Drag(wxPoint(50, 100), wxPoint(-20, 25));
    EXPECT_EQ(wxPoint(130, 140), m_frame->GetScreenPosition());

    m_frame->SetMovable(true);
    Drag(wxPoint(50, 100), wxPoint(-20, 25));
    EXPECT_TRUE(WaitForPosition(*m_frame, wxPoint(110, 165)));
    EXPECT_FALSE(m_frame->HasCapture());
}

TEST_F(SkinMouseTest, CloseBoxAsksToCloseAndAVetoStopsIt)
{
    m_frame->SetCloseBox(wxPoint(280, 4), Filled(12, 12, RED));
    bool veto = true;
    int asked = 0;
    m_frame->Bind(wxEVT_CLOSE_WINDOW, [&](wxCloseEvent& event) {
        ++asked;
        EXPECT_TRUE(event.CanVeto());
        if ( veto )
            event.Veto();
        else
            event.Skip();
    });
    Show();
    const wxPoint box = Screen(m_frame->GetCloseBox(), 6, 6);

    ClickAt(box);
    EXPECT_TRUE(RunLoopUntil([&] { return asked == 1; }));
    EXPECT_TRUE(InputBarrier());
    EXPECT_TRUE(m_frame->IsShown());

    veto = false;
    wxWeakRef<wxSkinSimpleFrame> frame(m_frame);
    ClickAt(box);
    EXPECT_TRUE(RunLoopUntil([&] { return !frame; }));
    EXPECT_EQ(2, asked);
    m_frame = frame;
}

TEST_F(SkinMouseTest, ButtonShowsHoverPressedAndReleasedLooksAndClicks)
{
    wxSkinButton* button = MakeButton(wxPoint(50, 50), true);
    wxSkinButton* plain = MakeButton(wxPoint(150, 50), false);
    Show();
    const wxPoint centre(20, 15);
    EXPECT_TRUE(WaitForPixel(*button, centre, GREEN));

    // Past the double-click time of a press an earlier test may have made here.
    RunLoopFor(500);
    MoveTo(Screen(button, 20, 15));
    EXPECT_TRUE(WaitForPixel(*button, centre, BLUE));
    EXPECT_TRUE(button->IsMouseOver());
    Press();
    EXPECT_TRUE(WaitForPixel(*button, centre, RED));
    EXPECT_EQ(0, m_clicks);
    Release();
    // The pointer is still inside: the over look comes back.
    EXPECT_TRUE(WaitForPixel(*button, centre, BLUE));
    EXPECT_EQ(1, m_clicks);

    // Without an over image, hovering changes nothing; pressing still shows.
    MoveTo(Screen(plain, 20, 15));
    EXPECT_TRUE(RunLoopUntil([&] { return plain->IsMouseOver(); }));
    plain->Update();
    EXPECT_EQ(GREEN, ScreenPixel(Screen(plain, 20, 15)));
    Press();
    EXPECT_TRUE(WaitForPixel(*plain, centre, RED));
    Release();
    EXPECT_TRUE(WaitForPixel(*plain, centre, GREEN));
    EXPECT_EQ(2, m_clicks);

    // Leaving takes the hover look away.
    MoveTo(Screen(m_frame, 10, 150));
    EXPECT_TRUE(WaitForPixel(*button, centre, GREEN));

    // Disabled under the pointer, the button shows its disabled look at once,
    // though the window system tells a disabled window of no leave.
    button->SetDisabledImage(Filled(40, 30, YELLOW));
    MoveTo(Screen(button, 20, 15));
    EXPECT_TRUE(WaitForPixel(*button, centre, BLUE));
    button->Disable();
    EXPECT_TRUE(WaitForPixel(*button, centre, YELLOW));
    EXPECT_FALSE(button->IsMouseOver());
}

TEST_F(SkinMouseTest, OnlyAReleaseOverTheButtonClicksIt)
{
    wxSkinButton* button = MakeButton(wxPoint(100, 80), true);
    KeepInPlace();
    Show();
    const wxPoint on = Screen(button, 20, 15);
    const wxPoint off = on + wxPoint(0, 60);

    // Pressed outside, released over it: a click. Each press waits out the
    // double-click time of the one before.
    RunLoopFor(500);
    MoveTo(off);
    Press();
    MoveTo(on);
    Release();
    EXPECT_TRUE(RunLoopUntil([&] { return m_clicks == 1; }));

    // Pressed on it, released outside: none, and the pressed look is gone.
    RunLoopFor(500);
    MoveTo(on);
    Press();
    MoveTo(off);
    EXPECT_TRUE(WaitForPixel(*button, wxPoint(20, 15), GREEN));
    Release();
    EXPECT_EQ(1, m_clicks);

    // A disabled button ignores clicks.
    button->Disable();
    ClickAt(on);
    EXPECT_EQ(1, m_clicks);
}

TEST_F(SkinMouseTest, AClickOnAWindowAboveNeverClicksAButtonOfTheWindowBelow)
{
    // The window above is the older one: the toolkit's own search for the
    // window under a point looks at the newest first, whatever lies on top.
    auto* above = new wxSkinSimpleFrame(nullptr, wxID_ANY, "above", wxImage(), wxPoint(160, 140));
    above->SetSkin(Filled(120, 120, YELLOW));
    auto* cover = new wxWindow(above, wxID_ANY, wxPoint(10, 10), wxSize(100, 100));
    std::vector<wxPoint> coverReleases;
    cover->Bind(wxEVT_LEFT_UP, [&](wxMouseEvent& event) {
        coverReleases.push_back(event.GetPosition());
        event.Skip();
    });
    ShowAndWait(*above);

    auto* below = new wxSkinSimpleFrame(nullptr, wxID_ANY, "below", wxImage(), wxPoint(100, 100));
    below->SetSkin(Filled(300, 200, GREY));
    wxSkinButton* button = MakeButton(wxPoint(100, 80), false, below);
    KeepInPlace(below);
    ShowAndWait(*below);
    const wxPoint on = Screen(button, 20, 15);
    ASSERT_TRUE(cover->GetScreenRect().Contains(on));
    above->Raise();
    ASSERT_TRUE(RunLoopUntil([&] { return ScreenPixel(on) != GREEN; }));

    ClickAt(on);
    EXPECT_TRUE(RunLoopUntil([&] { return !coverReleases.empty(); }));
    EXPECT_TRUE(InputBarrier());
    EXPECT_EQ(0, m_clicks);

    // Raised above it, the button takes the same click.
    below->Raise();
    ASSERT_TRUE(WaitForPixel(*button, wxPoint(20, 15), GREEN));
    ClickAt(on);
    EXPECT_TRUE(RunLoopUntil([&] { return m_clicks == 1; }));
    EXPECT_EQ(1u, coverReleases.size());
    above->Destroy();
    below->Destroy();
}

TEST_F(SkinMouseTest, CheckBoxTogglesAndRadioGroupsCheckOneAtATime)
{
    auto* check = new wxSkinCheckBox(m_frame, wxID_ANY, wxString(), wxPoint(20, 150),
                                     wxSize(20, 20));
    std::vector<int> checks;
    check->Bind(wxEVT_CHECKBOX, [&](wxCommandEvent& event) { checks.push_back(event.GetInt()); });

    // Three radio buttons in a group, then a plain window that starts a new
    // group holding the fourth.
    std::vector<wxSkinRadiobutton*> radios;
    for ( int i = 0; i < 3; ++i )
        radios.push_back(new wxSkinRadiobutton(m_frame, wxID_ANY, wxString(),
                                               wxPoint(20 + 40 * i, 50), wxSize(20, 20),
                                               i == 0 ? wxRB_GROUP : 0));
    new wxWindow(m_frame, wxID_ANY, wxPoint(140, 100), wxSize(5, 5), wxRB_GROUP);
    radios.push_back(new wxSkinRadiobutton(m_frame, wxID_ANY, wxString(), wxPoint(180, 50),
                                           wxSize(20, 20)));
    std::vector<std::pair<wxObject*, int>> events;
    for ( wxSkinRadiobutton* radio : radios )
        radio->Bind(wxEVT_RADIOBUTTON, [&](wxCommandEvent& event) {
            events.emplace_back(event.GetEventObject(), event.GetInt());
        });
    radios[0]->SetValue(true);
    radios[3]->SetValue(true);
    EXPECT_TRUE(radios[0]->GetValue());
    EXPECT_TRUE(events.empty());
    Show();

    auto values = [&] {
        std::vector<bool> checked;
        for ( wxSkinRadiobutton* radio : radios )
            checked.push_back(radio->GetValue());
        return checked;
    };
    auto click = [&](wxWindow* window, size_t eventsBefore) {
        ClickAt(Screen(window, 10, 10));
        return RunLoopUntil([&] { return events.size() > eventsBefore; });
    };

    ASSERT_TRUE(click(radios[1], 0));
    EXPECT_EQ((std::vector<bool>{false, true, false, true}), values());
    EXPECT_EQ(radios[1], events.back().first);
    EXPECT_EQ(1, events.back().second);

    // A checked radio button clicked again unchecks, leaving the group empty.
    ASSERT_TRUE(click(radios[1], 1));
    EXPECT_EQ((std::vector<bool>{false, false, false, true}), values());
    EXPECT_EQ(0, events.back().second);

    ASSERT_TRUE(click(radios[2], 2));
    ASSERT_TRUE(click(radios[0], 3));
    EXPECT_EQ((std::vector<bool>{true, false, false, true}), values());

    ClickAt(Screen(check, 10, 10));
    ClickAt(Screen(check, 12, 12));
    EXPECT_TRUE(RunLoopUntil([&] { return checks.size() == 2; }));
    EXPECT_EQ((std::vector<int>{1, 0}), checks);
    EXPECT_FALSE(check->GetValue());
}

TEST_F(SkinMouseTest, SliderThumbIsDraggedAnywhere)
{
    wxSkinSlider* slider = AddSlider();
    std::vector<int> values;
    slider->Bind(wxEVT_SLIDER, [&](wxCommandEvent& event) { values.push_back(event.GetInt()); });
    KeepInPlace();
    Show();
    ASSERT_TRUE(WaitForPixel(*slider, wxPoint(5, 10), RED));

    // Hovering over the thumb lights it; a press on the track elsewhere does nothing.
    RunLoopFor(500); // past the double-click time of an earlier test's press
    MoveTo(Screen(slider, 50, 10));
    Press();
    Release();
    EXPECT_TRUE(values.empty());
    MoveTo(Screen(slider, 5, 10));
    EXPECT_TRUE(WaitForPixel(*slider, wxPoint(5, 10), YELLOW));
    EXPECT_TRUE(slider->IsThumbActive());

    Press();
    const std::pair<int, int> drags[] = {{57, 5}, {150, 10}, {-20, 0}, {99, 9}};
    for ( const auto& [x, value] : drags )
    {
        MoveTo(Screen(slider, x, 10));
        EXPECT_TRUE(RunLoopUntil([&] { return !values.empty() && values.back() == value; }))
            << "dragged to " << x;
        EXPECT_EQ(value, slider->GetValue());
    }
    Release();
    // The thumb sits at 9 tenths of the track.
    EXPECT_TRUE(WaitForPixel(*slider, wxPoint(95, 10), YELLOW));
    MoveTo(Screen(m_frame, 10, 180));
    EXPECT_TRUE(WaitForPixel(*slider, wxPoint(95, 10), RED));
    EXPECT_FALSE(slider->IsThumbActive());
}

TEST_F(SkinMouseTest, SliderWithoutRangeOrThumbImageHasNoThumbToGrab)
{
    KeepInPlace();
    Show();
    struct Case
    {
        const char* what;
        std::function<void(wxSkinSlider&)> takeThumbAway;
    };
    const Case cases[] = {
        {"range 0", [](wxSkinSlider& slider) { slider.SetRange(0); }},
        // Setting an image does not repaint: the thumb must not be grabbed
        // where it was drawn last.
        {"thumb image emptied", [](wxSkinSlider& slider) { slider.SetStateImage(wxImage()); }},
    };
    for ( const Case& c : cases )
    {
        SCOPED_TRACE(c.what);
        wxSkinSlider* slider = AddSlider();
        std::vector<int> values;
        slider->Bind(wxEVT_SLIDER, [&](wxCommandEvent& event) { values.push_back(event.GetInt()); });
        slider->Refresh();
        ASSERT_TRUE(WaitForPixel(*slider, wxPoint(5, 10), RED));

        c.takeThumbAway(*slider);
        RunLoopFor(500); // past the double-click time of the last case's press
        MoveTo(Screen(slider, 5, 10));
        Press();
        MoveTo(Screen(slider, 57, 10));
        MoveTo(Screen(slider, 80, 10));
        Release();
        EXPECT_TRUE(values.empty());
        EXPECT_EQ(0, slider->GetValue());
        EXPECT_FALSE(slider->IsThumbActive());
        EXPECT_FALSE(slider->HasCapture());
        slider->Refresh();
        EXPECT_TRUE(WaitForPixel(*slider, wxPoint(5, 10), GREEN));
        EXPECT_TRUE(slider->GetThumbRect().IsEmpty());
        MoveTo(Screen(m_frame, 10, 180));
        slider->Destroy();
        EXPECT_TRUE(InputBarrier());
    }
}

TEST_F(SkinMouseTest, VerticalSliderDrawsItsThumbAtTheLeftEdge)
{
    auto* slider = new wxSkinSlider(m_frame, wxID_ANY, 9, 10, wxPoint(100, 60),
                                    wxSize(100, 100));
    slider->SetNormalImage(Filled(100, 100, GREEN));
    slider->SetStateImage(Filled(10, 10, RED));
    KeepInPlace();
    Show();
    ASSERT_TRUE(WaitForPixel(*slider, wxPoint(95, 5), RED));

    slider->SetVertical(true);
    slider->SetValue(5);
    EXPECT_TRUE(WaitForPixel(*slider, wxPoint(5, 55), RED));
    EXPECT_EQ(GREEN, ScreenPixel(Screen(slider, 95, 55)));
    EXPECT_EQ(wxRect(0, 50, 10, 10), slider->GetThumbRect());

    // Horizontal again, the thumb leaves the height it had.
    slider->SetVertical(false);
    EXPECT_TRUE(WaitForPixel(*slider, wxPoint(55, 5), RED));
    EXPECT_EQ(GREEN, ScreenPixel(Screen(slider, 55, 55)));
    EXPECT_EQ(wxRect(50, 0, 10, 10), slider->GetThumbRect());
}

TEST_F(SkinMouseTest, TransparentPixelsOfAWidgetShowAndPassClicksToTheWindowBelow)
{
    auto* below = new wxWindow(m_frame, wxID_ANY, wxPoint(140, 40), wxSize(80, 80));
    below->SetBackgroundColour(YELLOW);
    int pressesBelow = 0;
    below->Bind(wxEVT_LEFT_DOWN, [&](wxMouseEvent& event) {
        ++pressesBelow;
        event.Skip();
    });
    auto* button = new wxSkinButton(m_frame, wxID_ANY, wxString(), wxPoint(150, 50),
                                    wxSize(40, 40));
    button->SetNormalImage(Framed(40, 40, 10, GREEN));
    button->UpdateWindowShape();
    button->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ++m_clicks; });
    Show();

    // The border shows what lies below, not the transparency colour or black.
    EXPECT_TRUE(WaitForPixel(*button, wxPoint(3, 3), YELLOW));
    EXPECT_TRUE(WaitForPixel(*button, wxPoint(20, 20), GREEN));

    ClickAt(Screen(button, 3, 3));
    EXPECT_TRUE(RunLoopUntil([&] { return pressesBelow == 1; }));
    EXPECT_EQ(0, m_clicks);

    ClickAt(Screen(button, 20, 20));
    EXPECT_TRUE(RunLoopUntil([&] { return m_clicks == 1; }));
    EXPECT_EQ(1, pressesBelow);
}

TEST_F(SkinMouseTest, RightClickInTheTitleBarOpensTheWindowMenu)
{
    // Without a window manager the frame offers its own menu; closing it
    // with Escape ends the popup.
    std::vector<wxString> menus;
    m_frame->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& event) {
        if ( wxMenu* menu = event.GetMenu() )
            for ( const wxMenuItem* item : menu->GetMenuItems() )
                if ( !item->IsSeparator() )
                    menus.push_back(item->GetItemLabelText());
        m_frame->CallAfter([] { wxUIActionSimulator().Char(WXK_ESCAPE); });
    });
    bool menuClosed = false;
    m_frame->Bind(wxEVT_MENU_CLOSE, [&](wxMenuEvent& event) {
        menuClosed = true;
        event.Skip();
    });
    Show();

    RunLoopFor(500); // past the double-click time of an earlier test's press
    MoveTo(Screen(m_frame, 60, 100));
    wxUIActionSimulator().MouseClick(wxMOUSE_BTN_RIGHT);
    EXPECT_TRUE(InputBarrier());
    EXPECT_TRUE(menus.empty());

    MoveTo(Screen(m_frame, 60, 10));
    wxUIActionSimulator().MouseClick(wxMOUSE_BTN_RIGHT);
    EXPECT_TRUE(RunLoopUntil([&] { return !menus.empty(); }));
    EXPECT_EQ((std::vector<wxString>{"Restore", "Move", "Size", "Minimize", "Maximize", "Close"}),
              menus);
    // Escape closed the menu and nothing else.
    EXPECT_TRUE(RunLoopUntil([&] { return menuClosed; }));
    EXPECT_TRUE(InputBarrier());
    EXPECT_TRUE(m_frame->IsShown());
}

TEST_F(SkinMouseTest, WindowMenuCommandsActOnTheFrame)
{
    int asked = 0;
    m_frame->Bind(wxEVT_CLOSE_WINDOW, [&](wxCloseEvent& event) {
        ++asked;
        event.Veto();
    });
    Show();

    // Move follows the pointer without a button until the next press.
    RunLoopFor(500); // past the double-click time of an earlier test's press
    MoveTo(Screen(m_frame, 60, 60));
    wxCommandEvent move(wxEVT_MENU, wxID_MOVE_FRAME);
    m_frame->HandleWindowEvent(move);
    MoveTo(wxGetMousePosition() + wxPoint(25, 15));
    EXPECT_TRUE(WaitForPosition(*m_frame, wxPoint(125, 115)));
    Press();
    Release();
    MoveTo(wxGetMousePosition() + wxPoint(40, 40));
    EXPECT_EQ(wxPoint(125, 115), m_frame->GetScreenPosition());
    EXPECT_FALSE(m_frame->HasCapture());

    wxCommandEvent close(wxEVT_MENU, wxID_CLOSE_FRAME);
    m_frame->HandleWindowEvent(close);
    EXPECT_EQ(1, asked);
}

TEST_F(SkinMouseTest, GaugeCheckBoxAndDisabledLooks)
{
    auto* gauge = new wxSkinGauge(m_frame, wxID_ANY, 100, wxPoint(20, 40), wxSize(200, 20));
    gauge->SetNormalImage(Filled(10, 10, GREEN));
    gauge->SetStateImage(Filled(10, 10, RED));
    gauge->SetValue(50);
    // The checked image is drawn unscaled over the normal one.
    auto* check = new wxSkinCheckBox(m_frame, wxID_ANY, wxString(), wxPoint(20, 80),
                                     wxSize(30, 30));
    check->SetNormalImage(Filled(30, 30, GREEN));
    check->SetStateImage(Filled(10, 10, RED));
    check->SetValue(true);
    wxSkinButton* button = MakeButton(wxPoint(20, 130), true);
    button->SetDisabledImage(Filled(40, 30, YELLOW));
    button->Disable();
    Show();

    // 200 / 100 * 50 + 1: the bar covers columns 0 to 100.
    EXPECT_TRUE(WaitForPixel(*gauge, wxPoint(100, 10), RED));
    EXPECT_TRUE(WaitForPixel(*gauge, wxPoint(101, 10), GREEN));
    EXPECT_TRUE(WaitForPixel(*check, wxPoint(9, 9), RED));
    EXPECT_TRUE(WaitForPixel(*check, wxPoint(10, 10), GREEN));
    EXPECT_TRUE(WaitForPixel(*button, wxPoint(20, 15), YELLOW));

    gauge->SetValue(0);
    check->SetValue(false);
    button->Enable();
    EXPECT_TRUE(WaitForPixel(*gauge, wxPoint(0, 10), RED));
    EXPECT_TRUE(WaitForPixel(*gauge, wxPoint(1, 10), GREEN));
    EXPECT_TRUE(WaitForPixel(*check, wxPoint(5, 5), GREEN));
    EXPECT_TRUE(WaitForPixel(*button, wxPoint(20, 15), GREEN));
}

TEST_F(SkinMouseTest, GripsResizeOnlyAResizableFrame)
{
    Show();
    // Not resizable: the corner is just part of the face.
    Drag(wxPoint(295, 195), wxPoint(-30, -20));
    EXPECT_EQ(wxSize(300, 200), m_frame->GetClientSize());

    m_frame->SetResizable(true);
    struct Case
    {
        wxPoint from;
        wxPoint offset;
        wxSize size;
    };
    // The corner takes the frame to the pointer; an edge moves one side to it.
    const Case cases[] = {
        {{295, 195}, {-30, -20}, {265, 175}},
        {{260, 60}, {-40, 0}, {220, 175}},
        {{60, 170}, {0, -30}, {220, 140}},
    };
    for ( const Case& c : cases )
    {
        Drag(c.from, c.offset);
        EXPECT_TRUE(RunLoopUntil([&] { return m_frame->GetClientSize() == c.size; }))
            << c.from.x << "," << c.from.y << ": " << m_frame->GetClientSize().x << " x "
            << m_frame->GetClientSize().y;
        EXPECT_EQ(wxSkinFrameBase::RESIZE_NONE, m_frame->GetResizeMode());
    }
    EXPECT_EQ(wxPoint(100, 100), m_frame->GetScreenPosition());
}
