/*
 * Plays a Matroska file's VP8 video into a running pipeline through a bin of its own, linked to a
 * requested pad of the selector. The constructor builds and starts the chain, but the demuxer is
 * joined to the decoder only when OnDemuxedPad learns of its video pad. Frames and events leaving
 * the bin pass AsLiveFrames, which restamps them, switches the selector at the first frame and
 * keeps the end of stream back. The destructor stops the streaming threads before it takes
 * anything apart.
 */
#include "media/PlaybackBranch.h"

#include "media/GstPointers.h"

namespace
{

// The first frame is due this long after the branch starts, time enough
// for the file to be opened and its first frame decoded.
constexpr GstClockTime StartDelay = 100 * GST_MSECOND;

GstClockTime RunningTimeOf(GstElement* element)
{
    const GstClockTime now = gst_element_get_current_running_time(element);
    // NONE is the largest 64-bit value: adding the 100 ms of StartDelay to it would wrap round to
    // 99,999,999 ns. A pipeline without a running time yet counts as being at 0.
    return now == GST_CLOCK_TIME_NONE ? 0 : now;
}

} // anonymous namespace

PlaybackBranch::PlaybackBranch(GstElement* pipeline, GstElement* selector, GstCaps* caps,
                               const std::string& path, std::function<void()> shown,
                               std::function<void()> ended)
    : m_pipeline(pipeline),
      m_selector(selector),
      m_shown(std::move(shown)),
      m_ended(std::move(ended))
{
    GstElement* file = gst_element_factory_make("filesrc", nullptr);
    GstElement* demuxer = gst_element_factory_make("matroskademux", nullptr);
    GstElement* decoder = gst_element_factory_make("vp8dec", nullptr);
    GstElement* convert = gst_element_factory_make("videoconvert", nullptr);
    GstElement* scale = gst_element_factory_make("videoscale", nullptr);
    GstElement* rate = gst_element_factory_make("videorate", nullptr);
    GstElement* filter = gst_element_factory_make("capsfilter", nullptr);
    GstElement* pace = gst_element_factory_make("clocksync", nullptr);
    GstElement* queue = gst_element_factory_make("queue", nullptr);
    m_bin = gst_bin_new("playback");
    gst_bin_add_many(GST_BIN(m_bin), file, demuxer, decoder, convert, scale, rate, filter, pace, queue,
                     nullptr);
    // Two separate pieces: matroskademux has no output pad until it has read the file's headers,
    // so OnDemuxedPad closes the gap.
    gst_element_link(file, demuxer);
    gst_element_link_many(decoder, convert, scale, rate, filter, pace, queue, nullptr);
    g_signal_connect(demuxer, "pad-added", G_CALLBACK(OnDemuxedPad), decoder);

    g_object_set(file, "location", path.c_str(), nullptr);
    g_object_set(filter, "caps", caps, nullptr);
    // The recording's time 0 is now.
    g_object_set(pace, "ts-offset", static_cast<gint64>(RunningTimeOf(pipeline) + StartDelay), nullptr);

    GstPadPtr queueOutput(gst_element_get_static_pad(queue, "src"));
    GstPad* output = gst_ghost_pad_new("src", queueOutput.get());
    // The probe gets a bare `this`, so the branch must outlive the streaming threads.
    gst_pad_add_probe(output, GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM),
                      AsLiveFrames, this, nullptr);
    gst_element_add_pad(m_bin, output);

    gst_bin_add(GST_BIN(m_pipeline), m_bin);
    m_selectorPad = gst_element_request_pad_simple(m_selector, "sink_%u");
    gst_pad_link(output, m_selectorPad);
    // Started last, because frames may flow from here on: the probe uses m_selectorPad, and the
    // output must already be linked.
    gst_element_sync_state_with_parent(m_bin);
}

PlaybackBranch::~PlaybackBranch()
{
    gst_element_set_state(m_bin, GST_STATE_NULL); // its threads are stopped: no probe runs after
    gst_bin_remove(GST_BIN(m_pipeline), m_bin);
    // Releasing the pad takes it off the selector; the reference that came with the request is
    // still ours and is dropped separately.
    gst_element_release_request_pad(m_selector, m_selectorPad);
    gst_object_unref(m_selectorPad);
}

bool PlaybackBranch::Holds(GstObject* element) const
{
    return gst_object_has_as_ancestor(element, GST_OBJECT(m_bin));
}

// On the demuxer's thread: a recording holds one video stream, and its
// sound, which is not played.
void PlaybackBranch::OnDemuxedPad(GstElement*, GstPad* pad, gpointer decoder)
{
    GstPadPtr input(gst_element_get_static_pad(GST_ELEMENT(decoder), "sink"));
    const GCharPtr name(gst_pad_get_name(pad));
    // The first video pad gets the decoder; sound pads and further video pads stay unlinked.
    if ( g_str_has_prefix(name.get(), "video") && !gst_pad_is_linked(input.get()) )
        gst_pad_link(pad, input.get());
}

// On the branch's streaming thread. The cameras' frames carry the
// pipeline's running time in a segment from 0: so do the recording's; its
// end is the owner's news.
GstPadProbeReturn PlaybackBranch::AsLiveFrames(GstPad*, GstPadProbeInfo* info, gpointer data)
{
    auto* branch = static_cast<PlaybackBranch*>(data);
    if ( GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_BUFFER )
    {
        // This may return a copy when others hold the buffer, so the result is put back into the
        // probe's info below.
        GstBuffer* buffer = gst_buffer_make_writable(GST_PAD_PROBE_INFO_BUFFER(info));
        GST_BUFFER_PTS(buffer) = RunningTimeOf(branch->m_pipeline);
        GST_BUFFER_DTS(buffer) = GST_CLOCK_TIME_NONE;
        GST_PAD_PROBE_INFO_DATA(info) = buffer;
        if ( !branch->m_firstFrameSeen )
        {
            branch->m_firstFrameSeen = true;
            // Switched while the first frame is still held in the probe, so that very frame
            // already reaches an active pad.
            g_object_set(branch->m_selector, "active-pad", branch->m_selectorPad, nullptr);
            branch->m_shown();
        }
        return GST_PAD_PROBE_OK;
    }
    GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
    switch ( GST_EVENT_TYPE(event) )
    {
        case GST_EVENT_SEGMENT:
        {
            GstSegment live;
            gst_segment_init(&live, GST_FORMAT_TIME);
            // The probe owns the event in its info: the old one is released before another takes
            // its place.
            gst_event_unref(event);
            GST_PAD_PROBE_INFO_DATA(info) = gst_event_new_segment(&live);
            return GST_PAD_PROBE_OK;
        }
        case GST_EVENT_EOS:
            // Runs on a thread that the destructor waits for, as m_shown does: destroying the
            // branch inside either callback would deadlock.
            branch->m_ended();
            return GST_PAD_PROBE_DROP;
        default:
            return GST_PAD_PROBE_OK;
    }
}
