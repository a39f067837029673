// The whole system on one machine: the panel signed in to a private XMPP
// server, the real gateway program on its own account, and real clicks on
// the panel.

#include "PanelFixture.h"
#include "xmpp/GatewayProcess.h"
#include "xmpp/TestPeer.h"
#include "xmpp/XmppServer.h"

#include "app/UserMessage.h"
#include "messaging/MessagingConnection.h"
#include "messaging/xmpp/XmppFactory.h"
#include "skin/SkinButton.h"
#include "support/Clicks.h"
#include "support/EventCounter.h"
#include "support/EventLoop.h"

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <optional>

using TestingSupport::RunLoopUntil;
using TestingSupport::XmppServer;

namespace
{

class PanelNetworkTest : public PanelTest
{
protected:
    static void SetUpTestSuite()
    {
        s_server = new XmppServer({ { "panel", "panel-pw" }, { "gate", "gate-pw" } });
    }
    static void TearDownTestSuite()
    {
        delete s_server;
        s_server = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_server->IsRunning());
        const wxString gatewayConfig = m_dir.Write("gateway.conf", (wxString::Format(
            "[Gateway]\njid=gate@localhost\nhost=127.0.0.1\nport=%u\ncafile=%s\npassword_file=%s\n"
            "owners=panel@localhost\ncameras_online=5\nreply_delay_ms=0\npairing_delay_ms=50\n",
            s_server->Port(), s_server->CaFile(), PasswordFile("gate-pw"))).utf8_string());
        m_gateway = std::make_unique<GatewayProcess>(
            std::vector<std::string>{ "--config", gatewayConfig.utf8_string() }, m_dir.File("gateway.out"));
        ASSERT_TRUE(m_gateway->Started());
        StoreGateways("panel@localhost", wxArrayString(1, "gate@localhost"));
        m_boxes.AnswerYesNoWith(wxID_YES); // the gateway's contact request
    }

    wxString PasswordFile(const wxString& password)
    {
        const wxString path = m_dir.Write(password + ".password", (password + "\n").utf8_string());
        wxChmod(path, 0600);
        return path;
    }

    // The program's own wiring of the XMPP client, with the test's account.
    MySkinFrameSetup NetworkSetup(const wxString& password, bool trustTheCa = true, unsigned short port = 0)
    {
        XmppSettings settings;
        settings.account.jid = "panel@localhost";
        settings.account.host = "127.0.0.1";
        settings.account.port = port ? port : s_server->Port();
        if ( trustTheCa )
            settings.account.cafile = s_server->CaFile().utf8_string();
        settings.passwordFile = PasswordFile(password);
        MySkinFrameSetup setup = FastSetup();
        XmppFactoryHooks hooks;
        hooks.client.tellUser = ShowUserMessage;
        hooks.client.askUser = [](const wxString& question) { return AskUser(question, "Accept", "Decline"); };
        hooks.client.isGateway = [store = setup.gatewayStore](const wxString& handle)
        { return store->IsGateway(handle); };
        XmppLinkTiming timing;
        timing.firstRetry = std::chrono::milliseconds(200);
        timing.longestRetry = std::chrono::milliseconds(1000);

        setup.clientFactory = MakeXmppClientFactory(settings, hooks, timing);
        return setup;
    }

    bool WaitForMessage(const wxString& text)
    {
        return RunLoopUntil([&]
        {
            for ( const auto& box : m_boxes.Boxes() )
                if ( box.message == text )
                    return true;
            return false;
        }, 15000);
    }

    using Clock = std::chrono::steady_clock;

    // Clicks zoom out and in by turns (they stay enabled while the link is
    // down; taking turns, two clicks are never one double click) until the
    // time is up, and expects each click to be handled within the limit of
    // the pointer's release. The times of all, in microseconds.
    std::vector<long long> ClickUntil(MySkinFrame& panel, Clock::time_point until, long long limitUs)
    {
        // When the last click reached the panel; shared with the binding,
        // which lives as long as the panel.
        const auto answeredAt = std::make_shared<std::optional<Clock::time_point>>();
        panel.Bind(wxEVT_BUTTON, [answeredAt](wxCommandEvent& event)
        {
            *answeredAt = Clock::now();
            event.Skip();
        });
        const wxWindow* buttons[] = { panel.GetButton(PanelButton::ZoomOut).GetCurrentButton(),
                                      panel.GetButton(PanelButton::ZoomIn).GetCurrentButton() };
        wxUIActionSimulator pointer;
        std::vector<long long> answers;
        for ( size_t i = 0; Clock::now() < until; ++i )
        {
            const wxPoint centre = TestingSupport::CentreOf(*buttons[i % 2]);
            pointer.MouseMove(centre);
            RunLoopUntil([&] { return wxGetMousePosition() == centre; }, 2000);
            pointer.MouseDown();
            answeredAt->reset();
            // The button acts on the release; the simulator's own pause after
            // it (some 20 ms) is counted in, so the answer is measured long if
            // anything.
            const Clock::time_point clicked = Clock::now();
            pointer.MouseUp();
            RunLoopUntil([&] { return answeredAt->has_value(); }, 5000);
            const long long answerUs =
                answeredAt->has_value()
                    ? std::chrono::duration_cast<std::chrono::microseconds>(**answeredAt - clicked).count()
                    : std::numeric_limits<long long>::max();
            answers.push_back(answerUs);
            EXPECT_LE(answerUs, limitUs) << "click " << i << ", in microseconds";
        }
        if ( !answers.empty() )
        {
            const long long slowest = *std::max_element(answers.begin(), answers.end());
            RecordProperty("clicks", static_cast<int>(answers.size()));
            RecordProperty("slowest_answer_us", static_cast<int>(slowest));
            std::printf("%zu clicks, the slowest answered in %lld us\n", answers.size(), slowest);
        }
        return answers;
    }

    static XmppServer* s_server;
    std::unique_ptr<GatewayProcess> m_gateway;
};

XmppServer* PanelNetworkTest::s_server = nullptr;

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
