#pragma once

// The two ways a camera's picture gets to a display in these benchmarks,
// both in this process, both started by the caller: a call (the gateway's
// VideoSender and the panel's VideoReceiver, wired as the programs wire
// them, over ICE on 127.0.0.1) and the bare pipeline beside it.

#include "BarePipeline.h"
#include "FrameWatch.h"

#include "media/VideoReceiver.h"
#include "media/VideoSender.h"

#include <benchmark/benchmark.h>

#include <memory>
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
    // The decoded video goes to `sink`.
    explicit CallPath(GstElement* sink);

    // False when the call could not start.
    bool Start();
    bool Failed() const { return !m_failure.empty(); }
    const std::string& Failure() const { return m_failure; }
    void ShowCamera(int camera) { m_sender->SelectCamera(camera); }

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
