// How soon the owner's Mute is heard: from VideoSender::SetMuted(true) to
// silence at the panel's sound output, in a call in this process carrying
// the tone, beside a bare Opus pipeline pair whose volume element is muted.
// Each repetition is a call of its own. Two readings of "silence":
// - heard: VideoReceiver::HeardAudio's rms falls below 0.002, as the main
//   loop sees it (polled every 5 ms). That reading spans the last 100 ms of
//   sound, so it comes about 100 ms after the first silent buffer;
// - first silent buffer: the sink is handed a buffer quieter than that,
//   seen on its streaming thread after it waited for the buffer's time.

#include "SoundWatch.h"
#include "VideoPaths.h"
#include "support/Comparison.h"
#include "support/EventLoop.h"

#include <benchmark/benchmark.h>

namespace
{

using TestingSupport::RunLoopFor;
using TestingSupport::RunLoopUntil;

constexpr double ToneRms = 0.02;
// The first moments of a call are not what a mute meets later.
constexpr int SettleMs = 1000;

// When silence came, in the reading the benchmark reports; nothing yet.
template<typename Path>
using SilenceReading = std::optional<BenchClock::time_point> (*)(const Path&, const SoundWatch&);

template<typename Path>
std::optional<BenchClock::time_point> SilenceHeard(const Path& path, const SoundWatch&)
{
    const std::optional<AudioHeard> heard = path.HeardAudio();
    return heard && heard->rms < SoundWatch::SilentRms ? std::optional(BenchClock::now()) : std::nullopt;
}

template<typename Path>
std::optional<BenchClock::time_point> FirstSilentBuffer(const Path&, const SoundWatch& played)
{
    return played.SilenceSeen();
}

// A path carrying the tone, made of the sound output's sink; muted once the
// tone is heard and the path has settled.
template<typename Path, typename MakePath>
void MeasureMute(benchmark::State& state, MakePath makePath, SilenceReading<Path> silence)
{
    WarmMediaEngine();
    SoundWatch played;
    // As the receiver's own output where no sound card opens: each buffer
    // is taken at its time.
    GstElement* soundSink = MakeDisplaySink();
    played.WatchSink(soundSink);
    std::unique_ptr<Path> path = makePath(soundSink);
    const auto hearsTone = [&path]
    {
        const std::optional<AudioHeard> heard = path->HeardAudio();
        return heard && heard->rms > ToneRms;
    };
    if ( !path->Start() || !RunLoopUntil([&] { return hearsTone() || path->Failed(); }, 10000)
         || path->Failed() )
    {
        state.SkipWithError(path->Failure().empty() ? "the tone was not heard" : path->Failure().c_str());
        return;
    }
    RunLoopFor(SettleMs);
    for ( auto _ : state )
    {
        std::optional<BenchClock::time_point> silent;
        played.ExpectSilence();
        const BenchClock::time_point muted = BenchClock::now();
        path->SetMuted(true);
        if ( !RunLoopUntil([&] { return (silent = silence(*path, played)).has_value(); }, 3000) )
        {
            state.SkipWithError("the sound did not fall silent");
            return;
        }
        state.SetIterationTime(Seconds(*silent - muted));
    }
}

std::unique_ptr<CallPath> ToneCall(GstElement* soundSink)
{
    VideoSenderSettings tone;
    tone.audioDevice = "tone";
    return std::make_unique<CallPath>(MakeDisplaySink(), tone, soundSink);
}

std::unique_ptr<BareSoundPath> BareTone(GstElement* soundSink)
{
    return std::make_unique<BareSoundPath>(soundSink);
}

void BM_CallMuteToSilenceHeard(benchmark::State& state)
{
    MeasureMute<CallPath>(state, ToneCall, SilenceHeard<CallPath>);
}

void BM_BareMuteToSilenceHeard(benchmark::State& state)
{
    MeasureMute<BareSoundPath>(state, BareTone, SilenceHeard<BareSoundPath>);
}

void BM_CallMuteToFirstSilentBuffer(benchmark::State& state)
{
    MeasureMute<CallPath>(state, ToneCall, FirstSilentBuffer<CallPath>);
}

void BM_BareMuteToFirstSilentBuffer(benchmark::State& state)
{
    MeasureMute<BareSoundPath>(state, BareTone, FirstSilentBuffer<BareSoundPath>);
}

BENCHMARK(BM_CallMuteToSilenceHeard)->Apply(OnePerCall);
BENCHMARK(BM_BareMuteToSilenceHeard)->Apply(OnePerCall);
BENCHMARK(BM_CallMuteToFirstSilentBuffer)->Apply(OnePerCall);
BENCHMARK(BM_BareMuteToFirstSilentBuffer)->Apply(OnePerCall);

using BenchSupport::Statistic;

constexpr double MuteLimitMs = 300;

const bool Compared = (BenchSupport::CompareWithLimit("mute to silence heard (ms)",
                                                      ReportedName("BM_CallMuteToSilenceHeard"),
                                                      ReportedName("BM_BareMuteToSilenceHeard"), MuteLimitMs,
                                                      Statistic::Median),
                       BenchSupport::CompareWithLimit("  the same, worst",
                                                      ReportedName("BM_CallMuteToSilenceHeard"),
                                                      ReportedName("BM_BareMuteToSilenceHeard"), MuteLimitMs,
                                                      Statistic::Worst),
                       BenchSupport::CompareWithLimit("mute to first silent buffer played (ms)",
                                                      ReportedName("BM_CallMuteToFirstSilentBuffer"),
                                                      ReportedName("BM_BareMuteToFirstSilentBuffer"),
                                                      MuteLimitMs, Statistic::Median),
                       BenchSupport::CompareWithLimit("  the same, worst",
                                                      ReportedName("BM_CallMuteToFirstSilentBuffer"),
                                                      ReportedName("BM_BareMuteToFirstSilentBuffer"),
                                                      MuteLimitMs, Statistic::Worst),
                       true);

} // anonymous namespace
