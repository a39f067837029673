#pragma once

// A gateway's video on the screen: a VideoWindow holding a gtksink's widget,
// made on the GUI thread when the call brings video, shown with the first
// frame, destroyed when the call ends. The user closing the window ends the
// call (closedByUser).

#include "media/VideoDisplay.h"

#include <wx/string.h>
#include <wx/weakref.h>

#include <memory>

class VideoWindow;
class wxSkinDocument;

class VideoDisplayWindow : public VideoDisplay
{
public:
    // Nothing when the video skin cannot be loaded or GStreamer has no gtksink
    // (the user has been told about the skin); the call's video then stays unseen.
    // parent: the window it opens below; skinPath: the video skin's
    // description; camera: the one the gateway sends, as far as the panel
    // knows (1 to 4).
    static std::shared_ptr<VideoDisplayWindow> Open(wxWindow* parent, const wxString& skinPath,
                                                    const wxString& gatewayName, int camera);
    ~VideoDisplayWindow() override;

    GstElement* TakeSink() override;
    void FirstFrame() override;
    void CallEnded() override;

private:
    VideoDisplayWindow(wxWindow* parent, std::shared_ptr<wxSkinDocument> skin, const wxString& gatewayName,
                       int camera, GstElement* sink);

    std::shared_ptr<wxSkinDocument> m_skin;
    wxWeakRef<VideoWindow> m_window;
    GstElement* m_sink; // until the call takes it
};
