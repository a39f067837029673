// Real calls through GStreamer on 127.0.0.1, a sender and a receiver in this
// process. Descriptions and candidates cross as SDP text, written and read
// again, as the XMPP side carries them.

#include "InProcessCall.h"

#include "media/MediaEngine.h"

#include "media/RecordingFile.h"
#include "support/EventLoop.h"
#include "support/InputBarrier.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>

using namespace TestingSupport;

namespace
{

class VideoCallTest : public ::testing::Test
{
protected:
    // One engine for the program, as the program makes it at start.
    static void SetUpTestSuite()
    {
        const Clock::time_point start = Clock::now();
        s_engine = new MediaEngine;
        RunLoopUntil([] { return s_engine->IsWarm(); }, 5000);
        std::cout << "[ media    ] warm-up (plugins, DTLS certificate): "
                  << MillisecondsSince(start) << " ms\n";
    }
    static void TearDownTestSuite()
    {
        delete s_engine;
        s_engine = nullptr;
    }

    static MediaEngine* s_engine;
};

MediaEngine* VideoCallTest::s_engine = nullptr;

} // anonymous namespace

TEST_F(VideoCallTest, EverythingACallNeedsIsInstalled)
{
    EXPECT_TRUE(s_engine->IsWarm());
    EXPECT_EQ(MediaEngine::MissingElements(), std::vector<std::string>());
}

TEST_F(VideoCallTest, ShowsCameraOneFirstAndTheSelectedCameraAfterASwitch)
{
    Call call;
    call.Start();
    ASSERT_TRUE(RunLoopUntil([&] { return call.firstFrame; }, 5000))
        << ::testing::PrintToString(call.failures);
    std::cout << "[ media    ] offer to first frame: " << call.offerToFirstFrameMs << " ms\n";
    EXPECT_TRUE(call.connected);
    EXPECT_TRUE(RunLoopUntil([&] { return call.Shows(1); }, 2000));

    call.sender->SelectCamera(3);
    EXPECT_TRUE(RunLoopUntil([&] { return call.Shows(3); }, 1000));
    EXPECT_TRUE(call.failures.empty()) << call.failures.front();
    EXPECT_TRUE(call.cameraFailures.empty());
}

// As the panel does: its own sink, made on the GUI thread, whose frames are
// not RGB.
TEST_F(VideoCallTest, ASinkHandedInGetsTheVideo)
{
    GstElement* sink = gst_element_factory_make("gtksink", nullptr);
    ASSERT_TRUE(sink);
    Call call;
    call.Start(VideoSenderSettings(), sink);
    ASSERT_TRUE(RunLoopUntil([&] { return call.firstFrame; }, 5000));
    EXPECT_TRUE(RunLoopUntil([&] { return call.Shows(1); }, 2000));
}

// The receiver's loss reports reach the sender's encoder through GStreamer's
// RTP sessions: each is answered with a key frame well before the periodic one.
TEST_F(VideoCallTest, EveryLossReportIsAnsweredWithAKeyFrame)
{
    Call call;
    call.Start();
    ASSERT_TRUE(RunLoopUntil([&] { return call.firstFrame; }, 5000));
    for ( int report = 1; report <= 3; ++report )
    {
        SCOPED_TRACE(report);
        const int keyFrames = call.receiver->KeyFramesReceived();
        call.receiver->RequestKeyFrame();
        EXPECT_TRUE(RunLoopUntil([&] { return call.receiver->KeyFramesReceived() > keyFrames; },
                                 600));
    }
}

TEST_F(VideoCallTest, ACameraWhoseDeviceCannotBeOpenedShowsItsPatternAndIsReported)
{
    VideoSenderSettings settings;
    settings.devices[1] = "/dev/video-nonexistent";
    Call call;
    call.Start(settings);
    ASSERT_TRUE(RunLoopUntil([&] { return !call.cameraFailures.empty(); }));
    EXPECT_EQ(call.cameraFailures.size(), 1u);
    EXPECT_EQ(call.cameraFailures.front().first, 2);
    EXPECT_NE(call.cameraFailures.front().second.find("video-nonexistent"), std::string::npos)
        << call.cameraFailures.front().second;

    ASSERT_TRUE(RunLoopUntil([&] { return call.firstFrame; }, 5000));
    call.sender->SelectCamera(2);
    EXPECT_TRUE(RunLoopUntil([&] { return call.Shows(2); }, 1000));
    EXPECT_TRUE(call.failures.empty());
}

// Another client offers audio too, bundled with the video, and trickles its
// candidates for the audio content, first in the bundle.
TEST_F(VideoCallTest, AnOfferWithAudioIsAnsweredForItsVideo)
{
    Call call;
    std::string videoName;
    call.changeOffer = [&videoName](SessionDescription& offer)
    {
        MediaContent& video = offer.contents.at(0);
        videoName = video.name;
        MediaContent audio = video;
        audio.name = "audio0";
        audio.media = "audio";
        audio.direction = "sendrecv";
        audio.codecs = { { 111, "opus", 48000, 2, { { "minptime", "10" } }, {} } };
        audio.candidates.swap(video.candidates);
        offer.contents.insert(offer.contents.begin(), audio);
        offer.bundle = { "audio0", videoName };
    };
    call.renameContent = [](const std::string&) { return std::string("audio0"); };
    call.Start();

    ASSERT_TRUE(RunLoopUntil([&] { return call.firstFrame; }, 5000))
        << ::testing::PrintToString(call.failures);
    ASSERT_EQ(call.answer.contents.size(), 1u);
    EXPECT_EQ(call.answer.contents[0].media, "video");
    EXPECT_EQ(call.answer.contents[0].name, videoName);
    EXPECT_EQ(call.answer.contents[0].setup, "active");
    EXPECT_TRUE(RunLoopUntil([&] { return call.Shows(1); }, 2000));
    EXPECT_TRUE(call.failures.empty());
}

// Whenever the owner ends it, destroying returns at once and nothing that
// was already on its way reaches the owner afterwards.
TEST_F(VideoCallTest, DestroyingMidCallIsImmediateAndSilent)
{
    struct Moment
    {
        const char* what;
        std::function<bool(const Call&)> reached;
    };
    const Moment moments[] = {
        { "right after starting", [](const Call&) { return true; } },
        { "once offered", [](const Call& call) { return call.offered; } },
        { "once answered", [](const Call& call) { return call.answered; } },
        { "once connected", [](const Call& call) { return call.connected; } },
        { "with video flowing", [](const Call& call) { return call.firstFrame; } },
    };
    for ( const Moment& moment : moments )
    {
        SCOPED_TRACE(moment.what);
        Call call;
        call.Start();
        ASSERT_TRUE(RunLoopUntil([&] { return moment.reached(call); }, 5000));

        const Clock::time_point start = Clock::now();
        call.receiver.reset();
        call.sender.reset();
        EXPECT_LT(MillisecondsSince(start), 1000);

        const auto told = [&call]
        {
            return std::vector<bool>{ call.offered, call.answered, call.connected, call.firstFrame,
                                      call.failures.empty() };
        };
        const std::vector<bool> before = told();
        EXPECT_TRUE(InputBarrier());
        EXPECT_EQ(told(), before);
    }
}

TEST_F(VideoCallTest, AHookMayEndTheCall)
{
    Call call;
    call.whenConnected = [&call]
    {
        call.receiver.reset();
        call.sender.reset();
    };
    call.Start();
    ASSERT_TRUE(RunLoopUntil([&] { return !call.sender; }, 5000));
    EXPECT_TRUE(InputBarrier());
    EXPECT_FALSE(call.firstFrame);
    EXPECT_TRUE(call.failures.empty());
}

// The call's own encoded stream is written while the call goes on; played
// back, the recording replaces the camera in the same call at its own pace,
// and the camera comes back at its end.
TEST_F(VideoCallTest, ARecordingOfTheCallIsWholeAndPlaysBackInPlaceOfTheCamera)
{
    TempDir dir;
    const wxString path = dir.File("cam2.webm");
    VideoSenderSettings small;
    small.width = 160;
    small.height = 120;
    Call call;
    call.Start(small);
    ASSERT_TRUE(RunLoopUntil([&] { return call.firstFrame; }, 5000)) << ::testing::PrintToString(call.failures);
    call.sender->SelectCamera(2);
    ASSERT_TRUE(RunLoopUntil([&] { return call.Shows(2); }, 2000));

    ASSERT_TRUE(call.sender->StartRecording(path.utf8_string()));
    RunLoopFor(2000);
    EXPECT_TRUE(call.sender->StopRecording());
    EXPECT_FALSE(call.sender->IsRecording());
    const RecordingFile file = ReadRecordingFile(path);
    ASSERT_TRUE(file.opens);
    EXPECT_TRUE(file.seekable);
    EXPECT_GE(file.duration.count(), 1500);
    EXPECT_LE(file.duration.count(), 2500);
    EXPECT_TRUE(NearColour(file.corner, VideoSender::PatternColour(2)));

    call.sender->SelectCamera(1);
    ASSERT_TRUE(RunLoopUntil([&] { return call.Shows(1); }, 2000));
    const Clock::time_point playing = Clock::now();
    ASSERT_TRUE(call.sender->StartPlayback(path.utf8_string()));
    EXPECT_TRUE(RunLoopUntil([&] { return call.Shows(2); }, 1000));
    ASSERT_TRUE(RunLoopUntil([&] { return call.playbacksEnded == 1; }, 5000));
    EXPECT_GE(MillisecondsSince(playing), 1500) << "played faster than recorded";
    EXPECT_FALSE(call.sender->IsPlaying());
    EXPECT_TRUE(RunLoopUntil([&] { return call.Shows(1); }, 1000));
    EXPECT_TRUE(call.failures.empty()) << call.failures.front();
}

// A file that the demuxer cannot read (the muxer's header, no track) ends
// the playback; the errors its branch posts, some after it has gone, leave
// the call and its camera as they were.
TEST_F(VideoCallTest, ARecordingThatCannotBePlayedEndsThePlaybackNotTheCall)
{
    Call call;
    call.Start();
    ASSERT_TRUE(RunLoopUntil([&] { return call.Shows(1); }, 5000)) << ::testing::PrintToString(call.failures);
    ASSERT_TRUE(call.sender->StartPlayback(VANTOR_SOURCE_DIR "/tests/media/recording-without-frames.webm"));
    ASSERT_TRUE(RunLoopUntil([&] { return call.playbacksEnded == 1; }, 5000));
    RunLoopFor(500);
    EXPECT_TRUE(call.failures.empty()) << call.failures.front();
    EXPECT_TRUE(call.Shows(1));
    EXPECT_FALSE(call.sender->IsPlaying());
}

// With no call, the cameras run for the recording alone.
TEST_F(VideoCallTest, WithoutACallTheSelectedCameraIsRecorded)
{
    TempDir dir;
    const wxString path = dir.File("cam3.webm");
    VideoSenderSettings small;
    small.width = 160;
    small.height = 120;
    VideoSender sender(small, VideoSenderHooks());
    sender.SelectCamera(3);
    sender.StartWithoutCall();
    ASSERT_TRUE(sender.StartRecording(path.utf8_string()));
    RunLoopFor(1000);
    EXPECT_TRUE(sender.StopRecording());
    const RecordingFile file = ReadRecordingFile(path);
    ASSERT_TRUE(file.opens);
    EXPECT_GE(file.duration.count(), 500);
    EXPECT_TRUE(NearColour(file.corner, VideoSender::PatternColour(3)));
}
