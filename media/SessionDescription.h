#pragma once

// A video call's session description as both of its carriers need it: SDP
// (what GStreamer's webrtcbin reads and writes) and Jingle (what the XMPP side
// sends). Only what a call uses is kept: contents with their codecs, the ICE
// and DTLS parameters and the candidates. No GStreamer here.

#include <cstddef>
#include <optional>
#include <stdexcept>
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

struct MediaFeedback
{
    std::string type;             // "nack", "ccm"
    std::string subtype;          // "", "pli", "fir"
};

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
    std::vector<std::pair<std::string, std::string>> ssrcs; // (ssrc, "cname:..."), may stay empty
};

struct SessionDescription
{
    std::vector<MediaContent> contents;
    std::vector<std::string> bundle;   // mids of a=group:BUNDLE, empty when none
};

// A description that cannot be read; what() names the offending line.
class SdpError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Tolerant: unknown lines are ignored; a malformed line that matters (m=,
// a=rtpmap, a=candidate, a=fingerprint) and a text without any m= line throw
// SdpError. Lines may end in CRLF or LF.
SessionDescription ParseSdp(const std::string& sdp);

// An SDP that webrtcbin accepts as a remote description.
std::string WriteSdp(const SessionDescription& description);

// One candidate as SDP writes it after "a=" ("candidate:1 1 UDP 2015363327
// 127.0.0.1 47543 typ host"), and back. Parsing gives nothing for a line that
// is not a well-formed candidate; the id, which SDP lacks, is derived from the
// candidate itself, so the same candidate always gets the same one.
std::optional<MediaCandidate> ParseCandidate(const std::string& line);
std::string WriteCandidate(const MediaCandidate& candidate);

// The length in bytes of a certificate fingerprint made with the named hash,
// whatever its case: 32, 48 or 64 for sha-256, sha-384 and sha-512; nothing
// for any other (sha-1 and md5 are too weak to name a certificate by).
std::optional<std::size_t> FingerprintLength(const std::string& hash);

// Why a peer's description cannot protect the call's media, or nothing when
// it can: each content names the certificate the peer will present with a
// strong hash and a well-formed value, and takes a DTLS role that fits an
// offer (actpass) or an answer (active or passive).
std::optional<std::string> WhyUntrusted(const SessionDescription& remote, bool isOffer);
