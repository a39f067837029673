#pragma once

// Owning pointers for the GStreamer and GLib objects this library holds, so
// that every early return lets go of what it took.

#include <gst/gst.h>

#include <initializer_list>
#include <memory>

struct GstObjectUnref
{
    void operator()(gpointer object) const { gst_object_unref(object); }
};
struct GstMiniObjectUnref
{
    void operator()(gpointer object) const { gst_mini_object_unref(GST_MINI_OBJECT_CAST(object)); }
};
struct GErrorFree
{
    void operator()(GError* error) const { g_error_free(error); }
};
struct GFree
{
    void operator()(gpointer memory) const { g_free(memory); }
};

using GstElementPtr = std::unique_ptr<GstElement, GstObjectUnref>;
using GstPadPtr = std::unique_ptr<GstPad, GstObjectUnref>;
using GstBusPtr = std::unique_ptr<GstBus, GstObjectUnref>;
using GstCapsPtr = std::unique_ptr<GstCaps, GstMiniObjectUnref>;
using GstMessagePtr = std::unique_ptr<GstMessage, GstMiniObjectUnref>;
using GstSamplePtr = std::unique_ptr<GstSample, GstMiniObjectUnref>;
using GstPromisePtr = std::unique_ptr<GstPromise, GstMiniObjectUnref>;
using GErrorPtr = std::unique_ptr<GError, GErrorFree>;
using GCharPtr = std::unique_ptr<gchar, GFree>;

// Lets go of elements that were made but never added to a bin (any of them
// may be null: made of a plugin that is missing).
inline void DiscardElements(std::initializer_list<GstElement*> elements)
{
    for ( GstElement* element : elements )
        if ( element )
            gst_object_unref(gst_object_ref_sink(element));
}
