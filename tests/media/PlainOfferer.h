#pragma once

// Another client's end of a call that the gateway answers: a bare webrtcbin
// that offers to send and receive audio and video, with payload types and an
// order of its own, and decodes the video that it gets. It sends nothing.

#include "media/MediaCall.h"
#include "media/WebRtcPeer.h"

#include <memory>
#include <optional>

struct PlainOffer
{
    int videoPayloadType = 100;
    int audioPayloadType = 109;
    bool audioFirst = true;
    // Without, every content has a transport of its own, and the offer no
    // BUNDLE group (as Dino's).
    bool bundle = true;
};

class PlainOfferer
{
public:
    PlainOfferer(const PlainOffer& offer, MediaCallHooks hooks);

    // The offer comes through the description hook.
    void Start();
    void SetAnswer(const SessionDescription& answer) { m_peer->SetRemoteDescription(answer, false); }
    void AddRemoteCandidate(const std::string& content, const MediaCandidate& candidate)
    {
        m_peer->AddRemoteCandidate(content, candidate);
    }
    std::optional<RgbColour> PixelAt(int x, int y) const;

private:
    static void OnIncomingStream(GstElement* webrtc, GstPad* pad, gpointer offerer);

    std::unique_ptr<WebRtcPeer> m_peer;
    GstElement* m_sink = nullptr;
    GstPad* m_videoInput = nullptr;
    GstPad* m_audioInput = nullptr;
};
