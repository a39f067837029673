/*
 * Ties a GStreamer sink to the window that shows its picture for one call. Open() gets the skin
 * and the sink first, so a failure leaves no window behind. The sink then leaves through
 * TakeSink(), while the window stays here, hidden until FirstFrame().
 */
#include "panel/VideoDisplayWindow.h"

#include "media/MediaEngine.h"
#include "panel/SkinLoading.h"
#include "skin/SkinDocument.h"
#include "windows/VideoWindow.h"

#include <gst/gst.h>

std::shared_ptr<VideoDisplayWindow> VideoDisplayWindow::Open(wxWindow* parent, const wxString& skinPath,
                                                             const wxString& gatewayName, int camera)
{
    auto skin = std::make_shared<wxSkinDocument>();
    if ( !LoadSkinOrTellUser(*skin, skinPath) )
        return nullptr;
    MediaEngine::InitializeGStreamer();
    GstElement* sink = gst_element_factory_make("gtksink", nullptr);
    if ( !sink )
        return nullptr;
    // The constructor is private, which std::make_shared could not reach.
    return std::shared_ptr<VideoDisplayWindow>(new VideoDisplayWindow(parent, skin, gatewayName, camera, sink));
}

VideoDisplayWindow::VideoDisplayWindow(wxWindow* parent, std::shared_ptr<wxSkinDocument> skin,
                                       const wxString& gatewayName, int camera, GstElement* sink)
    : m_skin(std::move(skin)), m_sink(sink)
{
    m_window = new VideoWindow(m_skin, parent, gatewayName, camera);
    // closedByUser is read when the window closes, so it may be set after Open() returns.
    m_window->onClosedByUser = [this]
    {
        if ( closedByUser )
            closedByUser();
    };
    gpointer widget = nullptr;
    g_object_get(m_sink, "widget", &widget, nullptr);
    m_window->SetVideoWidget(widget);
    g_object_unref(widget); // the window keeps its own
}

VideoDisplayWindow::~VideoDisplayWindow()
{
    if ( m_sink )
        gst_object_unref(m_sink);
    if ( m_window )
        m_window->Destroy();
}

// Ownership passes to the caller: the destructor then releases nothing, and a second call returns
// null.
GstElement* VideoDisplayWindow::TakeSink()
{
    GstElement* sink = m_sink;
    m_sink = nullptr;
    return sink;
}

void VideoDisplayWindow::FirstFrame()
{
    // The weak reference is null once the window has been deleted, so a late frame does nothing.
    if ( m_window )
        m_window->Show();
}

void VideoDisplayWindow::CallEnded()
{
    if ( m_window )
        m_window->Destroy();
}
