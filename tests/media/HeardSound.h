#pragma once

// What the tests take for a camera's tone and for silence in a call's sound.

#include "media/AudioMeter.h"
#include "media/VideoSender.h"

#include <cmath>
#include <optional>

namespace TestingSupport
{

// The camera's tone, quiet but well above silence, at its pitch give or take
// what Opus and the measurement change.
inline bool HearsToneOf(const std::optional<AudioHeard>& heard, int camera)
{
    const double expected = VideoSender::ToneFrequency(camera);
    return heard && heard->rms > 0.02 && std::abs(heard->frequencyHz - expected) < expected * 0.03;
}

inline bool IsSilence(const std::optional<AudioHeard>& heard)
{
    return heard && heard->rms < 0.002;
}

} // namespace TestingSupport
