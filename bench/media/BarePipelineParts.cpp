/*
 * Builds and drives the two halves of a loopback media path. A derived path binds a UDP socket
 * first, because the sender's description needs its port, then launches both descriptions into
 * m_sender and m_receiver. Complete joins the socket and the sink to the receiver, or releases
 * everything if either half is missing. Play and the destructor then change the state of both
 * pipelines.
 */
#include "BarePipelineParts.h"

GstElementPtr LaunchPipeline(const std::string& description)
{
    GError* error = nullptr;
    GstElement* pipeline = gst_parse_launch(description.c_str(), &error);
    // The parser can return a partly built pipeline together with an error. Both get an owner
    // first, so the null return below still frees them.
    const GErrorPtr owned(error);
    GstElementPtr owner(pipeline ? GST_ELEMENT(gst_object_ref_sink(pipeline)) : nullptr);
    return error ? nullptr : std::move(owner);
}

GSocket* BoundLoopbackSocket(unsigned short* port)
{
    GSocket* socket = g_socket_new(G_SOCKET_FAMILY_IPV4, G_SOCKET_TYPE_DATAGRAM,
                                   G_SOCKET_PROTOCOL_UDP, nullptr);
    if ( !socket )
        return nullptr;
    GInetAddress* loopback = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
    // Port 0 lets the system choose a free port; the number is read back from the bound socket
    // below.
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

BarePair::~BarePair()
{
    // GStreamer elements must reach the NULL state before their last reference goes, and the
    // members are released only after this body. Either may be null if building failed.
    for ( GstElement* pipeline : { m_sender.get(), m_receiver.get() } )
        if ( pipeline )
            gst_element_set_state(pipeline, GST_STATE_NULL);
}

void BarePair::Play()
{
    gst_element_set_state(m_receiver.get(), GST_STATE_PLAYING);
    gst_element_set_state(m_sender.get(), GST_STATE_PLAYING);
}

bool BarePair::Complete(GSocket* socket, GstElement* sink, const char* last)
{
    if ( !m_sender || !m_receiver )
    {
        g_object_unref(socket);
        DiscardElements({ sink });
        m_sender.reset();
        m_receiver.reset();
        return false;
    }
    GstElementPtr network(gst_bin_get_by_name(GST_BIN(m_receiver.get()), "network"));
    g_object_set(network.get(), "socket", socket, nullptr);
    // The element holds its own reference to the socket by now, so the caller's is dropped here,
    // as on the failure path.
    g_object_unref(socket);
    GstElementPtr end(gst_bin_get_by_name(GST_BIN(m_receiver.get()), last));
    gst_bin_add(GST_BIN(m_receiver.get()), sink);
    gst_element_link(end.get(), sink);
    return true;
}
