// The strict standard client of the gateway's tests, against a second
// instance of itself on a private server: one places a call, the other
// takes it and receives the caller's tone and picture; answering without
// BUNDLE it gives each content a transport of its own; a man in the middle
// and a missing fingerprint end the session with security-error, and a
// proposal without audio is not taken.

#include "StrictChecks.h"
#include "StrictPeer.h"
#include "XmppServer.h"

#include "media/MediaEngine.h"
#include "messaging/xmpp/JingleContent.h"
#include "support/EventLoop.h"

#include <gtest/gtest.h>

#include <cstdlib>

using TestingSupport::XmppServer;

namespace
{

bool Near(const std::optional<RgbColour>& colour, unsigned argb)
{
    const auto close = [](int a, int b) { return std::abs(a - b) <= 24; };
    return colour && close(colour->red, (argb >> 16) & 0xff) && close(colour->green, (argb >> 8) & 0xff)
           && close(colour->blue, argb & 0xff);
}

struct Case
{
    StrictPeer::Answering answering;
    const char* ended; // nullptr: the call goes on
    // webrtcbin (1.22) that offered BUNDLE cannot fall back to a transport
    // per content: of an answer without the group, only the first content,
    // the sound, flows.
    bool video;
};

class StrictPeerTest : public ::testing::TestWithParam<Case>
{
protected:
    XmppServer m_server{ { { "alice", "alice-pw" }, { "bob", "bob-pw" } } };
    MediaEngine m_media;
};

TEST_P(StrictPeerTest, TakesACallFromASecondInstance)
{
    ASSERT_TRUE(m_server.IsRunning());
    const std::string ca = m_server.CaFile().utf8_string();
    StrictPeer alice("alice", "alice-pw", m_server.Port(), ca);
    StrictPeer bob("bob", "bob-pw", m_server.Port(), ca, GetParam().answering);
    ASSERT_TRUE(alice.WaitOnline());
    ASSERT_TRUE(bob.WaitOnline());

    alice.Place("bob@localhost");
    if ( !GetParam().ended )
    {
        EXPECT_TRUE(bob.WaitForCall("alice@localhost", [](const StrictPeer::Call& call)
                                    { return call.media && call.media->AudioLevel() > 1000; }, 15000))
            << "no tone came\n" << alice.Faults() << bob.Faults();
        if ( GetParam().video )
        {
            EXPECT_TRUE(bob.WaitForCall("alice@localhost", [](const StrictPeer::Call& call)
                                        { return Near(call.media->Colour(), StrictMedia::SentColour); }, 5000))
                << "the picture did not come";
        }
        EXPECT_EQ("", alice.Faults());
        EXPECT_EQ("", bob.Faults());

        const SessionDescription& answer = bob.CallWith("alice@localhost")->local;
        ASSERT_EQ(2u, answer.contents.size());
        const bool bundled = GetParam().answering != StrictPeer::Answering::IgnoreBundle;
        EXPECT_EQ(bundled, !answer.bundle.empty());
        EXPECT_EQ(bundled, answer.contents[0].iceUfrag == answer.contents[1].iceUfrag);
        return;
    }
    const auto ended = [&](const StrictPeer::Call& call) { return call.ended == GetParam().ended; };
    EXPECT_TRUE(alice.WaitForCall("bob@localhost", ended, 15000)) << alice.Faults();
    EXPECT_TRUE(bob.WaitForCall("alice@localhost", ended, 5000)) << bob.Faults();
    EXPECT_NE("", alice.Faults());
}

INSTANTIATE_TEST_SUITE_P(Answers, StrictPeerTest,
                         ::testing::Values(Case{ StrictPeer::Answering::AsIs, nullptr, true },
                                           Case{ StrictPeer::Answering::IgnoreBundle, nullptr, false },
                                           Case{ StrictPeer::Answering::AlteredFingerprint, "security-error", false },
                                           Case{ StrictPeer::Answering::NoFingerprint, "security-error", false }));

// As Monal: a proposal of video alone is not answered, and the reason is kept.
TEST(StrictPeerProposalTest, IgnoresAProposalWithoutAudio)
{
    XmppServer server({ { "alice", "alice-pw" }, { "bob", "bob-pw" } });
    ASSERT_TRUE(server.IsRunning());
    const std::string ca = server.CaFile().utf8_string();
    TestPeer alice("alice", "alice-pw", server.Port(), ca);
    StrictPeer bob("bob", "bob-pw", server.Port(), ca);
    ASSERT_TRUE(alice.WaitOnline());
    ASSERT_TRUE(bob.WaitOnline());

    alice.Send("<message type='chat' to='bob@localhost' id='m1'><propose xmlns='urn:xmpp:jingle-message:0' "
               "id='4f6b2c1e-0d7a-4c55-9b1e-2a7c3f0e9d11'><description xmlns='urn:xmpp:jingle:apps:rtp:1' "
               "media='video'/></propose><store xmlns='urn:xmpp:hints'/></message>");
    ASSERT_TRUE(TestingSupport::RunLoopUntil([&] { return !bob.Faults().empty(); }, 5000));
    EXPECT_NE(std::string::npos, bob.Faults().find("has no audio description")) << bob.Faults();
    EXPECT_EQ(nullptr, bob.CallWith("alice@localhost"));
}

} // anonymous namespace

// Its presence's caps hash what disco#info tells, and BUNDLE grouping is
// among the features only when it bundles.
TEST(StrictPeerCapabilitiesTest, TellsWhatItCanDo)
{
    XmppServer server({ { "alice", "alice-pw" }, { "bob", "bob-pw" }, { "dino", "dino-pw" } });
    ASSERT_TRUE(server.IsRunning());
    const std::string ca = server.CaFile().utf8_string();
    StrictPeer alice("alice", "alice-pw", server.Port(), ca);
    ASSERT_TRUE(alice.WaitOnline());
    for ( const auto& [user, answering] : { std::pair("bob", StrictPeer::Answering::AsIs),
                                            std::pair("dino", StrictPeer::Answering::IgnoreBundle) } )
    {
        StrictPeer peer(user, std::string(user) + "-pw", server.Port(), ca, answering);
        ASSERT_TRUE(peer.WaitOnline());
        const std::string id = std::string("disco-") + user;
        alice.Stanzas().Send("<iq type='get' id='" + id + "' to='" + peer.Me().utf8_string()
                             + "'><query xmlns='http://jabber.org/protocol/disco#info'/></iq>");
        std::shared_ptr<XmppElement> query;
        ASSERT_TRUE(alice.Stanzas().WaitFor([&](const XmppStanza::Received& stanza)
        {
            const XmppElement* answer = stanza.Child("query", "http://jabber.org/protocol/disco#info");
            if ( stanza.Id() == id && answer )
                query = std::make_shared<XmppElement>(*answer);
            return query != nullptr;
        })) << user;
        bool grouping = false;
        for ( const XmppElement& feature : query->children )
            grouping = grouping || feature.Attribute("var") == Jingle::GroupingNs;
        EXPECT_EQ(answering != StrictPeer::Answering::IgnoreBundle, grouping) << user;

        // Once subscribed, alice is given the peer's last presence.
        alice.Stanzas().Send(XmppStanza::Presence("subscribe", wxString(user) + "@localhost"));
        std::string ver;
        EXPECT_TRUE(alice.Stanzas().WaitFor([&](const XmppStanza::Received& stanza)
        {
            const XmppElement* caps = stanza.Child("c", "http://jabber.org/protocol/caps");
            if ( stanza.Name() == "presence" && stanza.From() == peer.Me() && caps )
                ver = caps->Attribute("ver").utf8_string();
            return !ver.empty();
        })) << user << ": no caps in its presence";
        EXPECT_EQ(StrictChecks::CapsVersion(*query), ver) << user;
    }
}
