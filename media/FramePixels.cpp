#include "media/FramePixels.h"

#include "media/GstPointers.h"

#include <gst/video/video.h>

std::optional<RgbColour> LastFramePixel(GstElement* sink, int x, int y)
{
    GstSample* last = nullptr;
    g_object_get(sink, "last-sample", &last, nullptr);
    GstSamplePtr sample(last);
    if ( !sample )
        return std::nullopt;
    GstVideoInfo info;
    if ( !gst_video_info_from_caps(&info, gst_sample_get_caps(sample.get())) )
        return std::nullopt;
    if ( GST_VIDEO_INFO_FORMAT(&info) != GST_VIDEO_FORMAT_RGB )
    {
        GstCapsPtr rgb(gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "RGB",
                                           "width", G_TYPE_INT, GST_VIDEO_INFO_WIDTH(&info),
                                           "height", G_TYPE_INT, GST_VIDEO_INFO_HEIGHT(&info),
                                           nullptr));
        sample.reset(gst_video_convert_sample(sample.get(), rgb.get(), GST_SECOND, nullptr));
        if ( !sample || !gst_video_info_from_caps(&info, gst_sample_get_caps(sample.get())) )
            return std::nullopt;
    }
    if ( x < 0 || y < 0 || x >= GST_VIDEO_INFO_WIDTH(&info) || y >= GST_VIDEO_INFO_HEIGHT(&info) )
        return std::nullopt;
    GstVideoFrame frame;
    if ( !gst_video_frame_map(&frame, &info, gst_sample_get_buffer(sample.get()), GST_MAP_READ) )
        return std::nullopt;
    const guint8* pixel = static_cast<const guint8*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0))
        + y * GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0) + x * 3;
    const RgbColour colour{ pixel[0], pixel[1], pixel[2] };
    gst_video_frame_unmap(&frame);
    return colour;
}
