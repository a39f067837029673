#pragma once

// The least GStreamer needs to carry a call's sound: the sender's tone of
// camera 1, made 48 kHz mono, a volume element that mutes it, the same Opus
// settings, plain RTP over UDP on 127.0.0.1 into a jitter buffer of the
// receiver's latency, the Opus decoder and a sink, with the decoded sound
// measured where the receiver measures it. No ICE, no DTLS, no RTCP.

#include "media/AudioMeter.h"
#include "BarePipelineParts.h"

#include "media/GstPointers.h"
#include "media/VideoReceiver.h"

#include <optional>

class BareSoundPipeline : public BarePair
{
public:
    // The pipelines take over a floating reference to `sink`.
    BareSoundPipeline(const VideoReceiverSettings& receiving, GstElement* sink);
    void SetMuted(bool muted);
    // As VideoReceiver::HeardAudio: the last 100 ms before the sink.
    std::optional<AudioHeard> HeardAudio() const { return m_meter.Heard(); }

private:
    AudioMeter m_meter;
};
