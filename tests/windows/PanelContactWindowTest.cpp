// The contact window opened from the control panel's add button, against
// the simulated messaging client: adding a gateway, dropping changes, the
// panel taking the window back, and the window's life however it ends,
// "Quit" included, many times over.

#include "ContactWindowFixture.h"

#include "app/GatewayStore.h"
#include "panel/TaskBarIcons.h"
#include "panel/MySkinFrame.h"
#include "skin/SkinButton.h"
#include "skin/SkinDocument.h"
#include "messaging/GatewayProtocol.h"
#include "messaging/sim/SimObjects.h"
#include "messaging/sim/SimClient.h"
#include "support/Clicks.h"
#include "support/EventLoop.h"
#include "support/InputBarrier.h"
#include "support/Scenarios.h"
#include "thumbnail/ThumbnailCtrl.h"
#include "thumbnail/UsercontactThumbnailItem.h"
#include "windows/UserContactSkinFrame.h"
#include "windows/UsercontactSkinPanel.h"

#include <wx/weakref.h>

using namespace ContactFixture;
using TestingSupport::CentreOf;
using TestingSupport::ClickAt;
using TestingSupport::InputBarrier;
using TestingSupport::RunLoopUntil;

namespace
{

const long PanelStyle = wxDEFAULT_FRAME_STYLE | wxSIMPLE_BORDER | wxSTAY_ON_TOP
                        | wxFRAME_NO_TASKBAR;

// A click as the skinned button sends it, without the pointer.
void Dispatch(wxSkinButton& button)
{
    wxCommandEvent click(wxEVT_BUTTON, button.GetId());
    click.SetEventObject(&button);
    button.ProcessWindowEvent(click);
}

// The program's control panel on a simulated client whose user "me" has the
// contact "friend" and the gateway device "gw" (cameras 1 and 3), which
// greets only when a test makes it speak.
class PanelContactWindowTest : public ::testing::Test
{
protected:
    ~PanelContactWindowTest() override
    {
        if ( m_panel )
            m_panel->Destroy();
        RunLoopUntil([&] { return !m_panel; });
    }

    static SimScenario Scenario()
    {
        return TestingSupport::QuickScenario(0x5, TestingSupport::NeverMs);
    }

    void Store(std::initializer_list<const char*> handles)
    {
        GatewayStore store;
        store.SetUser("me");
        store.SetGateways(List(handles));
        ASSERT_TRUE(store.Save());
    }

    MySkinFrame* OpenPanel()
    {
        using std::chrono::milliseconds;
        MySkinFrameSetup setup;
        setup.clientFactory = [this]
        {
            m_client = SimClient::Create(Scenario());
            return m_client;
        };
        setup.connectionTiming.settleRead = milliseconds(0);
        setup.connectionTiming.keepAlivePoll = milliseconds(5);
        setup.watchdogPeriod = milliseconds(20);
        setup.programDirectory = VANTOR_SOURCE_DIR;
        setup.gatewayStore = m_gateways;
        setup.skinDocument = std::make_shared<wxSkinDocument>();
        EXPECT_TRUE(setup.skinDocument->LoadSkin(VANTOR_SOURCE_DIR
                                                 "/skinfiles/MiniVantorSkin/skin.xml"));
        m_panel = new MySkinFrame(nullptr, wxID_ANY, setup.skinDocument->GetSkinName(),
                                  wxNullImage, wxDefaultPosition, wxDefaultSize, PanelStyle,
                                  "wxSkinFrame", setup);
        m_clicks = std::make_unique<TestingSupport::EventCounter>(*m_panel, wxEVT_BUTTON);
        // Attached: the watchdog has put up the connected tray icon.
        EXPECT_TRUE(RunLoopUntil([&]
        {
            return m_panel->IsShownOnScreen() && m_panel->GetTaskBarIcon()
                && !m_panel->GetTaskBarIconConnecting();
        }));
        return m_panel;
    }

    UserContactSkinFrame* ContactFrame() const
    {
        return m_panel ? dynamic_cast<UserContactSkinFrame*>(m_panel->GetUserContactFrame())
                       : nullptr;
    }

    // Opens the window with a real click on the add button.
    UserContactSkinFrame* ClickAdd()
    {
        ClickAt(CentreOf(*m_panel->GetAddButton().GetCurrentButton()));
        EXPECT_TRUE(RunLoopUntil([&] { return ContactFrame() && ContactFrame()->IsShownOnScreen(); }));
        // What the window system said about the new window is handled, and it is painted.
        EXPECT_TRUE(InputBarrier());
        if ( ContactFrame() )
            ContactFrame()->Update();
        return ContactFrame();
    }

    // Opens the window by the add button's event.
    UserContactSkinFrame* DispatchAdd()
    {
        Dispatch(*m_panel->GetAddButton().GetCurrentButton());
        return ContactFrame();
    }

    // Until the panel has let go of the window and the window is deleted.
    bool WaitUntilTakenBack(const wxWeakRef<UserContactSkinFrame>& frame)
    {
        return RunLoopUntil([&]
        {
            return !frame && !m_panel->GetUserContactFrame() && m_panel->GetAddButton().GetState() == 0;
        });
    }

    void Quit()
    {
        wxCommandEvent quit(wxEVT_MENU, MyTaskBarIcon::ID_QUIT);
        m_panel->GetTaskBarIcon()->ProcessEvent(quit);
    }

    int RowOf(const UserContactSkinFrame& frame, const wxString& handle) const
    {
        for ( int row = 0; row < frame.GetPanel()->GetThumbnails()->GetCount(); ++row )
            if ( Row(frame, row)->GetHandle() == handle )
                return row;
        return -1;
    }

    // The gateways' edits of a window reach the store only by OK.
    const wxArrayString& Edited(const UserContactSkinFrame& frame) const
    {
        return frame.GetEditedGateways().GetGateways();
    }

    TestingSupport::TempConfigDir m_config;
    TestingSupport::MessageBoxRecorder m_boxes;
    std::shared_ptr<GatewayStore> m_gateways = std::make_shared<GatewayStore>();
    std::shared_ptr<SimClient> m_client;
    wxWeakRef<MySkinFrame> m_panel;
    // The button clicks that reached the panel.
    std::unique_ptr<TestingSupport::EventCounter> m_clicks;
};

} // anonymous namespace

TEST_F(PanelContactWindowTest, AGatewayAddedInTheWindowBringsItsCamerasOnline)
{
    OpenPanel();
    EXPECT_EQ("me", m_gateways->GetUser());
    EXPECT_TRUE(m_gateways->GetGateways().empty());
    // Not yet a gateway: what it says is ignored.
    m_client->ReceiveMessage("gw", "Cam Status 5");
    // A call that the client reports after the message shows that the
    // message has been dealt with.
    m_client->ChangeCallStatus(m_client->PlaceCall("friend"), CallInProgress);
    ASSERT_TRUE(RunLoopUntil([&] { return m_panel->GetCallPartner() == "friend"; }));
    EXPECT_EQ(0, m_panel->GetLooks().GetOnlineMask());

    wxWeakRef<UserContactSkinFrame> frame = ClickAdd();
    ASSERT_TRUE(frame);
    EXPECT_EQ(2, m_panel->GetAddButton().GetState());
    EXPECT_EQ(m_panel.get(), frame->GetParent());
    EXPECT_EQ("VantorVideo Gateways", frame->GetTitle());
    EXPECT_EQ((std::vector<wxString>{ "Friend", "Gateway" }), RowNames(*frame));

    // The add button's open look does not open a second window. The window
    // moves off the panel, so that the click reaches the panel.
    frame->Move(m_panel->GetScreenRect().GetBottomLeft() + wxPoint(0, 40));
    const int clicks = m_clicks->Count();
    ClickAt(CentreOf(*m_panel->GetAddButton().GetCurrentButton()));
    ASSERT_TRUE(RunLoopUntil([&] { return m_clicks->Count() > clicks; }));
    EXPECT_EQ(frame.get(), ContactFrame());

    ClickAt(CentreOfRow(*frame, RowOf(*frame, "gw")));
    ASSERT_TRUE(RunLoopUntil([&] { return Edited(*frame) == List({ "gw" }); }));
    EXPECT_TRUE(m_gateways->GetGateways().empty());
    ClickAt(CentreOf(*frame->GetOkButton().GetButton(0)));
    ASSERT_TRUE(WaitUntilTakenBack(frame));
    EXPECT_EQ(List({ "gw" }), m_gateways->GetGateways());
    EXPECT_EQ(List({ "gw" }), StoredGateways());

    // The panel keeps its own skin, and the new gateway is heard.
    EXPECT_EQ(1u, m_panel->GetSkinDocument()->GetSimpleFrames().count("PlayerFrame"));
    m_client->ReceiveMessage("gw", "Cam Status 5");
    EXPECT_TRUE(RunLoopUntil([&] { return m_panel->GetLooks().GetOnlineMask() == 5; }));
    EXPECT_EQ(0u, m_boxes.Count());
}

TEST_F(PanelContactWindowTest, CancelAndTheCloseBoxLeaveThePanelWithTheStoredList)
{
    Store({ "gw", "gone.gateway" });
    OpenPanel();
    ASSERT_EQ(List({ "gw", "gone.gateway" }), m_gateways->GetGateways());

    for ( bool closeBox : { false, true } )
    {
        SCOPED_TRACE(closeBox ? "close box" : "Cancel");
        wxWeakRef<UserContactSkinFrame> frame = ClickAdd();
        ASSERT_TRUE(frame);
        EXPECT_EQ(List({ "gw" }), Edited(*frame));
        ClickAt(CentreOfRow(*frame, RowOf(*frame, "gw")));
        ASSERT_TRUE(RunLoopUntil([&] { return Edited(*frame).empty(); }));
        EXPECT_EQ(List({ "gw", "gone.gateway" }), m_gateways->GetGateways());

        wxWindow* closer = closeBox ? static_cast<wxWindow*>(frame->GetCloseBox())
                                    : frame->GetCancelButton().GetButton(0);
        ClickAt(CentreOf(*closer));
        ASSERT_TRUE(WaitUntilTakenBack(frame));
        EXPECT_EQ(List({ "gw", "gone.gateway" }), m_gateways->GetGateways());
    }
    EXPECT_EQ(List({ "gw", "gone.gateway" }), StoredGateways());
}

TEST_F(PanelContactWindowTest, QuitWhileTheWindowIsOpenEndsBoth)
{
    OpenPanel();
    wxWeakRef<UserContactSkinFrame> frame = ClickAdd();
    ASSERT_TRUE(frame);
    ClickAt(CentreOfRow(*frame, RowOf(*frame, "gw")));
    ASSERT_TRUE(RunLoopUntil([&] { return Edited(*frame) == List({ "gw" }); }));

    Quit();
    ASSERT_TRUE(RunLoopUntil([&] { return !m_panel && !frame; }));
    EXPECT_TRUE(StoredGateways().empty());
}

// Each way of ending the window a hundred times over: every window is
// deleted once (the sanitizer build sees any second deletion or later use),
// and nothing stays behind.
TEST_F(PanelContactWindowTest, OpeningAndClosingAHundredTimesEachWay)
{
    const size_t topLevelWindows = wxTopLevelWindows.size();
    OpenPanel();
    const size_t panelChildren = m_panel->GetChildren().size();

    enum Way { Ok, Cancel, CloseBox };
    for ( Way way : { Ok, Cancel, CloseBox } )
    {
        for ( int round = 0; round < 100; ++round )
        {
            wxWeakRef<UserContactSkinFrame> frame = DispatchAdd();
            ASSERT_TRUE(frame);
            if ( way == Ok )
                Dispatch(*frame->GetOkButton().GetButton(0));
            else if ( way == Cancel )
                Dispatch(*frame->GetCancelButton().GetButton(0));
            else
                Dispatch(*frame->GetCloseBox());
            ASSERT_TRUE(WaitUntilTakenBack(frame)) << "way " << way << ", round " << round;
        }
        EXPECT_EQ(panelChildren, m_panel->GetChildren().size());
        EXPECT_EQ(topLevelWindows + 1, wxTopLevelWindows.size());
    }

    m_panel->Destroy();
    ASSERT_TRUE(RunLoopUntil([&] { return !m_panel; }));
    for ( int round = 0; round < 100; ++round )
    {
        OpenPanel();
        wxWeakRef<UserContactSkinFrame> frame = DispatchAdd();
        ASSERT_TRUE(frame);
        Quit();
        ASSERT_TRUE(RunLoopUntil([&] { return !m_panel && !frame; })) << "round " << round;
    }
    EXPECT_EQ(topLevelWindows, wxTopLevelWindows.size());
    EXPECT_EQ(0u, m_boxes.Count());
}
