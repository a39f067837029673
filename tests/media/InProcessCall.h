#pragma once

// A sender and a receiver in one call in this process, for the tests: their
// descriptions and candidates carried across as the XMPP side carries them,
// and whatever they tell their owners recorded.

#include "CallCarriage.h"
#include "HeardSound.h"

#include "media/MediaEngine.h"
#include "media/VideoReceiver.h"
#include "media/VideoSender.h"

#include "support/EventLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace TestingSupport
{

using Clock = std::chrono::steady_clock;

inline long MillisecondsSince(Clock::time_point start)
{
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

inline const MediaContent* FindMedia(const SessionDescription& description, const std::string& media)
{
    for ( const MediaContent& content : description.contents )
        if ( content.media == media )
            return &content;
    return nullptr;
}

// The tests of calls in this process: one media engine for them all, made
// and warmed once, as the program makes it at start.
class MediaEngineTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        const Clock::time_point start = Clock::now();
        s_engine = new MediaEngine;
        RunLoopUntil([] { return s_engine->IsWarm(); }, 5000);
        std::cout << "[ media    ] warm-up (plugins, DTLS certificate): " << MillisecondsSince(start) << " ms\n";
    }
    static void TearDownTestSuite()
    {
        delete s_engine;
        s_engine = nullptr;
    }

    static inline MediaEngine* s_engine = nullptr;
};

// A call between a sender and a receiver, wired as the program wires them.
// `changeOffer`, `changeAnswer` and `renameContent` stand for what another
// client's descriptions may look like, or what a man in the middle makes of
// them.
struct Call
{
    std::unique_ptr<VideoSender> sender;
    std::unique_ptr<VideoReceiver> receiver;
    std::function<void(SessionDescription&)> changeOffer = [](SessionDescription&) {};
    std::function<void(SessionDescription&)> changeAnswer = [](SessionDescription&) {};
    std::function<void()> whenConnected = [] {};
    std::function<std::string(const std::string&)> renameContent = [](const std::string& name)
    {
        return name;
    };

    bool offered = false;
    bool answered = false;
    SessionDescription offer;
    bool connected = false;
    bool receiverConnected = false;
    bool firstFrame = false;
    int playbacksEnded = 0;
    SessionDescription answer;
    std::vector<std::pair<int, std::string>> cameraFailures;
    std::vector<std::string> failures;
    std::vector<std::string> senderDistrust;
    std::vector<std::string> receiverDistrust;
    Clock::time_point startedAt;
    long offerToFirstFrameMs = -1;

    void Start(VideoSenderSettings settings = VideoSenderSettings(), GstElement* sink = nullptr)
    {
        settings.ice = Loopback();
        VideoSenderHooks senderHooks;
        senderHooks.description = [this](const SessionDescription& offer)
        {
            offered = true;
            this->offer = Carried(offer);
            SessionDescription sent = Carried(offer);
            changeOffer(sent);
            receiver->SetOffer(Carried(sent));
        };
        senderHooks.localCandidate = [this](const std::string& content, const MediaCandidate& c)
        {
            receiver->AddRemoteCandidate(renameContent(content), Carried(c));
        };
        senderHooks.cameraFailed = [this](int camera, const std::string& reason)
        {
            cameraFailures.emplace_back(camera, reason);
        };
        senderHooks.connected = [this]
        {
            connected = true;
            whenConnected();
        };
        senderHooks.failed = [this](const std::string& reason) { failures.push_back(reason); };
        senderHooks.untrusted = [this](const std::string& reason)
        {
            senderDistrust.push_back(reason);
        };
        senderHooks.recordingFailed = [this](const std::string& reason) { failures.push_back(reason); };
        senderHooks.playbackEnded = [this] { ++playbacksEnded; };

        VideoReceiverSettings receiverSettings;
        receiverSettings.ice = Loopback();
        VideoReceiverHooks receiverHooks;
        receiverHooks.description = [this](const SessionDescription& description)
        {
            answered = true;
            answer = Carried(description);
            changeAnswer(answer);
            sender->SetAnswer(answer);
        };
        receiverHooks.localCandidate = [this](const std::string& content, const MediaCandidate& c)
        {
            sender->AddRemoteCandidate(content, Carried(c));
        };
        receiverHooks.firstFrame = [this]
        {
            firstFrame = true;
            offerToFirstFrameMs = MillisecondsSince(startedAt);
        };
        receiverHooks.connected = [this] { receiverConnected = true; };
        receiverHooks.failed = [this](const std::string& reason) { failures.push_back(reason); };
        receiverHooks.untrusted = [this](const std::string& reason)
        {
            receiverDistrust.push_back(reason);
        };

        startedAt = Clock::now();
        sender = std::make_unique<VideoSender>(settings, senderHooks);
        receiver = std::make_unique<VideoReceiver>(receiverSettings, receiverHooks, sink);
        sender->Start();
    }

    // The picture's corner, away from the camera's number in its middle.
    bool Shows(int camera) const
    {
        const std::optional<RgbColour> pixel = receiver->PixelAt(16, 16);
        const RgbColour expected = VideoSender::PatternColour(camera);
        const auto near = [](int a, int b) { return std::abs(a - b) <= 40; };
        return pixel && near(pixel->red, expected.red) && near(pixel->green, expected.green)
            && near(pixel->blue, expected.blue);
    }

    bool HearsTone(int camera) const { return HearsToneOf(receiver->HeardAudio(), camera); }
    bool HearsSilence() const { return IsSilence(receiver->HeardAudio()); }
};

} // namespace TestingSupport
