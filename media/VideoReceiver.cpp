#include "media/VideoReceiver.h"

#include "media/FramePixels.h"
#include "media/MediaEngine.h"
#include "media/WebRtcPeer.h"

#include <gst/video/video.h>

#include <wx/log.h>

#include <algorithm>

namespace
{

// Bounds what is held before the offer comes; candidates beyond it are dropped.
constexpr size_t MaxEarlyCandidates = 64;

using ReceiverTarget = LoopTarget<VideoReceiver>;

bool Serves(const MediaContent& content)
{
    return OfferedContents::FindCodec(content, content.media == "video" ? "VP8" : "opus");
}

// A receive-only transceiver, made before the offer is set: else webrtcbin
// makes its own and leaves plain NACK out of the answer.
void AddReceiving(GstElement* webrtc, const char* caps)
{
    GstCapsPtr codec(gst_caps_from_string(caps));
    GstWebRTCRTPTransceiver* transceiver = nullptr;
    g_signal_emit_by_name(webrtc, "add-transceiver", GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_RECVONLY,
                          codec.get(), &transceiver);
    if ( transceiver )
        gst_object_unref(transceiver);
}

// Whether autoaudiosink found an output that plays: when none opens (under
// Xvfb, on a box without sound) it takes a fakesink of its own. It is
// opened to see, with a bus of its own, as it is in no pipeline yet.
bool PlaysSound(GstElement* output)
{
    GstBusPtr bus(gst_bus_new());
    gst_element_set_bus(output, bus.get());
    bool plays = gst_element_set_state(output, GST_STATE_READY) != GST_STATE_CHANGE_FAILURE;
    if ( plays )
    {
        GstIterator* children = gst_bin_iterate_elements(GST_BIN(output));
        GValue child = G_VALUE_INIT;
        plays = gst_iterator_next(children, &child) == GST_ITERATOR_OK;
        if ( plays )
        {
            GstElementFactory* factory = gst_element_get_factory(GST_ELEMENT(g_value_get_object(&child)));
            plays = !factory || g_strcmp0(gst_plugin_feature_get_name(factory), "fakesink") != 0;
        }
        g_value_unset(&child);
        gst_iterator_free(children);
    }
    gst_element_set_state(output, GST_STATE_NULL);
    gst_element_set_bus(output, nullptr);
    return plays;
}

// Without an output, the sound is dropped at the pace a sound card would
// take it, so that its stream flows as it would.
GstElement* MakeSoundOutput()
{
    GstElement* output = gst_element_factory_make("autoaudiosink", nullptr);
    if ( output && PlaysSound(output) )
        return output;
    DiscardElements({ output });
    static std::atomic<bool> told{ false };
    if ( !told.exchange(true) )
        wxLogVerbose("No sound output can be opened: the calls' sound is not played.");
    GstElement* paced = gst_element_factory_make("fakesink", nullptr);
    if ( paced )
        g_object_set(paced, "sync", TRUE, nullptr);
    return paced;
}

} // anonymous namespace

VideoReceiver::VideoReceiver(VideoReceiverSettings settings, VideoReceiverHooks hooks,
                             GstElement* sink, GstElement* audioSink)
    : m_hooks(std::move(hooks))
{
    MediaEngine::InitializeGStreamer();
    m_peer = std::make_unique<WebRtcPeer>(settings.ice, m_hooks);
    if ( !m_peer->WebRtc() )
    {
        DiscardElements({ sink, audioSink });
        return;
    }
    g_object_set(m_peer->WebRtc(), "latency", guint(settings.latencyMs), nullptr);
    BuildPipeline(sink, audioSink);
    m_peer->Play();
}

VideoReceiver::~VideoReceiver()
{
    Stop();
}

void VideoReceiver::Stop()
{
    m_peer.reset();
    m_depayloader = nullptr;
    m_sink = nullptr;
    m_videoInput = m_audioInput = nullptr;
    m_alive.reset();
}

void VideoReceiver::BuildPipeline(GstElement* sink, GstElement* audioSink)
{
    if ( !BuildVideo(sink) )
    {
        DiscardElements({ audioSink });
        return;
    }
    if ( !BuildAudio(audioSink) )
        return;
    g_signal_connect_data(m_peer->WebRtc(), "pad-added", G_CALLBACK(OnIncomingStream), this,
                          nullptr, GConnectFlags(0));
}

bool VideoReceiver::BuildVideo(GstElement* sink)
{
    GstElement* queue = gst_element_factory_make("queue", nullptr);
    m_depayloader = gst_element_factory_make("rtpvp8depay", nullptr);
    GstElement* decoder = gst_element_factory_make("vp8dec", nullptr);
    GstElement* convert = gst_element_factory_make("videoconvert", nullptr);
    m_sink = sink ? sink : gst_element_factory_make("appsink", nullptr);
    if ( !queue || !m_depayloader || !decoder || !convert || !m_sink )
    {
        DiscardElements({ queue, m_depayloader, decoder, convert, m_sink });
        m_depayloader = m_sink = nullptr;
        m_peer->Fail("GStreamer lacks the VP8 decoder");
        return false;
    }
    if ( !sink )
    {
        // Holds the latest frame only, as RGB.
        GstCapsPtr rgb(gst_caps_from_string("video/x-raw,format=RGB"));
        g_object_set(m_sink, "caps", rgb.get(), "max-buffers", 1u, "drop", TRUE, nullptr);
    }
    // A picture broken by a lost packet is not shown; a key frame is asked for.
    g_object_set(m_depayloader, "wait-for-keyframe", TRUE, "request-keyframe", TRUE, nullptr);
    gst_bin_add_many(GST_BIN(m_peer->Pipeline()), queue, m_depayloader, decoder, convert, m_sink,
                     nullptr);
    gst_element_link_many(queue, m_depayloader, decoder, convert, m_sink, nullptr);
    GstPadPtr frames(gst_element_get_static_pad(m_depayloader, "src"));
    gst_pad_add_probe(frames.get(), GST_PAD_PROBE_TYPE_BUFFER, OnEncodedFrame, &m_keyFrames,
                      nullptr);
    m_videoInput = gst_element_get_static_pad(queue, "sink");
    gst_object_unref(m_videoInput); // the queue keeps it
    GstPadPtr sinkInput(gst_element_get_static_pad(m_sink, "sink"));
    gst_pad_add_probe(sinkInput.get(), GST_PAD_PROBE_TYPE_BUFFER, OnFirstBuffer,
                      ReceiverTarget::New(this, m_alive), ReceiverTarget::Delete);
    return true;
}

// The sound is measured as it is played, as mono 16-bit samples.
bool VideoReceiver::BuildAudio(GstElement* sink)
{
    GstElement* queue = gst_element_factory_make("queue", nullptr);
    GstElement* depayloader = gst_element_factory_make("rtpopusdepay", nullptr);
    GstElement* decoder = gst_element_factory_make("opusdec", nullptr);
    GstElement* convert = gst_element_factory_make("audioconvert", nullptr);
    GstElement* resample = gst_element_factory_make("audioresample", nullptr);
    GstElement* filter = gst_element_factory_make("capsfilter", nullptr);
    GstElement* output = sink ? sink : MakeSoundOutput();
    // A call whose offer has no sound never feeds it: it must not hold the
    // pipeline back from playing, as a sink waiting for its first buffer would.
    if ( output && g_object_class_find_property(G_OBJECT_GET_CLASS(output), "async") )
        g_object_set(output, "async", FALSE, nullptr);
    if ( !queue || !depayloader || !decoder || !convert || !resample || !filter || !output )
    {
        DiscardElements({ queue, depayloader, decoder, convert, resample, filter, output });
        m_peer->Fail("GStreamer lacks the Opus decoder or a sound output");
        return false;
    }
    GstCapsPtr mono(gst_caps_new_simple("audio/x-raw", "format", G_TYPE_STRING, "S16LE",
        "rate", G_TYPE_INT, AudioMeter::Rate, "channels", G_TYPE_INT, 1, nullptr));
    g_object_set(filter, "caps", mono.get(), nullptr);
    gst_bin_add_many(GST_BIN(m_peer->Pipeline()), queue, depayloader, decoder, convert, resample,
                     filter, output, nullptr);
    gst_element_link_many(queue, depayloader, decoder, convert, resample, filter, output, nullptr);
    GstPadPtr played(gst_element_get_static_pad(filter, "src"));
    m_meter.Hear(played.get());
    m_audioInput = gst_element_get_static_pad(queue, "sink");
    gst_object_unref(m_audioInput); // the queue keeps it
    return true;
}

// On a streaming thread: webrtcbin's stream is there; its decoding waits
// for it, already in place, so nothing of it is built here. The receiver
// outlives the pipeline's threads. The stream's caps tell its media: in a
// bundle, webrtcbin may give it the transceiver of the bundle's first content.
void VideoReceiver::OnIncomingStream(GstElement*, GstPad* pad, gpointer target)
{
    if ( GST_PAD_DIRECTION(pad) != GST_PAD_SRC )
        return;
    auto* receiver = static_cast<VideoReceiver*>(target);
    GstCapsPtr caps(gst_pad_get_current_caps(pad));
    const GstStructure* stream = caps && !gst_caps_is_empty(caps.get())
        ? gst_caps_get_structure(caps.get(), 0) : nullptr;
    const bool audio = stream && g_strcmp0(gst_structure_get_string(stream, "media"), "audio") == 0;
    GstPad* input = audio ? receiver->m_audioInput : receiver->m_videoInput;
    if ( !gst_pad_is_linked(input) )
        gst_pad_link(pad, input);
}

// On a streaming thread.
GstPadProbeReturn VideoReceiver::OnFirstBuffer(GstPad*, GstPadProbeInfo*, gpointer target)
{
    ReceiverTarget::Post(target, [](VideoReceiver& receiver) { receiver.OnFirstFrame(); });
    // The frame still goes on to the sink; only the probe goes, along with its target, so the post
    // above must come first.
    return GST_PAD_PROBE_REMOVE;
}

// On a streaming thread, which stops before the receiver goes.
GstPadProbeReturn VideoReceiver::OnEncodedFrame(GstPad*, GstPadProbeInfo* info, gpointer count)
{
    // Without the delta flag a frame decodes without any earlier one: a key frame.
    if ( !GST_BUFFER_FLAG_IS_SET(GST_PAD_PROBE_INFO_BUFFER(info), GST_BUFFER_FLAG_DELTA_UNIT) )
        ++*static_cast<std::atomic<int>*>(count);
    return GST_PAD_PROBE_OK;
}

void VideoReceiver::RequestKeyFrame()
{
    if ( !m_depayloader )
        return;
    // webrtcbin's RTP session turns this into the report the sender hears.
    GstPadPtr input(gst_element_get_static_pad(m_depayloader, "sink"));
    // Pushed out of the sink pad, the event travels upstream through the queue to webrtcbin; the
    // depayloader itself does not see it.
    gst_pad_push_event(input.get(),
                       gst_video_event_new_upstream_force_key_unit(GST_CLOCK_TIME_NONE, TRUE, 0));
}

void VideoReceiver::OnFirstFrame()
{
    if ( m_firstFrameSeen )
        return;
    // Set before the hook, which may destroy the receiver.
    m_firstFrameSeen = true;
    CallHook(m_hooks.firstFrame);
}

void VideoReceiver::SetOffer(const SessionDescription& offer)
{
    if ( !m_peer || m_offered )
        return;
    m_offered = true;
    const SessionDescription taken = m_contents.Choose(offer, Serves);
    const bool video = std::any_of(taken.contents.begin(), taken.contents.end(),
        [](const MediaContent& content) { return content.media == "video"; });
    if ( !video )
    {
        m_peer->Fail("the call offers no VP8 video");
        return;
    }
    // In the offer's order: webrtcbin gives the first the first content.
    for ( const MediaContent& content : taken.contents )
        AddReceiving(m_peer->WebRtc(), content.media == "video"
            ? "application/x-rtp,media=video,encoding-name=VP8,clock-rate=90000"
            : "application/x-rtp,media=audio,encoding-name=OPUS,clock-rate=48000");
    m_peer->SetRemoteDescription(taken, true);
    std::vector<EarlyCandidate> early;
    early.swap(m_earlyCandidates);
    for ( const EarlyCandidate& remote : early )
        AddRemoteCandidate(remote.content, remote.candidate);
}

void VideoReceiver::AddRemoteCandidate(const std::string& content, const MediaCandidate& candidate)
{
    if ( !m_peer )
        return;
    if ( !m_offered )
    {
        if ( m_earlyCandidates.size() < MaxEarlyCandidates )
            m_earlyCandidates.push_back({ content, candidate });
        return;
    }
    const std::string transport = m_contents.TransportOf(content);
    if ( !transport.empty() )
        m_peer->AddRemoteCandidate(transport, candidate);
}

std::optional<RgbColour> VideoReceiver::PixelAt(int x, int y) const
{
    return m_sink ? LastFramePixel(m_sink, x, y) : std::nullopt;
}
