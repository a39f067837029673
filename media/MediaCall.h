#pragma once

// What both ends of a video call share: how they reach each other and what
// they tell their owner.

#include "media/SessionDescription.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct IceSettings
{
    std::string stunServer;                // "stun://host:port"; empty: none
    std::vector<std::string> turnServers;  // "turn://user:password@host:port" (or turns://)
    // The addresses to gather candidates on; empty: every address of the
    // machine. Tests without a network give { "127.0.0.1" }.
    std::vector<std::string> localAddresses;
};

struct RgbColour
{
    std::uint8_t red = 0, green = 0, blue = 0;
};

// Every hook runs on the main loop, never inside a call of its owner's, and
// not at all once the sender or receiver is gone. A hook may destroy it.
struct MediaCallHooks
{
    // The sender's offer, or the receiver's answer, once it is in force here.
    std::function<void(const SessionDescription& description)> description;
    // A local ICE candidate for the content of that name, after the description.
    std::function<void(const std::string& content, const MediaCandidate& candidate)> localCandidate;
    // ICE and DTLS are up: media flows.
    std::function<void()> connected;
    // The call cannot go on (a description refused, the connection lost...).
    std::function<void(const std::string& reason)> failed;
    // The peer's description or certificate cannot be trusted: the call is
    // over, and nothing of it was shown or sent (its owner ends the session
    // with security-error). Without this hook, failed is told instead.
    std::function<void(const std::string& reason)> untrusted;
};
