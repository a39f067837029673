// The connection object against the simulated client: the program's wiring
// from attachment to gateway events, as the control panel will see it.

#include "FakeClient.h"
#include "GatewayEventRecorder.h"

#include "messaging/MessagingConnection.h"
#include "messaging/sim/SimFactory.h"
#include "messaging/sim/SimLog.h"
#include "messaging/sim/SimClient.h"
#include "support/EventLoop.h"
#include "support/Scenarios.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/tokenzr.h>

using TestingSupport::QuickScenario;
using TestingSupport::RunLoopUntil;

namespace
{

// Each test builds a MessagingConnection over a simulated client and follows it by the events that
// reach a recorder. Connect makes the client, keeps it in m_sim so that a test can take it away
// and bring it back, and hands the connection a factory for it. Events arrive from the event loop,
// so the tests wait on conditions. The connection is a local of the test and so goes before the
// receiver and the owner it was given.
class SimConnectionTest : public ::testing::Test
{
protected:
    std::unique_ptr<MessagingConnection> Connect(const SimScenario& scenario,
                                             std::shared_ptr<SimLog> log = nullptr)
    {
        m_sim = SimClient::Create(scenario, nullptr, std::move(log));
        return std::make_unique<MessagingConnection>(&m_receiver, FactoryOf(m_sim), m_owner.Hooks(), FastTiming());
    }

    // Looks at what has been recorded since the last Clear, so an event that came before the call
    // satisfies it too. A test that waits for the same event a second time must clear the receiver
    // in between.
    bool WaitFor(wxEventType type, int payload)
    {
        return RunLoopUntil([&] { return m_receiver.Has(type, payload); });
    }

    std::shared_ptr<SimClient> m_sim;
    GatewayEventRecorder m_receiver;
    TestOwner m_owner{ { "gw" }, {} };
};

TEST_F(SimConnectionTest, FromAttachmentToGatewayEvents)
{
    auto connection = Connect(QuickScenario());
    ASSERT_TRUE(RunLoopUntil([&] { return connection->IsAttached(); }));
    EXPECT_EQ("me", connection->GetClient()->CurrentUserHandle());

    ASSERT_TRUE(WaitFor(wxEVT_CAMERA_STATUS, 3));
    ASSERT_TRUE(WaitFor(wxEVT_CALL_IN_PROGRESS, 0));
    connection->SendCam2();
    EXPECT_TRUE(WaitFor(wxEVT_CAMERA_SELECTED, 2));
    EXPECT_TRUE(connection->SendPlay());
    EXPECT_TRUE(WaitFor(wxEVT_PLAY_SENT, 0));
    EXPECT_TRUE(WaitFor(wxEVT_MEDIA_STOPPED, 0));
    EXPECT_TRUE(connection->SendMute(true));
    EXPECT_TRUE(WaitFor(wxEVT_MUTE_DONE, 0));
    EXPECT_TRUE(connection->SendCamPairing4());
    // The status is a mask with bit n-1 for camera n: cameras 1 and 2 give 3, and pairing camera 4
    // adds 8, which makes 11.
    EXPECT_TRUE(WaitFor(wxEVT_CAMERA_STATUS, 11));
    EXPECT_EQ(0u, m_owner.told.size());
}

TEST_F(SimConnectionTest, ClientGoneAndBack)
{
    auto connection = Connect(QuickScenario());
    ASSERT_TRUE(WaitFor(wxEVT_CAMERA_STATUS, 3));

    m_sim->GoAway();
    // The video call ends before the client goes, so no stale selection stays.
    ASSERT_TRUE(WaitFor(wxEVT_CAMERA_SELECTED, 0));
    ASSERT_TRUE(RunLoopUntil([&] { return !connection->IsAttached(); }));
    EXPECT_FALSE(connection->SendPlay());

    m_sim->ComeBack();
    // The first session left a status 3 in the record; without the clearing, the wait for the new
    // greeting would succeed at once.
    m_receiver.Clear();
    connection->Reattach();
    ASSERT_TRUE(RunLoopUntil([&] { return connection->IsAttached(); }));
    // The gateway greets the new session, and commands flow again.
    EXPECT_TRUE(WaitFor(wxEVT_CAMERA_STATUS, 3));
    EXPECT_TRUE(connection->SendStop());
    // Nothing plays or records in the new session, so this also covers the answer "Nothing to
    // Stop", which ends in the same event as a finished playback.
    EXPECT_TRUE(WaitFor(wxEVT_MEDIA_STOPPED, 0));
}

TEST_F(SimConnectionTest, SettledStatusOfARefusedOrPendingAttachment)
{
    for ( auto [outcome, settled] : { std::pair{ SimAttachOutcome::Refused, 2 },
                                      std::pair{ SimAttachOutcome::Pending, 1 } } )
    {
        SimScenario scenario = QuickScenario();
        scenario.attachOutcome = outcome;
        auto connection = Connect(scenario);
        ASSERT_TRUE(RunLoopUntil([&] { return !connection->IsStartingUp(); }));
        EXPECT_FALSE(connection->IsAttached());
        EXPECT_EQ(settled, connection->GetSettledStatus());
    }
}

TEST_F(SimConnectionTest, ACallEndingUnbindsTheChat)
{
    SimScenario scenario = QuickScenario();
    scenario.gateways[0].callLengthMs = 30;
    auto connection = Connect(scenario);
    ASSERT_TRUE(WaitFor(wxEVT_CAMERA_SELECTED, 0));
    EXPECT_FALSE(connection->IsChatReady());
    EXPECT_FALSE(connection->SendPlay());
}

TEST_F(SimConnectionTest, TheLogHoldsOneLinePerEvent)
{
    TestingSupport::TempDir dir;
    const wxString path = dir.Write("history.log", "earlier line\n");
    {
        auto connection = Connect(QuickScenario(), std::make_shared<SimLog>(path));
        ASSERT_TRUE(WaitFor(wxEVT_CALL_IN_PROGRESS, 0));
        connection->SendCam1();
        ASSERT_TRUE(WaitFor(wxEVT_CAMERA_SELECTED, 1));
    }
    // A tab or line break written as it is would break the format of one line and four fields per
    // event, so the text carries both, and a backslash to show that the escape character is itself
    // escaped.
    SimLog(path).Write("received", "gw", "two\tfields\nand two lines \\");

    wxString text;
    ASSERT_TRUE(wxFFile(path).ReadAll(&text, wxConvUTF8));
    const wxArrayString lines = wxStringTokenize(text, "\n");
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ("earlier line", lines[0]);

    std::vector<wxString> events;
    for ( size_t i = 1; i < lines.size(); ++i )
    {
        // Escape character 0 switches off wxSplit's own treatment of backslashes, so the fields
        // keep the log's escapes as they stand in the file.
        const wxArrayString fields = wxSplit(lines[i], '\t', 0);
        ASSERT_EQ(4u, fields.size()) << lines[i];
        wxDateTime time;
        EXPECT_TRUE(time.ParseFormat(fields[0], "%Y-%m-%d %H:%M:%S.%l")) << fields[0];
        events.push_back(fields[1] + "|" + fields[2] + "|" + fields[3]);
    }
    // The command has a single line, although the client reports it twice, as sending and as sent.
    const std::vector<wxString> expected =
    {
        "attach|me|status 0", "received|gw|Cam Status 3", "call|gw|status 4",
        "call|gw|status 5", "sent|gw|cam1", "received|gw|Cam1 is selected!!!",
        "received|gw|two\\tfields\\nand two lines \\\\"
    };
    EXPECT_EQ(expected, events);
}

} // anonymous namespace
