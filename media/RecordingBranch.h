#pragma once

// A branch of the sender's pipeline that writes the encoded video, and the
// encoded sound beside it, to a WebM file: it hangs off the tees after the
// encoders (so a recording costs no second encoder) and starts at a key frame. Clusters of at most a second
// are written as they are made, so a file cut off by a crash keeps all but
// its last second; a file that is finished gets its duration and index
// through EOS in the muxer.

#include <gst/gst.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class RecordingBranch
{
public:
    // Added to the pipeline, linked to a new pad of each tee (VP8, Opus; a
    // null audio tee: video only), and started; the frames before the next
    // key frame are left out.
    RecordingBranch(GstElement* pipeline, GstElement* videoTee, GstElement* audioTee,
                    const std::string& path);
    // Leaves the pipeline; the file is finished first unless it was.
    ~RecordingBranch();

    RecordingBranch(const RecordingBranch&) = delete;
    RecordingBranch& operator=(const RecordingBranch&) = delete;

    // Whether the element is one of the branch's (an error it posted).
    bool Holds(GstObject* element) const;
    // Ends the file: EOS goes through the muxer, which writes the duration
    // and the index; waits for that at most `within` (a file on a stalled
    // disk is left as it is). True when the file was finished whole and
    // holds a frame at least.
    bool Finish(std::chrono::milliseconds within);

private:
    // Shared with the probes, which may outlive the branch on a stalled disk.
    struct Ending
    {
        std::mutex mutex;
        std::condition_variable written;
        bool endWritten = false; // EOS reached the file
        bool framed = false;     // a frame reached the muxer
    };

    // A stream that the file takes from a tee.
    struct Input
    {
        GstElement* tee;
        GstPad* teePad;
    };

    GstPad* AddInput(GstElement* muxer, const char* kind);
    void Join(GstElement* tee, GstPad* input);
    // The ending that NewProbeData handed to a probe.
    static Ending& EndingOf(gpointer probeData);
    static GstPadProbeReturn EndWhenIdle(GstPad* teePad, GstPadProbeInfo* info, gpointer);
    static GstPadProbeReturn NoteEndOfStream(GstPad* pad, GstPadProbeInfo* info, gpointer ending);
    static GstPadProbeReturn NoteFirstFrame(GstPad* pad, GstPadProbeInfo* info, gpointer ending);

    GstElement* m_pipeline;
    GstElement* m_bin = nullptr;
    std::vector<Input> m_inputs;
    std::shared_ptr<Ending> m_ending = std::make_shared<Ending>();
    bool m_finishing = false;
    bool m_whole = false;
};
