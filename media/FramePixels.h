#pragma once

// Reading what a sink shows: the colour of the last frame it was given, at a
// point of the frame, whatever the frame's format. For tests, and for the
// panel's checks of what its window shows.

#include "media/MediaCall.h"

#include <optional>

typedef struct _GstElement GstElement;

// Nothing before the first frame, outside the frame, or for a sink that keeps
// no last sample. A frame that is not RGB is converted, which takes a moment.
std::optional<RgbColour> LastFramePixel(GstElement* sink, int x, int y);
