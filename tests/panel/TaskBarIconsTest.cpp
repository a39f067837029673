// The tray icons' menus, About, Quit, showing and hiding the panel and what
// the tray shows; and the three looks of a state button.

#include "PanelFixture.h"

#include "skin/MyStateButton.h"
#include "panel/TaskBarIcons.h"
#include "skin/SkinButton.h"
#include "support/EventLoop.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/weakref.h>

#include <memory>

using TestingSupport::RunLoopUntil;

namespace
{

// Opens the protected menu hook to the tests.
template <typename Icon>
class MenuProbe : public Icon
{
public:
    using Icon::Icon;
    using Icon::CreatePopupMenu;
};

// Gives each test a plain top-level frame in place of the real panel, already on the screen, and a
// recorder for the message boxes the icons raise. Icons are created inside the tests on top of
// this frame.
class TrayTest : public ::testing::Test
{
protected:
    TrayTest()
        : m_frame(new wxFrame(nullptr, wxID_ANY, "panel"))
    {
        // Hiding and restoring can only be judged from a frame that is really visible, so the
        // event loop runs until it is, for 3000 ms at most.
        m_frame->Show();
        RunLoopUntil([&] { return m_frame->IsShownOnScreen(); }, 3000);
    }

    ~TrayTest() override
    {
        // The reference is already null when a test has closed the frame itself, as the Quit test
        // does.
        if ( m_frame )
            m_frame->Destroy();
        // Destroy() on a top-level window only schedules the deletion. The loop has to run until
        // the weak reference clears, or the frame would live on into the next test.
        RunLoopUntil([&] { return !m_frame; });
    }

    // Sends the command straight to the icon, with no menu on the screen. ProcessEvent() runs the
    // handlers before it returns, so callers can check the result at once.
    static void Menu(PanelTaskBarIcon& icon, wxWindowID id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        icon.ProcessEvent(event);
    }

    // Turns null by itself when the frame is deleted, which is how the destructor and the Quit
    // test notice that it is gone.
    wxWeakRef<wxFrame> m_frame;
    TestingSupport::MessageBoxRecorder m_boxes;
};

// Runs the same checks for either icon class, each with its own identifiers. CreatePopupMenu()
// hands over a raw pointer, and the test takes ownership of it.
template <typename Icon>
void ExpectMenu(wxFrame* frame)
{
    MenuProbe<Icon> icon(frame);
    std::unique_ptr<wxMenu> menu(icon.CreatePopupMenu());
    // Fatal, since the entries are indexed up to 3 below. The separator counts as an item, hence
    // four for three commands.
    ASSERT_EQ(4u, menu->GetMenuItemCount());
    const wxMenuItemList& items = menu->GetMenuItems();
    EXPECT_EQ(Icon::ID_OPEN_MINIMIZE, items[0]->GetId());
    EXPECT_EQ("Open/Minimize", items[0]->GetItemLabelText());
    EXPECT_TRUE(items[1]->IsSeparator());
    EXPECT_EQ(Icon::ID_ABOUT, items[2]->GetId());
    EXPECT_EQ("About", items[2]->GetItemLabelText());
    EXPECT_EQ(Icon::ID_QUIT, items[3]->GetId());
    EXPECT_EQ("Quit", items[3]->GetItemLabelText());

    // A fresh menu on every request.
    std::unique_ptr<wxMenu> again(icon.CreatePopupMenu());
    // The first menu is still alive here, so two different addresses prove two objects; had it
    // been deleted, its address could have been used again.
    EXPECT_NE(menu.get(), again.get());
    EXPECT_EQ(4u, again->GetMenuItemCount());
}

} // anonymous namespace

TEST_F(TrayTest, MenusOfBothIcons)
{
    ExpectMenu<MyTaskBarIcon>(m_frame);
    ExpectMenu<MyTaskBarIconConnecting>(m_frame);
}

TEST_F(TrayTest, AboutShowsTheSameTextFromEitherIcon)
{
    MyTaskBarIcon attached(m_frame);
    MyTaskBarIconConnecting connecting(m_frame);
    Menu(attached, MyTaskBarIcon::ID_ABOUT);
    Menu(connecting, MyTaskBarIconConnecting::ID_ABOUT);
    // The other class's identifier means nothing to an icon.
    Menu(attached, MyTaskBarIconConnecting::ID_ABOUT);

    // Three commands were sent but only two boxes may appear: the third went to the attached icon
    // with the connecting icon's identifier.
    ASSERT_EQ(2u, m_boxes.Count());
    for ( const auto& box : m_boxes.Boxes() )
    {
        EXPECT_EQ("Vantor V1.00.0038", box.message);
        EXPECT_EQ("Message", box.caption);
    }
}

// One event toggles between hidden and shown, so the same object is sent twice. The menu entry
// then hides the frame a second time.
TEST_F(TrayTest, DoubleClickHidesThePanelAndBringsItBack)
{
    MyTaskBarIconConnecting icon(m_frame);
    wxTaskBarIconEvent doubleClick(wxEVT_TASKBAR_LEFT_DCLICK, &icon);

    icon.ProcessEvent(doubleClick);
    EXPECT_FALSE(m_frame->IsShown());
    icon.ProcessEvent(doubleClick);
    EXPECT_TRUE(m_frame->IsShown());
    EXPECT_FALSE(m_frame->IsIconized());

    // The menu entry does the same.
    Menu(icon, MyTaskBarIconConnecting::ID_OPEN_MINIMIZE);
    EXPECT_FALSE(m_frame->IsShown());
}

// The first call finds the frame shown and must leave it so. The second finds it hidden by the
// menu entry and must show it again.
TEST_F(TrayTest, RestoreFrameBringsBackOnlyAMinimisedPanel)
{
    MyTaskBarIcon icon(m_frame);
    icon.RestoreFrame();
    EXPECT_TRUE(m_frame->IsShown());

    Menu(icon, MyTaskBarIcon::ID_OPEN_MINIMIZE);
    ASSERT_FALSE(m_frame->IsShown());
    icon.RestoreFrame();
    EXPECT_TRUE(m_frame->IsShown());
    EXPECT_FALSE(m_frame->IsIconized());
}

TEST_F(TrayTest, QuitClosesThePanel)
{
    int closeRequests = 0;
    // Starts as true so that the check below passes only if the handler ran and saw a close
    // request that could be vetoed.
    bool forced = true;
    m_frame->Bind(wxEVT_CLOSE_WINDOW, [&](wxCloseEvent& event)
    {
        ++closeRequests;
        forced = !event.CanVeto();
        // Lets the default close handling go on and destroy the frame; without it the wait at the
        // end would run out.
        event.Skip();
    });
    MyTaskBarIcon icon(m_frame);
    Menu(icon, MyTaskBarIcon::ID_QUIT);
    EXPECT_EQ(1, closeRequests);
    EXPECT_FALSE(forced);
    EXPECT_TRUE(RunLoopUntil([&] { return !m_frame; }));
}

TEST_F(TrayTest, ReportsThePictureAndTooltipTheTrayShows)
{
    MyTaskBarIconConnecting icon(m_frame);
    EXPECT_FALSE(icon.ShowsPicture());
    EXPECT_EQ("", icon.GetShownTooltip());

    const wxString file = VANTOR_SOURCE_DIR "/skinfiles/MiniVantorSkin/CorvaneIconConnecting.ico";
    icon.ShowPicture(file, "VantorVideo Connecting");
    EXPECT_TRUE(ShowsPictureOf(icon, file));
    EXPECT_EQ("VantorVideo Connecting", icon.GetShownTooltip());

    // A picture that cannot be loaded leaves the tray as it was, silently.
    icon.ShowPicture("/nonexistent/CorvaneIcon.ico", "VantorVideo");
    EXPECT_TRUE(ShowsPictureOf(icon, file));
    EXPECT_EQ("VantorVideo Connecting", icon.GetShownTooltip());
    EXPECT_EQ(0u, m_boxes.Count());

    ASSERT_TRUE(icon.RemoveIcon());
    EXPECT_FALSE(icon.ShowsPicture());
    EXPECT_EQ("", icon.GetShownTooltip());
}

TEST_F(TrayTest, StateButtonShowsOneLookAtATime)
{
    // The position in the array is the state the identifier belongs to. The middle one is left to
    // the toolkit, so only 20000 and 20008 are compared.
    const wxWindowID ids[] = { 20000, wxID_ANY, 20008 };
    MyStateButton button(m_frame, ids, "Camera 1");
    EXPECT_EQ(0, button.GetState());
    EXPECT_EQ(20000, button.GetButton(0)->GetId());
    EXPECT_EQ(20008, button.GetButton(2)->GetId());
    EXPECT_EQ(nullptr, button.GetButton(3));
    EXPECT_EQ(nullptr, button.GetButton(-1));
    for ( int state = 0; state < 3; ++state )
    {
        EXPECT_EQ("Camera 1", button.GetButton(state)->GetToolTipText());
        EXPECT_EQ(m_frame, button.GetButton(state)->GetParent());
    }

    // Leaves look 0 alone on show before the switch to state 2.
    button.GetButton(1)->Hide();
    button.GetButton(2)->Hide();
    button.SetState(2);
    EXPECT_EQ(button.GetButton(2), button.GetCurrentButton());
    EXPECT_TRUE(button.GetButton(2)->IsShown());
    EXPECT_FALSE(button.GetButton(0)->IsShown());

    // 3 lies just past the last state and -1 just before the first. Both requests are ignored, and
    // state 2 stays current and visible.
    for ( const int outside : { 3, -1 } )
    {
        button.SetState(outside);
        EXPECT_EQ(2, button.GetState());
        EXPECT_TRUE(button.GetButton(2)->IsShown());
    }

    // Enabling concerns the shown look only.
    button.GetCurrentButton()->Disable();
    // Look 2 was disabled while it was current. Look 0 must come up enabled, and look 2 must keep
    // its disabled flag while hidden.
    button.SetState(0);
    EXPECT_TRUE(button.GetCurrentButton()->IsEnabled());
    EXPECT_FALSE(button.GetButton(2)->IsEnabled());
}
