#include "PlainOfferer.h"

#include "CallCarriage.h"

#include "media/FramePixels.h"

#include <string>

namespace
{

void AddTransceiver(GstElement* webrtc, const std::string& caps)
{
    GstCapsPtr codec(gst_caps_from_string(caps.c_str()));
    GstWebRTCRTPTransceiver* transceiver = nullptr;
    g_signal_emit_by_name(webrtc, "add-transceiver", GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_SENDRECV,
                          codec.get(), &transceiver);
    if ( transceiver )
        gst_object_unref(transceiver);
}

// The chain's first element's input.
GstPad* AddChain(GstElement* pipeline, std::initializer_list<GstElement*> elements)
{
    GstElement* previous = nullptr;
    for ( GstElement* element : elements )
    {
        gst_bin_add(GST_BIN(pipeline), element);
        if ( previous )
            gst_element_link(previous, element);
        previous = element;
    }
    GstPad* input = gst_element_get_static_pad(*elements.begin(), "sink");
    gst_object_unref(input); // its element keeps it
    return input;
}

} // anonymous namespace

PlainOfferer::PlainOfferer(const PlainOffer& offer, MediaCallHooks hooks)
    : m_peer(std::make_unique<WebRtcPeer>(TestingSupport::Loopback(), std::move(hooks)))
{
    GstElement* webrtc = m_peer->WebRtc();
    if ( !offer.bundle )
        gst_util_set_object_arg(G_OBJECT(webrtc), "bundle-policy", "none");
    const std::string video = "application/x-rtp,media=video,encoding-name=VP8,clock-rate=90000,payload="
        + std::to_string(offer.videoPayloadType);
    const std::string audio = "application/x-rtp,media=audio,encoding-name=OPUS,clock-rate=48000,"
        "encoding-params=(string)2,payload=" + std::to_string(offer.audioPayloadType);
    AddTransceiver(webrtc, offer.audioFirst ? audio : video);
    AddTransceiver(webrtc, offer.audioFirst ? video : audio);

    m_sink = gst_element_factory_make("appsink", nullptr);
    GstCapsPtr rgb(gst_caps_from_string("video/x-raw,format=RGB"));
    g_object_set(m_sink, "caps", rgb.get(), "max-buffers", 1u, "drop", TRUE, nullptr);
    m_videoInput = AddChain(m_peer->Pipeline(), { gst_element_factory_make("queue", nullptr),
        gst_element_factory_make("rtpvp8depay", nullptr), gst_element_factory_make("vp8dec", nullptr),
        gst_element_factory_make("videoconvert", nullptr), m_sink });
    GstElement* dropped = gst_element_factory_make("fakesink", nullptr);
    g_object_set(dropped, "async", FALSE, nullptr);
    m_audioInput = AddChain(m_peer->Pipeline(), { gst_element_factory_make("queue", nullptr), dropped });
    g_signal_connect(webrtc, "pad-added", G_CALLBACK(OnIncomingStream), this);
    m_peer->Play();
}

void PlainOfferer::Start()
{
    m_peer->CreateOffer();
}

std::optional<RgbColour> PlainOfferer::PixelAt(int x, int y) const
{
    return LastFramePixel(m_sink, x, y);
}

// On a streaming thread; the offerer outlives the pipeline's threads.
void PlainOfferer::OnIncomingStream(GstElement*, GstPad* pad, gpointer target)
{
    auto* offerer = static_cast<PlainOfferer*>(target);
    GstCapsPtr caps(gst_pad_get_current_caps(pad));
    if ( !caps )
        return;
    const char* media = gst_structure_get_string(gst_caps_get_structure(caps.get(), 0), "media");
    GstPad* input = g_strcmp0(media, "audio") == 0 ? offerer->m_audioInput : offerer->m_videoInput;
    if ( !gst_pad_is_linked(input) )
        gst_pad_link(pad, input);
}
