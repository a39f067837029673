/*
 * Answers one video call: the constructor builds and starts a pipeline from webrtcbin through a
 * VP8 decoder to the sink, SetOffer hands the peer the offer's video contents, and the peer makes
 * the answer. Remote candidates are held until the offer is there, then go to the transport that
 * m_transportOf names for their content. On streaming threads one pad callback links the incoming
 * stream and two probes watch the frames: one counts key frames, the other posts the first frame's
 * arrival to the main loop. Stop ends the peer, and with it the pipeline, before it forgets the
 * elements.
 */
#include "media/VideoReceiver.h"

#include "media/FramePixels.h"
#include "media/MediaEngine.h"
#include "media/WebRtcPeer.h"

#include <gst/video/video.h>

#include <algorithm>

namespace
{

// Bounds what is held before the offer comes; candidates beyond it are dropped.
constexpr size_t MaxEarlyCandidates = 64;

bool Contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The offer as webrtcbin gets it: its video contents only. Candidates that
// the peer gave a left-out content of the bundle belong to the bundle's one
// transport, so they move to the first video content in it.
SessionDescription VideoOnly(const SessionDescription& offer,
                             std::map<std::string, std::string>& transportOf)
{
    // With contents "a" (audio) and "v" (video), both in the bundle, the result holds "v" alone,
    // carrying the candidates of both, its bundle is just "v", and transportOf maps "a" and "v" to
    // "v".
    SessionDescription video;
    std::string bundleCarrier;
    for ( const MediaContent& content : offer.contents )
    {
        if ( content.media != "video" )
            continue;
        video.contents.push_back(content);
        transportOf[content.name] = content.name;
        if ( bundleCarrier.empty() && Contains(offer.bundle, content.name) )
        {
            bundleCarrier = content.name;
            video.bundle.push_back(content.name);
        }
        else if ( Contains(offer.bundle, content.name) )
            video.bundle.push_back(content.name);
    }
    // Without a video content in the bundle, the left-out contents get no entry in transportOf, so
    // AddRemoteCandidate drops their candidates.
    if ( bundleCarrier.empty() )
        return video;
    // Looked up only now: a pointer taken in the loop above could dangle once push_back moved the
    // contents. The search finds it, as the name came from a content put there.
    MediaContent& carrier = *std::find_if(video.contents.begin(), video.contents.end(),
        [&bundleCarrier](const MediaContent& content) { return content.name == bundleCarrier; });
    for ( const MediaContent& content : offer.contents )
    {
        if ( content.media == "video" || !Contains(offer.bundle, content.name) )
            continue;
        transportOf[content.name] = bundleCarrier;
        carrier.candidates.insert(carrier.candidates.end(), content.candidates.begin(),
                                  content.candidates.end());
    }
    return video;
}

// On a streaming thread: webrtcbin's stream is there; the decoding waits for
// it, already in place, so nothing of it is built here.
void LinkIncomingStream(GstElement*, GstPad* pad, gpointer decoderInput)
{
    // webrtcbin announces its input pads through the same signal, hence the check of the
    // direction. The decoder has one input, so a further stream stays unlinked.
    GstPad* input = static_cast<GstPad*>(decoderInput);
    if ( GST_PAD_DIRECTION(pad) == GST_PAD_SRC && !gst_pad_is_linked(input) )
        gst_pad_link(pad, input);
}

// Runs when the signal's closure goes, and gives back the reference taken when it was connected.
void UnrefPad(gpointer pad, GClosure*)
{
    gst_object_unref(pad);
}

using ReceiverTarget = LoopTarget<VideoReceiver>;

} // anonymous namespace

VideoReceiver::VideoReceiver(VideoReceiverSettings settings, VideoReceiverHooks hooks,
                             GstElement* sink)
    : m_hooks(std::move(hooks))
{
    MediaEngine::InitializeGStreamer();
    m_peer = std::make_unique<WebRtcPeer>(settings.ice, m_hooks);
    if ( !m_peer->WebRtc() )
    {
        // The peer has already posted its failure; no pipeline will take the sink over, so it is
        // let go here.
        DiscardElements({ sink });
        return;
    }
    g_object_set(m_peer->WebRtc(), "latency", guint(settings.latencyMs), nullptr);
    BuildPipeline(sink);
    // Does nothing if BuildPipeline has failed the call.
    m_peer->Play();
}

VideoReceiver::~VideoReceiver()
{
    Stop();
}

// The peer goes first: its destructor brings the pipeline to NULL, which ends the streaming
// threads that still use m_keyFrames. The element pointers would dangle after that, so they are
// cleared, and dropping m_alive voids a first-frame report still queued.
void VideoReceiver::Stop()
{
    m_peer.reset();
    m_depayloader = nullptr;
    m_sink = nullptr;
    m_alive.reset();
}

// A receive-only VP8 transceiver, made before the offer is set: else
// webrtcbin makes its own and leaves plain NACK out of the answer.
void VideoReceiver::BuildPipeline(GstElement* sink)
{
    GstCapsPtr vp8(gst_caps_from_string(
        "application/x-rtp,media=video,encoding-name=VP8,clock-rate=90000"));
    GstWebRTCRTPTransceiver* transceiver = nullptr;
    g_signal_emit_by_name(m_peer->WebRtc(), "add-transceiver",
                          GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_RECVONLY, vp8.get(), &transceiver);
    // The signal returns a reference of our own; webrtcbin keeps the transceiver.
    if ( transceiver )
        gst_object_unref(transceiver);

    GstElement* queue = gst_element_factory_make("queue", nullptr);
    m_depayloader = gst_element_factory_make("rtpvp8depay", nullptr);
    GstElement* decoder = gst_element_factory_make("vp8dec", nullptr);
    GstElement* convert = gst_element_factory_make("videoconvert", nullptr);
    m_sink = sink ? sink : gst_element_factory_make("appsink", nullptr);
    if ( !queue || !m_depayloader || !decoder || !convert || !m_sink )
    {
        // None of them is in a bin yet, so nothing else would release them. The members are
        // cleared so that RequestKeyFrame and PixelAt find null, not a dead element.
        DiscardElements({ queue, m_depayloader, decoder, convert, m_sink });
        m_depayloader = m_sink = nullptr;
        m_peer->Fail("GStreamer lacks the VP8 decoder");
        return;
    }
    if ( !sink )
    {
        // Holds the latest frame only, as RGB.
        GstCapsPtr rgb(gst_caps_from_string("video/x-raw,format=RGB"));
        // Without "drop", a full appsink would block the streaming thread until someone pulled the
        // frame.
        g_object_set(m_sink, "caps", rgb.get(), "max-buffers", 1u, "drop", TRUE, nullptr);
    }
    // A picture broken by a lost packet is not shown; a key frame is asked for.
    g_object_set(m_depayloader, "wait-for-keyframe", TRUE, "request-keyframe", TRUE, nullptr);
    gst_bin_add_many(GST_BIN(m_peer->Pipeline()), queue, m_depayloader, decoder, convert, m_sink,
                     nullptr);
    gst_element_link_many(queue, m_depayloader, decoder, convert, m_sink, nullptr);
    GstPadPtr frames(gst_element_get_static_pad(m_depayloader, "src"));
    // After the depayloader a buffer is a whole encoded frame, no longer an RTP packet, so the
    // probe counts frames.
    gst_pad_add_probe(frames.get(), GST_PAD_PROBE_TYPE_BUFFER, OnEncodedFrame, &m_keyFrames,
                      nullptr);

    // The pad's reference passes to the closure. Connected before Play, so that no stream can
    // appear unnoticed.
    g_signal_connect_data(m_peer->WebRtc(), "pad-added", G_CALLBACK(LinkIncomingStream),
                          gst_element_get_static_pad(queue, "sink"), UnrefPad, GConnectFlags(0));
    GstPadPtr sinkInput(gst_element_get_static_pad(m_sink, "sink"));
    gst_pad_add_probe(sinkInput.get(), GST_PAD_PROBE_TYPE_BUFFER, OnFirstBuffer,
                      ReceiverTarget::New(this, m_alive), ReceiverTarget::Delete);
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
    // One offer is taken for each receiver. From here on candidates are looked up in m_transportOf
    // instead of being held, even if the offer turns out to have no video.
    m_offered = true;
    const SessionDescription video = VideoOnly(offer, m_transportOf);
    if ( video.contents.empty() )
    {
        m_peer->Fail("the call offers no video");
        return;
    }
    // The peer applies the description later and holds candidates itself until then, so those
    // passed on below are not too early.
    m_peer->SetRemoteDescription(video, true);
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
    // A candidate for a left-out audio content of the bundle goes to the video content that
    // carries its transport; a name with no entry is dropped.
    const auto transport = m_transportOf.find(content);
    if ( transport != m_transportOf.end() )
        m_peer->AddRemoteCandidate(transport->second, candidate);
}

std::optional<RgbColour> VideoReceiver::PixelAt(int x, int y) const
{
    return m_sink ? LastFramePixel(m_sink, x, y) : std::nullopt;
}
