#pragma once

// Where the panel shows a call's video: a window of the program's, which the
// messaging client asks for when a gateway's call brings video, and tells
// when the first frame is there and when the call is over. Made, used and
// destroyed on the GUI thread.

#include <functional>
#include <memory>

class wxString;

typedef struct _GstElement GstElement;

class VideoDisplay
{
public:
    virtual ~VideoDisplay() = default;

    // The sink the decoded video goes to, made on the GUI thread; the call's
    // pipeline takes it over. Null: the call keeps its frames to itself.
    virtual GstElement* TakeSink() = 0;
    // Where the call's sound goes, in the same way; null: the default output.
    virtual GstElement* TakeAudioSink() { return nullptr; }
    // The first frame is in the sink: time to show.
    virtual void FirstFrame() = 0;
    // The call is over: the display goes, without calling closedByUser.
    virtual void CallEnded() = 0;

    // Set by the client: the user closed the display, which ends the call.
    std::function<void()> closedByUser;
};

// Opens the display of a gateway's video (the handle names the gateway);
// nothing when it cannot be shown, and the video stays unseen.
using VideoOpener = std::function<std::shared_ptr<VideoDisplay>(const wxString& gateway)>;
