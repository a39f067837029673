/*
 * Notes when frames pass a pad or reach a sink, and when a frame of an expected colour first does.
 * Pad probes and handoff signals both end in OnFrame, which gets the colour of one pixel near the
 * frame's corner. OnFrame runs on streaming threads while Expect and the readers are called from
 * elsewhere, so a mutex guards the shared times and the expected colour.
 */
#include "FrameWatch.h"

#include "media/GstPointers.h"

#include <gst/video/video.h>

#include <algorithm>
#include <cstdlib>

namespace
{

constexpr int CornerX = 16;
constexpr int CornerY = 16;

std::uint8_t Clamped(double value)
{
    return static_cast<std::uint8_t>(std::clamp(value, 0.0, 255.0));
}

// The pixel at the corner of a decoded or raw camera frame (I420, limited
// range BT.601, as the encoder takes and the decoder gives).
std::optional<RgbColour> CornerOf(GstPad* pad, GstBuffer* buffer)
{
    // The caps give the frame's size, strides and format. Without them, or in a format other than
    // I420, the frame has no colour but still counts as an arrival.
    GstCapsPtr caps(gst_pad_get_current_caps(pad));
    GstVideoInfo info;
    if ( !caps || !gst_video_info_from_caps(&info, caps.get())
         || GST_VIDEO_INFO_FORMAT(&info) != GST_VIDEO_FORMAT_I420 )
        return std::nullopt;
    GstVideoFrame frame;
    if ( !gst_video_frame_map(&frame, &info, buffer, GST_MAP_READ) )
        return std::nullopt;
    const auto sample = [&frame](int plane, int x, int y)
    {
        const guint8* data = static_cast<const guint8*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, plane));
        return data[y * GST_VIDEO_FRAME_PLANE_STRIDE(&frame, plane) + x] + 0.0;
    };
    // Limited range puts black at 16 and white at 235: a luma sample of 235 gives 1.164 * 219 =
    // 254.9, and with both chroma samples at 128 each channel becomes 254.
    const double luma = 1.164 * (sample(0, CornerX, CornerY) - 16);
    // I420 halves the chroma planes both ways, so the pixel at 16, 16 has its chroma at 8, 8.
    const double u = sample(1, CornerX / 2, CornerY / 2) - 128;
    const double v = sample(2, CornerX / 2, CornerY / 2) - 128;
    gst_video_frame_unmap(&frame);
    return RgbColour{ Clamped(luma + 1.596 * v), Clamped(luma - 0.392 * u - 0.813 * v),
                      Clamped(luma + 2.017 * u) };
}

GstPadProbeReturn OnPadBuffer(GstPad* pad, GstPadProbeInfo* info, gpointer watch)
{
    static_cast<FrameWatch*>(watch)->OnFrame(CornerOf(pad, GST_PAD_PROBE_INFO_BUFFER(info)));
    return GST_PAD_PROBE_OK;
}

void OnHandoff(GstElement*, GstBuffer* buffer, GstPad* pad, gpointer watch)
{
    static_cast<FrameWatch*>(watch)->OnFrame(CornerOf(pad, buffer));
}

} // anonymous namespace

bool SameColour(const RgbColour& a, const RgbColour& b)
{
    // Lossy coding shifts colours, so each channel may differ by up to 40: 200 matches 160 but not
    // 159.
    const auto near = [](int x, int y) { return std::abs(x - y) <= 40; };
    return near(a.red, b.red) && near(a.green, b.green) && near(a.blue, b.blue);
}

void FrameWatch::WatchPad(GstPad* pad)
{
    // The watch is passed as a bare pointer, so it must outlive the flow of buffers through the
    // pad.
    gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER, OnPadBuffer, this, nullptr);
}

void FrameWatch::WatchSink(GstElement* fakesink)
{
    g_object_set(fakesink, "signal-handoffs", TRUE, nullptr);
    g_signal_connect(fakesink, "handoff", G_CALLBACK(OnHandoff), this);
}

void FrameWatch::Expect(const RgbColour& colour)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_expected = colour;
    // Forgets the previous match, so the same watch can time one switch after another. The first
    // frame's time stays.
    m_expectedSeen.reset();
}

std::optional<BenchClock::time_point> FrameWatch::FirstFrame() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_firstFrame;
}

std::optional<BenchClock::time_point> FrameWatch::ExpectedColourSeen() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_expectedSeen;
}

void FrameWatch::OnFrame(const std::optional<RgbColour>& corner)
{
    // Taken before the lock, so that waiting for a reader does not delay the recorded time.
    const BenchClock::time_point now = BenchClock::now();
    std::lock_guard<std::mutex> lock(m_mutex);
    if ( !m_firstFrame )
        m_firstFrame = now;
    // Only the first match after Expect is kept; later frames of the same colour leave its time
    // alone.
    if ( m_expected && !m_expectedSeen && corner && SameColour(*corner, *m_expected) )
        m_expectedSeen = now;
}
