#pragma once

// One end of a call in GStreamer: a pipeline holding a webrtcbin, driven from
// the main loop. The offer/answer exchange runs as a chain of promises whose
// every step comes back to the main loop before the next is asked for, so
// the main thread never waits on a promise. The sender and the receiver add
// their own media elements to the pipeline.
//
// GStreamer's DTLS accepts any certificate; the peer's is checked here, once
// the connection is up, against the fingerprint its description gave. Until
// then no media buffer enters or leaves webrtcbin.

#include "media/GstPointers.h"
#include "media/MainLoopPoster.h"
#include "media/MediaCall.h"

#define GST_USE_UNSTABLE_API // webrtcbin's library calls itself unstable
#include <gst/webrtc/webrtc.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class WebRtcPeer
{
public:
    // Asked first about an error that an element posts; true: the owner has
    // dealt with it, else the call fails.
    using ErrorClaim = std::function<bool(GstObject* source, const std::string& reason)>;

    WebRtcPeer(const IceSettings& ice, MediaCallHooks hooks);
    // The pipeline alone, without webrtcbin: the cameras of a recording or
    // playback that runs while no call does. Only the failed hook is called.
    explicit WebRtcPeer(MediaCallHooks hooks);
    // Stops the pipeline (that waits only for its threads to stop) and drops
    // every callback still queued.
    ~WebRtcPeer();

    WebRtcPeer(const WebRtcPeer&) = delete;
    WebRtcPeer& operator=(const WebRtcPeer&) = delete;

    GstElement* Pipeline() const { return m_pipeline.get(); }
    // Null without a call.
    GstElement* WebRtc() const { return m_webrtc; }
    void SetErrorClaim(ErrorClaim claim) { m_claim = std::move(claim); }

    void Play();
    // Tells the owner once, from the main loop.
    void Fail(const std::string& reason);
    void CreateOffer();
    // An offer is answered; the answer comes through the description hook.
    void SetRemoteDescription(const SessionDescription& description, bool isOffer);
    // Held until the remote description is in force.
    void AddRemoteCandidate(const std::string& content, const MediaCandidate& candidate);

private:
    struct RemoteCandidate
    {
        std::string content;
        MediaCandidate candidate;
    };

    using Verified = std::shared_ptr<std::atomic<bool>>;
    using ReasonHook = std::function<void(const std::string& reason)> MediaCallHooks::*;

    void End(ReasonHook hook, const std::string& reason);
    // Ends the call as one that cannot be trusted: the untrusted hook is
    // told (failed when it is not set), as Fail tells it.
    void Distrust(const std::string& reason);
    void ApplyIceSettings(const IceSettings& ice);
    void GatePads();
    void Ask(const char* action, gpointer argument, GstPromiseChangeFunc replied);
    void ConnectSignals();
    void WatchBus();
    void SetLocalDescription(GstWebRTCSessionDescription* description);
    void OnLocalDescriptionSet();
    void OnRemoteDescriptionSet();
    void OnLocalCandidate(unsigned mline, const std::string& text);
    void PassRemoteCandidate(const RemoteCandidate& remote);
    void OnConnectionStateChanged();
    std::optional<std::string> WhyCertificateUntrusted() const;
    std::optional<std::string> WhyTransportUntrusted(GstWebRTCDTLSTransport* transport,
                                                     const MediaContent& content) const;
    const MediaContent* RemoteContentOf(GstWebRTCRTPTransceiver* transceiver) const;
    void OnError(GstMessage* message);

    static void OnDescriptionCreated(GstPromise* promise, gpointer target);
    static void OnDescriptionApplied(GstPromise* promise, gpointer target);
    static void OnIceCandidate(GstElement* webrtc, guint mline, gchar* candidate, gpointer target);
    static void OnConnectionStateNotify(GObject* webrtc, GParamSpec* spec, gpointer target);
    static GstBusSyncReply OnBusSync(GstBus* bus, GstMessage* message, gpointer target);
    static gboolean GatePad(GstElement* webrtc, GstPad* pad, gpointer verified);
    static GstPadProbeReturn OnMediaBuffer(GstPad* pad, GstPadProbeInfo* info, gpointer verified);

    MediaCallHooks m_hooks;
    ErrorClaim m_claim;
    std::shared_ptr<char> m_alive = std::make_shared<char>();
    MainLoopPoster m_poster{ m_alive };
    GstElementPtr m_pipeline;
    GstElement* m_webrtc = nullptr;     // owned by the pipeline

    // What the promise chain is at: the step whose reply comes next.
    enum class Step { Idle, CreatingOffer, CreatingAnswer, SettingLocal, SettingRemote };
    Step m_step = Step::Idle;
    bool m_answering = false;
    bool m_failed = false;
    bool m_connected = false;
    // Read by the pads' probes on streaming threads, which may outlive us.
    Verified m_verified = std::make_shared<std::atomic<bool>>(false);
    bool m_localDelivered = false;
    bool m_remoteSet = false;
    SessionDescription m_local;
    SessionDescription m_remote;
    std::vector<std::pair<unsigned, std::string>> m_earlyLocalCandidates;
    std::vector<RemoteCandidate> m_earlyRemoteCandidates;
};
