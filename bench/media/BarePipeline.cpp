#include "BarePipeline.h"
#include "BarePipelineParts.h"

#include <gst/video/video.h>

#include <string>

namespace
{

// As the sender: a key frame at least every three seconds.
constexpr int KeyFrameSeconds = 3;

} // anonymous namespace

BarePipeline::BarePipeline(const VideoSenderSettings& sending, const VideoReceiverSettings& receiving,
                           GstElement* sink)
{
    unsigned short port = 0;
    GSocket* socket = BoundLoopbackSocket(&port);
    if ( !socket )
    {
        DiscardElements({ sink });
        return;
    }
    // Sent as webrtcbin sends: without waiting for the packets' time.
    m_sender = LaunchPipeline(
        "input-selector name=select sync-streams=false ! vp8enc name=encode deadline=1 target-bitrate=" + std::to_string(sending.bitrateKbps * 1000)
        + " keyframe-max-dist=" + std::to_string(sending.framerate * KeyFrameSeconds)
        + " ! rtpvp8pay pt=96 picture-id-mode=15-bit"
        + " ! udpsink host=127.0.0.1 port=" + std::to_string(port) + " sync=false async=false");
    if ( m_sender && !AddPatterns(sending) )
        m_sender.reset();
    m_receiver = LaunchPipeline(
        "udpsrc name=network caps=\"application/x-rtp,media=video,encoding-name=VP8,"
        "clock-rate=90000,payload=96\""
        " ! rtpjitterbuffer latency=" + std::to_string(receiving.latencyMs)
        + " ! rtpvp8depay ! vp8dec ! videoconvert name=convert");
    Complete(socket, sink, "convert");
}


// The same sources as the sender's, each through a queue into the selector.
bool BarePipeline::AddPatterns(const VideoSenderSettings& sending)
{
    const VideoSender patterns(sending, VideoSenderHooks());
    GstElementPtr selector(gst_bin_get_by_name(GST_BIN(m_sender.get()), "select"));
    for ( int camera = 1; camera <= VideoSenderSettings::CameraCount; ++camera )
    {
        GstElement* source = patterns.MakePatternSource(camera);
        GstElement* queue = gst_element_factory_make("queue", nullptr);
        if ( !source || !queue )
        {
            DiscardElements({ source, queue });
            return false;
        }
        // As the sender's: late frames are dropped, never waited for.
        g_object_set(queue, "max-size-buffers", 2, "max-size-bytes", 0, "max-size-time", G_GUINT64_CONSTANT(0),
                     nullptr);
        gst_util_set_object_arg(G_OBJECT(queue), "leaky", "downstream");
        gst_bin_add_many(GST_BIN(m_sender.get()), source, queue, nullptr);
        gst_element_link(source, queue);
        GstPad* input = gst_element_request_pad_simple(selector.get(), "sink_%u");
        GstPadPtr output(gst_element_get_static_pad(queue, "src"));
        gst_pad_link(output.get(), input);
        m_inputs[camera - 1] = input;
        gst_object_unref(input); // the selector keeps it
    }
    g_object_set(selector.get(), "active-pad", m_inputs[0], nullptr);
    return true;
}

void BarePipeline::ShowCamera(int camera)
{
    if ( camera < 1 || camera > VideoSenderSettings::CameraCount || !m_inputs[camera - 1] )
        return;
    GstElementPtr selector(gst_bin_get_by_name(GST_BIN(m_sender.get()), "select"));
    g_object_set(selector.get(), "active-pad", m_inputs[camera - 1], nullptr);
    // A key frame of the new picture at once, as the call's sender makes one.
    GstElementPtr encoder(gst_bin_get_by_name(GST_BIN(m_sender.get()), "encode"));
    GstPadPtr output(gst_element_get_static_pad(encoder.get(), "src"));
    gst_pad_send_event(output.get(), gst_video_event_new_upstream_force_key_unit(GST_CLOCK_TIME_NONE, TRUE, 0));
}
