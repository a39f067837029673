#include "media/VideoSender.h"

#include "media/ElementChain.h"
#include "media/MediaEngine.h"
#include "media/PlaybackBranch.h"
#include "media/RecordingBranch.h"
#include "media/SenderAudio.h"
#include "media/WebRtcPeer.h"

#include <gst/video/video.h>

namespace
{

// Key frames come at each switch, on every loss report and once connected;
// the periodic one only bounds a picture broken by a lost report.
constexpr int KeyFrameSeconds = 3;

const RgbColour PatternColours[VideoSenderSettings::CameraCount] = {
    { 200, 40, 40 },   // red
    { 40, 160, 60 },   // green
    { 40, 80, 200 },   // blue
    { 220, 180, 30 },  // amber
};

} // anonymous namespace

VideoSender::VideoSender(VideoSenderSettings settings, VideoSenderHooks hooks)
    : m_settings(std::move(settings)),
      m_hooks(std::move(hooks))
{
    MediaEngine::InitializeGStreamer();
    if ( !m_settings.sendsAudio )
        m_payloadTypes.audio = 0;
}

VideoSender::~VideoSender()
{
    Stop();
}

// The camera must be at least 1. Numbers above the count wrap around: 5 gives (5 - 1) % 4 = 0, the
// colour of camera 1.
RgbColour VideoSender::PatternColour(int camera)
{
    return PatternColours[(camera - 1) % VideoSenderSettings::CameraCount];
}

double VideoSender::ToneFrequency(int camera)
{
    return SenderAudio::ToneFrequency(camera);
}

void VideoSender::Start()
{
    if ( m_peer || !Run(true) )
        return;
    if ( !m_settings.offerBundle )
        gst_util_set_object_arg(G_OBJECT(m_peer->WebRtc()), "bundle-policy", "none");
    m_peer->CreateOffer();
}

void VideoSender::Answer(const SessionDescription& offer)
{
    if ( m_peer )
        return;
    const bool sendsAudio = m_settings.sendsAudio;
    const SessionDescription taken = m_contents.Choose(offer, [sendsAudio](const MediaContent& content)
    {
        const bool video = content.media == "video";
        return (video || sendsAudio) && OfferedContents::FindCodec(content, video ? "VP8" : "opus");
    });
    PayloadTypes offered{ 0, 0, false };
    for ( const MediaContent& content : taken.contents )
    {
        const bool video = content.media == "video";
        const MediaCodec* codec = OfferedContents::FindCodec(content, video ? "VP8" : "opus");
        (video ? offered.video : offered.audio) = codec->payloadType;
        if ( !video && !offered.video )
            offered.audioFirst = true;
    }
    if ( !offered.video )
    {
        MainLoopPoster(m_alive).Post([this]
        {
            CallHook(m_hooks.failed, std::string("the call offers no VP8 video"));
        });
        return;
    }
    m_payloadTypes = offered;
    m_answering = true;
    if ( Run(true) )
        m_peer->SetRemoteDescription(taken, true);
}

void VideoSender::StartWithoutCall()
{
    if ( !m_peer )
        Run(false);
}

// False when the call has failed already.
bool VideoSender::Run(bool withCall)
{
    if ( withCall )
    {
        MediaCallHooks peerHooks = m_hooks;
        // The encoder's first key frame went out before anyone could decode it.
        peerHooks.connected = [this]
        {
            ForceKeyFrame();
            CallHook(m_hooks.connected);
        };
        peerHooks.description = [this](const SessionDescription& description)
        {
            m_local = description;
            CallHook(m_hooks.description, m_answering ? SendingOnly(description) : description);
        };
        m_peer = std::make_unique<WebRtcPeer>(m_settings.ice, std::move(peerHooks));
    }
    else
    {
        MediaCallHooks peerHooks;
        peerHooks.failed = m_hooks.failed;
        m_peer = std::make_unique<WebRtcPeer>(std::move(peerHooks));
    }
    m_peer->SetErrorClaim([this](GstObject* source, const std::string& reason)
    {
        return ClaimError(source, reason);
    });
    if ( (withCall && !m_peer->WebRtc()) || !BuildPipeline() )
        return false; // the peer has failed the call
    if ( m_answering )
        g_signal_connect(m_peer->WebRtc(), "pad-added", G_CALLBACK(DropIncoming), m_peer->Pipeline());
    m_peer->Play();
    return true;
}

// The answer says that we only send, whatever webrtcbin took on to drop
// what the peer sends all the same.
SessionDescription VideoSender::SendingOnly(SessionDescription answer)
{
    for ( MediaContent& content : answer.contents )
    {
        if ( content.direction == "sendrecv" )
            content.direction = "sendonly";
    }
    return answer;
}

// On a streaming thread: what the peer who called sends (its camera, its
// microphone) is taken and dropped, undecoded.
void VideoSender::DropIncoming(GstElement*, GstPad* pad, void* pipeline)
{
    if ( GST_PAD_DIRECTION(pad) != GST_PAD_SRC )
        return;
    GstElement* sink = gst_element_factory_make("fakesink", nullptr);
    if ( !sink )
        return;
    g_object_set(sink, "sync", FALSE, "async", FALSE, nullptr);
    gst_bin_add(GST_BIN(pipeline), sink);
    GstPadPtr input(gst_element_get_static_pad(sink, "sink"));
    gst_pad_link(pad, input.get());
    gst_element_sync_state_with_parent(sink);
}

// The branches need the pipeline: they go first.
void VideoSender::Stop()
{
    StopRecording();
    m_playback.reset();
    m_peer.reset();
    m_audio.reset();
    m_cameras = {};
    m_selector = nullptr;
    m_encoder = nullptr;
    m_tee = nullptr;
    m_alive = std::make_shared<char>(); // reports still queued are void
}

void VideoSender::SetAnswer(const SessionDescription& answer)
{
    if ( m_peer && !m_answering )
        m_peer->SetRemoteDescription(OfferedContents::AnswerToEvery(m_local, answer), false);
}

void VideoSender::AddRemoteCandidate(const std::string& content, const MediaCandidate& candidate)
{
    const std::string transport = m_answering ? m_contents.TransportOf(content) : content;
    if ( m_peer && !transport.empty() )
        m_peer->AddRemoteCandidate(transport, candidate);
}

bool VideoSender::BuildPipeline()
{
    GstElement* pipeline = m_peer->Pipeline();
    m_selector = gst_element_factory_make("input-selector", nullptr);
    m_encoder = gst_element_factory_make("vp8enc", nullptr);
    m_tee = gst_element_factory_make("tee", nullptr);
    if ( !m_selector || !m_encoder || !m_tee )
    {
        DiscardElements({ m_selector, m_encoder, m_tee });
        m_selector = m_encoder = m_tee = nullptr;
        m_peer->Fail("GStreamer lacks the VP8 encoder or the input selector");
        return false;
    }
    // Only the selected camera's frames go on; the others are dropped as
    // they come, not held back to keep in step.
    g_object_set(m_selector, "sync-streams", FALSE, nullptr);
    g_object_set(m_encoder, "deadline", G_GINT64_CONSTANT(1),
                 "target-bitrate", m_settings.bitrateKbps * 1000,
                 "keyframe-max-dist", m_settings.framerate * KeyFrameSeconds, nullptr);
    // The encoded stream goes to the call and to a recording, either of
    // which may be missing.
    g_object_set(m_tee, "allow-not-linked", TRUE, nullptr);
    gst_bin_add_many(GST_BIN(pipeline), m_selector, m_encoder, m_tee, nullptr);
    gst_element_link_many(m_selector, m_encoder, m_tee, nullptr);
    if ( m_settings.sendsAudio && !BuildAudio(pipeline) )
        return false;
    if ( m_peer->WebRtc() && !LinkToCall() )
        return false;

    for ( int camera = 1; camera <= VideoSenderSettings::CameraCount; ++camera )
        if ( !AddCamera(camera) )
            return false;
    g_object_set(m_selector, "active-pad", m_cameras[m_selected - 1].selectorPad, nullptr);
    return true;
}

bool VideoSender::BuildAudio(GstElement* pipeline)
{
    m_audio = std::make_unique<SenderAudio>(m_settings.audioDevice, m_settings.muted, m_selected);
    if ( m_audio->Build(pipeline) )
        return true;
    m_peer->Fail("GStreamer lacks the Opus encoder or what the sound needs");
    return false;
}

// In the order of the offer that is answered: webrtcbin gives its first
// transceiver the first content.
std::vector<bool> VideoSender::SentContents() const
{
    if ( !m_payloadTypes.audio )
        return { true };
    return m_payloadTypes.audioFirst ? std::vector<bool>{ false, true } : std::vector<bool>{ true, false };
}

GstCaps* VideoSender::ContentCaps(bool video) const
{
    if ( video )
        return gst_caps_new_simple("application/x-rtp",
            "media", G_TYPE_STRING, "video", "encoding-name", G_TYPE_STRING, "VP8",
            "payload", G_TYPE_INT, m_payloadTypes.video, "clock-rate", G_TYPE_INT, 90000, nullptr);
    return gst_caps_new_simple("application/x-rtp",
        "media", G_TYPE_STRING, "audio", "encoding-name", G_TYPE_STRING, "OPUS",
        "payload", G_TYPE_INT, m_payloadTypes.audio, "clock-rate", G_TYPE_INT, 48000,
        // Without, webrtcbin's rtpmap lacks the "/2" that Opus's always has.
        "encoding-params", G_TYPE_STRING, "2", nullptr);
}

bool VideoSender::LinkToCall()
{
    const std::vector<bool> contents = SentContents();
    for ( bool video : contents )
    {
        GstCapsPtr caps(ContentCaps(video));
        if ( !LinkPayloader(video ? m_tee : m_audio->Tee(), video ? "rtpvp8pay" : "rtpopuspay",
                            caps.get()) )
            return false;
    }
    return true;
}

// A send-only content of the call, fed from the tee; its payload type is the
// caps'. False when the call has failed.
bool VideoSender::LinkPayloader(GstElement* tee, const char* factory, GstCaps* caps)
{
    GstElement* queue = gst_element_factory_make("queue", nullptr);
    GstElement* payloader = gst_element_factory_make(factory, nullptr);
    if ( !queue || !payloader )
    {
        DiscardElements({ queue, payloader });
        m_peer->Fail(std::string("GStreamer has no ") + factory);
        return false;
    }
    int payloadType = 0;
    gst_structure_get_int(gst_caps_get_structure(caps, 0), "payload", &payloadType);
    g_object_set(payloader, "pt", payloadType, nullptr);
    if ( g_object_class_find_property(G_OBJECT_GET_CLASS(payloader), "picture-id-mode") )
        gst_util_set_object_arg(G_OBJECT(payloader), "picture-id-mode", "15-bit");
    gst_bin_add_many(GST_BIN(m_peer->Pipeline()), queue, payloader, nullptr);
    gst_element_link_many(tee, queue, payloader, nullptr);

    GstPadPtr webrtcInput(gst_element_request_pad_simple(m_peer->WebRtc(), "sink_%u"));
    GstPadPtr payloaderOutput(gst_element_get_static_pad(payloader, "src"));
    if ( !webrtcInput || gst_pad_link(payloaderOutput.get(), webrtcInput.get()) != GST_PAD_LINK_OK )
    {
        m_peer->Fail(std::string("the output of ") + factory + " cannot be linked to webrtcbin");
        return false;
    }
    GstWebRTCRTPTransceiver* transceiver = nullptr;
    g_object_get(webrtcInput.get(), "transceiver", &transceiver, nullptr);
    if ( transceiver )
    {
        // The description need not wait for the payloader's caps to settle.
        // An answer says it only sends (SendingOnly), but takes what the peer
        // sends all the same, to drop it (DropIncoming): a stream that came
        // for a send-only content would have nowhere to go in webrtcbin,
        // which then stops receiving on that transport.
        const GstWebRTCRTPTransceiverDirection direction = m_answering
            ? GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_SENDRECV : GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_SENDONLY;
        g_object_set(transceiver, "direction", direction, "codec-preferences", caps, nullptr);
        gst_object_unref(transceiver);
    }
    return true;
}

bool VideoSender::AddCamera(int camera)
{
    Camera& slot = m_cameras[camera - 1];
    std::string failure;
    // A device that fails still yields a source, the pattern, with the reason in `failure`; a null
    // source means that not even the pattern could be made, and that ends the call.
    slot.source = MakeCameraSource(camera, &failure);
    slot.queue = gst_element_factory_make("queue", nullptr);
    if ( !slot.source || !slot.queue )
    {
        DiscardElements({ slot.source, slot.queue });
        slot = Camera();
        m_peer->Fail("GStreamer lacks what a camera needs");
        return false;
    }
    if ( !failure.empty() )
        ReportCameraFailed(camera, failure);
    // True only for a device that opened; an empty path and a failed device both mean the pattern.
    // ClaimError goes by this flag.
    slot.usesDevice = failure.empty() && !m_settings.devices[camera - 1].empty();
    // Late frames are dropped, never waited for.
    g_object_set(slot.queue, "max-size-buffers", 2, "max-size-bytes", 0, "max-size-time",
                 G_GUINT64_CONSTANT(0), nullptr);
    // The queue is full at two frames, as the zeros switch off its limits on bytes and time. It
    // then throws out the oldest; without the leak the camera's own thread would have to wait.
    gst_util_set_object_arg(G_OBJECT(slot.queue), "leaky", "downstream");
    GstElement* pipeline = m_peer->Pipeline();
    gst_bin_add_many(GST_BIN(pipeline), slot.source, slot.queue, nullptr);
    gst_element_link(slot.source, slot.queue);

    GstPadPtr selectorInput(gst_element_request_pad_simple(m_selector, "sink_%u"));
    GstPadPtr queueOutput(gst_element_get_static_pad(slot.queue, "src"));
    gst_pad_link(queueOutput.get(), selectorInput.get());
    slot.selectorPad = selectorInput.get(); // the selector keeps it
    return true;
}

// When the pattern stands in for a device, `failure` keeps the reason, which is how AddCamera
// knows that there is something to report.
GstElement* VideoSender::MakeCameraSource(int camera, std::string* failure)
{
    const std::string& device = m_settings.devices[camera - 1];
    if ( !device.empty() )
    {
        if ( GstElement* source = MakeDeviceSource(camera, device, failure) )
            return source;
    }
    return MakePatternSource(camera);
}

// The same full format for device and pattern alike, so that a switch gives the encoder no new
// caps to negotiate. The caller owns the caps.
GstCaps* VideoSender::CameraCaps() const
{
    return gst_caps_new_simple("video/x-raw",
        "format", G_TYPE_STRING, "I420",
        "width", G_TYPE_INT, m_settings.width,
        "height", G_TYPE_INT, m_settings.height,
        "framerate", GST_TYPE_FRACTION, m_settings.framerate, 1,
        "pixel-aspect-ratio", GST_TYPE_FRACTION, 1, 1,
        nullptr);
}

GstElement* VideoSender::MakeCapsFilter() const
{
    GstElement* filter = gst_element_factory_make("capsfilter", nullptr);
    GstCapsPtr caps(CameraCaps());
    g_object_set(filter, "caps", caps.get(), nullptr);
    return filter;
}

// Opening the device now tells at once whether it can be used.
GstElement* VideoSender::MakeDeviceSource(int camera, const std::string& device,
                                          std::string* failure)
{
    GstElement* source = gst_element_factory_make("v4l2src", nullptr);
    GstElement* convert = gst_element_factory_make("videoconvert", nullptr);
    GstElement* scale = gst_element_factory_make("videoscale", nullptr);
    GstElement* rate = gst_element_factory_make("videorate", nullptr);
    if ( !source || !convert || !scale || !rate )
    {
        DiscardElements({ source, convert, scale, rate });
        *failure = "GStreamer has no V4L2 source";
        return nullptr;
    }
    g_object_set(source, "device", device.c_str(), nullptr);
    const bool opens = OpensDevice(source, failure);
    GstElement* chain = MakeChain("camera" + std::to_string(camera),
                                  { source, convert, scale, rate, MakeCapsFilter() });
    if ( opens )
        return chain;
    DiscardElements({ chain });
    return nullptr;
}

// One picture, drawn once and repeated live at the camera's rate: a test
// pattern costs next to nothing while another camera is selected.
GstElement* VideoSender::MakePatternSource(int camera) const
{
    GstElement* source = gst_element_factory_make("videotestsrc", nullptr);
    GstElement* number = gst_element_factory_make("textoverlay", nullptr);
    GstElement* picture = gst_element_factory_make("capsfilter", nullptr);
    GstElement* repeat = gst_element_factory_make("imagefreeze", nullptr);
    if ( !source || !number || !picture || !repeat )
    {
        DiscardElements({ source, number, picture, repeat });
        return nullptr;
    }
    const RgbColour colour = PatternColour(camera);
    const guint argb = 0xff000000u | (guint(colour.red) << 16) | (guint(colour.green) << 8)
        | guint(colour.blue);
    g_object_set(source, "num-buffers", 1, "foreground-color", argb, nullptr);
    gst_util_set_object_arg(G_OBJECT(source), "pattern", "solid-color");
    g_object_set(number, "text", std::to_string(camera).c_str(), "font-desc", "Sans Bold 96",
                 nullptr);
    gst_util_set_object_arg(G_OBJECT(number), "valignment", "center");
    gst_util_set_object_arg(G_OBJECT(number), "halignment", "center");
    GstCapsPtr size(gst_caps_new_simple("video/x-raw",
        "format", G_TYPE_STRING, "I420",
        "width", G_TYPE_INT, m_settings.width,
        "height", G_TYPE_INT, m_settings.height,
        "pixel-aspect-ratio", GST_TYPE_FRACTION, 1, 1,
        nullptr));
    g_object_set(picture, "caps", size.get(), nullptr);
    g_object_set(repeat, "is-live", TRUE, nullptr);
    return MakeChain("pattern" + std::to_string(camera), { source, number, picture, repeat, MakeCapsFilter() });
}

bool VideoSender::ClaimError(GstObject* source, const std::string& reason)
{
    // A branch that was ended for its first error may have posted more.
    GstObject* pipeline = GST_OBJECT(m_peer->Pipeline());
    if ( source != pipeline && !gst_object_has_as_ancestor(source, pipeline) )
        return true;
    if ( m_recording && m_recording->Holds(source) )
    {
        MainLoopPoster(m_alive).Post([this, reason] { CallHook(m_hooks.recordingFailed, reason); });
        return true;
    }
    if ( m_playback && m_playback->Holds(source) )
    {
        OnPlaybackEnded();
        return true;
    }
    if ( m_audio && m_audio->Claim(source, reason) )
    {
        m_peer->Play(); // a device that failed while the pipeline started held all of it back
        return true;
    }
    for ( int camera = 1; camera <= VideoSenderSettings::CameraCount; ++camera )
    {
        const Camera& slot = m_cameras[camera - 1];
        if ( slot.usesDevice && gst_object_has_as_ancestor(source, GST_OBJECT(slot.source)) )
        {
            ReplaceWithPattern(camera, reason);
            return true;
        }
    }
    return false;
}

// Changes the source bin only. The queue and the selector's pad stay, so the selection holds and
// the encoder's stream goes on.
void VideoSender::ReplaceWithPattern(int camera, const std::string& reason)
{
    Camera& slot = m_cameras[camera - 1];
    GstElement* pipeline = m_peer->Pipeline();
    // An element has to be in NULL before its last reference goes, which the removal below drops.
    // The removal also unlinks the queue's input, freeing it for the new source.
    gst_element_set_state(slot.source, GST_STATE_NULL);
    gst_bin_remove(GST_BIN(pipeline), slot.source);
    slot.source = MakePatternSource(camera);
    slot.usesDevice = false;
    if ( !slot.source )
    {
        m_peer->Fail("GStreamer lacks what a camera's test pattern needs");
        return;
    }
    gst_bin_add(GST_BIN(pipeline), slot.source);
    gst_element_link(slot.source, slot.queue);
    // An element added to a running pipeline stays in NULL until it is told to follow.
    gst_element_sync_state_with_parent(slot.source);
    // A device that failed while the pipeline started held all of it back.
    m_peer->Play();
    ReportCameraFailed(camera, reason);
}

void VideoSender::ReportCameraFailed(int camera, const std::string& reason)
{
    // Posted, not called: the hook may destroy the sender, which AddCamera and ReplaceWithPattern
    // are still using when they report.
    MainLoopPoster(m_alive).Post([this, camera, reason]
    {
        CallHook(m_hooks.cameraFailed, camera, reason);
    });
}

void VideoSender::SelectCamera(int camera)
{
    if ( camera < 1 || camera > VideoSenderSettings::CameraCount )
        return;
    m_selected = camera;
    if ( m_audio )
        m_audio->FollowCamera(camera);
    // A playback stays on until it ends; the camera comes then.
    if ( m_peer && !m_playback )
        ShowSelected();
}

void VideoSender::SetMuted(bool muted)
{
    m_settings.muted = muted;
    if ( m_audio )
        m_audio->SetMuted(muted);
}

void VideoSender::ShowSelected()
{
    g_object_set(m_selector, "active-pad", m_cameras[m_selected - 1].selectorPad, nullptr);
    ForceKeyFrame();
}

bool VideoSender::StartRecording(const std::string& path)
{
    if ( !m_tee )
        return false;
    StopRecording();
    m_recording = std::make_unique<RecordingBranch>(m_peer->Pipeline(), m_tee,
                                                    m_audio ? m_audio->Tee() : nullptr, path);
    ForceKeyFrame();
    return true;
}

bool VideoSender::StopRecording()
{
    if ( !m_recording )
        return false;
    const bool whole = m_recording->Finish(std::chrono::seconds(2));
    m_recording.reset();
    return whole;
}

bool VideoSender::StartPlayback(const std::string& path)
{
    if ( !m_selector )
        return false;
    StopPlayback();
    GstCapsPtr caps(CameraCaps());
    // The branch switches to itself with its first frame, on its thread,
    // and the encoder starts the recording's picture with a key frame. The
    // end, from that thread too, counts only for this playback.
    const unsigned playback = ++m_playbackCount;
    const MainLoopPoster poster(m_alive);
    m_playback = std::make_unique<PlaybackBranch>(m_peer->Pipeline(), m_selector, caps.get(), path,
        [this] { ForceKeyFrame(); },
        [this, poster, playback]
        {
            poster.Post([this, playback]
            {
                if ( playback == m_playbackCount )
                    OnPlaybackEnded();
            });
        });
    return true;
}

// The branch stops first, so that its thread cannot switch to it again.
void VideoSender::StopPlayback()
{
    if ( !m_playback )
        return;
    m_playback.reset();
    ShowSelected();
}

void VideoSender::OnPlaybackEnded()
{
    if ( !m_playback )
        return;
    StopPlayback();
    MainLoopPoster(m_alive).Post([this] { CallHook(m_hooks.playbackEnded); });
}

// Asked of the encoder as a receiver's loss report would ask it.
void VideoSender::ForceKeyFrame()
{
    // There is no encoder before Start, after Stop or when the pipeline's elements could not be
    // made.
    if ( !m_encoder )
        return;
    GstPadPtr output(gst_element_get_static_pad(m_encoder, "src"));
    // Sent into the encoder's source pad, where events from downstream arrive; pushing it from
    // there would send it on to the payloader instead.
    gst_pad_send_event(output.get(),
                       gst_video_event_new_upstream_force_key_unit(GST_CLOCK_TIME_NONE, TRUE, 0));
}
