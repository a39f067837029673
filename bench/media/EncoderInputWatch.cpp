/*
 * Finds each VP8 encoder as it is created and has the current watch observe its input pad. A
 * tracer registered once per process hears of every new element, and OnElementNew passes on those
 * made by the vp8enc factory. The constructor and destructor only set and clear the shared pointer
 * that the hook reads.
 */
#include "EncoderInputWatch.h"

#include "media/GstPointers.h"

#include <gst/gst.h>

#include <atomic>
#include <cstring>

namespace
{

// Atomic because elements may be made on other threads than the one that creates the watch.
std::atomic<EncoderInputWatch*> g_currentWatch{ nullptr };

struct BenchTracer
{
    GstTracer parent;
};

struct BenchTracerClass
{
    GstTracerClass parentClass;
};

G_DEFINE_TYPE(BenchTracer, bench_tracer, GST_TYPE_TRACER)

void bench_tracer_class_init(BenchTracerClass*)
{
}

void bench_tracer_init(BenchTracer*)
{
}

// On whatever thread made the element.
void OnElementNew(GstTracer*, GstClockTime, GstElement* element)
{
    EncoderInputWatch* watch = g_currentWatch;
    GstElementFactory* factory = gst_element_get_factory(element);
    // The factory's name is compared, not the element's own, so an encoder is found whatever its
    // pipeline calls it.
    if ( !watch || !factory || std::strcmp(GST_OBJECT_NAME(factory), "vp8enc") != 0 )
        return;
    GstPadPtr input(gst_element_get_static_pad(element, "sink"));
    if ( input )
        watch->WatchPad(input.get());
}

// Once per process; the tracer lives as long as the process.
void RegisterHook()
{
    static const bool registered = []
    {
        gst_init(nullptr, nullptr);
        GstTracer* tracer = GST_TRACER(g_object_new(bench_tracer_get_type(), nullptr));
        gst_tracing_register_hook(tracer, "element-new", G_CALLBACK(OnElementNew));
        return true;
    }();
    (void)registered;
}

} // anonymous namespace

EncoderInputWatch::EncoderInputWatch()
{
    RegisterHook();
    g_currentWatch = this;
}

EncoderInputWatch::~EncoderInputWatch()
{
    g_currentWatch = nullptr;
}
