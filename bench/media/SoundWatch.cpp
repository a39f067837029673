/*
 * Turns each buffer a fakesink hands off into an RMS level on the streaming thread and keeps,
 * under a mutex shared with the asking thread, when the first silent one after ExpectSilence
 * passed.
 */
#include "SoundWatch.h"

#include <gst/gst.h>

#include <cmath>
#include <cstdint>

namespace
{

double RmsOf(GstBuffer* buffer)
{
    GstMapInfo map;
    if ( !gst_buffer_map(buffer, &map, GST_MAP_READ) )
        return 1.0; // unread, it does not count as silence
    const auto* samples = reinterpret_cast<const std::int16_t*>(map.data);
    const std::size_t count = map.size / sizeof(std::int16_t);
    double energy = 0;
    for ( std::size_t i = 0; i < count; ++i )
        energy += (samples[i] / 32768.0) * (samples[i] / 32768.0);
    gst_buffer_unmap(buffer, &map);
    // An empty buffer does not count as silence either. Samples all at 65 give 65 / 32768 =
    // 0.00198, just under SilentRms; at 66 they give 0.00201, which is sound.
    return count ? std::sqrt(energy / double(count)) : 1.0;
}

void OnHandoff(GstElement*, GstBuffer* buffer, GstPad*, gpointer watch)
{
    static_cast<SoundWatch*>(watch)->OnBuffer(RmsOf(buffer));
}

} // anonymous namespace

void SoundWatch::WatchSink(GstElement* fakesink)
{
    // A fakesink emits handoff only with this set.
    g_object_set(fakesink, "signal-handoffs", TRUE, nullptr);
    g_signal_connect(fakesink, "handoff", G_CALLBACK(OnHandoff), this);
}

void SoundWatch::ExpectSilence()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_expecting = true;
    m_silenceSeen.reset();
}

std::optional<BenchClock::time_point> SoundWatch::SilenceSeen() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_silenceSeen;
}

void SoundWatch::OnBuffer(double rms)
{
    // Taken before the lock, so that waiting for the mutex does not shift the time.
    const BenchClock::time_point now = BenchClock::now();
    std::lock_guard<std::mutex> lock(m_mutex);
    if ( m_expecting && !m_silenceSeen && rms < SilentRms )
        m_silenceSeen = now;
}
