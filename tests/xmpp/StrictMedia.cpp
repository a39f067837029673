/*
 * Runs one end of a WebRTC call in a GStreamer pipeline. Offer() or Answer() builds the pipeline;
 * after that each negotiation step is a promise whose callback posts to the main loop, where a
 * member starts the next step: create a description, set it, read it back, hand it to the hook.
 * Received streams take another path: webrtcbin adds a pad on a streaming thread, a decoding chain
 * is linked there, and probes count into atomics. A null m_webrtc means not built or already
 * stopped, and the posted negotiation steps then return at once.
 */
#include "StrictMedia.h"

#include "media/FramePixels.h"
#include "media/GstPointers.h"
#include "media/MainLoopPoster.h"

#define GST_USE_UNSTABLE_API // webrtcbin's library calls itself unstable
#include <gst/sdp/sdp.h>
#include <gst/webrtc/webrtc.h>

#include <cmath>

namespace
{

using Target = LoopTarget<StrictMedia>;

// What the answerer receives a content's codec as; empty for codecs it
// does not take.
std::string ReceiveCaps(const MediaContent& content)
{
    // The first codec that matches wins, and its payload number is the one the offerer chose: VP8
    // offered as 97 gives payload=97. The comparison ignores case because SDP writers differ in
    // it.
    for ( const MediaCodec& codec : content.codecs )
    {
        if ( content.media == "video" && g_ascii_strcasecmp(codec.name.c_str(), "VP8") == 0 )
            return "application/x-rtp,media=video,encoding-name=VP8,clock-rate=90000,payload="
                   + std::to_string(codec.payloadType);
        if ( content.media == "audio" && g_ascii_strcasecmp(codec.name.c_str(), "opus") == 0 )
            return "application/x-rtp,media=audio,encoding-name=OPUS,clock-rate=48000,payload="
                   + std::to_string(codec.payloadType);
    }
    return std::string();
}

std::string SdpText(GstWebRTCSessionDescription* description)
{
    const GCharPtr text(gst_sdp_message_as_text(description->sdp));
    return text ? text.get() : std::string();
}

GstPadProbeReturn CountFrame(GstPad*, GstPadProbeInfo*, gpointer frames)
{
    // Runs on a streaming thread while the main thread reads the count, so the counter has to be
    // atomic. GST_PAD_PROBE_OK lets the buffer go on to the sink.
    ++*static_cast<std::atomic<int>*>(frames);
    return GST_PAD_PROBE_OK;
}

} // anonymous namespace

// The glue to GStreamer's threads, kept out of the header.
struct StrictMediaCallbacks
{
    static void OnCandidate(GstElement*, guint mline, gchar* candidate, gpointer data)
    {
        // The text belongs to the signal emission and the lambda runs later, so it is copied
        // first.
        Target::Post(data, [mline, text = std::string(candidate)](StrictMedia& media)
                     { media.OnLocalCandidate(mline, text); });
    }

    static void OnPadAdded(GstElement* webrtc, GstPad* pad, gpointer data)
    {
        // On a streaming thread, which the destructor stops before the owner goes.
        static_cast<Target*>(data)->owner->OnPadAdded(webrtc, pad);
    }

    static void OnConnection(GObject* webrtc, GParamSpec*, gpointer data)
    {
        GstWebRTCPeerConnectionState state = GST_WEBRTC_PEER_CONNECTION_STATE_NEW;
        g_object_get(webrtc, "connection-state", &state, nullptr);
        if ( state == GST_WEBRTC_PEER_CONNECTION_STATE_CONNECTED )
            Target::Post(data, [](StrictMedia& media) { CallHook(media.m_hooks.connected); });
        else if ( state == GST_WEBRTC_PEER_CONNECTION_STATE_FAILED )
            Target::Post(data, [](StrictMedia& media) { media.Fail("the connection failed (ICE or DTLS)"); });
    }

    static void OnRemoteSet(GstPromise* promise, gpointer data, bool isOffer)
    {
        const GstStructure* reply = gst_promise_get_reply(promise);
        GError* error = nullptr;
        // Success is a null reply or one without an "error" field. The GError read from the
        // structure is a copy, so it is freed here, once its message is in the string that the
        // lambda takes along.
        if ( reply && gst_structure_get(reply, "error", G_TYPE_ERROR, &error, nullptr) )
        {
            const std::string reason = std::string("webrtcbin refused the remote description: ") + error->message;
            g_error_free(error);
            Target::Post(data, [reason](StrictMedia& media) { media.Fail(reason); });
        }
        else
            Target::Post(data, [isOffer](StrictMedia& media) { media.OnRemoteSet(isOffer); });
        // Drops the reference that the promise was made with. This comes last because the reply
        // belongs to the promise.
        gst_promise_unref(promise);
    }
    static void OnOfferSet(GstPromise* promise, gpointer data) { OnRemoteSet(promise, data, true); }
    static void OnAnswerSet(GstPromise* promise, gpointer data) { OnRemoteSet(promise, data, false); }

    // Takes the new description out of the promise as text, so that the posted lambda holds a
    // plain string and no GStreamer object; StrictMedia::OnCreated() parses it again on the main
    // thread. The field is named after the request, and a reply without it leads to Fail().
    static void OnCreated(GstPromise* promise, gpointer data, bool isOffer)
    {
        const GstStructure* reply = gst_promise_get_reply(promise);
        GstWebRTCSessionDescription* description = nullptr;
        if ( reply )
            gst_structure_get(reply, isOffer ? "offer" : "answer", GST_TYPE_WEBRTC_SESSION_DESCRIPTION,
                              &description, nullptr);
        if ( description )
        {
            const std::string sdp = SdpText(description);
            gst_webrtc_session_description_free(description);
            Target::Post(data, [sdp, isOffer](StrictMedia& media) { media.OnCreated(sdp, isOffer); });
        }
        else
            Target::Post(data, [isOffer](StrictMedia& media)
                         { media.Fail(isOffer ? "webrtcbin made no offer" : "webrtcbin made no answer"); });
        gst_promise_unref(promise);
    }
    static void OnOfferCreated(GstPromise* promise, gpointer data) { OnCreated(promise, data, true); }
    static void OnAnswerCreated(GstPromise* promise, gpointer data) { OnCreated(promise, data, false); }

    static void OnLocalSet(GstPromise* promise, gpointer data)
    {
        // The reply is not looked at: StrictMedia::OnLocalSet() reads local-description itself and
        // fails when there is none.
        Target::Post(data, [](StrictMedia& media) { media.OnLocalSet(); });
        gst_promise_unref(promise);
    }

    // Measures the RMS of one decoded buffer: samples 1000 and -1000 give a sum of 2000000, a mean
    // of 1000000 and a level of 1000. It gets the StrictMedia itself rather than a Target, which
    // holds because Stop() ends the streaming threads before the object goes.
    static GstPadProbeReturn OnAudio(GstPad*, GstPadProbeInfo* info, gpointer data)
    {
        StrictMedia& media = *static_cast<StrictMedia*>(data);
        GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
        GstMapInfo map;
        if ( !buffer || !gst_buffer_map(buffer, &map, GST_MAP_READ) )
            return GST_PAD_PROBE_OK;
        const gint16* samples = reinterpret_cast<const gint16*>(map.data);
        const size_t count = map.size / sizeof(gint16);
        double sum = 0;
        for ( size_t i = 0; i < count; ++i )
            sum += double(samples[i]) * samples[i];
        gst_buffer_unmap(buffer, &map);
        // An empty buffer has level 0, which also avoids dividing by zero.
        const int level = count ? int(std::sqrt(sum / count)) : 0;
        ++media.m_audioBuffers;
        if ( level > media.m_audioLevel )
            media.m_audioLevel = level;
        return GST_PAD_PROBE_OK;
    }
};

StrictMedia::StrictMedia(bool bundle, Hooks hooks)
    : m_bundle(bundle),
      m_hooks(std::move(hooks))
{
}

StrictMedia::~StrictMedia()
{
    // Stop() comes first: until the streaming threads have ended, LinkVideo() could still store a
    // new sink. The sink's reference is kept through Stop() so that Colour() still has a valid
    // element to ask.
    Stop();
    if ( GstElement* sink = m_videoSink.exchange(nullptr) )
        gst_object_unref(sink);
}

void StrictMedia::Stop()
{
    // A second call does nothing, which matters because the destructor stops again what the owner
    // may have stopped before.
    if ( !m_pipeline )
        return;
    // What its signals still post finds it stopped: every step looks at m_webrtc.
    gst_element_set_state(m_pipeline, GST_STATE_NULL);
    gst_object_unref(m_webrtc);
    gst_object_unref(m_pipeline);
    m_webrtc = nullptr;
    m_pipeline = nullptr;
}

// Parses the description, puts the result into a new pipeline, configures its element named webrtc
// and starts playing; the description has to contain an element of that name. On a parse error
// m_pipeline and m_webrtc stay null, which is how Offer() and Answer() learn that they must not go
// on.
void StrictMedia::Build(const std::string& description)
{
    GError* error = nullptr;
    GstElement* bin = gst_parse_bin_from_description(description.c_str(), FALSE, &error);
    if ( error )
    {
        const std::string reason = std::string("the pipeline cannot be made: ") + error->message;
        g_error_free(error);
        DiscardElements({ bin });
        Fail(reason);
        return;
    }
    m_pipeline = gst_pipeline_new(nullptr);
    gst_bin_add(GST_BIN(m_pipeline), bin);
    m_webrtc = gst_bin_get_by_name(GST_BIN(m_pipeline), "webrtc");
    gst_util_set_object_arg(G_OBJECT(m_webrtc), "bundle-policy", m_bundle ? "max-bundle" : "none");
    g_object_set(m_webrtc, "latency", 50u, nullptr);

    // Host candidates on every interface, as a phone gathers them; Jingle's
    // ICE-UDP carries no TCP candidates.
    GObject* agent = nullptr;
    g_object_get(m_webrtc, "ice-agent", &agent, nullptr);
    if ( agent )
    {
        g_object_set(agent, "ice-tcp", FALSE, nullptr);
        g_object_unref(agent);
    }
    // Connected before the pipeline plays, so that no candidate, pad or state change is missed.
    // Each connection gets a Target of its own, because DeleteOfClosure runs once for each
    // closure.
    g_signal_connect_data(m_webrtc, "on-ice-candidate", G_CALLBACK(StrictMediaCallbacks::OnCandidate),
                          Target::New(this, m_alive), Target::DeleteOfClosure, GConnectFlags(0));
    g_signal_connect_data(m_webrtc, "pad-added", G_CALLBACK(StrictMediaCallbacks::OnPadAdded),
                          Target::New(this, m_alive), Target::DeleteOfClosure, GConnectFlags(0));
    g_signal_connect_data(m_webrtc, "notify::connection-state", G_CALLBACK(StrictMediaCallbacks::OnConnection),
                          Target::New(this, m_alive), Target::DeleteOfClosure, GConnectFlags(0));
    if ( gst_element_set_state(m_pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE )
        Fail("the pipeline does not play");
}

void StrictMedia::Offer()
{
    // The payload numbers 111 and 96 stand both in the payloader and in the caps behind it and
    // have to agree. AcceptAnswer() finds the valves as "send-" plus the media name, so renaming
    // one here would leave it open there. The tone peaks at 0.3 of full scale, about 9830 of
    // 32767, which is an RMS of about 6950.
    Build("webrtcbin name=webrtc "
          "audiotestsrc is-live=true wave=sine freq=440 volume=0.3 ! audioconvert ! audioresample ! opusenc "
          "! rtpopuspay pt=111 ! application/x-rtp,media=audio,encoding-name=OPUS,clock-rate=48000,payload=111 "
          "! valve name=send-audio ! webrtc. "
          "videotestsrc is-live=true pattern=solid-color foreground-color=" + std::to_string(SentColour)
          + " ! video/x-raw,width=320,height=240,framerate=15/1 ! videoconvert ! vp8enc deadline=1 "
            "! rtpvp8pay pt=96 ! application/x-rtp,media=video,encoding-name=VP8,clock-rate=90000,payload=96 "
            "! valve name=send-video ! webrtc.");
    if ( !m_webrtc )
        return;
    GstPromise* promise = gst_promise_new_with_change_func(StrictMediaCallbacks::OnOfferCreated,
                                                           Target::New(this, m_alive), Target::Delete);
    g_signal_emit_by_name(m_webrtc, "create-offer", nullptr, promise);
}

void StrictMedia::Answer(SessionDescription offer)
{
    // Dino 0.4 knows no BUNDLE: the group is not read at all.
    if ( !m_bundle )
        offer.bundle.clear();
    // SetRemote() comes last, since its callback leads to OnRemoteSet(true), which asks for the
    // answer at once.
    Build("webrtcbin name=webrtc");
    if ( !m_webrtc )
        return;
    AddReceiveTransceivers(offer);
    SetRemote(offer, true);
}

// Before the offer goes in, or webrtcbin answers without plain nack.
void StrictMedia::AddReceiveTransceivers(const SessionDescription& offer)
{
    for ( const MediaContent& content : offer.contents )
    {
        const std::string caps = ReceiveCaps(content);
        if ( caps.empty() )
        {
            // Reported, but the other contents go on. This one stays in the offer, so the m-line
            // numbers of the rest do not shift.
            Fail("the " + content.media + " content " + content.name + " offers neither VP8 nor Opus");
            continue;
        }
        GstCaps* parsed = gst_caps_from_string(caps.c_str());
        GstWebRTCRTPTransceiver* transceiver = nullptr;
        g_signal_emit_by_name(m_webrtc, "add-transceiver", GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_RECVONLY, parsed,
                              &transceiver);
        gst_caps_unref(parsed);
        if ( transceiver )
            gst_object_unref(transceiver);
    }
}

void StrictMedia::AcceptAnswer(const SessionDescription& answer)
{
    if ( !m_webrtc )
        return;
    // As a phone does: nothing goes to a content that the answer does not receive.
    for ( const MediaContent& content : answer.contents )
    {
        // The direction is the answerer's: sendonly and inactive both mean that it receives
        // nothing. An inactive video content thus sets drop on the valve send-video, while
        // sendrecv and recvonly leave it open.
        if ( content.direction != "sendonly" && content.direction != "inactive" )
            continue;
        const GstElementPtr valve(gst_bin_get_by_name(GST_BIN(m_pipeline), ("send-" + content.media).c_str()));
        if ( valve )
            g_object_set(valve.get(), "drop", TRUE, nullptr);
    }
    // After the valves, so that an unwanted content is closed before the answer takes effect.
    SetRemote(answer, false);
}

void StrictMedia::SetRemote(const SessionDescription& description, bool isOffer)
{
    const std::string sdp = WriteSdp(description);
    GstSDPMessage* message = nullptr;
    gst_sdp_message_new_from_text(sdp.c_str(), &message);
    if ( !message )
    {
        Fail("the remote description does not make an SDP");
        return;
    }
    // Filled before the signal goes out, because OnRemoteSet() passes on the waiting candidates
    // and PassCandidate() looks their contents up here. The index is the m-line number: contents
    // named a0 and v0 get 0 and 1.
    m_mids.clear();
    for ( const MediaContent& content : description.contents )
        m_mids.push_back(content.name);
    GstWebRTCSessionDescription* remote =
        gst_webrtc_session_description_new(isOffer ? GST_WEBRTC_SDP_TYPE_OFFER : GST_WEBRTC_SDP_TYPE_ANSWER, message);
    GstPromise* promise = gst_promise_new_with_change_func(
        isOffer ? StrictMediaCallbacks::OnOfferSet : StrictMediaCallbacks::OnAnswerSet, Target::New(this, m_alive),
        Target::Delete);
    g_signal_emit_by_name(m_webrtc, "set-remote-description", remote, promise);
    gst_webrtc_session_description_free(remote);
}

void StrictMedia::OnRemoteSet(bool isOffer)
{
    if ( !m_webrtc )
        return;
    m_remoteSet = true;
    for ( const Pending& pending : m_pending )
        PassCandidate(pending);
    m_pending.clear();
    if ( !isOffer )
        return;
    GstPromise* promise = gst_promise_new_with_change_func(StrictMediaCallbacks::OnAnswerCreated,
                                                           Target::New(this, m_alive), Target::Delete);
    g_signal_emit_by_name(m_webrtc, "create-answer", nullptr, promise);
}

// A created description has no effect until it is set, so it goes back in as the local one; the
// hook hears of it after that, from OnLocalSet().
void StrictMedia::OnCreated(const std::string& sdp, bool isOffer)
{
    if ( !m_webrtc )
        return;
    GstSDPMessage* message = nullptr;
    gst_sdp_message_new_from_text(sdp.c_str(), &message);
    GstWebRTCSessionDescription* local =
        gst_webrtc_session_description_new(isOffer ? GST_WEBRTC_SDP_TYPE_OFFER : GST_WEBRTC_SDP_TYPE_ANSWER, message);
    GstPromise* promise = gst_promise_new_with_change_func(StrictMediaCallbacks::OnLocalSet,
                                                           Target::New(this, m_alive), Target::Delete);
    g_signal_emit_by_name(m_webrtc, "set-local-description", local, promise);
    gst_webrtc_session_description_free(local);
}

void StrictMedia::OnLocalSet()
{
    if ( !m_webrtc )
        return;
    GstWebRTCSessionDescription* local = nullptr;
    g_object_get(m_webrtc, "local-description", &local, nullptr);
    if ( !local )
    {
        Fail("webrtcbin has no local description");
        return;
    }
    const std::string sdp = SdpText(local);
    gst_webrtc_session_description_free(local);
    try
    {
        const SessionDescription description = ParseSdp(sdp);
        // Empty on the offering side, where no remote description has named the contents yet; an
        // answerer keeps the names of the offer.
        if ( m_mids.empty() )
            for ( const MediaContent& content : description.contents )
                m_mids.push_back(content.name);
        CallHook(m_hooks.description, description);
    }
    catch ( const SdpError& error )
    {
        // An exception must not travel on into the GLib main loop, which is C code.
        Fail(std::string("webrtcbin's own description does not read: ") + error.what());
    }
}

void StrictMedia::OnLocalCandidate(unsigned mline, const std::string& text)
{
    const std::optional<MediaCandidate> candidate = ParseCandidate(text);
    if ( candidate && mline < m_mids.size() )
        CallHook(m_hooks.candidate, m_mids[mline], *candidate);
}

void StrictMedia::AddRemoteCandidate(const std::string& content, const MediaCandidate& candidate)
{
    if ( m_remoteSet )
        PassCandidate({ content, candidate });
    else
        m_pending.push_back({ content, candidate });
}

// Translates the content's name back into its m-line number, the reverse of OnLocalCandidate().
// The cast to guint is needed because a size_t may have another size in the variable arguments. A
// candidate with an unknown name is reported and dropped.
void StrictMedia::PassCandidate(const Pending& pending)
{
    for ( size_t mline = 0; mline < m_mids.size(); ++mline )
    {
        if ( m_mids[mline] != pending.content )
            continue;
        const std::string line = WriteCandidate(pending.candidate);
        g_signal_emit_by_name(m_webrtc, "add-ice-candidate", guint(mline), line.c_str());
        return;
    }
    Fail("a candidate for the unknown content " + pending.content);
}

void StrictMedia::OnPadAdded(GstElement*, GstPad* pad)
{
    if ( GST_PAD_DIRECTION(pad) != GST_PAD_SRC )
        return;
    const GstCapsPtr caps(gst_pad_get_current_caps(pad));
    const GstStructure* structure = caps ? gst_caps_get_structure(caps.get(), 0) : nullptr;
    const char* encoding = structure ? gst_structure_get_string(structure, "encoding-name") : nullptr;
    if ( encoding && g_ascii_strcasecmp(encoding, "VP8") == 0 )
        LinkVideo(pad);
    else if ( encoding && g_ascii_strcasecmp(encoding, "OPUS") == 0 )
        LinkAudio(pad);
}

namespace
{

// A chain made of a description, linked to the pad and playing; its last
// element, or null. It goes beside the pad's element, whose pad it links.
GstElement* AddChain(GstPad* pad, const char* description)
{
    // The element is webrtcbin and its parent the bin that Build() parsed. GStreamer links pads
    // between elements of the same bin, so the chain has to go there and not straight into the
    // pipeline.
    const GstElementPtr element(gst_pad_get_parent_element(pad));
    const GstElementPtr parent(element ? GST_ELEMENT(gst_object_get_parent(GST_OBJECT(element.get()))) : nullptr);
    if ( !parent )
        return nullptr;
    GError* error = nullptr;
    GstElement* bin = gst_parse_bin_from_description(description, TRUE, &error);
    if ( error )
    {
        g_error_free(error);
        if ( bin )
            gst_object_unref(bin);
        return nullptr;
    }
    gst_bin_add(GST_BIN(parent.get()), bin);
    // Started before the link, so that the first buffers do not meet elements that are still
    // stopped.
    gst_element_sync_state_with_parent(bin);
    const GstPadPtr sink(gst_element_get_static_pad(bin, "sink"));
    if ( gst_pad_link(pad, sink.get()) != GST_PAD_LINK_OK )
        return nullptr;
    return gst_bin_get_by_name(GST_BIN(bin), "end");
}

} // anonymous namespace

void StrictMedia::LinkVideo(GstPad* pad)
{
    // With max-buffers=1 and drop=true an unread frame is replaced instead of blocking the stream,
    // and sync=false takes frames as they come, without waiting for the clock.
    GstElement* sink = AddChain(pad,
                                "queue ! rtpvp8depay ! vp8dec ! videoconvert "
                                "! appsink name=end sync=false drop=true max-buffers=1 enable-last-sample=true");
    if ( !sink )
    {
        Post([](StrictMedia& media) { media.Fail("the received video cannot be decoded"); });
        return;
    }
    const GstPadPtr input(gst_element_get_static_pad(sink, "sink"));
    // On the sink's input, so frames that the appsink drops are counted as well.
    gst_pad_add_probe(input.get(), GST_PAD_PROBE_TYPE_BUFFER, CountFrame, &m_frames, nullptr);
    // m_videoSink owns its reference: if video arrives on a second pad, the new sink takes the
    // place of the old one, which is released.
    if ( GstElement* before = m_videoSink.exchange(sink) )
        gst_object_unref(before);
}

void StrictMedia::LinkAudio(GstPad* pad)
{
    // OnAudio() reads the data as 16-bit samples, so the format in this description and the cast
    // there have to change together.
    GstElement* sink = AddChain(pad,
                                "queue ! rtpopusdepay ! opusdec ! audioconvert "
                                "! audio/x-raw,format=S16LE,channels=1 ! fakesink name=end sync=false");
    if ( !sink )
    {
        Post([](StrictMedia& media) { media.Fail("the received audio cannot be decoded"); });
        return;
    }
    const GstPadPtr input(gst_element_get_static_pad(sink, "sink"));
    gst_pad_add_probe(input.get(), GST_PAD_PROBE_TYPE_BUFFER, StrictMediaCallbacks::OnAudio, this, nullptr);
    gst_object_unref(sink);
}

std::optional<RgbColour> StrictMedia::Colour() const
{
    GstElement* sink = m_videoSink;
    return sink ? LastFramePixel(sink, 8, 8) : std::nullopt;
}

// Goes from transceiver to receiver to DTLS transport to certificate, and skips a transceiver
// where one of these is missing. Contents that share a bundled transport can yield the same
// certificate more than once, so the length is not the number of transports.
std::vector<std::string> StrictMedia::RemoteCertificates() const
{
    std::vector<std::string> certificates;
    if ( !m_webrtc )
        return certificates;
    GArray* transceivers = nullptr;
    g_signal_emit_by_name(m_webrtc, "get-transceivers", &transceivers);
    for ( guint i = 0; transceivers && i < transceivers->len; ++i )
    {
        GstWebRTCRTPTransceiver* transceiver = g_array_index(transceivers, GstWebRTCRTPTransceiver*, i);
        GstWebRTCRTPReceiver* receiver = nullptr;
        g_object_get(transceiver, "receiver", &receiver, nullptr);
        GstWebRTCDTLSTransport* transport = nullptr;
        if ( receiver )
            g_object_get(receiver, "transport", &transport, nullptr);
        gchar* pem = nullptr;
        if ( transport )
            g_object_get(transport, "remote-certificate", &pem, nullptr);
        if ( pem )
            certificates.push_back(pem);
        g_free(pem);
        if ( transport )
            gst_object_unref(transport);
        if ( receiver )
            gst_object_unref(receiver);
    }
    if ( transceivers )
        g_array_unref(transceivers);
    return certificates;
}

// Only reports. It neither stops the pipeline nor blocks later steps, so a caller that cannot go
// on has to return by itself.
void StrictMedia::Fail(const std::string& reason)
{
    CallHook(m_hooks.failed, reason);
}

// For the streaming threads, which must not call the hooks themselves. The captured this is a bare
// pointer; m_alive, a member that goes with the object, is handed to the poster along with it.
void StrictMedia::Post(std::function<void(StrictMedia&)> work)
{
    MainLoopPoster(m_alive).Post([this, work = std::move(work)] { work(*this); });
}
