#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

struct MediaCandidate
{
    int component = 1;            // 1 = RTP (rtcp-mux: only 1)
    std::string foundation;
    unsigned generation = 0;
    std::string id;               // Jingle needs one; SDP has none: made up when missing
    std::string ip;
    int port = 0;
    unsigned long priority = 0;
    std::string protocol = "udp";
    std::string type = "host";    // host, srflx, prflx, relay
    std::string relatedAddress;   // raddr, empty when none
    int relatedPort = 0;          // rport
};
struct MediaFeedback { std::string type; std::string subtype; };  // "nack", "" / "nack", "pli" / "ccm", "fir"
struct MediaCodec
{
    int payloadType = 0;
    std::string name;             // "VP8", "opus"
    int clockRate = 0;
    int channels = 0;             // 0: not given
    std::vector<std::pair<std::string, std::string>> parameters;  // a=fmtp, in order
    std::vector<MediaFeedback> feedback;                          // a=rtcp-fb
};
struct MediaContent
{
    std::string name;             // the mid ("video0", "0" ...); Jingle content name
    std::string media;            // "video", "audio"
    std::string direction;        // "sendrecv", "sendonly", "recvonly", "inactive"
    std::vector<MediaCodec> codecs;
    bool rtcpMux = false;
    std::string iceUfrag, icePwd;
    std::string fingerprintHash;  // "sha-256"
    std::string fingerprint;      // "AB:CD:..."
    std::string setup;            // "actpass", "active", "passive"
    std::vector<MediaCandidate> candidates;
    std::vector<std::pair<std::string, std::string>> ssrcs; // optional, may stay empty
};
struct SessionDescription
{
    std::vector<MediaContent> contents;
    std::vector<std::string> bundle;   // mids of a=group:BUNDLE, empty when none
};
