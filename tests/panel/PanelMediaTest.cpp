// Mute, and the play and record blinking that the gateway's replies drive.

#include "PanelFixture.h"

#include "skin/SkinButton.h"
#include "messaging/GatewayProtocol.h"
#include "messaging/sim/SimClient.h"
#include "support/EventCounter.h"
#include "support/EventLoop.h"

#include <set>

using TestingSupport::RunLoopUntil;

// Follows each click through its whole round: the command goes out, the gateway answers, and only
// then is the button's look expected to change.
TEST_F(PanelTest, MuteFollowsTheGatewaysConfirmation)
{
    MySkinFrame* panel = Open();
    ASSERT_TRUE(WaitUntilAttached());
    ASSERT_TRUE(WaitUntilGreeted());

    Click(panel->GetMuteButton());
    ASSERT_TRUE(WaitForSent("Mute On"));
    ASSERT_TRUE(RunLoopUntil([&] { return panel->GetMuteButton().GetState() == 1; }));
    EXPECT_EQ(0, panel->GetLooks().GetMuteReply());

    Click(panel->GetMuteButton());
    // This text differs from the first command, so the wait cannot be met by the one already in
    // the log.
    ASSERT_TRUE(WaitForSent("Mute Off"));
    ASSERT_TRUE(RunLoopUntil([&] { return panel->GetMuteButton().GetState() == 0; }));
    EXPECT_EQ(1, panel->GetLooks().GetMuteReply());
    // Comparing the whole list shows that each click sent one command and nothing else went out.
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ((std::vector<wxString>{ "Mute On", "Mute Off" }), Sent());
}

TEST_F(PanelTest, MuteWithoutAGatewayChatChangesNothing)
{
    // Has to come before Open(), as the client is made from the scenario while the panel opens.
    // The greeting is then a minute away, so the test runs without a chat and does not wait for
    // one.
    m_scenario.gateways[0].greetingDelayMs = 60000;
    MySkinFrame* panel = Open();
    ASSERT_TRUE(WaitUntilAttached());

    // The fixture's own counter is private to it, so the test binds another.
    TestingSupport::EventCounter clicks(*panel, wxEVT_BUTTON);
    Click(panel->GetMuteButton());
    ASSERT_TRUE(RunLoopUntil([&] { return clicks.Count() == 1; }));
    // A command goes out at once or not at all, and without one no reply comes.
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(0, panel->GetMuteButton().GetState());
}

// The replies are fed in through the simulated client, not caused by clicks, so the sent history
// stays empty through all the rows. Each row has to end idle, because the next one uses the same
// panel.
TEST_F(PanelTest, PlayAndRecordBlinkUntilAStopReply)
{
    const struct
    {
        const wchar_t* started;
        const wchar_t* stopped;
        bool recording;
    } cases[] = {
        { GatewayReplyText::PlaySent, GatewayReplyText::StopSent, false },
        { GatewayReplyText::PlaySent, GatewayReplyText::PlaybackFinished, false },
        { GatewayReplyText::RecordSent, GatewayReplyText::RecordLimitReached, true },
        { GatewayReplyText::RecordSent, GatewayReplyText::NoSdCard, true },
    };

    MySkinFrame* panel = Open();
    ASSERT_TRUE(WaitUntilAttached());
    ASSERT_TRUE(WaitUntilGreeted());
    TestingSupport::EventCounter clicks(*panel, wxEVT_BUTTON);
    for ( const auto& row : cases )
    {
        SCOPED_TRACE(wxString(row.started) + " / " + row.stopped);
        const MyStateButton& blinking = row.recording ? panel->GetRecordButton()
                                                      : panel->GetPlayButton();
        const MyStateButton& other = row.recording ? panel->GetPlayButton()
                                                   : panel->GetRecordButton();
        m_sim->ReceiveMessage("gw", row.started);
        const PlayState started = row.recording ? PlayState::Recording : PlayState::Playing;
        ASSERT_TRUE(RunLoopUntil([&] { return panel->GetLooks().GetPlayState() == started; }));

        std::set<int> looks;
        // Stops as soon as two different looks were seen, or after a second, which is fifty of the
        // 20 ms blink periods. The comparison that follows decides, so looks 0 and 2 would fail
        // just as a single look would.
        RunLoopUntil([&] { looks.insert(blinking.GetState()); return looks.size() == 2; }, 1000);
        EXPECT_EQ((std::set<int>{ 0, 1 }), looks);
        EXPECT_EQ(0, other.GetState());

        // While playing or recording camera clicks are ignored.
        const int clicksBefore = clicks.Count();
        // Camera 1 is online in the fixture's mask 0x5, so the same click would select it if the
        // panel were idle.
        Click(panel->GetCameraButton(1));
        ASSERT_TRUE(RunLoopUntil([&] { return clicks.Count() > clicksBefore; }));
        EXPECT_TRUE(Sent().empty());

        m_sim->ReceiveMessage("gw", row.stopped);
        ASSERT_TRUE(RunLoopUntil([&] { return panel->GetLooks().GetPlayState() == PlayState::Idle; }));
        EXPECT_FALSE(panel->GetTimer().IsRunning());
        EXPECT_EQ(0, blinking.GetState());
    }
}

TEST_F(PanelTest, SelectModeStopsTheBlinkingButKeepsPlaying)
{
    MySkinFrame* panel = Open();
    ASSERT_TRUE(WaitUntilAttached());
    ASSERT_TRUE(WaitUntilGreeted());
    m_sim->ReceiveMessage("gw", GatewayReplyText::PlaySent);
    ASSERT_TRUE(RunLoopUntil([&] { return panel->GetLooks().GetPlayState() == PlayState::Playing; }));
    ASSERT_TRUE(panel->GetTimer().IsRunning());

    Click(panel->GetSelectModeButton());
    // Waits for the timer rather than the play state, because the state is meant to stay Playing.
    ASSERT_TRUE(RunLoopUntil([&] { return !panel->GetTimer().IsRunning(); }));
    EXPECT_EQ(PlayState::Playing, panel->GetLooks().GetPlayState());
    // Over the panel's next timer ticks the look stays.
    const int look = panel->GetPlayButton().GetState();
    // Once set, this stays set, so a look that changes and then returns between two polls' checks
    // is still counted if one poll saw it.
    bool changed = false;
    TestingSupport::EventCounter ticks(*panel, wxEVT_TIMER);
    ASSERT_TRUE(RunLoopUntil([&]
    {
        changed = changed || panel->GetPlayButton().GetState() != look;
        // The blink timer is stopped, so these events come from another timer of the panel and
        // show that time has passed.
        return ticks.Count() >= 3;
    }));
    EXPECT_FALSE(changed);

    // A camera selection ends playing as well.
    m_sim->ReceiveMessage("gw", GatewayReplyText::Camera3Selected);
    ASSERT_TRUE(RunLoopUntil([&] { return panel->GetLooks().GetPlayState() == PlayState::Idle; }));
    EXPECT_EQ(0, panel->GetPlayButton().GetState());
}

TEST_F(PanelTest, PlayWaitsForItsReply)
{
    // Before the first watchdog tick every button is enabled: the play click
    // shows the waiting look, sends nothing without a chat and stays waiting.
    m_scenario.gateways[0].greetingDelayMs = 60000;
    MySkinFrameSetup setup = FastSetup();
    // Keeps the watchdog from ticking during the test. Its first look would show the attached
    // state, in which play is disabled and a real click could not reach it.
    setup.watchdogPeriod = std::chrono::hours(1);
    MySkinFrame* panel = Open(setup);
    wxCommandEvent status(wxEVT_CAMERA_STATUS);
    // With the greeting held back no status arrives by itself. The test reports camera 1 online,
    // as play is refused without a camera.
    status.SetInt(0x1);
    panel->ProcessWindowEvent(status);

    Click(panel->GetPlayButton());
    ASSERT_TRUE(RunLoopUntil([&] { return panel->GetPlayButton().GetState() == 2; }));
    // Nothing went out, so no reply can come.
    EXPECT_TRUE(Sent().empty());

    // Only a stop-type reply or a selection returns it.
    wxCommandEvent stopped(wxEVT_MEDIA_STOPPED);
    panel->ProcessWindowEvent(stopped);
    EXPECT_EQ(0, panel->GetPlayButton().GetState());
}
