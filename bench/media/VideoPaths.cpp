/*
 * Sets up the benchmarks' repetitions and builds the paths they measure. In a call, the sender's
 * offer and candidates go straight to the receiver, and its answer and candidates come back, each
 * through Carried; a failure at either end lands in one shared string. The bare paths only check
 * that their pipeline was built and play it.
 */
#include "VideoPaths.h"

#include "media/CallCarriage.h"
#include "support/EventLoop.h"

#include "media/MediaEngine.h"

using TestingSupport::Carried;
using TestingSupport::Loopback;

namespace
{

constexpr int Calls = 7;

} // anonymous namespace

void OnePerCall(benchmark::internal::Benchmark* benchmark)
{
    benchmark->UseManualTime()->Iterations(1)->Repetitions(Calls)->Unit(benchmark::kMillisecond);
}

std::string ReportedName(const std::string& benchmark)
{
    // Has to follow OnePerCall's settings, or the comparisons find no times under the name: BM_X
    // becomes BM_X/iterations:1/repeats:7/manual_time.
    return benchmark + "/iterations:1/repeats:" + std::to_string(Calls) + "/manual_time";
}

double Seconds(BenchClock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

GstElement* MakeDisplaySink()
{
    GstElement* sink = gst_element_factory_make("fakesink", nullptr);
    // A fakesink does not sync by default and would take frames as fast as they come.
    g_object_set(sink, "sync", TRUE, nullptr);
    return sink;
}

void WarmMediaEngine()
{
    // Static, so only the first call makes the engine and waits for it, for at most 10 s.
    static MediaEngine* engine = []
    {
        auto* made = new MediaEngine; // lives as long as the process, as the program's does
        TestingSupport::RunLoopUntil([made] { return made->IsWarm(); }, 10000);
        return made;
    }();
    (void)engine;
}

CallPath::CallPath(GstElement* sink, VideoSenderSettings sending, GstElement* soundSink)
{
    sending.ice = Loopback();
    VideoSenderHooks senderHooks;
    senderHooks.description = [this](const SessionDescription& offer)
    {
        m_receiver->SetOffer(Carried(offer));
    };
    senderHooks.localCandidate = [this](const std::string& content, const MediaCandidate& candidate)
    {
        m_receiver->AddRemoteCandidate(content, Carried(candidate));
    };
    senderHooks.failed = [this](const std::string& reason) { m_failure = reason; };

    VideoReceiverSettings receiving;
    receiving.ice = Loopback();
    VideoReceiverHooks receiverHooks;
    receiverHooks.description = [this](const SessionDescription& answer)
    {
        m_sender->SetAnswer(Carried(answer));
    };
    receiverHooks.localCandidate = [this](const std::string& content, const MediaCandidate& candidate)
    {
        m_sender->AddRemoteCandidate(content, Carried(candidate));
    };
    receiverHooks.failed = [this](const std::string& reason) { m_failure = reason; };

    // The hooks reach the other end through these two members, so both must exist before Start
    // sets the sender going.
    m_sender = std::make_unique<VideoSender>(sending, senderHooks);
    m_receiver = std::make_unique<VideoReceiver>(receiving, receiverHooks, sink, soundSink);
}

bool CallPath::Start()
{
    m_sender->Start();
    // Catches only a failure reported by now; later ones show when the caller polls Failed().
    return !Failed();
}

BarePath::BarePath(GstElement* sink)
    : m_pipeline(VideoSenderSettings(), VideoReceiverSettings(), sink)
{
}

bool BarePath::Start()
{
    if ( !m_pipeline.IsBuilt() )
        return false;
    m_pipeline.Play();
    return true;
}

BareSoundPath::BareSoundPath(GstElement* soundSink)
    : m_pipeline(VideoReceiverSettings(), soundSink)
{
}

bool BareSoundPath::Start()
{
    if ( !m_pipeline.IsBuilt() )
        return false;
    m_pipeline.Play();
    return true;
}
