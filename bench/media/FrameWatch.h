#pragma once

// When frames pass a point of a pipeline, seen from its streaming thread:
// the first frame, and the first frame of a colour asked for. The time is
// taken as the frame passes, not when the main loop hears of it.

#include "media/MediaCall.h"

#include <chrono>
#include <mutex>
#include <optional>

typedef struct _GstElement GstElement;
typedef struct _GstPad GstPad;

using BenchClock = std::chrono::steady_clock;

class FrameWatch
{
public:
    FrameWatch() = default;
    FrameWatch(const FrameWatch&) = delete;
    FrameWatch& operator=(const FrameWatch&) = delete;

    // Frames going through the pad. The watch outlives the pad's pipeline.
    void WatchPad(GstPad* pad);
    // Frames a fakesink shows, at the moment it shows them (after it waited
    // for their time, as a display does). The watch outlives the sink.
    void WatchSink(GstElement* fakesink);

    // From now on, waits for a frame of that colour near the top left corner,
    // away from a camera's number.
    void Expect(const RgbColour& colour);

    std::optional<BenchClock::time_point> FirstFrame() const;
    std::optional<BenchClock::time_point> ExpectedColourSeen() const;

    // Called from the streaming thread.
    void OnFrame(const std::optional<RgbColour>& corner);

private:
    mutable std::mutex m_mutex;
    std::optional<BenchClock::time_point> m_firstFrame;
    std::optional<RgbColour> m_expected;
    std::optional<BenchClock::time_point> m_expectedSeen;
};

// Whether two colours are the same as far as a lossy codec can tell.
bool SameColour(const RgbColour& a, const RgbColour& b);
