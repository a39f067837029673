#pragma once

// The two ways a camera's picture and sound get to a display and a sound
// output in these benchmarks, both in this process, both started by the
// caller: a call (the gateway's VideoSender and the panel's VideoReceiver,
// wired as the programs wire them, over ICE on 127.0.0.1) and the bare
// pipelines beside it.

#include "BarePipeline.h"
#include "BareSoundPipeline.h"
#include "FrameWatch.h"

#include "media/VideoReceiver.h"
#include "media/VideoSender.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

// Each repetition of these benchmarks is one measurement of a call of its
// own; calls vary from one to the next, so a figure is the median (or the
// worst) of the repetitions.
void OnePerCall(benchmark::internal::Benchmark* benchmark);
// The full name Google Benchmark reports for a benchmark set up so.
std::string ReportedName(const std::string& benchmark);

double Seconds(BenchClock::duration duration);

// A sink as the panel's display is one: it shows each frame at its time.
// Floating, for a pipeline to take over.
GstElement* MakeDisplaySink();

// The program's media engine, made once and warm, as the programs make it
// at their start.
void WarmMediaEngine();

class CallPath
{
public:
    // The decoded video goes to `sink`, the sound to `soundSink` or else to
    // the receiver's own output.
    explicit CallPath(GstElement* sink, VideoSenderSettings sending = VideoSenderSettings(),
                      GstElement* soundSink = nullptr);

    // False when the call could not start.
    bool Start();
    bool Failed() const { return !m_failure.empty(); }
    const std::string& Failure() const { return m_failure; }
    void ShowCamera(int camera) { m_sender->SelectCamera(camera); }
    void SetMuted(bool muted) { m_sender->SetMuted(muted); }
    std::optional<AudioHeard> HeardAudio() const { return m_receiver->HeardAudio(); }

private:
    std::unique_ptr<VideoSender> m_sender;
    std::unique_ptr<VideoReceiver> m_receiver;
    std::string m_failure;
};

class BarePath
{
public:
    explicit BarePath(GstElement* sink);

    bool Start();
    bool Failed() const { return false; }
    std::string Failure() const { return "the bare pipeline did not run"; }
    // The bare pipeline has one picture, whose colour turns to the camera's.
    void ShowCamera(int camera) { m_pipeline.ShowCamera(camera); }

private:
    BarePipeline m_pipeline;
};

// The sound alone, the bare way: the call's tone of camera 1.
class BareSoundPath
{
public:
    explicit BareSoundPath(GstElement* soundSink);

    bool Start();
    bool Failed() const { return false; }
    std::string Failure() const { return "the bare sound pipeline did not run"; }
    void SetMuted(bool muted) { m_pipeline.SetMuted(muted); }
    std::optional<AudioHeard> HeardAudio() const { return m_pipeline.HeardAudio(); }

private:
    BareSoundPipeline m_pipeline;
};
