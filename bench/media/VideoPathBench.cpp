// The live-video path in this process, beside a bare GStreamer pipeline
// carrying the same picture: the CPU a second of video costs both ends,
// how long a picture takes from the encoder's input to the display, and how
// long a camera switch takes to show; and what a call's sound costs beside
// the same call without it. Each repetition is a call of its own.

#include "EncoderInputWatch.h"
#include "VideoPaths.h"
#include "support/Comparison.h"
#include "support/EventLoop.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace
{

using TestingSupport::RunLoopFor;
using TestingSupport::RunLoopUntil;

// The first second of a call is not what it costs from then on.
constexpr int SettleMs = 1000;
constexpr int MeasuredMs = 4000;

// User and system time of every thread of the process so far.
double ProcessCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& time) { return time.tv_sec + time.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A path started, its display showing camera 1; `shown` watches the display.
// The media engine is warm before any path is made.
template<typename Path>
bool ShowsCameraOne(benchmark::State& state, Path& path, FrameWatch& shown)
{
    shown.Expect(VideoSender::PatternColour(1));
    if ( !path.Start() || !RunLoopUntil([&] { return shown.ExpectedColourSeen() || path.Failed(); }, 10000)
         || path.Failed() )
    {
        state.SkipWithError(path.Failure().empty() ? "no picture came" : path.Failure().c_str());
        return false;
    }
    return true;
}

// CPU seconds both ends spend per second of video, once the call settled;
// the path is made of the display's sink and `settings`.
template<typename Path, typename... Settings>
void MeasureCpu(benchmark::State& state, const Settings&... settings)
{
    WarmMediaEngine();
    FrameWatch shown;
    GstElement* sink = MakeDisplaySink();
    shown.WatchSink(sink);
    Path path(sink, settings...);
    if ( !ShowsCameraOne(state, path, shown) )
        return;
    RunLoopFor(SettleMs);
    for ( auto _ : state )
    {
        const double cpuBefore = ProcessCpuSeconds();
        const BenchClock::time_point start = BenchClock::now();
        RunLoopFor(MeasuredMs);
        state.SetIterationTime((ProcessCpuSeconds() - cpuBefore) / Seconds(BenchClock::now() - start));
    }
}

// Switches between cameras 1 and 2; `measure` gives the time to report from
// when the switch was asked for and when the display showed it.
template<typename Path, typename Measure>
void MeasureSwitches(benchmark::State& state, Measure measure)
{
    WarmMediaEngine();
    EncoderInputWatch entering;
    FrameWatch shown;
    GstElement* sink = MakeDisplaySink();
    shown.WatchSink(sink);
    Path path(sink);
    if ( !ShowsCameraOne(state, path, shown) )
        return;
    // Measured once the call has settled: in its first moments the receiver's
    // jitter buffer still times the picture by the packets that waited for
    // the connection (DTLS), which shows some 90 ms later for about a second.
    RunLoopFor(SettleMs);
    int camera = 1;
    for ( auto _ : state )
    {
        camera = camera == 1 ? 2 : 1;
        const RgbColour colour = VideoSender::PatternColour(camera);
        entering.Expect(colour);
        shown.Expect(colour);
        const BenchClock::time_point asked = BenchClock::now();
        path.ShowCamera(camera);
        if ( !RunLoopUntil([&] { return shown.ExpectedColourSeen().has_value(); }, 3000)
             || !entering.ExpectedColourSeen() )
        {
            state.SkipWithError("the new picture did not come");
            return;
        }
        state.SetIterationTime(measure(asked, *entering.ExpectedColourSeen(), *shown.ExpectedColourSeen()));
    }
}

double EncoderInputToDisplay(BenchClock::time_point, BenchClock::time_point entered,
                             BenchClock::time_point shown)
{
    return Seconds(shown - entered);
}

double AskedToDisplay(BenchClock::time_point asked, BenchClock::time_point, BenchClock::time_point shown)
{
    return Seconds(shown - asked);
}

void BM_CallCpuPerSecondOfVideo(benchmark::State& state)
{
    MeasureCpu<CallPath>(state);
}

void BM_BareCpuPerSecondOfVideo(benchmark::State& state)
{
    MeasureCpu<BarePath>(state);
}

// The tone, where the sound is loudest to encode: a microphone's sound
// costs about as much, silence less.
VideoSenderSettings ToneCall(bool sendsAudio)
{
    VideoSenderSettings settings;
    settings.audioDevice = "tone";
    settings.sendsAudio = sendsAudio;
    return settings;
}

void BM_CallCpuWithSound(benchmark::State& state)
{
    MeasureCpu<CallPath>(state, ToneCall(true));
}

void BM_CallCpuWithoutSound(benchmark::State& state)
{
    MeasureCpu<CallPath>(state, ToneCall(false));
}

void BM_CallEncoderInputToDisplay(benchmark::State& state)
{
    MeasureSwitches<CallPath>(state, EncoderInputToDisplay);
}

void BM_BareEncoderInputToDisplay(benchmark::State& state)
{
    MeasureSwitches<BarePath>(state, EncoderInputToDisplay);
}

void BM_CameraSwitchToDisplay(benchmark::State& state)
{
    MeasureSwitches<CallPath>(state, AskedToDisplay);
}

void BM_BareColourChangeToDisplay(benchmark::State& state)
{
    MeasureSwitches<BarePath>(state, AskedToDisplay);
}

BENCHMARK(BM_CallCpuPerSecondOfVideo)->Apply(OnePerCall);
BENCHMARK(BM_BareCpuPerSecondOfVideo)->Apply(OnePerCall);
BENCHMARK(BM_CallCpuWithSound)->Apply(OnePerCall);
BENCHMARK(BM_CallCpuWithoutSound)->Apply(OnePerCall);
BENCHMARK(BM_CallEncoderInputToDisplay)->Apply(OnePerCall);
BENCHMARK(BM_BareEncoderInputToDisplay)->Apply(OnePerCall);
BENCHMARK(BM_CameraSwitchToDisplay)->Apply(OnePerCall);
BENCHMARK(BM_BareColourChangeToDisplay)->Apply(OnePerCall);

using BenchSupport::Statistic;

// The latency goal: the receiver's jitter buffer plus 30 ms.
const double SourceToDisplayLimitMs = VideoReceiverSettings().latencyMs + 30;

const bool Compared = (BenchSupport::Compare("video CPU per second of video (ms), both ends",
                                              ReportedName("BM_CallCpuPerSecondOfVideo"),
                                              ReportedName("BM_BareCpuPerSecondOfVideo"), 1.3,
                                              Statistic::Median),
                       BenchSupport::Compare("call CPU with its tone / without sound (ms per s)",
                                              ReportedName("BM_CallCpuWithSound"),
                                              ReportedName("BM_CallCpuWithoutSound"), 1.1,
                                              Statistic::Median),
                       BenchSupport::CompareWithLimit("video encoder input to display (ms)",
                                                      ReportedName("BM_CallEncoderInputToDisplay"),
                                                      ReportedName("BM_BareEncoderInputToDisplay"),
                                                      SourceToDisplayLimitMs, Statistic::Median),
                       BenchSupport::CompareWithLimit("  the same, worst",
                                                      ReportedName("BM_CallEncoderInputToDisplay"),
                                                      ReportedName("BM_BareEncoderInputToDisplay"),
                                                      SourceToDisplayLimitMs, Statistic::Worst),
                       BenchSupport::CompareWithLimit("camera switch to display (ms)",
                                                      ReportedName("BM_CameraSwitchToDisplay"),
                                                      ReportedName("BM_BareColourChangeToDisplay"), 300,
                                                      Statistic::Median),
                       BenchSupport::CompareWithLimit("  the same, worst",
                                                      ReportedName("BM_CameraSwitchToDisplay"),
                                                      ReportedName("BM_BareColourChangeToDisplay"), 300,
                                                      Statistic::Worst),
                       true);

} // anonymous namespace
