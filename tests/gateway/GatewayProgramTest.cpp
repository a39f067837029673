// The real vantor-gateway program: against a private XMPP server, with its
// owner and a stranger signed in beside it, the owner is greeted and
// answered, in order even in a burst, the stranger is not heard, and SIGTERM
// stops the program cleanly, at once even while a recording runs; a bad
// command line or configuration stops it at once with status 2 and a reason.

#include "support/EventLoop.h"
#include "support/TempDir.h"
#include "xmpp/GatewayProcess.h"
#include "xmpp/TestPeer.h"
#include "xmpp/XmppServer.h"


#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <thread>

extern char** environ;

using TestingSupport::FileText;
using TestingSupport::TempDir;
using TestingSupport::XmppServer;

namespace
{

// The peers are served from the event loop: waiting runs it.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    return TestingSupport::RunLoopUntil(condition, timeoutMs);
}

// The gateway gate@localhost on the server, its password in a private file,
// obeying owner@localhost and answering at once; more settings may follow.
wxString WriteConfig(const TempDir& dir, const XmppServer& server, const std::string& more = "")
{
    const wxString password = dir.Write("password", "gate-pw\n");
    chmod(password.utf8_str(), 0600);
    return dir.Write("gateway.conf",
        "[Gateway]\n"
        "jid = gate@localhost\n"
        "host = 127.0.0.1\n"
        "port = " + std::to_string(server.Port()) + "\n"
        "cafile = " + server.CaFile().utf8_string() + "\n"
        "password_file = " + password.utf8_string() + "\n"
        "owners = Owner@localhost\n"
        "cameras_online = 3\n"
        "greeting_delay_ms = 0\n"
        "greeting_repeat_ms = 0\n"
        "reply_delay_ms = 0\n" + more);
}

// Waits until the peer is sent the body after the first `before` messages.
bool WaitForBody(TestPeer& peer, const wxString& body, size_t before)
{
    return WaitUntil([&]
    {
        const std::vector<wxString> bodies = peer.Bodies();
        return bodies.size() > before && std::find(bodies.begin() + before, bodies.end(), body) != bodies.end();
    }, 20000);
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
    const wxString config = WriteConfig(dir, server);
    const wxString output = dir.File("output");
    const wxString log = dir.File("gateway.log");
    GatewayProcess gateway({ "--config", config.utf8_string(), "--log", log.utf8_string() }, output);
    ASSERT_TRUE(gateway.Started());

    // The gateway asks the owner for a subscription, sees the owner online
    // and greets: the camera status, then the video call.
    ASSERT_TRUE(owner.WaitFor([](const XmppStanza::Received& s) { return IsChatBody(s, "Cam Status 3"); }, 20000))
        << FileText(output);
    EXPECT_TRUE(owner.WaitFor([](const XmppStanza::Received& s)
                              { return s.Child("propose", XmppStanza::JingleMessageNs) != nullptr; }));

    owner.Send(XmppStanza::ChatMessage("gate@localhost", "c1", "cam1"));
    ASSERT_TRUE(owner.WaitFor([](const XmppStanza::Received& s) { return IsChatBody(s, "Cam1 is selected!!!"); }));

    stranger.Send(XmppStanza::ChatMessage("gate@localhost", "s1", "cam1"));
    ASSERT_TRUE(WaitUntil([&] { return FileText(output).Contains("Ignoring stranger@localhost: not an owner."); },
                          10000)) << FileText(output);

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
    EXPECT_EQ(0, gateway.Terminate(std::chrono::seconds(5))) << FileText(output);
    const wxString history = FileText(log);
    EXPECT_TRUE(history.Contains("\treceived\towner@localhost\tcam1\n")) << history.Left(2000);
    EXPECT_TRUE(history.Contains("\tsent\towner@localhost\tCam1 is selected!!!\n"));
    EXPECT_FALSE(history.Contains("stranger"));

    // A refused sign-in is final.
    dir.Write("password", "wrong\n");
    GatewayProcess refused({ "--config", config.utf8_string() }, output);
    EXPECT_EQ(1, refused.Wait(std::chrono::seconds(20)));
    EXPECT_EQ("vantor-gateway: Signing in to gate@localhost was refused: not authorised\n",
              FileText(output).utf8_string());
}

// Once a recording runs, the device has work hours away; while a record
// program runs, the gateway waits for it. Neither keeps SIGTERM from ending
// the gateway, and the program with it, at once.
TEST(GatewayProgramTest, SigtermEndsTheProgramAtOnceWhileARecordingRuns)
{
    XmppServer server({ { "gate", "gate-pw" }, { "owner", "owner-pw" } });
    ASSERT_TRUE(server.IsRunning());
    TestPeer owner("owner", "owner-pw", server.Port(), server.CaFile().utf8_string());
    owner.AcceptSubscriptions();
    ASSERT_TRUE(owner.WaitOnline());

    TempDir dir;
    // The record program writes its process number ($$, which exec hands to sleep).
    const wxString started = dir.File("started");
    const std::string recordProgram = "[Commands]\nrecord = sh -c \"echo $$ > '" + started.utf8_string()
                                      + "'; exec sleep 30\"\n";
    const wxString output = dir.File("output");
    for ( const std::string& commands : { std::string(), recordProgram } )
    {
        const wxString config = WriteConfig(dir, server, commands);
        size_t before = owner.Bodies().size();
        GatewayProcess gateway({ "--config", config.utf8_string() }, output);
        ASSERT_TRUE(gateway.Started());
        ASSERT_TRUE(WaitForBody(owner, "Cam Status 3", before)) << FileText(output);
        owner.Send(XmppStanza::ChatMessage("gate@localhost", "c1", "cam1"));
        ASSERT_TRUE(WaitForBody(owner, "Cam1 is selected!!!", before));
        before = owner.Bodies().size();
        owner.Send(XmppStanza::ChatMessage("gate@localhost", "r1", "record"));
        if ( commands.empty() )
            ASSERT_TRUE(WaitForBody(owner, "Record Sent", before));
        else
            ASSERT_TRUE(WaitUntil([&] { return FileText(started).EndsWith("\n"); }, 10000));

        EXPECT_EQ(0, gateway.Terminate(std::chrono::seconds(1))) << commands << FileText(output);
    }
    long recorder = 0;
    ASSERT_TRUE(FileText(started).Trim().ToLong(&recorder));
    EXPECT_TRUE(kill(static_cast<pid_t>(recorder), 0) != 0 && errno == ESRCH) << "the record program outlived the gateway";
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
    const std::string notPem = dir.Write("not-pem.conf", "[Gateway]\njid = gate@localhost\nowners = a@localhost\n"
                                                          "cafile = " + password.utf8_string() + "\n").utf8_string();
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        { {}, usage },
        { { "--config" }, usage },
        { { "--log", "x.log" }, usage },
        { { "--config", path, "--verbose" }, usage },
        { { "--config=" + path }, "vantor-gateway: " + path + ": zoom: unknown key in [Gateway]\n" },
        { { "--config", missing }, "vantor-gateway: " + missing + ": the file cannot be read\n" },
        { { "--config", good, "--log", dir.Path().utf8_string() },
          "vantor-gateway: the log " + dir.Path().utf8_string() + " cannot be written\n" },
        { { "--config", notPem }, "vantor-gateway: " + notPem + ": cafile: the file \"" + password.utf8_string()
                                      + "\" is not a PEM file of certificates\n" },
    };
    for ( const auto& [arguments, said] : cases )
    {
        GatewayProcess gateway(arguments, output);
        EXPECT_EQ(2, gateway.Wait(std::chrono::seconds(10)));
        EXPECT_EQ(said, FileText(output).utf8_string());
    }
}

} // anonymous namespace
