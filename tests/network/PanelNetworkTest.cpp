// The whole system on one machine: the panel signed in to a private XMPP
// server, the real gateway program on its own account, and real clicks on
// the panel.

#include "PanelNetworkFixture.h"

namespace
{


TEST_F(PanelNetworkTest, TheGatewaysCamerasComeOnlineAndAnswerClicksAcrossAServerRestart)
{
    MySkinFrame* panel = Open(NetworkSetup("panel-pw"));
    ASSERT_TRUE(WaitUntilAttached());
    // Its accounts are named as the network names them.
    EXPECT_EQ("Add Gateway XMPP account", panel->GetAddButton().GetButton(0)->GetToolTipText());
    ASSERT_TRUE(RunLoopUntil([&] { return panel->GetLooks().GetOnlineMask() == 5; }, 15000));

    Click(panel->GetCameraButton(1));
    ASSERT_TRUE(RunLoopUntil([&] { return panel->GetLooks().GetSelectedCamera() == 1; }, 10000));

    Click(panel->GetMuteButton());
    ASSERT_TRUE(RunLoopUntil([&] { return panel->GetLooks().GetMuteReply() == 0; }, 10000));

    Click(panel->GetPairingModeButton());
    Click(panel->GetCameraButton(2));
    ASSERT_TRUE(RunLoopUntil([&] { return !panel->GetLooks().IsPairingMode(); }, 15000));
    EXPECT_FALSE(WaitForMessage("Pairing failed.  Please try again."));

    // The server goes away: the panel shows it is connecting, and comes back
    // with the server, and the gateway is heard again without a restart.
    s_server->Kill();
    ASSERT_TRUE(RunLoopUntil([&] { return !panel->GetConnection()->IsAttached(); }, 10000));
    ASSERT_TRUE(WaitForMessage("The connection to localhost dropped; retrying..."));
    ASSERT_TRUE(s_server->Restart());
    ASSERT_TRUE(WaitUntilAttached());
    ASSERT_TRUE(RunLoopUntil([&] { return panel->GetConnection()->IsChatReady(); }, 20000));
    Click(panel->GetCameraButton(3));
    EXPECT_TRUE(RunLoopUntil([&] { return panel->GetLooks().GetSelectedCamera() == 4; }, 10000));
}

// The panel never waits for the network: through an outage that spans
// several watchdog ticks and reconnect attempts, each real click is handled
// within 50 ms of the pointer's release.
TEST_F(PanelNetworkTest, ClicksAreAnsweredAtOnceThroughAServerOutage)
{
    MySkinFrameSetup setup = NetworkSetup("panel-pw");
    setup.watchdogPeriod = std::chrono::milliseconds(1000); // the program's own
    MySkinFrame* panel = Open(setup);
    ASSERT_TRUE(WaitUntilAttached());

    TestingSupport::EventCounter ticks(*panel, wxEVT_TIMER);
    s_server->Kill();
    const std::vector<long long> answers = ClickUntil(*panel, Clock::now() + std::chrono::seconds(6), 50000);
    EXPECT_FALSE(panel->GetConnection()->IsAttached());
    EXPECT_TRUE(panel->GetTaskBarIconConnecting());
    EXPECT_GE(ticks.Count(), 5);
    EXPECT_GE(answers.size(), 20u);

    ASSERT_TRUE(s_server->Restart());
    ASSERT_TRUE(WaitUntilAttached());
    EXPECT_TRUE(RunLoopUntil([&] { return panel->GetConnection()->IsChatReady(); }, 20000));
}

// Messages that a contact sent while the panel was away arrive in one burst
// when it signs in; the stream is served a share of each turn of the loop,
// so clicks are still handled within 100 ms.
TEST_F(PanelNetworkTest, ClicksAreAnsweredAtOnceThroughAFloodOfMessages)
{
    {
        // The gateway's account signed in a second time; the server keeps
        // what it sends for the panel until the panel signs in.
        TestPeer flood("gate", "gate-pw", s_server->Port(), s_server->CaFile().utf8_string());
        ASSERT_TRUE(flood.WaitOnline());
        for ( int i = 0; i < 10000; ++i )
            flood.Send(XmppStanza::ChatMessage("panel@localhost", wxString::Format("f%d", i), "hello"));
        flood.Send(XmppStanza::Ping("localhost", "kept"));
        ASSERT_TRUE(flood.WaitFor([](const XmppStanza::Received& s) { return s.Id() == "kept"; }, 30000));
    }

    MySkinFrame* panel = Open(NetworkSetup("panel-pw"));
    ASSERT_TRUE(RunLoopUntil([&] { return panel->IsShown(); }, 10000));
    const std::vector<long long> answers = ClickUntil(*panel, Clock::now() + std::chrono::seconds(3), 100000);
    EXPECT_GE(answers.size(), 10u);

    // The panel goes on as before.
    ASSERT_TRUE(RunLoopUntil([&] { return panel->GetConnection()->IsChatReady(); }, 20000));
    Click(panel->GetCameraButton(3));
    EXPECT_TRUE(RunLoopUntil([&] { return panel->GetLooks().GetSelectedCamera() == 4; }, 10000));
}

TEST_F(PanelNetworkTest, QuittingWhileTheServerStallsTheSignInIsImmediate)
{
    TestingSupport::SilentServer stalled;
    ASSERT_NE(0, stalled.Port());
    MySkinFrame* panel = Open(NetworkSetup("panel-pw", true, stalled.Port()));
    ASSERT_TRUE(RunLoopUntil([&] { return panel->IsShown(); }, 10000));

    const Clock::time_point before = Clock::now();
    panel->Close();
    ASSERT_TRUE(RunLoopUntil([&] { return !m_panel; }, 5000));
    EXPECT_LT(Clock::now() - before, std::chrono::seconds(1));
}

TEST_F(PanelNetworkTest, ARefusedSignInIsNamedOnceAndClosesThePanel)
{
    struct Case
    {
        const char* password;
        bool trustTheCa;
        const char* message;
    };
    const Case cases[] = {
        { "wrong", true, "Signing in to panel@localhost was refused: not authorised" },
        { "panel-pw", false, "Signing in to panel@localhost was refused: the certificate of localhost "
                             "did not verify (unable to get local issuer certificate)" },
    };
    for ( const Case& c : cases )
    {
        const size_t before = m_boxes.Count();
        Open(NetworkSetup(c.password, c.trustTheCa));
        ASSERT_TRUE(RunLoopUntil([&] { return !m_panel; }, 15000)) << c.message;
        ASSERT_EQ(before + 1, m_boxes.Count()) << c.message;
        EXPECT_EQ(c.message, m_boxes.Boxes()[before].message);
    }
}

} // anonymous namespace
