#include "media/RecordingBranch.h"

#include "media/GstPointers.h"

namespace
{

// The muxer starts a cluster at least this often, and the file gets it at once.
constexpr gint64 ClusterNs = GST_SECOND;
// A disk that falls this far behind loses frames rather than hold up the call.
constexpr guint QueueBytes = 8 * 1024 * 1024;

using EndingPtr = std::shared_ptr<void>;

gpointer NewProbeData(const EndingPtr& ending)
{
    return new EndingPtr(ending);
}

void DeleteProbeData(gpointer data)
{
    delete static_cast<EndingPtr*>(data);
}

// A file that starts with a delta frame shows nothing until the next key frame.
GstPadProbeReturn DropUntilKeyFrame(GstPad*, GstPadProbeInfo* info, gpointer)
{
    const GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
    return GST_BUFFER_FLAG_IS_SET(buffer, GST_BUFFER_FLAG_DELTA_UNIT) ? GST_PAD_PROBE_DROP
                                                                       : GST_PAD_PROBE_REMOVE;
}

} // anonymous namespace

RecordingBranch::RecordingBranch(GstElement* pipeline, GstElement* videoTee, GstElement* audioTee,
                                 const std::string& path)
    : m_pipeline(pipeline)
{
    GstElement* muxer = gst_element_factory_make("webmmux", nullptr);
    GstElement* file = gst_element_factory_make("filesink", nullptr);
    m_bin = gst_bin_new("recording");
    gst_bin_add_many(GST_BIN(m_bin), muxer, file, nullptr);
    gst_element_link(muxer, file);

    // The file starts at 0 whenever in the call it was begun.
    g_object_set(muxer, "offset-to-zero", TRUE, "max-cluster-duration", ClusterNs, nullptr);
    // Each cluster reaches the file as it is made; the sink joins a running
    // pipeline, so it neither waits for a first frame nor paces them.
    g_object_set(file, "location", path.c_str(), "async", FALSE, "sync", FALSE, nullptr);
    gst_util_set_object_arg(G_OBJECT(file), "buffer-mode", "unbuffered");
    GstPadPtr fileInput(gst_element_get_static_pad(file, "sink"));
    gst_pad_add_probe(fileInput.get(), GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM, NoteEndOfStream,
                      NewProbeData(m_ending), DeleteProbeData);

    GstPad* video = AddInput(muxer, "video");
    gst_pad_add_probe(video, GST_PAD_PROBE_TYPE_BUFFER, DropUntilKeyFrame, nullptr, nullptr);
    GstPad* audio = audioTee ? AddInput(muxer, "audio") : nullptr;

    // Started before the tees feed it: a pad not yet active would refuse
    // the key frame the file starts with, and the stream's caps.
    gst_bin_add(GST_BIN(m_pipeline), m_bin);
    gst_element_sync_state_with_parent(m_bin);
    Join(videoTee, video);
    if ( audio )
        Join(audioTee, audio);
}

// A queue in front of a new pad of the muxer, fed through the bin's pad of
// that kind's name, which is returned.
GstPad* RecordingBranch::AddInput(GstElement* muxer, const char* kind)
{
    GstElement* queue = gst_element_factory_make("queue", nullptr);
    gst_bin_add(GST_BIN(m_bin), queue);
    g_object_set(queue, "max-size-buffers", 0, "max-size-time", G_GUINT64_CONSTANT(0),
                 "max-size-bytes", QueueBytes, nullptr);
    gst_util_set_object_arg(G_OBJECT(queue), "leaky", "downstream");
    GstPadPtr queueOutput(gst_element_get_static_pad(queue, "src"));
    GstPadPtr muxerInput(gst_element_request_pad_simple(muxer, (std::string(kind) + "_%u").c_str()));
    gst_pad_link(queueOutput.get(), muxerInput.get());
    if ( std::string(kind) == "video" )
        gst_pad_add_probe(queueOutput.get(), GST_PAD_PROBE_TYPE_BUFFER, NoteFirstFrame,
                          NewProbeData(m_ending), DeleteProbeData);
    GstPadPtr queueInput(gst_element_get_static_pad(queue, "sink"));
    GstPad* input = gst_ghost_pad_new(kind, queueInput.get());
    gst_element_add_pad(m_bin, input);
    return input;
}

void RecordingBranch::Join(GstElement* tee, GstPad* input)
{
    GstPad* teePad = gst_element_request_pad_simple(tee, "src_%u");
    gst_pad_link(teePad, input);
    m_inputs.push_back({ tee, teePad });
}

RecordingBranch::~RecordingBranch()
{
    Finish(std::chrono::seconds(2));
    gst_element_set_state(m_bin, GST_STATE_NULL); // closes the file
    gst_bin_remove(GST_BIN(m_pipeline), m_bin);
    for ( const Input& input : m_inputs )
    {
        gst_element_release_request_pad(input.tee, input.teePad);
        gst_object_unref(input.teePad);
    }
}

bool RecordingBranch::Holds(GstObject* element) const
{
    return gst_object_has_as_ancestor(element, GST_OBJECT(m_bin));
}

bool RecordingBranch::Finish(std::chrono::milliseconds within)
{
    if ( !m_finishing )
    {
        m_finishing = true;
        // A tee may be pushing into the branch right now: each is cut off
        // between two buffers, then the branch is told its stream ends;
        // the muxer ends the file once all of them have.
        for ( const Input& input : m_inputs )
            gst_pad_add_probe(input.teePad, GST_PAD_PROBE_TYPE_IDLE, EndWhenIdle, nullptr, nullptr);
        Ending& ending = *m_ending;
        std::unique_lock<std::mutex> lock(ending.mutex);
        m_whole = ending.written.wait_for(lock, within, [&ending] { return ending.endWritten; })
                  && ending.framed;
    }
    return m_whole;
}

RecordingBranch::Ending& RecordingBranch::EndingOf(gpointer probeData)
{
    return *std::static_pointer_cast<Ending>(*static_cast<EndingPtr*>(probeData));
}

GstPadProbeReturn RecordingBranch::EndWhenIdle(GstPad* teePad, GstPadProbeInfo*, gpointer)
{
    GstPadPtr branchInput(gst_pad_get_peer(teePad));
    if ( branchInput )
    {
        gst_pad_unlink(teePad, branchInput.get());
        gst_pad_send_event(branchInput.get(), gst_event_new_eos());
    }
    return GST_PAD_PROBE_REMOVE;
}

// On the branch's streaming thread, before the sink takes the EOS: the
// muxer has written everything by then.
GstPadProbeReturn RecordingBranch::NoteEndOfStream(GstPad*, GstPadProbeInfo* info, gpointer data)
{
    if ( GST_EVENT_TYPE(GST_PAD_PROBE_INFO_EVENT(info)) == GST_EVENT_EOS )
    {
        Ending& ending = EndingOf(data);
        const std::lock_guard<std::mutex> lock(ending.mutex);
        ending.endWritten = true;
        ending.written.notify_all();
    }
    return GST_PAD_PROBE_OK;
}

// On the branch's streaming thread, once.
GstPadProbeReturn RecordingBranch::NoteFirstFrame(GstPad*, GstPadProbeInfo*, gpointer data)
{
    Ending& ending = EndingOf(data);
    const std::lock_guard<std::mutex> lock(ending.mutex);
    ending.framed = true;
    return GST_PAD_PROBE_REMOVE;
}
