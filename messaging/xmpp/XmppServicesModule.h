#pragma once

// The STUN and TURN servers that our XMPP server offers for calls (External
// Service Discovery, XEP-0215): asked for as soon as we are signed in, and
// again with every new sign-in. Until the answer comes, and when the server
// offers nothing or refuses, calls gather host candidates only.
//
// A restricted service offered without its username and password is left
// out: we do not ask for credentials separately, as the servers we know hand
// them out with the list.

#include "media/MediaCall.h"
#include "messaging/xmpp/XmppModule.h"

#include <chrono>

namespace ExternalServices
{

inline constexpr char Ns[] = "urn:xmpp:extdisco:2";
// Bounds what a server's list can make a call try.
inline constexpr size_t MaxEntries = 32;
inline constexpr size_t MaxTurnServers = 4;

// The servers of a <services/> element that a call may use at `now`: the
// first STUN service over UDP as "stun://host:port", and every TURN service
// (turn, turns) with its credentials as "turn://user:password@host:port",
// user and password URL-escaped. An entry that has expired, or whose host,
// port or credentials cannot make a well-formed address, is left out.
IceSettings IceSettingsOf(const XmppElement& services, std::chrono::system_clock::time_point now);

} // namespace ExternalServices

class XmppServicesModule : public XmppModule
{
public:
    explicit XmppServicesModule(XmppOutlet& outlet) : m_outlet(outlet) {}

    bool Handle(const XmppInbound& inbound) override;
    void LinkStateChanged(XmppLinkState state) override;

    // What the next call is given: the offered servers that have not expired.
    IceSettings Ice() const;

private:
    XmppOutlet& m_outlet;
    wxString m_requestId;   // of the question under way
    XmppElement m_services; // the server's last answer (empty: none)
};
