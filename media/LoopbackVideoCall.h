#pragma once

// A video call with both ends in this program: a VideoSender's cameras (test
// patterns unless devices are given) and sound (a quiet tone per camera
// unless a device is given) received by a VideoReceiver over
// 127.0.0.1, the descriptions and candidates handed across directly. The
// simulated gateways' calls carry it, so that the simulated client shows
// video the way a real call does.

#include "media/VideoReceiver.h"
#include "media/VideoSender.h"

#include <functional>
#include <memory>
#include <string>

struct LoopbackVideoHooks
{
    // Run on the main loop, never inside a call of the owner's.
    std::function<void()> firstFrame;
    std::function<void(const std::string& reason)> failed;
};

class LoopbackVideoCall
{
public:
    // The decoded video goes to sink (see VideoReceiver); the call starts at
    // once with camera 1 selected.
    LoopbackVideoCall(VideoSenderSettings settings, LoopbackVideoHooks hooks, GstElement* sink = nullptr);
    // At once; no hook runs after.
    ~LoopbackVideoCall();

    LoopbackVideoCall(const LoopbackVideoCall&) = delete;
    LoopbackVideoCall& operator=(const LoopbackVideoCall&) = delete;

    void SelectCamera(int camera) { m_sender->SelectCamera(camera); }
    int SelectedCamera() const { return m_sender->SelectedCamera(); }
    void SetMuted(bool muted) { m_sender->SetMuted(muted); }
    const VideoReceiver& Receiver() const { return *m_receiver; }

private:
    std::unique_ptr<VideoReceiver> m_receiver;
    std::unique_ptr<VideoSender> m_sender;
};
