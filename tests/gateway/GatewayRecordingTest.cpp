// The real vantor-gateway program recording to a folder of its own while no
// call runs (its owner is a bare XMPP peer that takes no call): what it
// answers when the folder is missing or empty, a size limit that fills the
// card, a recording that the link's end leaves nobody to stop, and
// recordings cut off by the program's end, whether it could finish them
// (SIGTERM) or not (SIGKILL), played by the next start.

#include "media/RecordingFile.h"
#include "media/VideoSender.h"
#include "support/EventLoop.h"
#include "support/TempDir.h"
#include "xmpp/GatewayProcess.h"
#include "xmpp/GatewaySetup.h"
#include "xmpp/TestPeer.h"
#include "xmpp/XmppServer.h"

#include <wx/dir.h>
#include <wx/filename.h>

#include <gtest/gtest.h>


#include <algorithm>

using TestingSupport::FileText;
using TestingSupport::RunLoopFor;
using TestingSupport::RunLoopUntil;
using TestingSupport::TempDir;
using TestingSupport::WriteGatewayConfig;
using TestingSupport::XmppServer;

namespace
{

const char* const SdCardFull = "SD Card Full or Write SD Card Error. Stop Recording...";

class GatewayRecordingTest : public ::testing::Test
{
protected:
    GatewayRecordingTest()
        : m_server({ { "gate", "gate-pw" }, { "owner", "owner-pw" } }),
          m_owner("owner", "owner-pw", m_server.Port(), m_server.CaFile().utf8_string()),
          m_folder(m_dir.File("recordings"))
    {
        m_owner.AcceptSubscriptions();
    }

    void SetUp() override
    {
        ASSERT_TRUE(m_server.IsRunning());
        ASSERT_TRUE(m_owner.WaitOnline());
    }

    // Starts the gateway with its recordings in m_folder and waits for its greeting.
    std::unique_ptr<GatewayProcess> StartGateway(const std::string& storage = "")
    {
        const wxString config = WriteGatewayConfig(m_server, m_dir.Path(), "owner@localhost",
            "cameras_online = 15\n[Video]\nwidth = 160\nheight = 120\n"
            "[Storage]\nfolder = " + m_folder.utf8_string() + "\n" + storage);
        const size_t before = m_owner.Bodies().size();
        auto gateway = std::make_unique<GatewayProcess>(std::vector<std::string>{ "--config", config.utf8_string() },
                                                        m_output);
        EXPECT_TRUE(WaitForBody("Cam Status 15", before, 30000)) << FileText(m_output);
        return gateway;
    }

    bool WaitForBody(const wxString& body, size_t before, int timeoutMs = 20000)
    {
        return RunLoopUntil([&]
        {
            const std::vector<wxString> bodies = m_owner.Bodies();
            return bodies.size() > before && std::find(bodies.begin() + before, bodies.end(), body) != bodies.end();
        }, timeoutMs);
    }

    // Sends the command and waits for that reply to it.
    bool Answers(const wxString& command, const wxString& reply, int timeoutMs = 20000)
    {
        const size_t before = m_owner.Bodies().size();
        m_owner.Send(XmppStanza::ChatMessage("gate@localhost", "c" + std::to_string(++m_sent), command));
        return WaitForBody(reply, before, timeoutMs);
    }

    // The names of the folder's files, sorted.
    std::vector<wxString> Files() const
    {
        std::vector<wxString> names;
        wxDir dir(m_folder);
        wxString name;
        for ( bool more = dir.IsOpened() && dir.GetFirst(&name); more; more = dir.GetNext(&name) )
            names.push_back(name);
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir m_dir;
    XmppServer m_server;
    TestPeer m_owner;
    const wxString m_folder;
    const wxString m_output = m_dir.File("output");
    int m_sent = 0;
};

TEST_F(GatewayRecordingTest, WithoutAFolderOrARecordingThereIsNoSdCard)
{
    const auto gateway = StartGateway();
    EXPECT_TRUE(Answers("record", "No SD Card"));
    EXPECT_TRUE(Answers("play", "No SD Card"));

    ASSERT_TRUE(wxFileName::Mkdir(m_folder));
    EXPECT_TRUE(Answers("play", "No SD Card")) << "nothing to play";
    EXPECT_TRUE(Answers("stop", "Nothing to Stop"));
    EXPECT_TRUE(Answers("record", "Record Sent"));
    EXPECT_TRUE(Answers("stop", "Stop Sent"));
    EXPECT_TRUE(Answers("stop", "Nothing to Stop"));
    EXPECT_EQ(0, gateway->Terminate(std::chrono::seconds(5))) << FileText(m_output);
}

// The folder already holds a recording that leaves room for a few seconds.
TEST_F(GatewayRecordingTest, ATinySizeLimitFillsTheCardAndLeavesAWholeFile)
{
    const wxString earlier = "cam1-2020-01-01_00-00-00.webm";
    m_dir.Write("recordings/" + earlier, std::string(1024 * 1024 - 8000, '\0'));
    const auto gateway = StartGateway("limit_mb = 1\n");
    ASSERT_TRUE(Answers("cam2", "Cam2 is selected!!!"));
    ASSERT_TRUE(Answers("record", "Record Sent"));
    const size_t before = m_owner.Bodies().size();
    ASSERT_TRUE(WaitForBody(SdCardFull, before, 30000)) << FileText(m_output);
    EXPECT_TRUE(Answers("stop", "Nothing to Stop"));

    const std::vector<wxString> files = Files();
    ASSERT_EQ(2u, files.size()) << files.back();
    EXPECT_TRUE(files.back().StartsWith("cam2-")) << files.back();
    EXPECT_TRUE(files.back().EndsWith(".webm")) << files.back();
    EXPECT_LE(wxFileName::GetSize(m_folder + "/" + earlier).GetValue() + wxFileName::GetSize(m_folder + "/" + files.back()).GetValue(),
              1024u * 1024u);
    const RecordingFile file = ReadRecordingFile(m_folder + "/" + files.back());
    ASSERT_TRUE(file.opens);
    EXPECT_GT(file.duration.count(), 0);
    EXPECT_TRUE(file.seekable);
    EXPECT_TRUE(NearColour(file.corner, VideoSender::PatternColour(2)));
    EXPECT_EQ(0, gateway->Terminate(std::chrono::seconds(5))) << FileText(m_output);
}

// Nobody can stop a recording once the server has gone: it ends at once,
// its file whole, while the program waits for the server.
TEST_F(GatewayRecordingTest, ALinkThatDropsEndsTheRecordingWithItsFileWhole)
{
    ASSERT_TRUE(wxFileName::Mkdir(m_folder));
    const auto gateway = StartGateway();
    ASSERT_TRUE(Answers("cam3", "Cam3 is selected!!!"));
    ASSERT_TRUE(Answers("record", "Record Sent"));
    RunLoopFor(2000);
    m_server.Kill();
    ASSERT_TRUE(RunLoopUntil([&]
    {
        const std::vector<wxString> files = Files();
        return files.size() == 1 && files[0].EndsWith(".webm");
    }, 10000)) << FileText(m_output);

    const RecordingFile file = ReadRecordingFile(m_folder + "/" + Files()[0]);
    ASSERT_TRUE(file.opens);
    EXPECT_TRUE(file.seekable);
    EXPECT_GE(file.duration.count(), 1000);
    EXPECT_TRUE(NearColour(file.corner, VideoSender::PatternColour(3)));
    EXPECT_EQ(0, gateway->Terminate(std::chrono::seconds(5))) << FileText(m_output);
}

// A recording the program can finish is whole at once; one it cannot is
// left under its part name and made whole by the next start, which plays it.
TEST_F(GatewayRecordingTest, ARecordingCutOffByTheProgramsEndIsPlayedByTheNextStart)
{
    ASSERT_TRUE(wxFileName::Mkdir(m_folder));
    for ( const bool killed : { false, true } )
    {
        for ( const wxString& name : Files() )
            wxRemoveFile(m_folder + "/" + name);
        {
            const auto gateway = StartGateway();
            ASSERT_TRUE(Answers("cam3", "Cam3 is selected!!!"));
            ASSERT_TRUE(Answers("record", "Record Sent"));
            RunLoopFor(3000);
            if ( killed )
                gateway->Kill();
            else
                EXPECT_EQ(0, gateway->Terminate(std::chrono::seconds(1))) << FileText(m_output);
        }
        std::vector<wxString> files = Files();
        ASSERT_EQ(1u, files.size());
        EXPECT_EQ(killed, files[0].EndsWith(".webm.part")) << files[0];

        const auto restarted = StartGateway();
        files = Files();
        ASSERT_EQ(1u, files.size());
        ASSERT_TRUE(files[0].StartsWith("cam3-") && files[0].EndsWith(".webm")) << files[0];
        const RecordingFile file = ReadRecordingFile(m_folder + "/" + files[0]);
        ASSERT_TRUE(file.opens) << killed;
        EXPECT_GE(file.duration.count(), 1000) << killed;
        EXPECT_TRUE(file.seekable);
        EXPECT_TRUE(NearColour(file.corner, VideoSender::PatternColour(3)));

        ASSERT_TRUE(Answers("play", "Play Sent"));
        EXPECT_TRUE(Answers("cam1", "Cam1 is selected!!!"));
        const size_t before = m_owner.Bodies().size();
        EXPECT_TRUE(WaitForBody("Video Playback Finished", before, 10000)) << FileText(m_output);
        EXPECT_EQ(0, restarted->Terminate(std::chrono::seconds(5))) << FileText(m_output);
    }
}

} // anonymous namespace
