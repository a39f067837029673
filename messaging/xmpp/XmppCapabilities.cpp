/*
 * Describes a program to other XMPP clients from one set of identities and features that is fixed
 * when the object is built. The constructor hashes that set into a verification string. Presence
 * announces the string under the program's node, Answers recognises a request that quotes it back,
 * and InfoQuery lists the set it was made from. The hash is taken over sorted copies, while
 * InfoQuery writes the entries in the order they were given.
 */
#include "messaging/xmpp/XmppCapabilities.h"

#include "messaging/xmpp/XmppStanza.h"

#include <openssl/evp.h>

#include <algorithm>
#include <tuple>

namespace
{

std::string Attr(const char* name, const std::string& value)
{
    return XmppStanza::Attr(name, wxString::FromUTF8(value));
}

std::string Base64Sha1(const std::string& text)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if ( !EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha1(), nullptr) )
        return std::string();
    // The size is that of the base64 text plus the terminating NUL that EVP_EncodeBlock writes. A
    // SHA-1 digest has 20 bytes, so 4 * (22 / 3) + 1 = 29. The call returns 28, and the resize
    // below cuts the NUL off.
    std::string encoded(4 * ((length + 2) / 3) + 1, '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(&encoded[0]), digest,
                                        static_cast<int>(length));
    encoded.resize(written > 0 ? static_cast<size_t>(written) : 0);
    return encoded;
}

} // anonymous namespace

// Members are initialised in the order the class declares them, so m_ver has to stay declared
// last: it is computed from the two lists after they have been moved into place.
XmppCapabilities::XmppCapabilities(std::string node, std::vector<XmppIdentity> identities,
                                   std::vector<std::string> features)
    : m_node(std::move(node)),
      m_identities(std::move(identities)),
      m_features(std::move(features)),
      m_ver(Ver(m_identities, m_features))
{
}

XmppCapabilities XmppCapabilities::OfProgram(std::string node, XmppIdentity identity)
{
    return XmppCapabilities(std::move(node), { std::move(identity) }, Features());
}

const std::vector<std::string>& XmppCapabilities::Features()
{
    static const std::vector<std::string> features = {
        DiscoInfoNs,
        "urn:xmpp:jingle:1",
        "urn:xmpp:jingle:apps:rtp:1",
        "urn:xmpp:jingle:apps:rtp:audio",
        "urn:xmpp:jingle:apps:rtp:video",
        "urn:xmpp:jingle:transports:ice-udp:1",
        "urn:xmpp:jingle:apps:dtls:0",
        "urn:xmpp:jingle-message:0",
        "urn:xmpp:jingle:apps:grouping:0",
        "urn:xmpp:jingle:apps:rtp:rtcp-fb:0",
        "urn:xmpp:ping",
        CapsNs,
    };
    return features;
}

// Strings compare byte by byte, as the XEP's "i;octet" collation does.
std::string XmppCapabilities::Ver(const std::vector<XmppIdentity>& identities,
                                  const std::vector<std::string>& features)
{
    // Sorting makes the hash independent of the order the caller lists things in.
    std::vector<XmppIdentity> sortedIdentities = identities;
    std::sort(sortedIdentities.begin(), sortedIdentities.end(), [](const XmppIdentity& a, const XmppIdentity& b)
    {
        return std::tie(a.category, a.type, a.name) < std::tie(b.category, b.type, b.name);
    });
    std::vector<std::string> sortedFeatures = features;
    std::sort(sortedFeatures.begin(), sortedFeatures.end());

    std::string text;
    // A client/pc identity named VantorVideo adds "client/pc//VantorVideo<". The double slash
    // encloses the empty language.
    for ( const XmppIdentity& identity : sortedIdentities )
        text += identity.category + '/' + identity.type + "//" + identity.name + '<'; // no xml:lang
    for ( const std::string& feature : sortedFeatures )
        text += feature + '<';
    return Base64Sha1(text);
}

bool XmppCapabilities::Answers(const std::string& node) const
{
    // A request quoting a different hash, such as that of another feature set, is not answered as
    // ours.
    return node.empty() || node == m_node + '#' + m_ver;
}

std::string XmppCapabilities::InfoQuery(const std::string& node) const
{
    std::string xml = "<query" + Attr("xmlns", DiscoInfoNs);
    // The reply repeats the node it was asked for, and has no node attribute if the request had
    // none.
    if ( !node.empty() )
        xml += Attr("node", node);
    xml += '>';
    for ( const XmppIdentity& identity : m_identities )
    {
        xml += "<identity" + Attr("category", identity.category) + Attr("type", identity.type);
        if ( !identity.name.empty() )
            xml += Attr("name", identity.name);
        xml += "/>";
    }
    for ( const std::string& feature : m_features )
        xml += "<feature" + Attr("var", feature) + "/>";
    return xml + "</query>";
}

std::string XmppCapabilities::Presence() const
{
    return "<presence><c" + Attr("xmlns", CapsNs) + Attr("hash", "sha-1") + Attr("node", m_node)
           + Attr("ver", m_ver) + "/></presence>";
}

XmppAccount XmppCapabilities::Announcing(XmppAccount account) const
{
    // The account is a copy, so the caller's own presence stays as it was.
    account.presence = Presence();
    return account;
}
