#pragma once

// What the strict standard clients (Conversations, Monal, Movim, Dino)
// require of a call's stanzas, read from the elements themselves rather
// than through the program's own translation. Each check gives the faults it
// found as sentences; none: the stanza passes.

#include "messaging/xmpp/XmppStanza.h"

#include <set>
#include <string>
#include <vector>

namespace StrictChecks
{

// The media ("audio", "video") of the RTP descriptions directly inside an
// element: a proposal, or a content.
std::set<std::string> DescribedMedia(const XmppElement& element);
// The media of all the contents of a <jingle/>.
std::set<std::string> ContentMedia(const XmppElement& jingle);

// A Jingle Message Initiation proposal: a chat message to a bare JID with a
// store hint and a UUID for an id.
std::vector<std::string> CheckProposal(const XmppStanza::Received& message, const XmppElement& propose);

// Whether a content of the <jingle/> has no DTLS fingerprint of sha-256 or
// stronger: the session must not go on.
std::vector<std::string> MissingFingerprints(const XmppElement& jingle);

// The initiator's session-initiate, but for its media and fingerprints:
// initiator named (as the sender), setup='actpass', rtcp-mux, feedback on
// the video codecs, a BUNDLE group offered when bundle is true.
std::vector<std::string> CheckInitiate(const XmppStanza::Received& iq, const XmppElement& jingle, bool bundle);

// The responder's session-accept: a setup of active or passive.
std::vector<std::string> CheckAccept(const XmppElement& jingle);

// The verification string of XEP-0115 over a disco#info <query/>, without
// extended forms: identities ("category/type/lang/name") and features,
// each sorted, each followed by "<", SHA-1, base64.
std::string CapsVersion(const XmppElement& query);

// "AB:CD:..." of a PEM certificate's DER bytes; empty when it does not read.
std::string Sha256Fingerprint(const std::string& pem);

} // namespace StrictChecks
