#pragma once

// What a program is and can do: the identities and features that service
// discovery (XEP-0030) tells whoever asks, and the entity capabilities
// (XEP-0115) that its presence announces, so that a client that has seen
// the same capabilities before (its call button needs jingle, ice-udp, rtp,
// audio, video and dtls) knows them without asking.

#include "messaging/xmpp/StropheStream.h"

#include <string>
#include <vector>

struct XmppIdentity
{
    std::string category; // "client"
    std::string type;     // "pc", "bot" ...
    std::string name;     // shown to people, e.g. "VantorVideo"; in no language in particular (no xml:lang)
};

class XmppCapabilities
{
public:
    inline static constexpr char DiscoInfoNs[] = "http://jabber.org/protocol/disco#info";
    inline static constexpr char CapsNs[] = "http://jabber.org/protocol/caps";

    // node: a URI that names the program ("https://vantorvideo.example.org/panel").
    XmppCapabilities(std::string node, std::vector<XmppIdentity> identities, std::vector<std::string> features);

    // A program of ours: that identity, with the features both programs
    // have (Features()).
    static XmppCapabilities OfProgram(std::string node, XmppIdentity identity);
    // What both programs do: video calls over Jingle, with audio, as
    // standard clients place them; pings; this discovery.
    static const std::vector<std::string>& Features();

    // The verification string of XEP-0115 (section 5.1; there are no
    // extended forms): identities, then features, each sorted, SHA-1, base64.
    static std::string Ver(const std::vector<XmppIdentity>& identities, const std::vector<std::string>& features);

    const std::string& Ver() const { return m_ver; }
    // Whether a disco#info request for that node (empty: none) asks about us.
    bool Answers(const std::string& node) const;
    // The disco#info <query/> answering a request for that node.
    std::string InfoQuery(const std::string& node) const;
    // The initial presence, announcing these capabilities.
    std::string Presence() const;
    // The account, its initial presence announcing these capabilities.
    XmppAccount Announcing(XmppAccount account) const;

private:
    std::string m_node;
    std::vector<XmppIdentity> m_identities;
    std::vector<std::string> m_features;
    std::string m_ver;
};
