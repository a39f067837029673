// What the programs tell other clients they are and can do: the capabilities
// hash of their presence and the service discovery answer it stands for.

#include "ModuleTesting.h"

#include "messaging/xmpp/XmppIqResponder.h"

#include <gtest/gtest.h>

#include <algorithm>

using TestingSupport::Element;
using TestingSupport::Feed;
using TestingSupport::RecordingOutlet;

namespace
{

// The identity and features of the XEP-0115 worked example (section 5.2).
const XmppIdentity Exodus{ "client", "pc", "Exodus 0.9.1" };
const std::vector<std::string> ExodusFeatures = { "http://jabber.org/protocol/caps",
                                                  "http://jabber.org/protocol/disco#info",
                                                  "http://jabber.org/protocol/disco#items",
                                                  "http://jabber.org/protocol/muc" };

TEST(XmppDiscoveryTest, TheVerificationStringIsTheXepsAndOrderDoesNotMatter)
{
    EXPECT_EQ("QgayPKawpkPSDYmwT/WM94uAlu0=", XmppCapabilities::Ver({ Exodus }, ExodusFeatures));
    std::vector<std::string> reversed(ExodusFeatures.rbegin(), ExodusFeatures.rend());
    EXPECT_EQ("QgayPKawpkPSDYmwT/WM94uAlu0=", XmppCapabilities::Ver({ Exodus }, reversed));

    // Identities sort by category, then type: given in either order, one hash.
    const XmppIdentity bot{ "client", "bot", "Box" };
    const XmppIdentity gateway{ "gateway", "xmpp", "Box" };
    EXPECT_EQ(XmppCapabilities::Ver({ Exodus, gateway, bot }, ExodusFeatures),
              XmppCapabilities::Ver({ gateway, bot, Exodus }, ExodusFeatures));
    EXPECT_NE(XmppCapabilities::Ver({ Exodus }, ExodusFeatures), XmppCapabilities::Ver({ bot }, ExodusFeatures));

    // Our own: SHA-1 and base64 of "client/pc//VantorVideo<" and the sorted
    // features, each followed by "<", as computed apart from the program.
    const XmppCapabilities panel = XmppCapabilities::OfProgram("https://vantorvideo.example.org/panel",
                                                               { "client", "pc", "VantorVideo" });
    EXPECT_EQ("Lu6wDYLmVNIWpL8M/rST1DHRjJQ=", panel.Ver());
}

// What a call button needs, and what the presence says, match the answer.
TEST(XmppDiscoveryTest, ADiscoInfoRequestIsAnsweredForNoNodeAndForOursAlone)
{
    const XmppCapabilities box = XmppCapabilities::OfProgram("https://example.org/box", { "client", "bot", "Box" });
    const std::string capsNode = "https://example.org/box#" + box.Ver();
    const std::string presence = box.Presence();
    EXPECT_EQ("<presence><c xmlns='http://jabber.org/protocol/caps' hash='sha-1' node='https://example.org/box' "
              "ver='" + box.Ver() + "'/></presence>", presence);

    struct Case
    {
        const char* type;
        std::string node; // of the request; empty: none
        bool described;   // else an error of that condition
        const char* condition;
    };
    const Case cases[] = {
        { "get", "", true, nullptr },
        { "get", capsNode, true, nullptr },
        { "get", "https://example.org/box#another-ver", false, "item-not-found" },
        { "set", "", false, "service-unavailable" },
    };
    for ( const Case& c : cases )
    {
        RecordingOutlet outlet;
        XmppIqResponder responder(outlet, box);
        std::vector<std::pair<std::string, std::string>> query{ { "xmlns", XmppCapabilities::DiscoInfoNs } };
        if ( !c.node.empty() )
            query.emplace_back("node", c.node);
        EXPECT_TRUE(Feed(responder, Element("iq", { { "type", c.type }, { "id", "d1" }, { "from", "bob@localhost/phone" } },
                                            { Element("query", query) })));
        ASSERT_EQ(1u, outlet.sent.size()) << c.node;
        const std::optional<XmppElement> answer = StropheStream::ParseElement(outlet.sent[0]);
        ASSERT_TRUE(answer) << outlet.sent[0];
        EXPECT_EQ("d1", answer->Attribute("id"));
        EXPECT_EQ("bob@localhost/phone", answer->Attribute("to"));
        if ( !c.described )
        {
            EXPECT_EQ("error", answer->Attribute("type"));
            const XmppElement* error = answer->Child("error");
            ASSERT_NE(nullptr, error);
            EXPECT_NE(nullptr, error->Child(c.condition, "urn:ietf:params:xml:ns:xmpp-stanzas")) << outlet.sent[0];
            continue;
        }
        EXPECT_EQ("result", answer->Attribute("type"));
        const XmppElement* result = answer->Child("query", XmppCapabilities::DiscoInfoNs);
        ASSERT_NE(nullptr, result) << outlet.sent[0];
        EXPECT_EQ(c.node, result->Attribute("node").utf8_string());
        const TestingSupport::Discovered discovered = TestingSupport::Discover(*result);
        ASSERT_EQ(1u, discovered.identities.size());
        EXPECT_EQ("client", discovered.identities[0].category);
        EXPECT_EQ("bot", discovered.identities[0].type);
        EXPECT_EQ("Box", discovered.identities[0].name);
        for ( const char* needed : { "urn:xmpp:jingle:1", "urn:xmpp:jingle:apps:rtp:1", "urn:xmpp:jingle:apps:rtp:audio",
                                     "urn:xmpp:jingle:apps:rtp:video", "urn:xmpp:jingle:transports:ice-udp:1",
                                     "urn:xmpp:jingle:apps:dtls:0", "urn:xmpp:jingle-message:0",
                                     "urn:xmpp:jingle:apps:grouping:0", "urn:xmpp:jingle:apps:rtp:rtcp-fb:0",
                                     "urn:xmpp:ping", "http://jabber.org/protocol/disco#info",
                                     "http://jabber.org/protocol/caps" } )
            EXPECT_NE(discovered.features.end(), std::find(discovered.features.begin(), discovered.features.end(), needed))
                << needed;
        // A client that hashes the answer gets the ver of the presence.
        EXPECT_EQ(box.Ver(), XmppCapabilities::Ver(discovered.identities, discovered.features));
    }
}

} // anonymous namespace
