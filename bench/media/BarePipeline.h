#pragma once

// The least GStreamer needs to carry the same live video as a call: the
// sender's own camera test patterns (its sources, at its size and rate) into
// a selector, the same VP8 encoder settings, plain RTP over UDP on 127.0.0.1
// into a jitter buffer of the receiver's latency, the VP8 decoder and a sink.
// Two pipelines, as a call's two ends are; no ICE, no DTLS, no RTCP, no key
// frame asked for.

#include "BarePipelineParts.h"

#include "media/GstPointers.h"
#include "media/VideoReceiver.h"
#include "media/VideoSender.h"

#include <array>

class BarePipeline : public BarePair
{
public:
    // The pipelines take over a floating reference to `sink`.
    BarePipeline(const VideoSenderSettings& sending, const VideoReceiverSettings& receiving,
                 GstElement* sink);
    // The selector switches to that camera's pattern (1 to 4).
    void ShowCamera(int camera);

private:
    bool AddPatterns(const VideoSenderSettings& sending);

    // The selector's input of each camera; the selector owns them.
    std::array<GstPad*, VideoSenderSettings::CameraCount> m_inputs{};
};
