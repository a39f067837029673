#include "media/VideoSender.h"

#include "media/MediaEngine.h"
#include "media/PlaybackBranch.h"
#include "media/RecordingBranch.h"
#include "media/WebRtcPeer.h"

#include <gst/video/video.h>

namespace
{

constexpr int VideoPayloadType = 96;
// Key frames come at each switch, on every loss report and once connected;
// the periodic one only bounds a picture broken by a lost report.
constexpr int KeyFrameSeconds = 3;

const RgbColour PatternColours[VideoSenderSettings::CameraCount] = {
    { 200, 40, 40 },   // red
    { 40, 160, 60 },   // green
    { 40, 80, 200 },   // blue
    { 220, 180, 30 },  // amber
};

// A camera branch never ends the stream: a source that fails sends EOS,
// which would end the encoder's stream for every camera.
GstPadProbeReturn DropEndOfStream(GstPad*, GstPadProbeInfo* info, gpointer)
{
    GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
    return GST_EVENT_TYPE(event) == GST_EVENT_EOS ? GST_PAD_PROBE_DROP : GST_PAD_PROBE_OK;
}

// A bin of elements linked in order, with the last one's output as its own.
GstElement* MakeChain(const std::string& name, std::initializer_list<GstElement*> elements)
{
    GstElement* bin = gst_bin_new(name.c_str());
    GstElement* previous = nullptr;
    for ( GstElement* element : elements )
    {
        gst_bin_add(GST_BIN(bin), element);
        if ( previous )
            gst_element_link(previous, element);
        previous = element;
    }
    GstPadPtr output(gst_element_get_static_pad(previous, "src"));
    GstPad* ghost = gst_ghost_pad_new("src", output.get());
    gst_pad_add_probe(ghost, GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM, DropEndOfStream, nullptr,
                      nullptr);
    gst_element_add_pad(bin, ghost);
    return bin;
}

// Why an element failed to start, from the bus it was given for the check.
std::string FirstError(GstBus* bus)
{
    GstMessagePtr message(gst_bus_pop_filtered(bus, GST_MESSAGE_ERROR));
    if ( !message )
        return "it cannot be opened";
    GError* error = nullptr;
    gst_message_parse_error(message.get(), &error, nullptr);
    const GErrorPtr owned(error);
    return error ? error->message : "it cannot be opened";
}

} // anonymous namespace

VideoSender::VideoSender(VideoSenderSettings settings, VideoSenderHooks hooks)
    : m_settings(std::move(settings)),
      m_hooks(std::move(hooks))
{
    MediaEngine::InitializeGStreamer();
}

VideoSender::~VideoSender()
{
    Stop();
}

RgbColour VideoSender::PatternColour(int camera)
{
    return PatternColours[(camera - 1) % VideoSenderSettings::CameraCount];
}

void VideoSender::Start()
{
    Run(true);
}

void VideoSender::StartWithoutCall()
{
    Run(false);
}

void VideoSender::Run(bool withCall)
{
    if ( m_peer )
        return;
    if ( withCall )
    {
        MediaCallHooks peerHooks = m_hooks;
        // The encoder's first key frame went out before anyone could decode it.
        peerHooks.connected = [this]
        {
            ForceKeyFrame();
            CallHook(m_hooks.connected);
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
        return; // the peer has failed the call
    m_peer->Play();
    if ( withCall )
        m_peer->CreateOffer();
}

// The branches need the pipeline: they go first.
void VideoSender::Stop()
{
    StopRecording();
    m_playback.reset();
    m_peer.reset();
    m_cameras = {};
    m_selector = nullptr;
    m_encoder = nullptr;
    m_tee = nullptr;
    m_alive = std::make_shared<char>(); // reports still queued are void
}

void VideoSender::SetAnswer(const SessionDescription& answer)
{
    if ( m_peer )
        m_peer->SetRemoteDescription(answer, false);
}

void VideoSender::AddRemoteCandidate(const std::string& content, const MediaCandidate& candidate)
{
    if ( m_peer )
        m_peer->AddRemoteCandidate(content, candidate);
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
    if ( m_peer->WebRtc() && !LinkToCall() )
        return false;

    for ( int camera = 1; camera <= VideoSenderSettings::CameraCount; ++camera )
        if ( !AddCamera(camera) )
            return false;
    g_object_set(m_selector, "active-pad", m_cameras[m_selected - 1].selectorPad, nullptr);
    return true;
}

bool VideoSender::LinkToCall()
{
    GstElement* queue = gst_element_factory_make("queue", nullptr);
    GstElement* payloader = gst_element_factory_make("rtpvp8pay", nullptr);
    if ( !queue || !payloader )
    {
        DiscardElements({ queue, payloader });
        m_peer->Fail("GStreamer lacks the VP8 payloader");
        return false;
    }
    g_object_set(payloader, "pt", VideoPayloadType, nullptr);
    gst_util_set_object_arg(G_OBJECT(payloader), "picture-id-mode", "15-bit");
    gst_bin_add_many(GST_BIN(m_peer->Pipeline()), queue, payloader, nullptr);
    gst_element_link_many(m_tee, queue, payloader, nullptr);

    GstPadPtr webrtcInput(gst_element_request_pad_simple(m_peer->WebRtc(), "sink_%u"));
    GstPadPtr payloaderOutput(gst_element_get_static_pad(payloader, "src"));
    if ( !webrtcInput || gst_pad_link(payloaderOutput.get(), webrtcInput.get()) != GST_PAD_LINK_OK )
    {
        m_peer->Fail("the video cannot be linked to webrtcbin");
        return false;
    }
    GstWebRTCRTPTransceiver* transceiver = nullptr;
    g_object_get(webrtcInput.get(), "transceiver", &transceiver, nullptr);
    if ( transceiver )
    {
        // The offer need not wait for the payloader's caps to settle.
        GstCapsPtr vp8(gst_caps_new_simple("application/x-rtp",
            "media", G_TYPE_STRING, "video", "encoding-name", G_TYPE_STRING, "VP8",
            "payload", G_TYPE_INT, VideoPayloadType, "clock-rate", G_TYPE_INT, 90000, nullptr));
        g_object_set(transceiver, "direction", GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_SENDONLY,
                     "codec-preferences", vp8.get(), nullptr);
        gst_object_unref(transceiver);
    }
    return true;
}

bool VideoSender::AddCamera(int camera)
{
    Camera& slot = m_cameras[camera - 1];
    std::string failure;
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
    slot.usesDevice = failure.empty() && !m_settings.devices[camera - 1].empty();
    // Late frames are dropped, never waited for.
    g_object_set(slot.queue, "max-size-buffers", 2, "max-size-bytes", 0, "max-size-time",
                 G_GUINT64_CONSTANT(0), nullptr);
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

// Opening the device now tells at once whether it can be used; the element
// is in no pipeline yet, so it gets a bus of its own for the reason.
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
    GstBusPtr bus(gst_bus_new());
    gst_element_set_bus(source, bus.get());
    const bool opens = gst_element_set_state(source, GST_STATE_READY) != GST_STATE_CHANGE_FAILURE;
    if ( !opens )
        *failure = FirstError(bus.get());
    gst_element_set_state(source, GST_STATE_NULL);
    gst_element_set_bus(source, nullptr);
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

void VideoSender::ReplaceWithPattern(int camera, const std::string& reason)
{
    Camera& slot = m_cameras[camera - 1];
    GstElement* pipeline = m_peer->Pipeline();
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
    gst_element_sync_state_with_parent(slot.source);
    // A device that failed while the pipeline started held all of it back.
    m_peer->Play();
    ReportCameraFailed(camera, reason);
}

void VideoSender::ReportCameraFailed(int camera, const std::string& reason)
{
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
    // A playback stays on until it ends; the camera comes then.
    if ( m_peer && !m_playback )
        ShowSelected();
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
    m_recording = std::make_unique<RecordingBranch>(m_peer->Pipeline(), m_tee, path);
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
    if ( !m_encoder )
        return;
    GstPadPtr output(gst_element_get_static_pad(m_encoder, "src"));
    gst_pad_send_event(output.get(),
                       gst_video_event_new_upstream_force_key_unit(GST_CLOCK_TIME_NONE, TRUE, 0));
}
