#include "media/MediaEngine.h"

#include <gst/gst.h>

namespace
{

// Everything a sender (with its recordings and playbacks) or a receiver makes.
const char* const CallElements[] = {
    "webrtcbin", "dtlsdec", "nicesrc", "videotestsrc", "textoverlay", "imagefreeze", "v4l2src", "videoconvert",
    "videoscale", "videorate", "capsfilter", "queue", "input-selector", "vp8enc", "rtpvp8pay",
    "rtpvp8depay", "vp8dec", "appsink", "fakesink", "tee", "webmmux", "filesink", "filesrc",
    "matroskademux", "clocksync", "audiotestsrc", "audioconvert", "audioresample", "volume",
    "opusenc", "rtpopuspay", "rtpopusdepay", "opusdec", "autoaudiosink",
};

// The certificate belongs to the process: GStreamer's DTLS elements make it
// when the first of them is made and share it from then on. Making each
// element once also loads its plugin.
void WarmUp()
{
    for ( const char* name : CallElements )
    {
        if ( GstElement* element = gst_element_factory_make(name, nullptr) )
            gst_object_unref(gst_object_ref_sink(element));
    }
}

} // anonymous namespace

MediaEngine::MediaEngine()
{
    InitializeGStreamer();
    m_warmUp = std::thread([this]
    {
        WarmUp();
        m_warm = true;
    });
}

MediaEngine::~MediaEngine()
{
    m_warmUp.join();
}

void MediaEngine::InitializeGStreamer()
{
    gst_init(nullptr, nullptr);
}

std::vector<std::string> MediaEngine::MissingElements()
{
    InitializeGStreamer();
    std::vector<std::string> missing;
    for ( const char* name : CallElements )
    {
        GstElementFactory* factory = gst_element_factory_find(name);
        if ( factory )
            gst_object_unref(factory);
        else
            missing.push_back(name);
    }
    return missing;
}
