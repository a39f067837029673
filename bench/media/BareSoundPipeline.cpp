/*
 * Carries a generated tone through Opus and RTP over a loopback socket and measures it once
 * decoded. The constructor binds the socket, launches the sender towards its port and the
 * receiver, and has Complete join the receiver to the socket and the sink. The meter listens just
 * before the sink, so a mute shows there only after passing the encoder, the network and the
 * jitter buffer.
 */
#include "BareSoundPipeline.h"
#include "BarePipelineParts.h"

#include "media/VideoSender.h"

#include <string>

BareSoundPipeline::BareSoundPipeline(const VideoReceiverSettings& receiving, GstElement* sink)
{
    unsigned short port = 0;
    GSocket* socket = BoundLoopbackSocket(&port);
    if ( !socket )
    {
        DiscardElements({ sink });
        return;
    }
    // As the sender's tone and encoder, sent as webrtcbin sends.
    m_sender = LaunchPipeline(
        "audiotestsrc is-live=true samplesperbuffer=960 wave=sine volume=0.1 freq="
        + std::to_string(VideoSender::ToneFrequency(1))
        + " ! audioconvert ! audioresample ! audio/x-raw,rate=48000,channels=1"
        + " ! volume name=mute ! opusenc bitrate=32000 bitrate-type=vbr ! rtpopuspay pt=111"
        + " ! udpsink host=127.0.0.1 port=" + std::to_string(port) + " sync=false async=false");
    m_receiver = LaunchPipeline(
        "udpsrc name=network caps=\"application/x-rtp,media=audio,encoding-name=OPUS,"
        "clock-rate=48000,payload=111\""
        " ! rtpjitterbuffer latency=" + std::to_string(receiving.latencyMs)
        + " ! rtpopusdepay ! opusdec ! audioconvert ! audioresample"
        + " ! capsfilter name=played caps=\"audio/x-raw,format=S16LE,rate=48000,channels=1\"");
    // On failure Complete has already released the sink and both pipelines, so there is no pad
    // left to measure.
    if ( !Complete(socket, sink, "played") )
        return;
    GstElementPtr played(gst_bin_get_by_name(GST_BIN(m_receiver.get()), "played"));
    GstPadPtr output(gst_element_get_static_pad(played.get(), "src"));
    m_meter.Hear(output.get());
}


void BareSoundPipeline::SetMuted(bool muted)
{
    // Looked up by the name given in the sender's description, so the two must stay the same. The
    // volume element sits before the encoder: muting sends encoded silence and the packets keep
    // flowing.
    GstElementPtr volume(gst_bin_get_by_name(GST_BIN(m_sender.get()), "mute"));
    g_object_set(volume.get(), "mute", muted ? TRUE : FALSE, nullptr);
}
