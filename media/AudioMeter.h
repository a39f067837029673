#pragma once

// What a call's decoded sound is like lately, for tests and benchmarks: how
// loud it is and the pitch of a tone in it, over its last 100 ms. Fed on a
// streaming thread, read on any.

#include <cstdint>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>

struct AudioHeard
{
    double rms;         // of full scale: 0 silence, about 0.707 a full-scale sine
    double frequencyHz; // from the zero crossings; 0 without two of them
};

typedef struct _GstPad GstPad;

class AudioMeter
{
public:
    static constexpr int Rate = 48000;

    // Measures what passes the pad from now on: mono 16-bit samples at
    // Rate. The meter outlives the pad's streaming.
    void Hear(GstPad* pad);
    // Mono samples at Rate, in the order they are played.
    void Add(const std::int16_t* samples, std::size_t count);
    // Nothing before the first 100 ms.
    std::optional<AudioHeard> Heard() const;

private:
    mutable std::mutex m_mutex;
    std::deque<std::int16_t> m_samples;
};
