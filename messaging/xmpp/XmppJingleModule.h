#pragma once

// Jingle sessions (XEP-0166) that carry RTP media over ICE-UDP: either side
// of one. As initiator we send session-initiate with our offer and hear
// session-accept; as responder we hear session-initiate (from those the
// owner accepts; anyone else gets session-terminate with "decline") and
// answer with session-accept. Candidates trickle both ways in
// transport-info; either side ends with session-terminate and a reason.
// Every request is answered; one for a session we do not have gets
// item-not-found. A session is known by its peer (the contact) and its sid
// together: two peers may pick the same sid. The media themselves are the
// owner's: this module only carries descriptions and candidates
// (JingleContent.h).

#include "messaging/xmpp/JingleContent.h"
#include "messaging/xmpp/XmppModule.h"

#include <functional>
#include <map>
#include <utility>
#include <vector>

class XmppJingleModule : public XmppModule
{
public:
    struct Session
    {
        wxString sid;
        Jid peer;            // the full address of the other side
        Jingle::Side us;     // our side
    };
    struct Hooks
    {
        // Whether a session that address offers is taken (else it is declined).
        std::function<bool(const Jid& from)> accepts;
        // A session was offered to us: the owner answers with Accept, or Terminate.
        std::function<void(const Session& session, const SessionDescription& offer)> offered;
        // The other side accepted our offer.
        std::function<void(const Session& session, const SessionDescription& answer)> accepted;
        // A candidate of the other side for one of the session's contents.
        std::function<void(const Session& session, const std::string& content, const MediaCandidate& candidate)>
            candidate;
        // The session ended by the other side's word (its reason, "success",
        // "decline" ...), because the stream went ("connectivity-error") or
        // because the other side did ("gone").
        std::function<void(const Session& session, const wxString& reason)> ended;
    };

    static constexpr size_t MaxSessions = 4;

    XmppJingleModule(XmppOutlet& outlet, Hooks hooks) : m_outlet(outlet), m_hooks(std::move(hooks)) {}

    bool Handle(const XmppInbound& inbound) override;
    void LinkStateChanged(XmppLinkState state) override;

    // Offers a session to that full address; sid is the call's id (XEP-0353).
    void Initiate(const Jid& to, const wxString& sid, SessionDescription offer);
    // Our answer to a session that peer offered us.
    void Accept(const Jid& peer, const wxString& sid, SessionDescription answer);
    // One of our candidates; it waits until our description has gone.
    void SendCandidate(const Jid& peer, const wxString& sid, const std::string& content,
                       const MediaCandidate& candidate);
    // Ends the session with that reason ("success", "decline" ...); the
    // owner is not told again.
    void Terminate(const Jid& peer, const wxString& sid, const char* reason);

    // The other side at that address went away (a bare address: all of the
    // contact's): its sessions end with "gone", without a word to it.
    void PeerLeft(const Jid& address);

    // A peer is compared as a contact: any of its sign-ins.
    bool Has(const Jid& peer, const wxString& sid) const { return m_sessions.count(KeyOf(peer, sid)) > 0; }

private:
    // The peer's contact key and the sid.
    using Key = std::pair<wxString, wxString>;
    struct Entry
    {
        Session session;
        SessionDescription local;   // ours, once sent
        bool described = false;     // our description has gone
        std::vector<std::pair<std::string, MediaCandidate>> waiting;  // candidates before that
    };

    static Key KeyOf(const Jid& peer, const wxString& sid) { return Key(peer.Key(), sid); }
    static Key KeyOf(const Session& session) { return KeyOf(session.peer, session.sid); }

    void OnRequest(const XmppInbound& inbound, const XmppElement& jingle);
    void OnSessionRequest(const XmppInbound& inbound, const XmppElement& jingle, const wxString& action,
                          Entry& entry);
    void OnInitiate(const XmppInbound& inbound, const XmppElement& jingle, const wxString& sid);
    void OnAnswerToUs(const XmppInbound& inbound);
    void Describe(Entry& entry, const char* action, const char* ourRole);
    void SendCandidateNow(const Entry& entry, const std::string& content, const MediaCandidate& candidate);
    void SendAction(const Session& session, const char* action, const std::string& inner,
                    const std::string& attributes = std::string());
    // The key by value: it may be the one the map holds.
    void End(Key key, const wxString& reason);

    XmppOutlet& m_outlet;
    Hooks m_hooks;
    std::map<Key, Entry> m_sessions;
    std::map<wxString, Key> m_requests;       // our requests' ids, to their session
};
