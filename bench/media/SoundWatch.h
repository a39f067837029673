#pragma once

// When a sink is handed its first silent buffer, seen from its streaming
// thread after it waited for the buffer's time, as a sound output plays it.
// The time is taken as the buffer passes, not when the main loop hears of it.

#include "FrameWatch.h"

#include <mutex>
#include <optional>

class SoundWatch
{
public:
    // Below this a buffer is silent: AudioMeter's reading of silence.
    static constexpr double SilentRms = 0.002;

    SoundWatch() = default;
    SoundWatch(const SoundWatch&) = delete;
    SoundWatch& operator=(const SoundWatch&) = delete;

    // Buffers of mono 16-bit samples that a fakesink plays. The watch
    // outlives the sink.
    void WatchSink(GstElement* fakesink);
    // From now on, waits for a silent buffer.
    void ExpectSilence();
    std::optional<BenchClock::time_point> SilenceSeen() const;

    // Called from the streaming thread.
    void OnBuffer(double rms);

private:
    mutable std::mutex m_mutex;
    bool m_expecting = false;
    std::optional<BenchClock::time_point> m_silenceSeen;
};
