#include "BarePipeline.h"

#include <gio/gio.h>

#include <string>

namespace
{

// As the sender: a key frame at least every three seconds.
constexpr int KeyFrameSeconds = 3;

guint Argb(const RgbColour& colour)
{
    return 0xff000000u | (guint(colour.red) << 16) | (guint(colour.green) << 8) | guint(colour.blue);
}

GstElementPtr Launch(const std::string& description)
{
    GError* error = nullptr;
    GstElement* pipeline = gst_parse_launch(description.c_str(), &error);
    const GErrorPtr owned(error);
    GstElementPtr owner(pipeline ? GST_ELEMENT(gst_object_ref_sink(pipeline)) : nullptr);
    return error ? nullptr : std::move(owner);
}

// A UDP socket on a free port of 127.0.0.1, for the receiver to read.
GSocket* BoundSocket(unsigned short* port)
{
    GSocket* socket = g_socket_new(G_SOCKET_FAMILY_IPV4, G_SOCKET_TYPE_DATAGRAM,
                                   G_SOCKET_PROTOCOL_UDP, nullptr);
    if ( !socket )
        return nullptr;
    GInetAddress* loopback = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
    GSocketAddress* any = g_inet_socket_address_new(loopback, 0);
    const bool bound = g_socket_bind(socket, any, TRUE, nullptr);
    g_object_unref(any);
    g_object_unref(loopback);
    GSocketAddress* local = bound ? g_socket_get_local_address(socket, nullptr) : nullptr;
    if ( !local )
    {
        g_object_unref(socket);
        return nullptr;
    }
    *port = g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(local));
    g_object_unref(local);
    return socket;
}

} // anonymous namespace

BarePipeline::BarePipeline(const VideoSenderSettings& sending, const VideoReceiverSettings& receiving,
                           GstElement* sink)
{
    unsigned short port = 0;
    GSocket* socket = BoundSocket(&port);
    if ( !socket )
    {
        DiscardElements({ sink });
        return;
    }
    const std::string size = "width=" + std::to_string(sending.width) + ",height="
        + std::to_string(sending.height) + ",framerate=" + std::to_string(sending.framerate)
        + "/1,pixel-aspect-ratio=1/1";
    // Sent as webrtcbin sends: without waiting for the packets' time.
    m_sender = Launch(
        "videotestsrc name=source is-live=true pattern=solid-color foreground-color="
        + std::to_string(Argb(VideoSender::PatternColour(1)))
        + " ! textoverlay text=1 font-desc=\"Sans Bold 96\" valignment=center halignment=center"
        + " ! video/x-raw,format=I420," + size
        + " ! vp8enc deadline=1 target-bitrate=" + std::to_string(sending.bitrateKbps * 1000)
        + " keyframe-max-dist=" + std::to_string(sending.framerate * KeyFrameSeconds)
        + " ! rtpvp8pay pt=96 picture-id-mode=15-bit"
        + " ! udpsink host=127.0.0.1 port=" + std::to_string(port) + " sync=false async=false");
    m_receiver = Launch(
        "udpsrc name=network caps=\"application/x-rtp,media=video,encoding-name=VP8,"
        "clock-rate=90000,payload=96\""
        " ! rtpjitterbuffer latency=" + std::to_string(receiving.latencyMs)
        + " ! rtpvp8depay ! vp8dec ! videoconvert name=convert");
    if ( !m_sender || !m_receiver )
    {
        g_object_unref(socket);
        DiscardElements({ sink });
        m_sender.reset();
        m_receiver.reset();
        return;
    }
    GstElementPtr network(gst_bin_get_by_name(GST_BIN(m_receiver.get()), "network"));
    g_object_set(network.get(), "socket", socket, nullptr);
    g_object_unref(socket);
    GstElementPtr convert(gst_bin_get_by_name(GST_BIN(m_receiver.get()), "convert"));
    gst_bin_add(GST_BIN(m_receiver.get()), sink);
    gst_element_link(convert.get(), sink);
}

BarePipeline::~BarePipeline()
{
    for ( GstElement* pipeline : { m_sender.get(), m_receiver.get() } )
        if ( pipeline )
            gst_element_set_state(pipeline, GST_STATE_NULL);
}

void BarePipeline::Play()
{
    gst_element_set_state(m_receiver.get(), GST_STATE_PLAYING);
    gst_element_set_state(m_sender.get(), GST_STATE_PLAYING);
}

void BarePipeline::ShowColour(const RgbColour& colour)
{
    GstElementPtr source(gst_bin_get_by_name(GST_BIN(m_sender.get()), "source"));
    g_object_set(source.get(), "foreground-color", Argb(colour), nullptr);
}
