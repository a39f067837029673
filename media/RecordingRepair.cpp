#include "media/RecordingRepair.h"

#include "media/GstPointers.h"
#include "media/MediaEngine.h"

namespace
{

// Bounds the copy of a long recording on a slow card.
constexpr GstClockTime CopyLimit = 120 * GST_SECOND;

// On the demuxer's thread: the recording's video stream, and its sound,
// go to the muxer, each to a pad of its kind ("video_0", "audio_0"),
// through a queue: the muxer waits for both, which the demuxer pushes from
// its one thread.
void OnDemuxedPad(GstElement*, GstPad* pad, gpointer muxer)
{
    const GCharPtr name(gst_pad_get_name(pad));
    const char* kind = g_str_has_prefix(name.get(), "audio") ? "audio_%u" : "video_%u";
    GstElement* queue = gst_element_factory_make("queue", nullptr);
    if ( !queue )
        return;
    const std::unique_ptr<GstObject, GstObjectUnref> pipeline(gst_element_get_parent(GST_ELEMENT(muxer)));
    gst_bin_add(GST_BIN(pipeline.get()), queue);
    GstPadPtr input(gst_element_request_pad_simple(GST_ELEMENT(muxer), kind));
    GstPadPtr queueInput(gst_element_get_static_pad(queue, "sink"));
    GstPadPtr queueOutput(gst_element_get_static_pad(queue, "src"));
    if ( input )
        gst_pad_link(queueOutput.get(), input.get());
    gst_element_sync_state_with_parent(queue);
    gst_pad_link(pad, queueInput.get());
}

} // anonymous namespace

bool RepairRecording(const std::string& cutOff, const std::string& whole)
{
    MediaEngine::InitializeGStreamer();
    GstElementPtr pipeline(gst_pipeline_new(nullptr));
    gst_object_ref_sink(pipeline.get());
    GstElement* source = gst_element_factory_make("filesrc", nullptr);
    GstElement* demuxer = gst_element_factory_make("matroskademux", nullptr);
    GstElement* muxer = gst_element_factory_make("webmmux", nullptr);
    GstElement* sink = gst_element_factory_make("filesink", nullptr);
    if ( !source || !demuxer || !muxer || !sink )
    {
        DiscardElements({ source, demuxer, muxer, sink });
        return false;
    }
    g_object_set(source, "location", cutOff.c_str(), nullptr);
    g_object_set(sink, "location", whole.c_str(), nullptr);
    gst_bin_add_many(GST_BIN(pipeline.get()), source, demuxer, muxer, sink, nullptr);
    gst_element_link(source, demuxer);
    gst_element_link(muxer, sink);
    g_signal_connect(demuxer, "pad-added", G_CALLBACK(OnDemuxedPad), muxer);

    gst_element_set_state(pipeline.get(), GST_STATE_PLAYING);
    GstBusPtr bus(gst_element_get_bus(pipeline.get()));
    GstMessagePtr outcome(gst_bus_timed_pop_filtered(bus.get(), CopyLimit,
                                                     GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR)));
    gst_element_set_state(pipeline.get(), GST_STATE_NULL);
    return outcome && GST_MESSAGE_TYPE(outcome.get()) == GST_MESSAGE_EOS;
}
