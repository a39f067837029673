#pragma once

// The least GStreamer needs to carry the same live video as a call: camera
// 1's test pattern with its number, at the sender's size and rate, the same
// VP8 encoder settings, plain RTP over UDP on 127.0.0.1 into a jitter buffer
// of the receiver's latency, the VP8 decoder and a sink. Two pipelines, as a
// call's two ends are; no ICE, no DTLS, no camera choice, no RTCP.

#include "media/GstPointers.h"
#include "media/VideoReceiver.h"
#include "media/VideoSender.h"

class BarePipeline
{
public:
    // The pipelines take over a floating reference to `sink`.
    BarePipeline(const VideoSenderSettings& sending, const VideoReceiverSettings& receiving,
                 GstElement* sink);
    // Stops both pipelines.
    ~BarePipeline();

    BarePipeline(const BarePipeline&) = delete;
    BarePipeline& operator=(const BarePipeline&) = delete;

    bool IsBuilt() const { return m_sender && m_receiver; }
    // The receiver first, so that the first packets find it listening.
    void Play();
    // The picture turns to that colour, as a camera switch turns it.
    void ShowColour(const RgbColour& colour);

private:
    GstElementPtr m_sender;
    GstElementPtr m_receiver;
};
