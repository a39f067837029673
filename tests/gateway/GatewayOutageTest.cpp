// The real vantor-gateway program around its outages: commands that the
// server kept for it while it was offline are not carried out, and quitting
// while a server stalls its sign-in is immediate.

#include "support/EventLoop.h"
#include "support/TempDir.h"
#include "support/TestCertificate.h"
#include "xmpp/GatewayProcess.h"
#include "xmpp/TestPeer.h"
#include "xmpp/XmppServer.h"

#include <wx/filename.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>

using TestingSupport::SilentServer;
using TestingSupport::FileText;
using TestingSupport::TempDir;
using TestingSupport::XmppServer;

namespace
{

// A configuration for gate@localhost at that port; extra is added to [Gateway].
wxString WriteConfig(TempDir& dir, unsigned short port, const wxString& caFile, const wxString& extra)
{
    const wxString password = dir.Write("password", "gate-pw\n");
    chmod(password.utf8_str(), 0600);
    return dir.Write("gateway.conf",
        "[Gateway]\njid = gate@localhost\nhost = 127.0.0.1\nport = " + std::to_string(port) + "\n"
        "cafile = " + caFile.utf8_string() + "\npassword_file = " + password.utf8_string() + "\n"
        "owners = owner@localhost\ngreeting_delay_ms = 0\nreply_delay_ms = 0\n" + extra.utf8_string());
}

TEST(GatewayOutageTest, CommandsKeptWhileItWasOfflineAreNotCarriedOut)
{
    XmppServer server({ { "gate", "gate-pw" }, { "owner", "owner-pw" } });
    ASSERT_TRUE(server.IsRunning());
    TestPeer owner("owner", "owner-pw", server.Port(), server.CaFile().utf8_string());
    owner.AcceptSubscriptions();
    ASSERT_TRUE(owner.WaitOnline());

    // Sent while the gateway is offline: the server keeps them for it.
    owner.Send(XmppStanza::ChatMessage("gate@localhost", "r1", "record"));
    owner.Send(XmppStanza::ChatMessage("gate@localhost", "r2", "record"));
    owner.Send(XmppStanza::ChatMessage("gate@localhost", "m1", "Mute Off"));
    owner.Send(XmppStanza::Ping("localhost", "sent"));
    ASSERT_TRUE(owner.WaitFor([](const XmppStanza::Received& s) { return s.Id() == "sent"; }));

    TempDir dir;
    const wxString recorded = dir.File("recorded");
    const wxString config = WriteConfig(dir, server.Port(), server.CaFile(),
                                        "[Commands]\nrecord = touch " + recorded + "\n");
    const wxString output = dir.File("output");
    const wxString log = dir.File("gateway.log");
    GatewayProcess gateway({ "--config", config.utf8_string(), "--log", log.utf8_string() }, output);
    ASSERT_TRUE(gateway.Started());

    ASSERT_TRUE(owner.WaitFor([](const XmppStanza::Received& s)
                              { return IsChatBody(s, "Ignored 'Mute Off' sent while I was offline"); }, 20000))
        << FileText(output);
    // A command given now is carried out, and answered after the notices.
    owner.Send(XmppStanza::ChatMessage("gate@localhost", "c1", "cam1"));
    ASSERT_TRUE(owner.WaitFor([](const XmppStanza::Received& s) { return IsChatBody(s, "Cam1 is selected!!!"); }));
    EXPECT_EQ(0, gateway.Terminate(std::chrono::seconds(5)));

    const std::vector<wxString> bodies = owner.Bodies();
    EXPECT_EQ(1, std::count(bodies.begin(), bodies.end(), "Ignored 'record' sent while I was offline"));
    EXPECT_FALSE(wxFileName::FileExists(recorded)) << "the kept record command ran";
    const wxString history = FileText(log);
    EXPECT_TRUE(history.Contains("\tignored\towner@localhost\trecord\n")) << history;
    EXPECT_FALSE(history.Contains("\treceived\towner@localhost\trecord\n")) << history;
}

TEST(GatewayOutageTest, QuittingWhileTheServerStallsTheSignInIsImmediate)
{
    SilentServer server;
    ASSERT_NE(0, server.Port());
    TempDir dir;
    const wxString caFile = dir.Write("ca.pem", TestingSupport::TestCertificate);
    const wxString config = WriteConfig(dir, server.Port(), caFile, "");
    GatewayProcess gateway({ "--config", config.utf8_string() }, dir.File("output"));
    ASSERT_TRUE(gateway.Started());
    TestingSupport::RunLoopFor(300); // connected, waiting for a stream header that never comes

    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(0, gateway.Terminate(std::chrono::seconds(5))) << FileText(dir.File("output"));
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(1));
}

} // anonymous namespace
