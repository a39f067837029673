// The gateway's call shows its camera in the panel's video window: the
// window follows the camera the panel selects, and either side can end the
// call.

#include "PanelNetworkFixture.h"

#include "VideoWindowProbe.h"

using TestingSupport::FindVideoWindow;
using TestingSupport::VideoWindowShowsCamera;
using TestingSupport::VideoWindowTitle;
using TestingSupport::WaitForVideoWindow;

namespace
{

class PanelVideoTest : public PanelNetworkTest
{
protected:
    PanelVideoTest() { m_showVideo = true; }

    bool WaitForGatewayLog(const wxString& line, int timeoutMs = 10000)
    {
        return RunLoopUntil([&] { return TestingSupport::FileText(m_gatewayLog).Contains(line); }, timeoutMs);
    }
};

TEST_F(PanelVideoTest, TheWindowShowsTheSelectedCameraAndClosingItEndsTheCall)
{
    MySkinFrame* panel = Open(NetworkSetup("panel-pw"));
    ASSERT_TRUE(WaitUntilAttached());
    ASSERT_TRUE(WaitForVideoWindow()) << TestingSupport::FileText(m_gatewayLog);
    EXPECT_TRUE(RunLoopUntil([] { return VideoWindowShowsCamera(1); }, 5000));
    EXPECT_EQ(wxString::FromUTF8("VantorVideo — gate@localhost — Camera 1"), VideoWindowTitle());

    ASSERT_TRUE(RunLoopUntil([&] { return panel->GetLooks().GetOnlineMask() == 5; }, 15000));
    Click(panel->GetCameraButton(3));
    EXPECT_TRUE(RunLoopUntil([] { return VideoWindowShowsCamera(3); }, 1000))
        << "camera 3's picture did not come within a second";
    EXPECT_TRUE(RunLoopUntil([] { return VideoWindowTitle().EndsWith("Camera 3"); }, 5000));

    // The user closes the window: the gateway hangs up.
    VideoWindow* window = FindVideoWindow();
    ASSERT_TRUE(window) << "the call ended by itself";
    window->Close();
    EXPECT_TRUE(WaitForGatewayLog("\tvideo\tpanel@localhost\tended: success"))
        << TestingSupport::FileText(m_gatewayLog);
    EXPECT_TRUE(RunLoopUntil([] { return !FindVideoWindow(); }, 2000));
}

// However the gateway goes, the window goes with its call: at once when it
// hangs up on quitting, within ten seconds when it dies without a word.
TEST_F(PanelVideoTest, TheGatewayEndingTheCallClosesTheWindow)
{
    Open(NetworkSetup("panel-pw"));
    ASSERT_TRUE(WaitUntilAttached());
    ASSERT_TRUE(WaitForVideoWindow());
    EXPECT_EQ(0, m_gateway->Terminate(std::chrono::seconds(5)));
    EXPECT_TRUE(RunLoopUntil([] { return !FindVideoWindow(); }, 5000)) << "after the gateway quit";

    StartGateway();
    ASSERT_TRUE(WaitForVideoWindow()) << TestingSupport::FileText(m_gatewayLog);
    m_gateway->Kill();
    EXPECT_TRUE(RunLoopUntil([] { return !FindVideoWindow(); }, 10000)) << "after the gateway was killed";
}

// A contact who is not one of the user's gateways may offer video: it is
// declined and nothing shows.
TEST_F(PanelVideoTest, AnotherContactsVideoIsDeclinedAndShowsNothing)
{
    Open(NetworkSetup("panel-pw"));
    ASSERT_TRUE(WaitUntilAttached());
    ASSERT_TRUE(WaitForVideoWindow());
    m_gateway->Kill();
    ASSERT_TRUE(RunLoopUntil([] { return !FindVideoWindow(); }, 10000));

    TestPeer guest("guest", "guest-pw", s_server->Port(), s_server->CaFile().utf8_string());
    ASSERT_TRUE(guest.WaitOnline());
    guest.Send("<presence to='panel@localhost' type='subscribe'/>");
    wxString panelAddress;
    ASSERT_TRUE(guest.WaitFor([&](const XmppStanza::Received& stanza)
    {
        if ( stanza.Name() != "presence" || !stanza.From().StartsWith("panel@localhost/") )
            return false;
        panelAddress = stanza.From();
        return true;
    }, 15000));

    guest.Send(("<iq type='set' id='offer' to='" + panelAddress + "'>"
                "<jingle xmlns='urn:xmpp:jingle:1' action='session-initiate' sid='s-guest'>"
                "<content creator='initiator' name='video' senders='initiator'>"
                "<description xmlns='urn:xmpp:jingle:apps:rtp:1' media='video'>"
                "<payload-type id='96' name='VP8' clockrate='90000'/></description>"
                "<transport xmlns='urn:xmpp:jingle:transports:ice-udp:1' ufrag='abcd' "
                "pwd='abcdefghijklmnopqrstuv'/></content></jingle></iq>").utf8_string());
    EXPECT_TRUE(guest.WaitFor([](const XmppStanza::Received& stanza)
    {
        const XmppElement* jingle = stanza.Child("jingle", "urn:xmpp:jingle:1");
        const XmppElement* reason = jingle ? jingle->Child("reason") : nullptr;
        return jingle && jingle->Attribute("action") == "session-terminate"
               && jingle->Attribute("sid") == "s-guest" && reason && reason->Child("decline");
    }, 10000));
    // Given the time a window would take to open, none does.
    RunLoopUntil([] { return false; }, 1000);
    EXPECT_FALSE(FindVideoWindow());
}

// The gateway records to a folder of its own; its owner commands it in chat.
class PanelRecordingTest : public PanelVideoTest
{
protected:
    PanelRecordingTest()
    {
        wxMkdir(m_dir.File("recordings"));
        m_moreGatewayConfig = "[Storage]\nfolder=" + m_dir.File("recordings") + "\n";
    }

    void Command(MySkinFrame& panel, const wxString& command, const wxString& reply)
    {
        panel.GetConnection()->GetClient()->CreateChatWith("gate@localhost")->SendMessage(command);
        EXPECT_TRUE(WaitForGatewayLog("\tsent\tpanel@localhost\t" + reply + "\n")) << command;
    }
};

// A recording of camera 3 plays in the window in place of camera 1, which
// comes back when it has played.
TEST_F(PanelRecordingTest, ARecordingPlaysInTheWindowThenTheLiveCameraReturns)
{
    MySkinFrame* panel = Open(NetworkSetup("panel-pw"));
    ASSERT_TRUE(WaitUntilAttached());
    ASSERT_TRUE(WaitForVideoWindow()) << TestingSupport::FileText(m_gatewayLog);
    ASSERT_TRUE(RunLoopUntil([&] { return panel->GetLooks().GetOnlineMask() == 5; }, 15000));

    Click(panel->GetCameraButton(3));
    ASSERT_TRUE(RunLoopUntil([] { return VideoWindowShowsCamera(3); }, 5000));
    Command(*panel, "record", "Record Sent");
    RunLoopUntil([] { return false; }, 2000);
    Command(*panel, "stop", "Stop Sent");

    Click(panel->GetCameraButton(1));
    ASSERT_TRUE(RunLoopUntil([] { return VideoWindowShowsCamera(1); }, 5000));
    Command(*panel, "play", "Play Sent");
    EXPECT_TRUE(RunLoopUntil([] { return VideoWindowShowsCamera(3); }, 5000))
        << "the recording did not show\n" << TestingSupport::FileText(m_gatewayLog)
        << TestingSupport::FileText(m_dir.File("gateway.out"));
    EXPECT_TRUE(WaitForGatewayLog("\tsent\tpanel@localhost\tVideo Playback Finished\n"));
    EXPECT_TRUE(RunLoopUntil([] { return VideoWindowShowsCamera(1); }, 5000)) << "the live camera did not return";
}

} // anonymous namespace
