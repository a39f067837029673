// The gateway's disk on a clock of the test's: a recording's time limit is
// reached in milliseconds, while the cameras write real frames.

#include "media/RecordingFile.h"
#include "support/EventLoop.h"
#include "support/ManualClock.h"
#include "support/TempDir.h"

#include "device/GatewayTexts.h"
#include "gateway/LocalStorage.h"
#include "media/VideoSender.h"
#include "messaging/sim/SimScheduler.h"

#include <wx/dir.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using TestingSupport::ManualClock;
using TestingSupport::RunLoopFor;
using TestingSupport::TempDir;

namespace
{

// What the gateway program gives its disk: a loop that runs on the clock,
// and the cameras, which run without a call while they are needed.
class TestStorageHost : public StorageHost
{
public:
    void After(int delayMs, std::function<void()> action) override { m_scheduler.After(delayMs, std::move(action)); }
    std::chrono::steady_clock::time_point Now() const override { return clock->Now(); }

    VideoSender& RunningSender() override
    {
        if ( !m_sender )
        {
            VideoSenderSettings small;
            small.width = 160;
            small.height = 120;
            m_sender = std::make_unique<VideoSender>(small, VideoSenderHooks());
            m_sender->StartWithoutCall();
        }
        return *m_sender;
    }
    VideoSender* Sender() override { return m_sender.get(); }
    void SenderUnneeded() override { m_sender.reset(); }
    void MediaEnded(const wxString& reply) override { replies.push_back(reply); }

    const std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::vector<wxString> replies;

private:
    SimScheduler m_scheduler{ clock };
    std::unique_ptr<VideoSender> m_sender;
};

TEST(LocalStorageTest, ARecordingAtItsTimeLimitEndsWholeAndTheOwnerIsTold)
{
    TempDir dir;
    TestStorageHost host;
    StorageConfig config;
    config.folder = dir.Path();
    config.recordLimitMinutes = 1;
    LocalStorage storage(host, config);

    ASSERT_TRUE(storage.Record(1)); // the camera that the cameras start with
    RunLoopFor(1500); // the camera's frames reach the file
    host.clock->Advance(std::chrono::seconds(59));
    EXPECT_TRUE(host.replies.empty()) << "it ended before its minute";
    host.clock->Advance(std::chrono::seconds(1));
    ASSERT_EQ(1u, host.replies.size());
    EXPECT_EQ(GatewayReplyText::RecordLimitReached, host.replies[0]);
    EXPECT_FALSE(host.Sender()) << "the cameras run on for nothing";
    EXPECT_FALSE(storage.Stop()) << "the recording still runs";

    wxString name;
    ASSERT_TRUE(wxDir(dir.Path()).GetFirst(&name, "cam1-*.webm", wxDIR_FILES)) << "no whole file";
    EXPECT_FALSE(wxDir(dir.Path()).GetFirst(&name, "*.part*", wxDIR_FILES)) << name;
    const RecordingFile file = ReadRecordingFile(dir.File(name));
    ASSERT_TRUE(file.opens);
    EXPECT_TRUE(file.seekable);
    EXPECT_TRUE(NearColour(file.corner, VideoSender::PatternColour(1)));
}

} // anonymous namespace
