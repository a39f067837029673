#pragma once

// The media contents of a Jingle session (XEP-0166) as the program's session
// description holds them, and back: the RTP description (XEP-0167) with its
// payload types, their parameters and feedback (XEP-0293) and rtcp-mux; the
// ICE-UDP transport (XEP-0176) with its candidates; the DTLS fingerprint
// (XEP-0320); the BUNDLE group (XEP-0338). Elements it does not know are
// passed over; a content without an RTP description or an ICE-UDP
// transport is left out.
//
// Directions are those of the side that wrote the description, as its SDP
// says them: the initiator's "sendonly" is senders='initiator', and so is
// the responder's "recvonly".

#include "media/SessionDescription.h"
#include "messaging/xmpp/XmppElement.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Jingle
{

inline constexpr char Ns[] = "urn:xmpp:jingle:1";
inline constexpr char RtpNs[] = "urn:xmpp:jingle:apps:rtp:1";
inline constexpr char FeedbackNs[] = "urn:xmpp:jingle:apps:rtp:rtcp-fb:0";
inline constexpr char IceUdpNs[] = "urn:xmpp:jingle:transports:ice-udp:1";
inline constexpr char DtlsNs[] = "urn:xmpp:jingle:apps:dtls:0";
inline constexpr char GroupingNs[] = "urn:xmpp:jingle:apps:grouping:0";
inline constexpr char ErrorsNs[] = "urn:xmpp:jingle:errors:1";

// Which side of the session wrote a description.
enum class Side
{
    Initiator,
    Responder
};

// The <content/> elements, then the BUNDLE <group/> when there is one.
std::string ContentsXml(const SessionDescription& description, Side writer);
// What a <jingle/> element holds, written by that side.
SessionDescription ReadContents(const XmppElement& jingle, Side writer);

// One <content/> that carries only a transport with one candidate, as
// transport-info trickles it; ufrag and pwd are repeated from the content.
std::string CandidateXml(const MediaContent& content, const MediaCandidate& candidate, Side writer);
// The candidates of transport-info, with the names of their contents.
std::vector<std::pair<std::string, MediaCandidate>> ReadCandidates(const XmppElement& jingle);
// A candidate element; nothing when a required attribute is missing or wrong.
std::optional<MediaCandidate> ReadCandidate(const XmppElement& candidate);

// The condition of the <reason/> that parent holds ("success", "decline" ...):
// its first child but <text/>; otherwise when there is none.
wxString ReasonOf(const XmppElement& parent, const wxString& otherwise);

} // namespace Jingle
