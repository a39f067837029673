// Live video end to end on one machine: the real vantor-gateway program with
// its test patterns calls its owner, whose XMPP client (the panel's) takes
// the call's video into a sink of the test's; a camera switch shows at once,
// and hanging up ends the call at the gateway.

#include "support/EventLoop.h"
#include "support/TempDir.h"
#include "xmpp/GatewayProcess.h"
#include "xmpp/XmppServer.h"

#include "media/FramePixels.h"
#include "media/MediaEngine.h"
#include "media/VideoSender.h"
#include "messaging/xmpp/XmppClient.h"


#include <gst/gst.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>

using TestingSupport::RunLoopUntil;
using TestingSupport::FileText;
using TestingSupport::TempDir;
using TestingSupport::XmppServer;

namespace
{

// A display as the panel's window is one, with a sink that keeps its last
// frame; each call gets a sink of its own.
class TestDisplay : public VideoDisplay
{
public:
    ~TestDisplay() override
    {
        if ( m_sink )
            gst_object_unref(m_sink);
    }

    GstElement* TakeSink() override
    {
        if ( m_sink )
            gst_object_unref(m_sink);
        m_sink = gst_element_factory_make("fakesink", nullptr);
        gst_object_ref(m_sink); // ours besides the call's, which takes the floating one
        return m_sink;
    }
    void FirstFrame() override { shown = true; }
    void CallEnded() override { ended = true; }

    // Near a corner of the frame, away from the camera's number.
    std::optional<RgbColour> Colour() const { return m_sink ? LastFramePixel(m_sink, 8, 8) : std::nullopt; }

    bool shown = false;
    bool ended = false;

private:
    GstElement* m_sink = nullptr;
};

bool Near(const std::optional<RgbColour>& colour, const RgbColour& expected)
{
    const auto close = [](int a, int b) { return std::abs(a - b) <= 24; };
    return colour && close(colour->red, expected.red) && close(colour->green, expected.green)
           && close(colour->blue, expected.blue);
}

TEST(GatewayVideoTest, TheOwnerSeesTheSelectedCameraAndHangsUp)
{
    XmppServer server({ { "gate", "gate-pw" }, { "owner", "owner-pw" } });
    ASSERT_TRUE(server.IsRunning());
    TempDir dir;
    const wxString password = dir.Write("password", "gate-pw\n");
    chmod(password.utf8_str(), 0600);
    const wxString config = dir.Write("gateway.conf",
        "[Gateway]\njid = gate@localhost\nhost = 127.0.0.1\nport = " + std::to_string(server.Port()) + "\n"
        "cafile = " + server.CaFile().utf8_string() + "\npassword_file = " + password.utf8_string() + "\n"
        "owners = owner@localhost\ncameras_online = 15\ngreeting_delay_ms = 0\ngreeting_repeat_ms = 0\n"
        "reply_delay_ms = 0\n[Video]\nwidth = 320\nheight = 240\n");
    const wxString output = dir.File("output");
    const wxString log = dir.File("gateway.log");
    GatewayProcess gateway({ "--config", config.utf8_string(), "--log", log.utf8_string() }, output);
    ASSERT_TRUE(gateway.Started());

    MediaEngine media; // as the program has one from its start
    auto display = std::make_shared<TestDisplay>();
    XmppAccount account;
    account.jid = "owner@localhost";
    account.host = "127.0.0.1";
    account.port = server.Port();
    account.cafile = server.CaFile().utf8_string();
    XmppClientHooks hooks;
    hooks.askUser = [](const wxString&) { return true; };
    hooks.isGateway = [](const wxString& handle) { return handle == "gate@localhost"; };
    hooks.openVideo = [display](const wxString&) { return display; };
    auto owner = XmppClient::Create(account, "owner-pw", hooks);
    owner->Attach(ClientProtocolVersion, false);

    // The gateway greets, calls, the client answers: the video shows camera 1.
    ASSERT_TRUE(RunLoopUntil([&] { return display->shown; }, 30000)) << FileText(output);
    EXPECT_TRUE(RunLoopUntil([&] { return Near(display->Colour(), VideoSender::PatternColour(1)); }, 5000))
        << "camera 1's picture did not come";

    owner->CreateChatWith("gate@localhost")->SendMessage("cam3");
    EXPECT_TRUE(RunLoopUntil([&] { return Near(display->Colour(), VideoSender::PatternColour(3)); }, 2000))
        << "camera 3's picture did not come within the time";

    // Hanging up ends the call at the gateway.
    display->closedByUser();
    EXPECT_TRUE(display->ended);
    EXPECT_TRUE(RunLoopUntil([&] { return FileText(log).Contains("\tvideo\towner@localhost\tended: success"); },
                             10000)) << FileText(log);
    EXPECT_EQ(0, gateway.Terminate(std::chrono::seconds(5)));
}

} // anonymous namespace
