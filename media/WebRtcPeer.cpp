#include "media/WebRtcPeer.h"

#include "media/CertificateFingerprint.h"

#include <wx/log.h>

#include <algorithm>

namespace
{

// Bounds what a peer can make us hold before the remote description comes.
constexpr size_t MaxEarlyCandidates = 64;

using PeerTarget = LoopTarget<WebRtcPeer>;

std::string SdpTextOf(const GstWebRTCSessionDescription* description)
{
    const GCharPtr text(gst_sdp_message_as_text(description->sdp));
    return text ? std::string(text.get()) : std::string();
}

// A promise's error, or an empty text when it holds none.
std::string PromiseError(GstPromise* promise)
{
    if ( gst_promise_wait(promise) != GST_PROMISE_RESULT_REPLIED )
        return "no reply from webrtcbin";
    const GstStructure* reply = gst_promise_get_reply(promise);
    if ( !reply || !gst_structure_has_field(reply, "error") )
        return std::string();
    GError* error = nullptr;
    gst_structure_get(reply, "error", G_TYPE_ERROR, &error, nullptr);
    const GErrorPtr owned(error);
    return error ? error->message : "webrtcbin refused";
}

// What a pad's probe and the pad-added handler hold: the flag, shared.
gpointer NewVerifiedHandle(const std::shared_ptr<std::atomic<bool>>& verified)
{
    return new std::shared_ptr<std::atomic<bool>>(verified);
}

void DeleteVerifiedHandle(gpointer handle)
{
    delete static_cast<std::shared_ptr<std::atomic<bool>>*>(handle);
}

void DeleteVerifiedHandleOfClosure(gpointer handle, GClosure*)
{
    DeleteVerifiedHandle(handle);
}

using DtlsTransportPtr = std::unique_ptr<GstWebRTCDTLSTransport, GstObjectUnref>;

// The transport of a transceiver's "sender" or "receiver"; null before the
// descriptions gave it one.
DtlsTransportPtr DtlsTransportOf(GstWebRTCRTPTransceiver* transceiver, const char* end)
{
    GObject* rtp = nullptr;
    g_object_get(transceiver, end, &rtp, nullptr);
    if ( !rtp )
        return nullptr;
    GstWebRTCDTLSTransport* transport = nullptr;
    g_object_get(rtp, "transport", &transport, nullptr);
    g_object_unref(rtp);
    return DtlsTransportPtr(transport);
}

} // anonymous namespace

WebRtcPeer::WebRtcPeer(const IceSettings& ice, MediaCallHooks hooks)
    : m_hooks(std::move(hooks)),
      m_pipeline(gst_pipeline_new(nullptr))
{
    gst_object_ref_sink(m_pipeline.get());
    m_webrtc = gst_element_factory_make("webrtcbin", nullptr);
    if ( !m_webrtc )
    {
        Fail("GStreamer has no webrtcbin");
        return;
    }
    gst_bin_add(GST_BIN(m_pipeline.get()), m_webrtc);
    // One transport for everything: what Jingle offers as a bundle too.
    gst_util_set_object_arg(G_OBJECT(m_webrtc), "bundle-policy", "max-bundle");
    ApplyIceSettings(ice);
    ConnectSignals();
    WatchBus();
}

WebRtcPeer::WebRtcPeer(MediaCallHooks hooks)
    : m_hooks(std::move(hooks)),
      m_pipeline(gst_pipeline_new(nullptr))
{
    gst_object_ref_sink(m_pipeline.get());
    WatchBus();
}

WebRtcPeer::~WebRtcPeer()
{
    m_alive.reset();
    GstBusPtr bus(gst_element_get_bus(m_pipeline.get()));
    gst_element_set_state(m_pipeline.get(), GST_STATE_NULL);
    gst_bus_set_sync_handler(bus.get(), nullptr, nullptr, nullptr);
}

void WebRtcPeer::ApplyIceSettings(const IceSettings& ice)
{
    if ( !ice.stunServer.empty() )
        g_object_set(m_webrtc, "stun-server", ice.stunServer.c_str(), nullptr);
    for ( const std::string& turn : ice.turnServers )
    {
        gboolean added = FALSE;
        g_signal_emit_by_name(m_webrtc, "add-turn-server", turn.c_str(), &added);
        if ( !added )
            wxLogWarning("A TURN server was not taken: its address is malformed.");
    }
    GObject* agent = nullptr;
    g_object_get(m_webrtc, "ice-agent", &agent, nullptr);
    if ( !agent )
        return;
    // Jingle's transport is ICE-UDP: TCP candidates could not be sent.
    g_object_set(agent, "ice-tcp", FALSE, nullptr);
    for ( const std::string& address : ice.localAddresses )
    {
        gboolean added = FALSE;
        g_signal_emit_by_name(agent, "add-local-ip-address", address.c_str(), &added);
    }
    g_object_unref(agent);
}

void WebRtcPeer::ConnectSignals()
{
    g_signal_connect_data(m_webrtc, "on-ice-candidate", G_CALLBACK(OnIceCandidate),
                          PeerTarget::New(this, m_alive), PeerTarget::DeleteOfClosure,
                          GConnectFlags(0));
    g_signal_connect_data(m_webrtc, "notify::connection-state", G_CALLBACK(OnConnectionStateNotify),
                          PeerTarget::New(this, m_alive), PeerTarget::DeleteOfClosure,
                          GConnectFlags(0));
    GatePads();
}

// Every pad of webrtcbin, the request pads of the media sent as well as the
// pads of the media received, drops buffers until the peer's certificate is
// verified.
void WebRtcPeer::GatePads()
{
    g_signal_connect_data(m_webrtc, "pad-added", G_CALLBACK(GatePad), NewVerifiedHandle(m_verified),
                          DeleteVerifiedHandleOfClosure, GConnectFlags(0));
    gst_element_foreach_pad(m_webrtc, GatePad, &m_verified);
}

// On any thread.
gboolean WebRtcPeer::GatePad(GstElement*, GstPad* pad, gpointer verified)
{
    gst_pad_add_probe(pad, GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_BUFFER_LIST),
                      OnMediaBuffer, NewVerifiedHandle(*static_cast<Verified*>(verified)),
                      DeleteVerifiedHandle);
    return TRUE;
}

// On a streaming thread. Once verified, the probe goes and costs nothing more.
GstPadProbeReturn WebRtcPeer::OnMediaBuffer(GstPad*, GstPadProbeInfo*, gpointer verified)
{
    return (*static_cast<Verified*>(verified))->load() ? GST_PAD_PROBE_REMOVE : GST_PAD_PROBE_DROP;
}

void WebRtcPeer::WatchBus()
{
    GstBusPtr bus(gst_element_get_bus(m_pipeline.get()));
    gst_bus_set_sync_handler(bus.get(), OnBusSync, PeerTarget::New(this, m_alive),
                             PeerTarget::Delete);
}

// An element that fails to start posts an error that says why, and its
// owner may claim it (a camera): so the result of the change is not the
// verdict on the call.
void WebRtcPeer::Play()
{
    if ( !m_failed )
        gst_element_set_state(m_pipeline.get(), GST_STATE_PLAYING);
}

void WebRtcPeer::Fail(const std::string& reason)
{
    End(&MediaCallHooks::failed, reason);
}

// The reason names what failed, never a key or a certificate.
void WebRtcPeer::Distrust(const std::string& reason)
{
    if ( m_failed )
        return;
    wxLogWarning("The call was ended because it cannot be trusted: %s.", reason);
    End(m_hooks.untrusted ? &MediaCallHooks::untrusted : &MediaCallHooks::failed, reason);
}

void WebRtcPeer::End(ReasonHook hook, const std::string& reason)
{
    if ( m_failed )
        return;
    m_failed = true;
    m_poster.Post([this, hook, reason] { CallHook(m_hooks.*hook, reason); });
}

// The reply comes to `replied`, on a GStreamer thread.
void WebRtcPeer::Ask(const char* action, gpointer argument, GstPromiseChangeFunc replied)
{
    GstPromise* promise = gst_promise_new_with_change_func(replied, PeerTarget::New(this, m_alive),
                                                           PeerTarget::Delete);
    g_signal_emit_by_name(m_webrtc, action, argument, promise);
    gst_promise_unref(promise); // webrtcbin holds its own until it replies
}

void WebRtcPeer::CreateOffer()
{
    if ( m_failed || !m_webrtc || m_step != Step::Idle )
        return;
    m_step = Step::CreatingOffer;
    Ask("create-offer", nullptr, OnDescriptionCreated);
}

void WebRtcPeer::SetRemoteDescription(const SessionDescription& description, bool isOffer)
{
    if ( m_failed || !m_webrtc || m_step != Step::Idle || m_remoteSet )
        return;
    if ( const std::optional<std::string> why = WhyUntrusted(description, isOffer) )
    {
        Distrust(*why);
        return;
    }
    GstSDPMessage* sdp = nullptr;
    try
    {
        const std::string text = WriteSdp(description);
        if ( gst_sdp_message_new_from_text(text.c_str(), &sdp) != GST_SDP_OK )
            sdp = nullptr;
    }
    catch ( const SdpError& error )
    {
        Fail(std::string("the remote description cannot be used: ") + error.what());
        return;
    }
    if ( !sdp )
    {
        Fail("the remote description cannot be used");
        return;
    }
    m_remote = description;
    m_answering = isOffer;
    m_step = Step::SettingRemote;
    GstWebRTCSessionDescription* remote = gst_webrtc_session_description_new(
        isOffer ? GST_WEBRTC_SDP_TYPE_OFFER : GST_WEBRTC_SDP_TYPE_ANSWER, sdp);
    Ask("set-remote-description", remote, OnDescriptionApplied);
    gst_webrtc_session_description_free(remote);
}

// On a GStreamer thread: an offer or an answer was made.
void WebRtcPeer::OnDescriptionCreated(GstPromise* promise, gpointer target)
{
    const std::string error = PromiseError(promise);
    std::shared_ptr<GstWebRTCSessionDescription> description;
    if ( error.empty() )
    {
        const GstStructure* reply = gst_promise_get_reply(promise);
        const char* kind = gst_structure_has_field(reply, "offer") ? "offer" : "answer";
        GstWebRTCSessionDescription* made = nullptr;
        gst_structure_get(reply, kind, GST_TYPE_WEBRTC_SESSION_DESCRIPTION, &made, nullptr);
        if ( made )
            description.reset(made, gst_webrtc_session_description_free);
    }
    PeerTarget::Post(target, [error, description](WebRtcPeer& peer)
    {
        if ( !description )
            peer.Fail("webrtcbin made no description: " + error);
        else
            peer.SetLocalDescription(description.get());
    });
}

void WebRtcPeer::SetLocalDescription(GstWebRTCSessionDescription* description)
{
    if ( m_failed )
        return;
    m_step = Step::SettingLocal;
    try
    {
        m_local = ParseSdp(SdpTextOf(description));
    }
    catch ( const SdpError& error )
    {
        Fail(std::string("webrtcbin made a description we cannot read: ") + error.what());
        return;
    }
    Ask("set-local-description", description, OnDescriptionApplied);
}

// On a GStreamer thread: a local or remote description is in force, or not.
void WebRtcPeer::OnDescriptionApplied(GstPromise* promise, gpointer target)
{
    const std::string error = PromiseError(promise);
    PeerTarget::Post(target, [error](WebRtcPeer& peer)
    {
        if ( !error.empty() )
            peer.Fail("webrtcbin refused a description: " + error);
        else if ( peer.m_step == Step::SettingRemote )
            peer.OnRemoteDescriptionSet();
        else if ( peer.m_step == Step::SettingLocal )
            peer.OnLocalDescriptionSet();
    });
}

void WebRtcPeer::OnRemoteDescriptionSet()
{
    m_remoteSet = true;
    m_step = Step::Idle;
    std::vector<RemoteCandidate> early;
    early.swap(m_earlyRemoteCandidates);
    for ( const RemoteCandidate& remote : early )
        PassRemoteCandidate(remote);
    if ( !m_answering )
        return;
    m_step = Step::CreatingAnswer;
    Ask("create-answer", nullptr, OnDescriptionCreated);
}

// The description goes out first, then the candidates that came before it;
// the hooks may destroy us, so nothing of ours is touched after one unless
// we are still there.
void WebRtcPeer::OnLocalDescriptionSet()
{
    m_step = Step::Idle;
    m_localDelivered = true;
    const std::weak_ptr<char> alive = m_alive;
    CallHook(m_hooks.description, m_local);
    if ( alive.expired() )
        return;
    std::vector<std::pair<unsigned, std::string>> early;
    early.swap(m_earlyLocalCandidates);
    for ( const auto& [mline, text] : early )
    {
        if ( alive.expired() )
            return;
        OnLocalCandidate(mline, text);
    }
}

// On a GStreamer thread.
void WebRtcPeer::OnIceCandidate(GstElement*, guint mline, gchar* candidate, gpointer target)
{
    const std::string text = candidate ? candidate : "";
    PeerTarget::Post(target, [mline, text](WebRtcPeer& peer)
    {
        peer.OnLocalCandidate(mline, text);
    });
}

void WebRtcPeer::OnLocalCandidate(unsigned mline, const std::string& text)
{
    if ( !m_localDelivered )
    {
        if ( m_earlyLocalCandidates.size() < MaxEarlyCandidates )
            m_earlyLocalCandidates.emplace_back(mline, text);
        return;
    }
    const std::optional<MediaCandidate> candidate = ParseCandidate(text);
    if ( !candidate || mline >= m_local.contents.size() )
        return; // the end of gathering comes as an empty candidate
    CallHook(m_hooks.localCandidate, m_local.contents[mline].name, *candidate);
}

void WebRtcPeer::AddRemoteCandidate(const std::string& content, const MediaCandidate& candidate)
{
    if ( m_remoteSet )
        PassRemoteCandidate({ content, candidate });
    else if ( m_earlyRemoteCandidates.size() < MaxEarlyCandidates )
        m_earlyRemoteCandidates.push_back({ content, candidate });
}

void WebRtcPeer::PassRemoteCandidate(const RemoteCandidate& remote)
{
    const auto& contents = m_remote.contents;
    const auto found = std::find_if(contents.begin(), contents.end(),
        [&remote](const MediaContent& content) { return content.name == remote.content; });
    if ( found == contents.end() )
        return;
    std::string line;
    try
    {
        line = WriteCandidate(remote.candidate);
    }
    catch ( const SdpError& )
    {
        return; // a candidate that cannot be one
    }
    const guint mline = static_cast<guint>(found - contents.begin());
    g_signal_emit_by_name(m_webrtc, "add-ice-candidate", mline, line.c_str());
}

// On a GStreamer thread; the state is read on the main loop, as webrtcbin
// may hold its lock while it notifies.
void WebRtcPeer::OnConnectionStateNotify(GObject*, GParamSpec*, gpointer target)
{
    PeerTarget::Post(target, [](WebRtcPeer& peer) { peer.OnConnectionStateChanged(); });
}

void WebRtcPeer::OnConnectionStateChanged()
{
    GstWebRTCPeerConnectionState state = GST_WEBRTC_PEER_CONNECTION_STATE_NEW;
    g_object_get(m_webrtc, "connection-state", &state, nullptr);
    if ( state == GST_WEBRTC_PEER_CONNECTION_STATE_FAILED )
        Fail("the connection to the peer failed");
    else if ( state == GST_WEBRTC_PEER_CONNECTION_STATE_CONNECTED && !m_connected && !m_failed )
    {
        m_connected = true;
        if ( const std::optional<std::string> why = WhyCertificateUntrusted() )
        {
            Distrust(*why);
            return;
        }
        m_verified->store(true);
        CallHook(m_hooks.connected);
    }
}

// With a bundle every transceiver shares one transport, without one each
// has its own: each that exists must hold the certificate that the content
// of its transceiver named.
std::optional<std::string> WebRtcPeer::WhyCertificateUntrusted() const
{
    GArray* transceivers = nullptr;
    g_signal_emit_by_name(m_webrtc, "get-transceivers", &transceivers);
    if ( !transceivers )
        return std::string("webrtcbin has no transceivers");
    const std::unique_ptr<GArray, decltype(&g_array_unref)> owned(transceivers, g_array_unref);
    int checked = 0;
    for ( guint i = 0; i < transceivers->len; ++i )
    {
        GstWebRTCRTPTransceiver* transceiver =
            g_array_index(transceivers, GstWebRTCRTPTransceiver*, i);
        const MediaContent* content = RemoteContentOf(transceiver);
        if ( !content )
            continue; // not part of the call
        for ( const char* end : { "sender", "receiver" } )
        {
            const DtlsTransportPtr transport = DtlsTransportOf(transceiver, end);
            if ( !transport )
                continue;
            if ( std::optional<std::string> why = WhyTransportUntrusted(transport.get(), *content) )
                return why;
            ++checked;
        }
    }
    if ( checked == 0 )
        return std::string("no transport of the call holds the peer's certificate");
    return std::nullopt;
}

std::optional<std::string> WebRtcPeer::WhyTransportUntrusted(GstWebRTCDTLSTransport* transport,
                                                             const MediaContent& content) const
{
    gchar* pem = nullptr;
    g_object_get(transport, "remote-certificate", &pem, nullptr);
    const GCharPtr ownedPem(pem);
    if ( !pem || !*pem )
        return "the peer presented no certificate for the content \"" + content.name + "\"";
    const std::optional<std::string> presented = CertificateFingerprint(pem, content.fingerprintHash);
    if ( !presented )
        return "the peer's certificate for the content \"" + content.name + "\" cannot be read";
    if ( g_ascii_strcasecmp(presented->c_str(), content.fingerprint.c_str()) != 0 )
        return "the peer's certificate does not match the " + content.fingerprintHash
            + " fingerprint of the content \"" + content.name + "\"";
    return std::nullopt;
}

// The remote content a transceiver carries: by its mid, else by its place.
const MediaContent* WebRtcPeer::RemoteContentOf(GstWebRTCRTPTransceiver* transceiver) const
{
    gchar* mid = nullptr;
    guint mline = G_MAXUINT;
    g_object_get(transceiver, "mid", &mid, "mlineindex", &mline, nullptr);
    const GCharPtr ownedMid(mid);
    const auto& contents = m_remote.contents;
    if ( mid )
    {
        const auto found = std::find_if(contents.begin(), contents.end(),
            [mid](const MediaContent& content) { return content.name == mid; });
        return found == contents.end() ? nullptr : &*found;
    }
    return mline < contents.size() ? &contents[mline] : nullptr;
}

// On the thread that posts. Errors, and news that the latency changed (a
// jitter buffer), go to the main loop; nothing stays on the bus, which
// nobody reads.
GstBusSyncReply WebRtcPeer::OnBusSync(GstBus*, GstMessage* message, gpointer target)
{
    if ( GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR )
    {
        std::shared_ptr<GstMessage> shared(gst_message_ref(message), gst_message_unref);
        PeerTarget::Post(target, [shared](WebRtcPeer& peer) { peer.OnError(shared.get()); });
    }
    else if ( GST_MESSAGE_TYPE(message) == GST_MESSAGE_LATENCY )
    {
        PeerTarget::Post(target, [](WebRtcPeer& peer)
        {
            gst_bin_recalculate_latency(GST_BIN(peer.Pipeline()));
        });
    }
    // A message dropped here is ours to release: each one holds its source,
    // and one kept would keep the whole pipeline, its sockets and threads.
    gst_message_unref(message);
    return GST_BUS_DROP;
}

void WebRtcPeer::OnError(GstMessage* message)
{
    GError* error = nullptr;
    gst_message_parse_error(message, &error, nullptr);
    const GErrorPtr owned(error);
    const std::string reason = error ? error->message : "unknown error";
    if ( m_claim && m_claim(GST_MESSAGE_SRC(message), reason) )
        return;
    Fail(reason);
}
