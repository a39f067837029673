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

// The two pipelines of a bare path, as a call's two ends are: the sender's
// and the receiver's, stopped together.
class BarePair
{
public:
    BarePair() = default;
    ~BarePair();
    BarePair(const BarePair&) = delete;
    BarePair& operator=(const BarePair&) = delete;

    bool IsBuilt() const { return m_sender && m_receiver; }
    // The receiver first, so that the first packets find it listening.
    void Play();

protected:
    // The receiver reads `socket` (at its element "network") and ends in
    // `sink`, after its element named `last`. False, with the pair, the
    // socket and the sink released, when either pipeline is missing.
    bool Complete(GSocket* socket, GstElement* sink, const char* last);

    GstElementPtr m_sender;
    GstElementPtr m_receiver;
};
