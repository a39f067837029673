#pragma once

// What the bare pipelines of these benchmarks are made of: a pipeline from
// its description, and the loopback socket that its receiving side reads.

#include "media/GstPointers.h"

#include <gio/gio.h>

#include <string>

// Null when the description does not make a pipeline.
GstElementPtr LaunchPipeline(const std::string& description);

// A UDP socket on a free port of 127.0.0.1, for the receiver to read; null
// when none can be bound.
GSocket* BoundLoopbackSocket(unsigned short* port);

// Completes a pair of bare pipelines: the receiver reads `socket` (at its
// element "network") and ends in `sink`, after its element named `last`.
// False, with the pair, the socket and the sink released, when either
// pipeline is missing.
bool CompletePair(GstElementPtr& sender, GstElementPtr& receiver, GSocket* socket, GstElement* sink,
                  const char* last);
