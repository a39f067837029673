#pragma once

// How the tests and benchmarks wire a sender to a receiver in one process:
// on the loopback address, descriptions and candidates written as SDP and
// read again, as XMPP carries them.

#include "media/MediaCall.h"

namespace TestingSupport
{

inline IceSettings Loopback()
{
    IceSettings ice;
    ice.localAddresses = { "127.0.0.1" };
    return ice;
}

inline SessionDescription Carried(const SessionDescription& description)
{
    return ParseSdp(WriteSdp(description));
}

inline MediaCandidate Carried(const MediaCandidate& candidate)
{
    return *ParseCandidate(WriteCandidate(candidate));
}

} // namespace TestingSupport
