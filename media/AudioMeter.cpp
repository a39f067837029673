#include "media/AudioMeter.h"

#include <gst/gst.h>

#include <cmath>
#include <vector>

namespace
{

constexpr std::size_t Window = AudioMeter::Rate / 10;

// On a streaming thread.
GstPadProbeReturn OnSound(GstPad*, GstPadProbeInfo* info, gpointer meter)
{
    GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
    GstMapInfo map;
    if ( gst_buffer_map(buffer, &map, GST_MAP_READ) )
    {
        static_cast<AudioMeter*>(meter)->Add(reinterpret_cast<const std::int16_t*>(map.data),
                                             map.size / sizeof(std::int16_t));
        gst_buffer_unmap(buffer, &map);
    }
    return GST_PAD_PROBE_OK;
}

} // anonymous namespace

void AudioMeter::Hear(GstPad* pad)
{
    gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER, OnSound, this, nullptr);
}

void AudioMeter::Add(const std::int16_t* samples, std::size_t count)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_samples.insert(m_samples.end(), samples, samples + count);
    while ( m_samples.size() > Window )
        m_samples.pop_front();
}

// The pitch is the number of whole periods between the first and the last
// rising zero crossing, each placed between its two samples: exact to a
// fraction of a per cent for a tone, where counting crossings in the window
// would be off by up to one period.
std::optional<AudioHeard> AudioMeter::Heard() const
{
    std::vector<double> samples;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if ( m_samples.size() < Window )
            return std::nullopt;
        samples.assign(m_samples.begin(), m_samples.end());
    }
    double energy = 0;
    for ( double& sample : samples )
    {
        sample /= 32768.0;
        energy += sample * sample;
    }
    double first = -1;
    double last = -1;
    int periods = -1;
    for ( std::size_t i = 1; i < samples.size(); ++i )
    {
        if ( samples[i - 1] >= 0 || samples[i] < 0 )
            continue;
        const double at = double(i - 1) + samples[i - 1] / (samples[i - 1] - samples[i]);
        if ( first < 0 )
            first = at;
        last = at;
        ++periods;
    }
    AudioHeard heard;
    heard.rms = std::sqrt(energy / double(samples.size()));
    heard.frequencyHz = periods > 0 ? periods * Rate / (last - first) : 0.0;
    return heard;
}
