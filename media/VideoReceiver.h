#pragma once

// The panel's end of a video call, which it answers: one VP8 video stream,
// received, decoded and handed to a sink, and one Opus audio stream, played
// through the default sound output (or dropped at its pace where none can be
// opened). The first video and the first audio content of an offer are
// answered (see OfferedContents); the others are left out of the answer,
// which turns them down, and never fail the call. An offer without audio is
// answered for its video alone.

#include "media/AudioMeter.h"
#include "media/MediaCall.h"
#include "media/OfferedContents.h"

#include <gst/gst.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class WebRtcPeer;

struct VideoReceiverSettings
{
    int latencyMs = 100;   // the jitter buffer: what the picture lags behind
    IceSettings ice;
};

struct VideoReceiverHooks : MediaCallHooks
{
    // The first decoded frame has reached the sink.
    std::function<void()> firstFrame;
};

class VideoReceiver
{
public:
    // The decoded video goes to `sink` (the panel's gtksink, made on the GUI
    // thread); the receiver adds it to its pipeline, which takes over a
    // floating reference. Without one, an internal sink keeps the latest frame.
    // The sound goes to `audioSink` in the same way, or else to the default
    // output.
    VideoReceiver(VideoReceiverSettings settings, VideoReceiverHooks hooks,
                  GstElement* sink = nullptr, GstElement* audioSink = nullptr);
    // At once, whatever the call is doing; no hook runs after.
    ~VideoReceiver();

    VideoReceiver(const VideoReceiver&) = delete;
    VideoReceiver& operator=(const VideoReceiver&) = delete;

    // The answer (setup=active) comes through the description hook, then the
    // local candidates.
    void SetOffer(const SessionDescription& offer);
    // Candidates may come before the offer; they wait for it.
    void AddRemoteCandidate(const std::string& content, const MediaCandidate& candidate);
    // Asks the sender for a key frame (an RTCP picture loss report), as the
    // receiver does by itself when it loses packets.
    void RequestKeyFrame();
    // Ends the call.
    void Stop();

    // The colour of the latest frame at a point, in the frame's own pixels;
    // nothing before the first frame or outside it. For tests: reading a sink
    // whose frames are not RGB converts the frame, which takes a moment.
    std::optional<RgbColour> PixelAt(int x, int y) const;
    int KeyFramesReceived() const { return m_keyFrames; }
    // The decoded sound over its last 100 ms; nothing before that much came.
    std::optional<AudioHeard> HeardAudio() const { return m_meter.Heard(); }

private:
    struct EarlyCandidate
    {
        std::string content;
        MediaCandidate candidate;
    };

    void BuildPipeline(GstElement* sink, GstElement* audioSink);
    bool BuildVideo(GstElement* sink);
    bool BuildAudio(GstElement* sink);
    static void OnIncomingStream(GstElement* webrtc, GstPad* pad, gpointer receiver);
    static GstPadProbeReturn OnFirstBuffer(GstPad* pad, GstPadProbeInfo* info, gpointer target);
    static GstPadProbeReturn OnEncodedFrame(GstPad* pad, GstPadProbeInfo* info, gpointer count);
    void OnFirstFrame();

    VideoReceiverHooks m_hooks;
    std::shared_ptr<char> m_alive = std::make_shared<char>();
    std::unique_ptr<WebRtcPeer> m_peer;
    GstElement* m_depayloader = nullptr; // owned by the pipeline
    GstElement* m_sink = nullptr;        // owned by the pipeline
    // Where webrtcbin's streams go: the inputs of queues the pipeline owns.
    GstPad* m_videoInput = nullptr;
    GstPad* m_audioInput = nullptr;
    AudioMeter m_meter;
    std::atomic<int> m_keyFrames{ 0 };   // counted on a streaming thread
    bool m_offered = false;
    bool m_firstFrameSeen = false;
    OfferedContents m_contents;
    std::vector<EarlyCandidate> m_earlyCandidates;
};
