#pragma once

// A standard client in a test, as strict as Conversations, Monal and Dino
// are with a call, and written apart from the program's own call modules so
// that it checks them: it signs in with the program's link (a TestPeer),
// takes calls offered with Jingle Message Initiation and a Jingle RTP
// session, places calls of its own, and runs the media on a webrtcbin of
// its own (StrictMedia). Like those clients it tells what it can do
// (disco#info, caps in its presence): Jingle RTP audio and video, ICE-UDP,
// DTLS, and BUNDLE grouping unless it ignores BUNDLE. Every check that a
// partner's stanza fails is kept
// as a sentence; a fault that a standard client would not get past (a
// proposal without audio, media other than proposed, no fingerprint) also
// ends the call there, as that client would.

#include "StrictMedia.h"
#include "TestPeer.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class StrictPeer
{
public:
    // How it answers a session offered to it.
    enum class Answering
    {
        AsIs,               // as webrtcbin made the answer, with BUNDLE
        IgnoreBundle,       // no group, a transport of its own per content (Dino 0.4)
        AlteredFingerprint, // one hex digit changed: a man in the middle
        NoFingerprint,      // the fingerprint left out
        Decline             // no session: every proposal is declined, as by its user
    };

    // One call with one contact, either way.
    struct Call
    {
        wxString sid;
        wxString partner;         // the partner's full JID once known, else its bare one
        bool placedByUs = false;
        bool proceeded = false;   // the proposal was answered with proceed
        bool rejected = false;
        bool accepted = false;    // session-accept sent or received
        std::string ended;        // why it ended ("success", "security-error", "reject" ...); empty while it goes on
        std::set<std::string> proposedMedia;
        std::vector<std::string> partnerFingerprints;
        std::unique_ptr<StrictMedia> media;
        // Ours: the description we sent, and the candidates that wait for it.
        bool described = false;
        SessionDescription local;
        std::vector<std::pair<std::string, MediaCandidate>> unsentCandidates;
    };

    StrictPeer(const std::string& user, const std::string& password, unsigned short port, const std::string& cafile,
               Answering answering = Answering::AsIs);

    // Signed in, and it knows its own full JID.
    bool WaitOnline(int timeoutMs = 30000);
    const wxString& Me() const { return m_me; }
    // The stream, with every stanza it received.
    TestPeer& Stanzas() { return m_peer; }

    // Proposes a call with audio and video to a bare JID.
    void Place(const wxString& bareJid);

    // The newest call with that contact, or null.
    const Call* CallWith(const wxString& bareJid) const;
    // Runs the loop until the newest call with that contact makes the test true.
    bool WaitForCall(const wxString& bareJid, const std::function<bool(const Call&)>& test, int timeoutMs);

    // The checks that failed, in order, one a line; empty when none did.
    std::string Faults() const;
    // Where the newest call with that contact stands, in a line, for a
    // failing test to print.
    std::string Progress(const wxString& bareJid) const;

private:
    XmppElement DiscoInfo() const;
    void AnnounceCapabilities();
    void OnStanza(const XmppStanza::Received& stanza);
    void OnCallMessage(const XmppStanza::Received& message);
    void OnPropose(const XmppStanza::Received& message, const XmppElement& propose);
    void OnProceed(const XmppStanza::Received& message, Call& call);
    void OnJingle(const XmppStanza::Received& iq, const XmppElement& jingle);
    void OnInitiate(const XmppStanza::Received& iq, const XmppElement& jingle, Call& call);
    bool RefusedForFingerprints(const XmppElement& jingle, Call& call);
    void OnAccept(const XmppElement& jingle, Call& call);
    void OnIqAnswer(const XmppStanza::Received& iq);
    void Start(Call& call, bool bundle);
    void OnLocalDescription(Call& call, SessionDescription description);
    void SendCandidate(Call& call, const std::string& content, const MediaCandidate& candidate);
    void CheckCertificates(Call& call);
    void Terminate(Call& call, const std::string& reason);
    void End(Call& call, const std::string& reason);
    void SendJingle(const Call& call, const std::string& action, const std::string& attributes,
                    const std::string& inner);
    void SendMessage(const wxString& to, const std::string& inner);
    Call* FindCall(const wxString& sid);
    void Fault(const std::string& text);

    Answering m_answering;
    TestPeer m_peer;
    wxString m_me;
    std::string m_whoAmI;
    unsigned m_nextId = 0;
    struct Request
    {
        wxString sid;
        std::string what; // for an error
    };
    std::map<std::string, Request> m_requests; // by iq id
    std::vector<std::unique_ptr<Call>> m_calls;
    std::vector<std::string> m_faults;
};
