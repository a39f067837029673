// Real calls through GStreamer on 127.0.0.1, a sender and a receiver in this
// process. Descriptions and candidates cross as SDP text, written and read
// again, as the XMPP side carries them.

#include "InProcessCall.h"
#include "PlainOfferer.h"

#include "media/LoopbackVideoCall.h"
#include "media/RecordingFile.h"
#include "support/ErrorLogRecorder.h"
#include "support/InputBarrier.h"
#include "support/TempDir.h"

#include <filesystem>
#include <iterator>

using namespace TestingSupport;

namespace
{

class VideoCallTest : public MediaEngineTest
{
};

} // anonymous namespace

TEST_F(VideoCallTest, EverythingACallNeedsIsInstalled)
{
    EXPECT_TRUE(s_engine->IsWarm());
    // Compared with an empty list instead of testing `empty()`, so that a failure prints the names
    // of the missing elements.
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
    // Polled, since frames of camera 1 may still be on their way when the switch is asked for.
    EXPECT_TRUE(RunLoopUntil([&] { return call.Shows(3); }, 1000));
    // The message is evaluated only when the expectation fails, which is when `front()` has an
    // element to return.
    EXPECT_TRUE(call.failures.empty()) << call.failures.front();
    EXPECT_TRUE(call.cameraFailures.empty());
}

// As the panel does: its own sink, made on the GUI thread, whose frames are
// not RGB.
// A sink that shows each frame at its time plays the call, with sound or
// without (an offer without sound must not hold the picture at its first
// frame, waiting for sound that never comes).
TEST_F(VideoCallTest, ASinkHandedInGetsTheVideo)
{
    for ( const bool sound : { true, false } )
    {
        SCOPED_TRACE(sound ? "with sound" : "without sound");
        GstElement* sink = gst_element_factory_make("gtksink", nullptr);
        ASSERT_TRUE(sink);
        VideoSenderSettings settings;
        settings.sendsAudio = sound;
        Call call;
        call.Start(settings, sink);
        ASSERT_TRUE(RunLoopUntil([&] { return call.firstFrame; }, 5000));
        EXPECT_TRUE(RunLoopUntil([&] { return call.Shows(1); }, 2000));
        call.sender->SelectCamera(2);
        EXPECT_TRUE(RunLoopUntil([&] { return call.Shows(2); }, 2000)) << "the picture stands still";
    }
}

// The receiver's loss reports reach the sender's encoder through GStreamer's
// RTP sessions: each is answered with a key frame well before the periodic one
// (3 s). RTCP lets one early report through per regular interval, which the
// sound's stream in the same bundle lengthens: the third may wait most of a
// second (measured here: up to 0.6 s with the video alone, 0.8 s beside sound).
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
                                 1200));
    }
}

TEST_F(VideoCallTest, ACameraWhoseDeviceCannotBeOpenedShowsItsPatternAndIsReported)
{
    VideoSenderSettings settings;
    // The index counts from 0 and camera numbers from 1, so index 1 is the camera reported and
    // selected as 2 below.
    settings.devices[1] = "/dev/video-nonexistent";
    Call call;
    call.Start(settings);
    ASSERT_TRUE(RunLoopUntil([&] { return !call.cameraFailures.empty(); }));
    EXPECT_EQ(call.cameraFailures.size(), 1u);
    EXPECT_EQ(call.cameraFailures.front().first, 2);
    EXPECT_NE(call.cameraFailures.front().second.find("video-nonexistent"), std::string::npos)
        << call.cameraFailures.front().second;

    // The failed camera must not stop the call: video still arrives, camera 2 can be selected, and
    // its pattern colour is what shows.
    ASSERT_TRUE(RunLoopUntil([&] { return call.firstFrame; }, 5000));
    call.sender->SelectCamera(2);
    EXPECT_TRUE(RunLoopUntil([&] { return call.Shows(2); }, 1000));
    EXPECT_TRUE(call.failures.empty());
}

// Other offers than our gateway's: an older gateway's, without audio; and
// one with more contents than a call takes (a second audio content, data),
// the audio first in its bundle and every candidate trickled for it.
TEST_F(VideoCallTest, AnOfferIsAnsweredForOneVideoAndOneAudioContent)
{
    struct Case
    {
        const char* what;
        bool moreContents;
        std::vector<std::string> answered;
    };
    const Case cases[] = {
        { "without audio", false, { "video" } },
        { "with more contents", true, { "audio", "video" } },
    };
    for ( const Case& test : cases )
    {
        SCOPED_TRACE(test.what);
        Call call;
        call.changeOffer = [&test](SessionDescription& offer)
        {
            const MediaContent video = *FindMedia(offer, "video");
            MediaContent audio = *FindMedia(offer, "audio");
            if ( !test.moreContents )
            {
                offer.contents = { video };
                offer.bundle = { video.name };
                return;
            }
            MediaContent second = audio;
            second.name = "audio2";
            MediaContent data = audio;
            data.name = "data";
            data.media = "application";
            data.codecs.clear();
            audio.candidates.insert(audio.candidates.end(), video.candidates.begin(), video.candidates.end());
            offer.contents = { audio, video, second, data };
            offer.contents[1].candidates.clear();
            offer.bundle = { audio.name, video.name, "audio2", "data" };
        };
        if ( test.moreContents )
            call.renameContent = [&call](const std::string&) { return FindMedia(call.offer, "audio")->name; };
        call.Start();

        ASSERT_TRUE(RunLoopUntil([&] { return call.firstFrame; }, 5000))
            << ::testing::PrintToString(call.failures);
        std::vector<std::string> answered;
        for ( const MediaContent& content : call.answer.contents )
        {
            answered.push_back(content.media);
            const MediaContent* offered = FindMedia(call.offer, content.media);
            ASSERT_TRUE(offered) << content.media;
            EXPECT_EQ(content.name, offered->name);
            EXPECT_EQ(content.setup, "active");
            EXPECT_EQ(content.direction, "recvonly");
        }
        EXPECT_EQ(answered, test.answered);
        EXPECT_TRUE(RunLoopUntil([&] { return call.Shows(1); }, 2000));
        EXPECT_TRUE(call.failures.empty()) << call.failures.front();
    }
}

// What strict clients need to take the call: an audio content beside the
// video, each with its fingerprint and rtcp-mux, bundled; Opus as they
// expect it ("opus/48000/2"). Without a device the sound is silence.
TEST_F(VideoCallTest, TheOfferCarriesOpusAudioBesideTheVideoAndSilenceIsHeard)
{
    Call call;
    call.Start();
    ASSERT_TRUE(RunLoopUntil([&] { return call.offered; }, 5000));
    ASSERT_EQ(call.offer.contents.size(), 2u);
    EXPECT_EQ(call.offer.contents[0].media, "video");
    const MediaContent& audio = call.offer.contents[1];
    EXPECT_EQ(audio.media, "audio");
    EXPECT_EQ(audio.direction, "sendonly");
    ASSERT_EQ(audio.codecs.size(), 1u);
    EXPECT_EQ(audio.codecs[0].name, "OPUS");
    EXPECT_EQ(audio.codecs[0].payloadType, 111);
    EXPECT_EQ(audio.codecs[0].clockRate, 48000);
    EXPECT_EQ(audio.codecs[0].channels, 2);
    for ( const MediaContent& content : call.offer.contents )
    {
        SCOPED_TRACE(content.media);
        EXPECT_EQ(content.fingerprintHash, "sha-256");
        EXPECT_FALSE(content.fingerprint.empty());
        EXPECT_TRUE(content.rtcpMux);
        EXPECT_EQ(content.setup, "actpass");
    }
    EXPECT_EQ(call.offer.bundle, (std::vector<std::string>{ call.offer.contents[0].name, audio.name }));

    ASSERT_TRUE(RunLoopUntil([&] { return call.firstFrame && call.receiver->HeardAudio(); }, 5000))
        << ::testing::PrintToString(call.failures);
    EXPECT_TRUE(call.HearsSilence()) << call.receiver->HeardAudio()->rms;
}

// A call without sound offers its video alone, and records it alone.
TEST_F(VideoCallTest, ASenderWithoutSoundOffersAndRecordsTheVideoAlone)
{
    TempDir dir;
    const wxString path = dir.File("silent.webm");
    VideoSenderSettings videoOnly;
    videoOnly.sendsAudio = false;
    videoOnly.audioDevice = "tone";
    Call call;
    call.Start(videoOnly);
    ASSERT_TRUE(RunLoopUntil([&] { return call.Shows(1); }, 5000)) << ::testing::PrintToString(call.failures);
    ASSERT_EQ(call.offer.contents.size(), 1u);
    EXPECT_EQ(call.offer.contents[0].media, "video");
    EXPECT_EQ(call.offer.bundle, std::vector<std::string>{ call.offer.contents[0].name });
    EXPECT_FALSE(FindMedia(call.answer, "audio"));

    ASSERT_TRUE(call.sender->StartRecording(path.utf8_string()));
    RunLoopFor(1000);
    EXPECT_TRUE(call.sender->StopRecording());
    const RecordingFile file = ReadRecordingFile(path);
    ASSERT_TRUE(file.opens);
    EXPECT_EQ(file.tracks, std::vector<std::string>{ "video/x-vp8" });
    EXPECT_TRUE(call.failures.empty()) << call.failures.front();
}

TEST_F(VideoCallTest, TheReceiverHearsTheSelectedCamerasTone)
{
    VideoSenderSettings tone;
    tone.audioDevice = "tone";
    Call call;
    call.Start(tone);
    for ( int camera : { 1, 3, 2, 4 } )
    {
        SCOPED_TRACE(camera);
        call.sender->SelectCamera(camera);
        EXPECT_TRUE(RunLoopUntil([&] { return call.HearsTone(camera); }, camera == 1 ? 5000 : 1000))
            << (call.receiver->HeardAudio() ? call.receiver->HeardAudio()->frequencyHz : -1.0);
    }
    EXPECT_TRUE(call.failures.empty()) << call.failures.front();
}

// The simulated gateways' calls: a tone per camera stands for a microphone.
TEST_F(VideoCallTest, ALoopbackCallPlaysTheSelectedCamerasTone)
{
    std::vector<std::string> failures;
    LoopbackVideoHooks hooks;
    hooks.failed = [&failures](const std::string& reason) { failures.push_back(reason); };
    LoopbackVideoCall call(VideoSenderSettings(), hooks);
    EXPECT_TRUE(RunLoopUntil([&] { return HearsToneOf(call.Receiver().HeardAudio(), 1); }, 5000));
    call.SelectCamera(3);
    EXPECT_TRUE(RunLoopUntil([&] { return HearsToneOf(call.Receiver().HeardAudio(), 3); }, 1000));
    call.SetMuted(true);
    EXPECT_TRUE(RunLoopUntil([&] { return IsSilence(call.Receiver().HeardAudio()); }, 1000));
    EXPECT_TRUE(failures.empty()) << failures.front();
}

// Muted, the call goes on with silence; a sender started muted is silent
// from the start.
TEST_F(VideoCallTest, MutingSilencesTheCallWithinASecondAndUnmutingBringsTheToneBack)
{
    for ( bool startMuted : { false, true } )
    {
        SCOPED_TRACE(startMuted);
        VideoSenderSettings tone;
        tone.audioDevice = "tone";
        tone.muted = startMuted;
        Call call;
        call.Start(tone);
        if ( !startMuted )
        {
            ASSERT_TRUE(RunLoopUntil([&] { return call.HearsTone(1); }, 5000));
            call.sender->SetMuted(true);
        }
        EXPECT_TRUE(call.sender->IsMuted());
        EXPECT_TRUE(RunLoopUntil([&] { return call.HearsSilence(); }, startMuted ? 5000 : 1000));
        call.sender->SetMuted(false);
        EXPECT_FALSE(call.sender->IsMuted());
        EXPECT_TRUE(RunLoopUntil([&] { return call.HearsTone(1); }, 1000));
        EXPECT_TRUE(call.failures.empty()) << call.failures.front();
    }
}

// An ALSA device that is not there, or a PulseAudio source without a
// server to connect to (as a gateway run as a service has none): the call
// sends silence and is told once why.
TEST_F(VideoCallTest, ASoundDeviceThatCannotBeOpenedIsReplacedBySilence)
{
    for ( const char* device : { "hw:CARD=Nonexistent", "pulse:nonexistent" } )
    {
        SCOPED_TRACE(device);
        ErrorLogRecorder log;
        VideoSenderSettings settings;
        settings.audioDevice = device;
        Call call;
        call.Start(settings);
        ASSERT_TRUE(RunLoopUntil([&] { return call.firstFrame && call.receiver->HeardAudio(); }, 5000))
            << ::testing::PrintToString(call.failures);
        EXPECT_TRUE(call.HearsSilence());
        ASSERT_EQ(log.Warnings().size(), 1u);
        EXPECT_NE(log.Warnings()[0].find(device), wxString::npos) << log.Warnings()[0];
        EXPECT_TRUE(call.failures.empty()) << call.failures.front();
    }
}

// Dino 0.4 neither offers nor answers BUNDLE: for a peer like it the
// offer gives every content a transport of its own.
TEST_F(VideoCallTest, AnOfferWithoutBundleCarriesVideoAndSoundOnTransportsOfTheirOwn)
{
    VideoSenderSettings settings;
    settings.audioDevice = "tone";
    settings.offerBundle = false;
    Call call;
    call.Start(settings);
    ASSERT_TRUE(RunLoopUntil([&] { return call.firstFrame; }, 5000))
        << ::testing::PrintToString(call.failures);
    EXPECT_TRUE(call.offer.bundle.empty());
    EXPECT_TRUE(call.answer.bundle.empty());
    ASSERT_EQ(call.offer.contents.size(), 2u);
    EXPECT_NE(call.offer.contents[0].iceUfrag, call.offer.contents[1].iceUfrag);
    EXPECT_TRUE(RunLoopUntil([&] { return call.Shows(1) && call.HearsTone(1); }, 2000));
    call.sender->SelectCamera(2);
    EXPECT_TRUE(RunLoopUntil([&] { return call.Shows(2) && call.HearsTone(2); }, 1000));
    EXPECT_TRUE(call.failures.empty()) << call.failures.front();
}

// A call that the peer places, sending and receiving audio and video with
// payload types and an order of its own, bundled (Conversations, Monal) or
// not (Dino), maybe with more than a call takes: the gateway sends its
// selected camera and its sound with the offer's payload types, and
// receives nothing.
TEST_F(VideoCallTest, AnAnsweringSenderSendsTheSelectedCameraWithTheOffersPayloadTypes)
{
    struct Case
    {
        const char* what;
        PlainOffer offer;
        bool moreContents;
    };
    const Case cases[] = {
        { "bundled, audio first, more contents", { 100, 109, true, true }, true },
        { "without BUNDLE, video first", { 102, 98, false, false }, false },
    };
    for ( const Case& test : cases )
    {
        SCOPED_TRACE(test.what);
        std::vector<std::string> failures;
        SessionDescription offer;
        SessionDescription answer;
        std::unique_ptr<VideoSender> sender;
        std::unique_ptr<PlainOfferer> offerer;
        MediaCallHooks offererHooks;
        offererHooks.description = [&](const SessionDescription& made)
        {
            offer = Carried(made);
            SessionDescription sent = offer;
            if ( test.moreContents )
            {
                MediaContent second = *FindMedia(offer, "video");
                second.name = "video-extra";
                sent.contents.push_back(second);
                sent.bundle.push_back(second.name);
            }
            sender->Answer(Carried(sent));
        };
        offererHooks.localCandidate = [&](const std::string& content, const MediaCandidate& c)
        {
            sender->AddRemoteCandidate(content, Carried(c));
        };
        offererHooks.failed = [&](const std::string& reason) { failures.push_back(reason); };
        VideoSenderHooks senderHooks;
        senderHooks.description = [&](const SessionDescription& made)
        {
            answer = Carried(made);
            offerer->SetAnswer(answer);
        };
        senderHooks.localCandidate = [&](const std::string& content, const MediaCandidate& c)
        {
            offerer->AddRemoteCandidate(content, Carried(c));
        };
        senderHooks.failed = offererHooks.failed;
        VideoSenderSettings settings;
        settings.ice = Loopback();
        sender = std::make_unique<VideoSender>(settings, senderHooks);
        offerer = std::make_unique<PlainOfferer>(test.offer, offererHooks);
        offerer->Start();

        const auto shows = [&offerer](int camera)
        {
            return NearColour(offerer->PixelAt(16, 16), VideoSender::PatternColour(camera));
        };
        ASSERT_TRUE(RunLoopUntil([&] { return shows(1); }, 5000)) << ::testing::PrintToString(failures);
        ASSERT_EQ(answer.contents.size(), 2u);
        for ( size_t i = 0; i < answer.contents.size(); ++i )
        {
            const MediaContent& content = answer.contents[i];
            SCOPED_TRACE(content.media);
            EXPECT_EQ(content.name, offer.contents.at(i).name);
            EXPECT_EQ(content.direction, "sendonly");
            EXPECT_EQ(content.setup, "active");
            ASSERT_EQ(content.codecs.size(), 1u);
            EXPECT_EQ(content.codecs[0].payloadType, content.media == "video" ? test.offer.videoPayloadType
                                                                              : test.offer.audioPayloadType);
        }
        EXPECT_EQ(answer.contents[0].media, test.offer.audioFirst ? "audio" : "video");
        EXPECT_EQ(answer.bundle.empty(), !test.offer.bundle);
        sender->SelectCamera(2);
        EXPECT_TRUE(RunLoopUntil([&] { return shows(2); }, 1000));
        EXPECT_TRUE(failures.empty()) << failures.front();
    }
}

TEST_F(VideoCallTest, AnOfferWithoutVp8VideoFailsTheAnsweringCall)
{
    MediaContent audio;
    audio.name = "0";
    audio.media = "audio";
    audio.codecs = { { 111, "opus", 48000, 2, {}, {} } };
    MediaContent h264 = audio;
    h264.name = "1";
    h264.media = "video";
    h264.codecs = { { 102, "H264", 90000, 0, {}, {} } };
    std::vector<std::string> failures;
    VideoSenderHooks hooks;
    hooks.failed = [&failures](const std::string& reason) { failures.push_back(reason); };
    VideoSender sender(VideoSenderSettings(), hooks);
    sender.Answer({ { audio, h264 }, {} });
    ASSERT_TRUE(RunLoopUntil([&] { return !failures.empty(); }));
    EXPECT_EQ(failures, std::vector<std::string>{ "the call offers no VP8 video" });
}

// A gateway serves call after call for months: an ended call keeps none of
// its sockets, threads or descriptors.
TEST_F(VideoCallTest, AnEndedCallLeavesNoDescriptorBehind)
{
    const auto openDescriptors = []
    {
        const std::filesystem::directory_iterator entries("/proc/self/fd");
        return std::distance(std::filesystem::begin(entries), std::filesystem::end(entries));
    };
    const auto callOnce = []
    {
        Call call;
        call.Start();
        return RunLoopUntil([&] { return call.firstFrame; }, 5000);
    };
    ASSERT_TRUE(callOnce()); // what the first call of a process sets up for good
    const auto before = openDescriptors();
    for ( int call = 0; call < 3; ++call )
        ASSERT_TRUE(callOnce());
    EXPECT_TRUE(RunLoopUntil([&] { return openDescriptors() <= before; }, 5000))
        << openDescriptors() - before << " descriptors more after three calls";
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
        // Must be taken after both ends are gone and before the barrier. A late answer, for
        // example, would turn the second entry from false to true and the comparison would fail.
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
    // Waits for the sender to be gone, not for `connected`, which is set before the callback runs.
    // The sender is reset last, so the receiver has been reset by then too.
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
    EXPECT_EQ(file.tracks, (std::vector<std::string>{ "video/x-vp8", "audio/x-opus" }));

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
