// Camera selection and pairing, driven by real clicks and the simulated
// gateway's replies.

#include "PanelFixture.h"

#include "panel/TaskBarIcons.h"
#include "skin/SkinButton.h"
#include "messaging/GatewayProtocol.h"
#include "messaging/sim/SimObjects.h"
#include "messaging/sim/SimClient.h"
#include "support/EventLoop.h"

#include <set>

using TestingSupport::RunLoopUntil;

namespace
{

// Entry 0 stands for camera 1. The whole vector is compared with CamerasEnabled, so a single
// camera left in the wrong state fails the check.
const std::vector<bool> AllEnabled(4, true);
const std::vector<bool> NoneEnabled(4, false);

} // anonymous namespace

TEST_F(PanelTest, SelectModeClickSendsTheCameraOnlyWhenItIsOnline)
{
    MySkinFrame* panel = Open();
    ASSERT_TRUE(WaitUntilAttached());
    ASSERT_TRUE(WaitUntilGreeted());
    EXPECT_EQ("gw", panel->GetCallPartner());
    // Look 0 is offline, 1 is online and 2 is selected, so this reads as cameras 1 and 3 online
    // with nothing selected yet.
    EXPECT_EQ((std::vector<int>{ 1, 0, 1, 0 }), CameraStates(*panel));
    EXPECT_EQ(2, panel->GetSelectModeButton().GetState());

    // The order of the two clicks matters. Once "cam3" has been seen, a command from the earlier
    // click on camera 2 would be in the list as well, so its absence is proved without waiting for
    // a fixed time.
    Click(panel->GetCameraButton(2)); // offline
    Click(panel->GetCameraButton(3));
    ASSERT_TRUE(WaitForSent("cam3"));
    // The offline click came first and sent nothing.
    EXPECT_EQ(std::vector<wxString>{ "cam3" }, Sent());

    // The selected camera is held as a bit and not as a number: camera 3 is 1 << 2 = 4, camera 1
    // is 1. It changes with the gateway's reply, not with the sending, hence the second wait.
    ASSERT_TRUE(RunLoopUntil([&] { return panel->GetLooks().GetSelectedCamera() == 4; }));
    EXPECT_EQ((std::vector<int>{ 1, 0, 2, 0 }), CameraStates(*panel));
    EXPECT_EQ(AllEnabled, CamerasEnabled(*panel));

    // The selected camera's look has no action.
    Click(panel->GetCameraButton(3));
    // The same ordering trick again: when "cam1" arrives, the click on the already selected camera
    // 3 would have left a second "cam3" in the list.
    Click(panel->GetCameraButton(1));
    ASSERT_TRUE(WaitForSent("cam1"));
    EXPECT_EQ((std::vector<wxString>{ "cam3", "cam1" }), Sent());
    // A new selection moves the mark: camera 1 goes from 1 to 2 while camera 3 falls back from 2
    // to 1, still online.
    EXPECT_TRUE(RunLoopUntil([&] { return CameraStates(*panel) == std::vector<int>{ 2, 0, 1, 0 }; }));
}

TEST_F(PanelTest, PairingEndsWithTheCameraStatus)
{
    MySkinFrame* panel = Open();
    ASSERT_TRUE(WaitUntilAttached());
    ASSERT_TRUE(WaitUntilGreeted());

    Click(panel->GetPairingModeButton());
    ASSERT_TRUE(RunLoopUntil([&] { return panel->GetLooks().IsPairingMode(); }));
    // The two mode buttons work as a pair: the active mode has look 2 and the other look 0.
    EXPECT_EQ(0, panel->GetSelectModeButton().GetState());
    EXPECT_EQ(2, panel->GetPairingModeButton().GetState());

    // In pairing mode an offline camera can be clicked.
    Click(panel->GetCameraButton(2));
    ASSERT_TRUE(WaitForSent("campairing2"));
    // This timer belongs to the pairing. Its ticks drive the blinking and also count towards the
    // failure.
    EXPECT_TRUE(panel->GetTimer().IsRunning());
    // Only the camera being paired stays enabled until the pairing ends.
    EXPECT_EQ((std::vector<bool>{ false, true, false, false }), CamerasEnabled(*panel));

    // The camera blinks between its offline and online looks, the others wait.
    std::set<int> looks;
    // The set gathers looks until two different ones have been seen, in either order. The result
    // of the wait is not tested here, because the comparison after it fails on a timeout too and
    // then prints the looks that did appear.
    RunLoopUntil([&] { looks.insert(panel->GetCameraButton(2).GetState()); return looks.size() == 2; },
                 1000);
    EXPECT_EQ((std::set<int>{ 0, 1 }), looks);
    // Camera 3 is disabled now but keeps its online look: enabling and look are separate things.
    EXPECT_EQ(1, panel->GetCameraButton(3).GetState());

    // A second camera while one pairs does nothing: a command goes out at once
    // or not at all.
    ASSERT_TRUE(panel->GetLooks().IsPairingMode());
    // Camera 4 is disabled at this point, and a disabled window gets no mouse input, so the event
    // is dispatched to it instead of clicked.
    Dispatch(panel->GetCameraButton(4));
    EXPECT_EQ((std::vector<wxString>{ "campairing2" }), Sent());

    // The gateway reports the new camera online.
    ASSERT_TRUE(RunLoopUntil([&] { return panel->GetLooks().GetOnlineMask() == 0x7; }));
    // The mask was 0x5 for cameras 1 and 3, and camera 2 adds 0x2, which gives 0x7. That status
    // alone ends the pairing: mode, timer and blink counter are reset together with no click from
    // the user.
    EXPECT_FALSE(panel->GetLooks().IsPairingMode());
    EXPECT_FALSE(panel->GetTimer().IsRunning());
    EXPECT_EQ(0, panel->GetLooks().GetBlinkCounter());
    EXPECT_EQ((std::vector<int>{ 1, 1, 1, 0 }), CameraStates(*panel));
    EXPECT_EQ(AllEnabled, CamerasEnabled(*panel));
    EXPECT_EQ(2, panel->GetSelectModeButton().GetState());
    // Still one command: neither the event on camera 4 nor the return to select mode has sent
    // anything in the meantime.
    EXPECT_EQ((std::vector<wxString>{ "campairing2" }), Sent());
    EXPECT_EQ(0u, m_boxes.Count());
}

TEST_F(PanelTest, PairingFailsAtTheSixtiethTick)
{
    // The gateway gets the pairing command but does not answer it, so the tick count is all that
    // can end this pairing.
    m_scenario.gateways[0].pairingAnswers = false;
    MySkinFrameSetup setup = FastSetup();
    // The ticks are given by hand, so that they can be counted.
    setup.blinkPeriod = std::chrono::hours(1);
    MySkinFrame* panel = Open(setup);
    ASSERT_TRUE(WaitUntilAttached());
    ASSERT_TRUE(WaitUntilGreeted());
    Click(panel->GetPairingModeButton());
    Click(panel->GetCameraButton(4));
    ASSERT_TRUE(WaitForSent("campairing4"));
    ASSERT_TRUE(panel->GetTimer().IsRunning());

    // A wxTimerEvent takes its id from the timer it is built with. This timer is never started; it
    // only lends the panel timer's id, so that the panel takes the events for its own ticks.
    wxTimer tickSource(panel, panel->GetTimer().GetId());
    // Stops one tick short of PairingTicks, so 59 ticks are given here and the sixtieth is sent
    // apart below.
    for ( int tick = 1; tick < PanelLooks::PairingTicks; ++tick )
    {
        wxTimerEvent event(tickSource);
        panel->ProcessWindowEvent(event);
        // Odd ticks show the offline look and even ticks the online one: tick 1 gives 0, tick 2
        // gives 1, tick 59 gives 0.
        ASSERT_EQ((tick - 1) % 2, panel->GetCameraButton(4).GetState()) << "tick " << tick;
    }
    EXPECT_EQ(0u, m_boxes.Count());
    EXPECT_TRUE(panel->GetLooks().IsPairingMode());

    wxTimerEvent last(tickSource);
    panel->ProcessWindowEvent(last);
    // An assertion and not an expectation, since the lines below index the first box.
    ASSERT_EQ(1u, m_boxes.Count());
    EXPECT_EQ("Pairing failed.  Please try again.", m_boxes.Boxes()[0].message);
    EXPECT_EQ("Message", m_boxes.Boxes()[0].caption);
    EXPECT_FALSE(panel->GetTimer().IsRunning());
    EXPECT_FALSE(panel->GetLooks().IsPairingMode());
    EXPECT_EQ(0, panel->GetLooks().GetBlinkCounter());
    // Camera 4 ends on its offline look, wherever the blinking stood, and the two online cameras
    // are as before the attempt.
    EXPECT_EQ((std::vector<int>{ 1, 0, 1, 0 }), CameraStates(*panel));
    EXPECT_EQ(AllEnabled, CamerasEnabled(*panel));
    EXPECT_EQ(2, panel->GetSelectModeButton().GetState());
}

TEST_F(PanelTest, SelectModeButtonAbandonsPairing)
{
    MySkinFrame* panel = Open();
    ASSERT_TRUE(WaitUntilAttached());
    ASSERT_TRUE(WaitUntilGreeted());
    Click(panel->GetPairingModeButton());
    Click(panel->GetCameraButton(2));
    ASSERT_TRUE(WaitForSent("campairing2"));

    Click(panel->GetSelectModeButton());
    ASSERT_TRUE(RunLoopUntil([&] { return !panel->GetLooks().IsPairingMode(); }));
    // Leaving pairing mode by hand cleans up as success and failure do: a timer left running would
    // go on counting towards a failure message.
    EXPECT_FALSE(panel->GetTimer().IsRunning());
    EXPECT_EQ(0, panel->GetLooks().GetBlinkCounter());
    EXPECT_EQ(AllEnabled, CamerasEnabled(*panel));
    EXPECT_EQ(2, panel->GetSelectModeButton().GetState());
}

// The user wrote the gateway's handle in other letters than the device
// signs in with: it is the same gateway, heard and trusted with its call.
TEST_F(PanelTest, AGatewayStoredInOtherCaseIsHeard)
{
    // Stored before the panel opens, because the panel loads the user's list when it attaches.
    StoreGateways("me", wxArrayString(1, "Gw"));
    MySkinFrame* panel = Open();
    ASSERT_TRUE(WaitUntilAttached());
    ASSERT_TRUE(WaitUntilGreeted());
    // The partner keeps the spelling of the device, not the one in the stored list.
    EXPECT_EQ("gw", panel->GetCallPartner());

    Click(panel->GetCameraButton(1));
    ASSERT_TRUE(RunLoopUntil([&] { return panel->GetLooks().GetSelectedCamera() == 1; }));
    EXPECT_EQ((std::vector<int>{ 2, 0, 1, 0 }), CameraStates(*panel));
    // With a comparison that minds the case, the partner would count as no gateway and a selection
    // would disable the cameras, as in the next test.
    EXPECT_EQ(AllEnabled, CamerasEnabled(*panel));
}

TEST_F(PanelTest, SelectionWhileTheCallPartnerIsNoGatewayDisablesTheCameras)
{
    // Another device, not among the user's gateways, holds the first call.
    SimGatewaySetup stranger = m_scenario.gateways[0];
    stranger.contact = { "stranger", "Stranger", "A Stranger", 1 };
    // Put in front so that its call comes first. As a copy it has the same cameras and replies as
    // the real gateway, and only the contact differs.
    m_scenario.gateways.insert(m_scenario.gateways.begin(), stranger);
    MySkinFrame* panel = Open();
    ASSERT_TRUE(WaitUntilAttached());
    // Both conditions are needed: 0x5 shows that a camera status has arrived, the partner shows
    // whose call the panel holds.
    ASSERT_TRUE(RunLoopUntil([&] { return panel->GetLooks().GetOnlineMask() == 0x5
                                          && panel->GetCallPartner() == "stranger"; }));

    Click(panel->GetCameraButton(1));
    ASSERT_TRUE(RunLoopUntil([&] { return panel->GetLooks().GetSelectedCamera() == 1; }));
    // The selection is recorded as 1, yet no camera shows it. With a known gateway as partner the
    // same mask and selection give 2, 0, 1, 0.
    EXPECT_EQ((std::vector<int>{ 0, 0, 0, 0 }), CameraStates(*panel));
    EXPECT_EQ(NoneEnabled, CamerasEnabled(*panel));
    // The mode buttons are left as they were.
    EXPECT_EQ(2, panel->GetSelectModeButton().GetState());
}

TEST_F(PanelTest, TheEndOfTheCallClearsTheCameras)
{
    MySkinFrame* panel = Open();
    ASSERT_TRUE(WaitUntilAttached());
    ASSERT_TRUE(WaitUntilGreeted());
    Click(panel->GetCameraButton(1));
    ASSERT_TRUE(RunLoopUntil([&] { return panel->GetLooks().GetSelectedCamera() == 1; }));
    EXPECT_EQ((std::vector<int>{ 2, 0, 1, 0 }), CameraStates(*panel));

    // The gateway hangs up.
    const auto call = std::dynamic_pointer_cast<SimCall>(m_sim->ActiveCalls()->Item(1));
    // The cast gives null if the item is not a simulated call, so the test stops here before using
    // it.
    ASSERT_TRUE(call);
    m_sim->ChangeCallStatus(call, CallFinished);
    ASSERT_TRUE(RunLoopUntil([&] { return panel->GetLooks().GetOnlineMask() == 0; }));
    EXPECT_EQ(0, panel->GetLooks().GetSelectedCamera());
    EXPECT_EQ((std::vector<int>{ 0, 0, 0, 0 }), CameraStates(*panel));
    // Unlike a selection under a foreign partner, the end of the call leaves the cameras enabled,
    // though all of them look offline.
    EXPECT_EQ(AllEnabled, CamerasEnabled(*panel));
}

TEST_F(PanelTest, ASelectionBringsTheHiddenPanelBack)
{
    MySkinFrame* panel = Open();
    ASSERT_TRUE(WaitUntilAttached());
    ASSERT_TRUE(WaitUntilGreeted());

    // The menu command goes straight to the tray icon's handler, so no menu has to pop up. With
    // the panel shown, it hides it.
    wxCommandEvent openMinimize(wxEVT_MENU, MyTaskBarIcon::ID_OPEN_MINIMIZE);
    panel->GetTaskBarIcon()->ProcessEvent(openMinimize);
    ASSERT_FALSE(panel->IsShown());

    // The reply comes with no click before it, so it is the gateway's message alone that brings
    // the window back.
    m_sim->ReceiveMessage("gw", GatewayReplyText::Camera3Selected);
    ASSERT_TRUE(RunLoopUntil([&] { return panel->GetLooks().GetSelectedCamera() == 4; }));
    EXPECT_TRUE(panel->IsShown());
    EXPECT_EQ((std::vector<int>{ 1, 0, 2, 0 }), CameraStates(*panel));
}
