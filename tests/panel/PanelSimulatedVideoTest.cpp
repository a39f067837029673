// The simulated client's gateway calls with video made within the program:
// the panel shows it as it shows a real gateway's.

#include "PanelFixture.h"
#include "VideoWindowProbe.h"

#include "messaging/MessagingClient.h"
#include "messaging/sim/SimClient.h"
#include "messaging/sim/SimLog.h"
#include "support/EventLoop.h"
#include "support/TempDir.h"

using TestingSupport::FindVideoWindow;
using TestingSupport::RunLoopUntil;
using TestingSupport::VideoWindowShowsCamera;
using TestingSupport::VideoWindowTitle;
using TestingSupport::WaitForVideoWindow;

namespace
{

// Runs the simulated gateway's video call against the real panel and checks the result on the
// screen and in the client's history file. VideoSetup hooks the client's video opener to the
// panel, so a call from the gateway reaches OpenVideo; HistoryHas then confirms how the call went.
class PanelSimulatedVideoTest : public PanelTest
{
protected:
    // The simulated client shows its gateways' video through the panel, as the program wires it.
    MySkinFrameSetup VideoSetup()
    {
        MySkinFrameSetup setup = FastSetup();
        // The init-capture copies the old factory before the assignment replaces it, so the new
        // one can call it without calling itself.
        setup.clientFactory = [this, make = setup.clientFactory]
        {
            std::shared_ptr<IMessagingClient> client = make();
            // m_panel is a weak reference: once the panel is destroyed it reads null and the
            // opener returns no display.
            m_sim->SetVideoOpener([this](const wxString& gateway) -> std::shared_ptr<VideoDisplay>
                                  { return m_panel ? m_panel->OpenVideo(gateway) : nullptr; });
            return client;
        };
        return setup;
    }

    bool HistoryHas(const wxString& line)
    {
        // The file is read afresh on each poll, so a line written up to five seconds later still
        // counts.
        return RunLoopUntil([&] { return TestingSupport::FileText(m_dir.File("history.log")).Contains(line); },
                            5000);
    }
};

TEST_F(PanelSimulatedVideoTest, TheGatewaysVideoFollowsTheSelectedCameraAndClosingItHangsUp)
{
    MySkinFrame* panel = Open(VideoSetup());
    ASSERT_TRUE(WaitUntilGreeted());
    ASSERT_TRUE(WaitForVideoWindow());
    EXPECT_TRUE(RunLoopUntil([] { return VideoWindowShowsCamera(1); }, 5000));

    Click(panel->GetCameraButton(3));
    EXPECT_TRUE(RunLoopUntil([] { return VideoWindowShowsCamera(3); }, 5000));
    EXPECT_TRUE(VideoWindowTitle().EndsWith("gw — Camera 3")) << VideoWindowTitle();

    VideoWindow* window = FindVideoWindow();
    ASSERT_TRUE(window) << "the call ended by itself";
    window->Close();
    EXPECT_TRUE(HistoryHas(wxString::Format("call\tgw\tstatus %d", CallFinished)));
    EXPECT_TRUE(RunLoopUntil([] { return !FindVideoWindow(); }, 2000));
}

TEST_F(PanelSimulatedVideoTest, OnlyTheUsersGatewaysVideoIsShown)
{
    StoreGateways("me", wxArrayString());
    Open(VideoSetup());
    // Waiting for the call first keeps the check below from passing merely because no call had
    // come yet.
    ASSERT_TRUE(HistoryHas(wxString::Format("call\tgw\tstatus %d", CallInProgress)))
        << TestingSupport::FileText(m_dir.File("history.log"));
    // Passing takes the full second, as only the timeout yields null.
    EXPECT_FALSE(WaitForVideoWindow(1000));
}

} // anonymous namespace
