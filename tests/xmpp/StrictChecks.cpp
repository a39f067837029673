/*
 * Walks the elements of call stanzas and collects a sentence for each rule they break, carrying on
 * after a fault so that one run can report several. The checks of a <jingle/> go through
 * ForEachContent, which also makes the label that opens their sentences. MissingFingerprints
 * reports an absent or weak fingerprint, while CheckInitiate and CheckAccept judge only the setup
 * of one that is there. CapsVersion and Sha256Fingerprint compute their hashes directly with GLib.
 * Nothing is kept between calls.
 */
#include "StrictChecks.h"

#include "messaging/Jid.h"
#include "messaging/xmpp/JingleContent.h"

#include <gio/gio.h>

#include <algorithm>

namespace StrictChecks
{

namespace
{

std::string Utf8(const wxString& text)
{
    return text.utf8_string();
}

bool IsIn(const XmppElement& element, const char* name, const char* ns)
{
    return element.name == name && Utf8(element.Attribute("xmlns")) == ns;
}

// Children of other names, such as a <group/>, are passed over. A return inside visit ends the
// work on that content only, and the next one still gets its turn. Without contents, visit is not
// called at all.
template<typename Visit>
void ForEachContent(const XmppElement& jingle, Visit visit)
{
    for ( const XmppElement& content : jingle.children )
    {
        if ( content.name == "content" )
            visit(content, "content '" + Utf8(content.Attribute("name")) + "'");
    }
}

// Null when the content has no ICE-UDP transport or that transport has no fingerprint. The pointer
// leads into content's own tree, so it is good only as long as content is.
const XmppElement* Fingerprint(const XmppElement& content)
{
    const XmppElement* transport = content.Child("transport", Jingle::IceUdpNs);
    return transport ? transport->Child("fingerprint", Jingle::DtlsNs) : nullptr;
}

} // anonymous namespace

std::set<std::string> DescribedMedia(const XmppElement& element)
{
    std::set<std::string> media;
    for ( const XmppElement& child : element.children )
    {
        if ( IsIn(child, "description", Jingle::RtpNs) )
            media.insert(Utf8(child.Attribute("media")));
    }
    return media;
}

// A set, so a call with one audio and two video contents gives just "audio" and "video".
std::set<std::string> ContentMedia(const XmppElement& jingle)
{
    std::set<std::string> media;
    ForEachContent(jingle, [&](const XmppElement& content, const std::string&)
    {
        const std::set<std::string> described = DescribedMedia(content);
        media.insert(described.begin(), described.end());
    });
    return media;
}

std::vector<std::string> CheckProposal(const XmppStanza::Received& message, const XmppElement& propose)
{
    std::vector<std::string> faults;
    const std::string what = "the proposal " + Utf8(propose.Attribute("id")) + " from " + Utf8(message.From());
    if ( message.Type() != "chat" )
        faults.push_back(what + " is a message of type '" + Utf8(message.Type()) + "', not 'chat'");
    if ( !message.Child("store", XmppStanza::HintsNs) )
        faults.push_back(what + " has no <store/> hint");
    // "bob@localhost" passes; "bob@localhost/phone" has the resource "phone" and is a fault.
    if ( !Jid(message.Attribute("to")).Resource().empty() )
        faults.push_back(what + " went to the full JID " + Utf8(message.Attribute("to")) + ", not the bare one");
    if ( !g_uuid_string_is_valid(propose.Attribute("id").utf8_str()) )
        faults.push_back(what + " has an id that is not a UUID");
    if ( !DescribedMedia(propose).count("video") )
        faults.push_back(what + " has no video description");
    return faults;
}

std::vector<std::string> MissingFingerprints(const XmppElement& jingle)
{
    std::vector<std::string> faults;
    ForEachContent(jingle, [&](const XmppElement& content, const std::string& what)
    {
        const XmppElement* fingerprint = Fingerprint(content);
        // Stays empty without a fingerprint, but the first branch below catches that case, so a
        // content gets one fault at most. The names are compared exactly as written: 'sha-1' is
        // reported as weaker than sha-256.
        const std::string hash = fingerprint ? Utf8(fingerprint->Attribute("hash")) : std::string();
        if ( !fingerprint || fingerprint->text.empty() )
            faults.push_back(what + " has no DTLS fingerprint");
        else if ( hash != "sha-256" && hash != "sha-384" && hash != "sha-512" )
            faults.push_back(what + " has a fingerprint of hash '" + hash + "', weaker than sha-256");
    });
    return faults;
}

std::vector<std::string> CheckInitiate(const XmppStanza::Received& iq, const XmppElement& jingle, bool bundle)
{
    std::vector<std::string> faults;
    const wxString initiator = jingle.Attribute("initiator");
    // The whole JIDs are compared, resource included: "alice@localhost" does not match a sender
    // "alice@localhost/pc".
    if ( initiator.empty() )
        faults.push_back("session-initiate names no initiator");
    else if ( initiator != iq.From() )
        faults.push_back("session-initiate names the initiator " + Utf8(initiator) + " but comes from "
                         + Utf8(iq.From()));
    ForEachContent(jingle, [&](const XmppElement& content, const std::string& what)
    {
        const XmppElement* fingerprint = Fingerprint(content);
        // The offer has to leave the DTLS role open with 'actpass', so that the answer can pick
        // one; CheckAccept looks at that pick.
        if ( fingerprint && fingerprint->Attribute("setup") != "actpass" )
            faults.push_back(what + " has setup='" + Utf8(fingerprint->Attribute("setup")) + "', not 'actpass'");
        const XmppElement* description = content.Child("description", Jingle::RtpNs);
        // A content without an RTP description carries no media to judge here, so the rules below
        // do not apply to it.
        if ( !description )
            return;
        if ( !description->Child("rtcp-mux") )
            faults.push_back(what + " offers no rtcp-mux");
        // rtcp-mux is asked of every RTP content, feedback only of video.
        if ( description->Attribute("media") != "video" )
            return;
        // One payload type with an rtcp-fb is enough; the others may go without. An rtcp-fb placed
        // directly under the description does not count.
        bool feedback = false;
        for ( const XmppElement& payload : description->children )
            feedback = feedback || (payload.name == "payload-type" && payload.Child("rtcp-fb", Jingle::FeedbackNs));
        if ( !feedback )
            faults.push_back(what + " has no rtcp-fb on its video codecs");
    });
    // Asked once, outside the loop, because the group is a child of the <jingle/> and not of a
    // content.
    if ( bundle && !jingle.Child("group", Jingle::GroupingNs) )
        faults.push_back("session-initiate offers no BUNDLE group");
    return faults;
}

std::vector<std::string> CheckAccept(const XmppElement& jingle)
{
    std::vector<std::string> faults;
    ForEachContent(jingle, [&](const XmppElement& content, const std::string& what)
    {
        const XmppElement* fingerprint = Fingerprint(content);
        const wxString setup = fingerprint ? fingerprint->Attribute("setup") : wxString();
        // 'actpass' is a fault here, since an answer must settle on one role.
        if ( fingerprint && setup != "active" && setup != "passive" )
            faults.push_back(what + " of the answer has setup='" + Utf8(setup) + "'");
    });
    return faults;
}

std::string CapsVersion(const XmppElement& query)
{
    std::vector<std::string> identities, features;
    for ( const XmppElement& child : query.children )
    {
        // The slashes are kept even when a part is empty: category client, type pc, no language
        // and the name Test give "client/pc//Test".
        if ( child.name == "identity" )
            identities.push_back(Utf8(child.Attribute("category") + "/" + child.Attribute("type") + "/"
                                      + child.Attribute("xml:lang") + "/" + child.Attribute("name")));
        else if ( child.name == "feature" )
            features.push_back(Utf8(child.Attribute("var")));
    }
    // Sorting makes the result independent of the order in the query. std::string compares byte by
    // byte, without regard to locale, which both ends need to reach the same hash.
    std::sort(identities.begin(), identities.end());
    std::sort(features.begin(), features.end());
    // The identity "client/pc//Test" with the features b and a gives "client/pc//Test<a<b<".
    std::string text;
    for ( const std::string& identity : identities )
        text += identity + "<";
    for ( const std::string& feature : features )
        text += feature + "<";
    GChecksum* checksum = g_checksum_new(G_CHECKSUM_SHA1);
    g_checksum_update(checksum, reinterpret_cast<const guchar*>(text.data()), text.size());
    guint8 digest[20];
    // Goes in as the room in digest and comes back as the number of bytes written. The 20 bytes of
    // SHA-1 become 28 characters of base64.
    gsize length = sizeof(digest);
    g_checksum_get_digest(checksum, digest, &length);
    g_checksum_free(checksum);
    gchar* encoded = g_base64_encode(digest, length);
    // Copied before the buffer, which belongs to the caller, is freed.
    const std::string version = encoded;
    g_free(encoded);
    return version;
}

std::string Sha256Fingerprint(const std::string& pem)
{
    // A length of -1 means that the text ends at its NUL. With no error asked for, unreadable PEM
    // shows only as a null certificate.
    GTlsCertificate* certificate = g_tls_certificate_new_from_pem(pem.c_str(), -1, nullptr);
    if ( !certificate )
        return std::string();
    GByteArray* der = nullptr;
    // g_object_get hands out a reference of its own, so the DER bytes outlive the certificate
    // released next and need their own unref once they are hashed.
    g_object_get(certificate, "certificate", &der, nullptr);
    g_object_unref(certificate);
    if ( !der )
        return std::string();
    GChecksum* checksum = g_checksum_new(G_CHECKSUM_SHA256);
    g_checksum_update(checksum, der->data, der->len);
    g_byte_array_unref(der);
    guint8 digest[32];
    gsize length = sizeof(digest);
    g_checksum_get_digest(checksum, digest, &length);
    g_checksum_free(checksum);
    std::string text;
    for ( gsize i = 0; i < length; ++i )
    {
        static const char Hex[] = "0123456789ABCDEF";
        // Colons go between bytes only, so 32 bytes make 64 digits and 31 colons, 95 characters in
        // all.
        if ( i )
            text += ':';
        // High half first: the byte 0xAB gives 10 and 11, hence "AB".
        text += Hex[digest[i] >> 4];
        text += Hex[digest[i] & 15];
    }
    return text;
}

} // namespace StrictChecks
