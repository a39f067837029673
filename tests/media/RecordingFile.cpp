#include "media/RecordingFile.h"

#include "media/FramePixels.h"
#include "media/GstPointers.h"
#include "media/MediaEngine.h"

#include <cstdlib>
#include <mutex>

RecordingFile ReadRecordingFile(const wxString& path)
{
    MediaEngine::InitializeGStreamer();
    RecordingFile facts;
    GstElementPtr pipeline(gst_pipeline_new(nullptr));
    gst_object_ref_sink(pipeline.get());
    GstElement* file = gst_element_factory_make("filesrc", nullptr);
    GstElement* demuxer = gst_element_factory_make("matroskademux", nullptr);
    GstElement* decoder = gst_element_factory_make("vp8dec", nullptr);
    GstElement* sink = gst_element_factory_make("fakesink", nullptr);
    g_object_set(file, "location", path.utf8_str().data(), nullptr);
    g_object_set(sink, "enable-last-sample", TRUE, nullptr);
    gst_bin_add_many(GST_BIN(pipeline.get()), file, demuxer, decoder, sink, nullptr);
    gst_element_link(file, demuxer);
    gst_element_link(decoder, sink);
    struct Demuxed
    {
        GstElement* decoder;
        std::mutex mutex;
        std::vector<std::string> tracks;
    } demuxed{ decoder, {}, {} };
    // On the demuxer's thread, before it goes to PAUSED.
    g_signal_connect(demuxer, "pad-added", G_CALLBACK(+[](GstElement*, GstPad* pad, gpointer data)
    {
        auto& demuxed = *static_cast<Demuxed*>(data);
        GstCapsPtr caps(gst_pad_get_current_caps(pad));
        const std::string type =
            caps ? gst_structure_get_name(gst_caps_get_structure(caps.get(), 0)) : "";
        {
            const std::lock_guard<std::mutex> lock(demuxed.mutex);
            demuxed.tracks.push_back(type);
        }
        GstPadPtr input(gst_element_get_static_pad(demuxed.decoder, "sink"));
        if ( type == "video/x-vp8" )
            gst_pad_link(pad, input.get());
    }), &demuxed);

    gst_element_set_state(pipeline.get(), GST_STATE_PAUSED);
    facts.opens = gst_element_get_state(pipeline.get(), nullptr, nullptr, 5 * GST_SECOND) == GST_STATE_CHANGE_SUCCESS;
    if ( facts.opens )
    {
        gint64 duration = -1;
        if ( gst_element_query_duration(pipeline.get(), GST_FORMAT_TIME, &duration) && duration >= 0 )
            facts.duration = std::chrono::milliseconds(duration / GST_MSECOND);
        GstQuery* seeking = gst_query_new_seeking(GST_FORMAT_TIME);
        if ( gst_element_query(pipeline.get(), seeking) )
        {
            gboolean seekable = FALSE;
            gst_query_parse_seeking(seeking, nullptr, &seekable, nullptr, nullptr);
            facts.seekable = seekable;
        }
        gst_query_unref(seeking);
        facts.corner = LastFramePixel(sink, 8, 8);
    }
    gst_element_set_state(pipeline.get(), GST_STATE_NULL);
    facts.tracks = demuxed.tracks;
    return facts;
}

bool NearColour(const std::optional<RgbColour>& colour, const RgbColour& expected)
{
    const auto close = [](int a, int b) { return std::abs(a - b) <= 40; };
    return colour && close(colour->red, expected.red) && close(colour->green, expected.green)
        && close(colour->blue, expected.blue);
}
