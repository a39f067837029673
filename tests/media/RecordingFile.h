#pragma once

// What a recording on disk holds, as a player would find it: opened and
// decoded to its first frame by a small GStreamer pipeline of the test's.

#include "media/MediaCall.h"

#include <wx/string.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

struct RecordingFile
{
    bool opens = false;                 // demuxed and its first frame decoded
    std::chrono::milliseconds duration{ -1 }; // -1: the file states none
    bool seekable = false;
    std::optional<RgbColour> corner;    // near the first frame's top left corner
    std::vector<std::string> tracks;    // their media types ("video/x-vp8"), in order
};

RecordingFile ReadRecordingFile(const wxString& path);

// Whether the colour is the expected one, give or take what VP8 changes.
bool NearColour(const std::optional<RgbColour>& colour, const RgbColour& expected);
