#pragma once

// The media of a test's standard client: a webrtcbin of its own, made with
// GStreamer directly rather than with the program's media classes, so that
// it checks them rather than agreeing with them. It answers an offer with
// receive-only transceivers, or offers audio and video both ways with a tone
// and a picture of its own, as a phone sends its microphone and camera.
// What it receives is decoded: video into an appsink whose last frame can be
// read, Opus into a sink that counts the buffers and measures their level.
//
// Made, used and destroyed on the main thread; GStreamer's threads only post
// to the main loop, link the decoders of what arrives, and count what passes
// the sinks.

#include "media/MediaCall.h"
#include "media/SessionDescription.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

typedef struct _GstElement GstElement;

class StrictMedia
{
public:
    struct Hooks
    {
        // The local description, once it is in force.
        std::function<void(const SessionDescription&)> description;
        // A local candidate of the content with that name.
        std::function<void(const std::string& content, const MediaCandidate&)> candidate;
        // A step that failed, as a sentence.
        std::function<void(const std::string&)> failed;
        // DTLS is up: the certificates of the transports can be read.
        std::function<void()> connected;
    };

    // The picture it sends when it offers: a plain colour.
    static constexpr unsigned SentColour = 0xff20c040; // ARGB

    // bundle: offer, or answer, one transport for all contents; without it
    // every content has its own, and a BUNDLE group in an offer is ignored.
    StrictMedia(bool bundle, Hooks hooks);
    ~StrictMedia();

    StrictMedia(const StrictMedia&) = delete;
    StrictMedia& operator=(const StrictMedia&) = delete;

    // A sendrecv offer of Opus audio and VP8 video.
    void Offer();
    // Receives what the offer sends; the answer comes through the hook.
    void Answer(SessionDescription offer);
    void AcceptAnswer(const SessionDescription& answer);
    // Held until the remote description is in force.
    void AddRemoteCandidate(const std::string& content, const MediaCandidate& candidate);
    // Nothing more is received.
    void Stop();

    int Frames() const { return m_frames; }
    // Near a corner of the last frame.
    std::optional<RgbColour> Colour() const;
    int AudioBuffers() const { return m_audioBuffers; }
    // The highest RMS of a decoded audio buffer so far, of 32767.
    int AudioLevel() const { return m_audioLevel; }
    // The PEM certificate that the other end showed on each transport.
    std::vector<std::string> RemoteCertificates() const;

private:
    friend struct StrictMediaCallbacks;

    struct Pending
    {
        std::string content;
        MediaCandidate candidate;
    };

    void Build(const std::string& description);
    void SetRemote(const SessionDescription& description, bool isOffer);
    void OnRemoteSet(bool isOffer);
    void OnCreated(const std::string& sdp, bool isOffer);
    void OnLocalSet();
    void OnLocalCandidate(unsigned mline, const std::string& text);
    void PassCandidate(const Pending& pending);
    void AddReceiveTransceivers(const SessionDescription& offer);
    void Fail(const std::string& reason);
    void Post(std::function<void(StrictMedia&)> work);
    void OnPadAdded(GstElement* webrtc, struct _GstPad* pad);
    void LinkVideo(struct _GstPad* pad);
    void LinkAudio(struct _GstPad* pad);

    bool m_bundle;
    Hooks m_hooks;
    std::shared_ptr<char> m_alive = std::make_shared<char>();
    GstElement* m_pipeline = nullptr;
    GstElement* m_webrtc = nullptr;
    std::atomic<GstElement*> m_videoSink{ nullptr };
    std::vector<std::string> m_mids; // the contents, in the order of the m-lines
    bool m_remoteSet = false;
    std::vector<Pending> m_pending;
    std::atomic<int> m_frames{ 0 };
    std::atomic<int> m_audioBuffers{ 0 };
    std::atomic<int> m_audioLevel{ 0 };
};
