#pragma once

// A recording played into the sender's pipeline as one more input of its
// selector, in place of the cameras: decoded, scaled and paced to the
// cameras' caps, at the recording's own pace from the moment it starts, and
// timestamped as a live camera's frames are, so that the encoder and the
// call go on as if the camera had been switched. The file's end never goes
// down the pipeline: the owner is told instead.

#include <gst/gst.h>

#include <functional>
#include <string>

class PlaybackBranch
{
public:
    // Added to the pipeline and started. The selector switches to it with
    // its first frame, so the camera stays on until the recording can take
    // its place; on the branch's GStreamer thread, `shown` is called then,
    // and `ended` once the file has been played to its end.
    PlaybackBranch(GstElement* pipeline, GstElement* selector, GstCaps* caps, const std::string& path,
                   std::function<void()> shown, std::function<void()> ended);
    // Leaves the pipeline; neither is called after.
    ~PlaybackBranch();

    PlaybackBranch(const PlaybackBranch&) = delete;
    PlaybackBranch& operator=(const PlaybackBranch&) = delete;

    // Whether the element is one of the branch's (an error it posted).
    bool Holds(GstObject* element) const;

private:
    static void OnDemuxedPad(GstElement* demuxer, GstPad* pad, gpointer decoder);
    static GstPadProbeReturn AsLiveFrames(GstPad* pad, GstPadProbeInfo* info, gpointer branch);

    GstElement* m_pipeline;
    GstElement* m_selector;
    GstElement* m_bin = nullptr;
    GstPad* m_selectorPad = nullptr;
    std::function<void()> m_shown;
    std::function<void()> m_ended;
    bool m_firstFrameSeen = false; // on the branch's streaming thread only
};
