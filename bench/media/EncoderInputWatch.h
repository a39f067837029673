#pragma once

// The frames entering the VP8 encoder, where a camera's picture enters the
// video path. The sender keeps its elements to itself, so GStreamer's
// tracing hooks, which hear of every element made in the process, point
// the watch at each encoder made while it exists.

#include "FrameWatch.h"

class EncoderInputWatch : public FrameWatch
{
public:
    // One at a time; the pipelines of the encoders it watches go before it.
    EncoderInputWatch();
    ~EncoderInputWatch();
};
