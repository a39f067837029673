// The real vantor-gateway program: against a private XMPP server, with its
// owner and a stranger signed in beside it, the owner is greeted and
// answered, in order even in a burst, the stranger is not heard, and SIGTERM
// stops the program cleanly; a bad command line or configuration stops it
// at once with status 2 and a reason.

#include "support/EventLoop.h"
#include "support/TempDir.h"
#include "xmpp/GatewayProcess.h"
#include "xmpp/TestPeer.h"
#include "xmpp/XmppServer.h"

#include <wx/ffile.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;

using TestingSupport::TempDir;
using TestingSupport::XmppServer;

namespace
{

wxString Contents(const wxString& path)
{
    wxString text;
    wxFFile file(path, "rb");
    if ( file.IsOpened() )
        file.ReadAll(&text, wxConvUTF8);
    return text;
}

// The peers are served from the event loop: waiting runs it.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    return TestingSupport::RunLoopUntil(condition, timeoutMs);
}

bool IsBody(const XmppStanza::Received& stanza, const wxString& body)
{
    return stanza.Name() == "message" && stanza.ChildText("body") == body;
}

TEST(GatewayProgramTest, OnARealServerAnswersItsOwnerInOrderAndNobodyElse)
{
    XmppServer server({ { "gate", "gate-pw" }, { "owner", "owner-pw" }, { "stranger", "stranger-pw" } });
    ASSERT_TRUE(server.IsRunning());
    const std::string caFile = server.CaFile().utf8_string();

    TestPeer owner("owner", "owner-pw", server.Port(), caFile);
    owner.AcceptSubscriptions();
    TestPeer stranger("stranger", "stranger-pw", server.Port(), caFile);
    ASSERT_TRUE(owner.WaitOnline());
    ASSERT_TRUE(stranger.WaitOnline());

    TempDir dir;
    const wxString password = dir.Write("password", "gate-pw\n");
    chmod(password.utf8_str(), 0600);
    const wxString config = dir.Write("gateway.conf",
        "[Gateway]\n"
        "jid = gate@localhost\n"
        "host = 127.0.0.1\n"
        "port = " + std::to_string(server.Port()) + "\n"
        "cafile = " + caFile + "\n"
        "password_file = " + password.utf8_string() + "\n"
        "owners = Owner@localhost\n"
        "cameras_online = 3\n"
        "greeting_delay_ms = 0\n"
        "greeting_repeat_ms = 0\n"
        "reply_delay_ms = 0\n");
    const wxString output = dir.File("output");
    const wxString log = dir.File("gateway.log");
    GatewayProcess gateway({ "--config", config.utf8_string(), "--log", log.utf8_string() }, output);
    ASSERT_TRUE(gateway.Started());

    // The gateway asks the owner for a subscription, sees the owner online
    // and greets: the camera status, then the video call.
    ASSERT_TRUE(owner.WaitFor([](const XmppStanza::Received& s) { return IsBody(s, "Cam Status 3"); }, 20000))
        << Contents(output);
    EXPECT_TRUE(owner.WaitFor([](const XmppStanza::Received& s)
                              { return s.Child("propose", XmppStanza::JingleMessageNs) != nullptr; }));

    owner.Send(XmppStanza::ChatMessage("gate@localhost", "c1", "cam1"));
    ASSERT_TRUE(owner.WaitFor([](const XmppStanza::Received& s) { return IsBody(s, "Cam1 is selected!!!"); }));

    stranger.Send(XmppStanza::ChatMessage("gate@localhost", "s1", "cam1"));
    ASSERT_TRUE(WaitUntil([&] { return Contents(output).Contains("Ignoring stranger@localhost: not an owner."); },
                          10000)) << Contents(output);

    const char* const commands[] = { "cam1", "cam2", "Mute On", "Mute Off" };
    const char* const answers[] = { "Cam1 is selected!!!", "Cam2 is selected!!!", "Mute On Done", "Mute Off Done" };
    const size_t before = owner.Bodies().size();
    std::vector<wxString> expected;
    for ( int i = 0; i < 1000; ++i )
    {
        owner.Send(XmppStanza::ChatMessage("gate@localhost", wxString::Format("b%d", i), commands[i % 4]));
        expected.push_back(answers[i % 4]);
    }
    ASSERT_TRUE(WaitUntil([&] { return owner.Bodies().size() >= before + 1000; }, 60000))
        << owner.Bodies().size() - before << " answers";
    const std::vector<wxString> bodies = owner.Bodies();
    EXPECT_EQ(before + 1000, bodies.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), bodies.begin() + before)) << "out of order";

    EXPECT_TRUE(stranger.Bodies().empty());
    EXPECT_EQ(0, gateway.Terminate(std::chrono::seconds(5))) << Contents(output);
    const wxString history = Contents(log);
    EXPECT_TRUE(history.Contains("\treceived\towner@localhost\tcam1\n")) << history.Left(2000);
    EXPECT_TRUE(history.Contains("\tsent\towner@localhost\tCam1 is selected!!!\n"));
    EXPECT_FALSE(history.Contains("stranger"));

    // A refused sign-in is final.
    dir.Write("password", "wrong\n");
    GatewayProcess refused({ "--config", config.utf8_string() }, output);
    EXPECT_EQ(1, refused.Wait(std::chrono::seconds(20)));
    EXPECT_EQ("vantor-gateway: Signing in to gate@localhost was refused: not authorised\n",
              Contents(output).utf8_string());
}

TEST(GatewayProgramTest, ABadCommandLineOrConfigurationExitsWithStatus2AndSaysWhy)
{
    TempDir dir;
    const wxString output = dir.File("output");
    const wxString config = dir.Write("gateway.conf", "[Gateway]\njid = gate@localhost\nowners = a@localhost\nzoom = 2\n");
    const std::string usage = "usage: vantor-gateway --config FILE [--log FILE]\n";
    const std::string path = config.utf8_string();
    const std::string missing = dir.File("missing").utf8_string();
    const wxString password = dir.Write("password", "pw\n");
    chmod(password.utf8_str(), 0600);
    const std::string good = dir.Write("good.conf", "[Gateway]\njid = gate@localhost\nowners = a@localhost\n"
                                                    "password_file = " + password.utf8_string() + "\n").utf8_string();
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        { {}, usage },
        { { "--config" }, usage },
        { { "--log", "x.log" }, usage },
        { { "--config", path, "--verbose" }, usage },
        { { "--config=" + path }, "vantor-gateway: " + path + ": zoom: unknown key in [Gateway]\n" },
        { { "--config", missing }, "vantor-gateway: " + missing + ": the file cannot be read\n" },
        { { "--config", good, "--log", dir.Path().utf8_string() },
          "vantor-gateway: the log " + dir.Path().utf8_string() + " cannot be written\n" },
    };
    for ( const auto& [arguments, said] : cases )
    {
        GatewayProcess gateway(arguments, output);
        EXPECT_EQ(2, gateway.Wait(std::chrono::seconds(10)));
        EXPECT_EQ(said, Contents(output).utf8_string());
    }
}

} // anonymous namespace
