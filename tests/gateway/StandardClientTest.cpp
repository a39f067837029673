// The real vantor-gateway program with a standard client for its owner, as
// strict as Conversations, Monal and Dino are (StrictPeer): the gateway's
// call carries the selected camera and sound, with or without BUNDLE; a
// man in the middle or an answer without a fingerprint ends it with
// security-error; the owner may call the gateway, a stranger may not; the
// gateway tells what it can do (disco#info, caps); two gateways call one
// owner at once.

#include "support/EventLoop.h"
#include "support/TempDir.h"
#include "xmpp/GatewayProcess.h"
#include "xmpp/GatewaySetup.h"
#include "xmpp/StrictChecks.h"
#include "xmpp/StrictPeer.h"
#include "xmpp/XmppServer.h"

#include "media/MediaEngine.h"
#include "media/VideoSender.h"
#include "messaging/Jid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using TestingSupport::FileText;
using TestingSupport::RunLoopUntil;
using TestingSupport::TempDir;
using TestingSupport::WriteGatewayConfig;
using TestingSupport::XmppServer;

namespace
{

// Runs the gateway as a process of its own against a private XMPP server, while StrictPeer
// accounts play the owner and the stranger. Each test signs its peers in first, then starts the
// gateway and waits with WaitForCall or RunLoopUntil until a condition on the peer's Call holds.
// Pictures are told apart by colour: Near allows 24 either way in each channel, so 200 matches 176
// to 224, and a missing colour never matches. Failure messages add the peer's progress and faults
// and the gateway's output, since the cause may lie at either end.
bool Near(const std::optional<RgbColour>& colour, const RgbColour& expected)
{
    const auto close = [](int a, int b) { return std::abs(a - b) <= 24; };
    return colour && close(colour->red, expected.red) && close(colour->green, expected.green)
           && close(colour->blue, expected.blue);
}

// The call shows camera N's picture.
std::function<bool(const StrictPeer::Call&)> Shows(int camera)
{
    // The camera is captured by value because the returned function outlives this call. A call
    // without media counts as not showing the picture yet, so a wait simply goes on.
    return [camera](const StrictPeer::Call& call)
    {
        return call.media && Near(call.media->Colour(), VideoSender::PatternColour(camera));
    };
}

bool HasAudio(const StrictPeer::Call& call)
{
    // Asks for a run of sound rather than a single buffer: 10 are too few, 11 will do.
    return call.media && call.media->AudioBuffers() > 10;
}

class StandardClientTest : public ::testing::Test
{
protected:
    // Each password is the account's name with "-pw" after it; SignIn builds it by that rule, so a
    // new account must follow it.
    StandardClientTest()
        : m_server({ { "gate", "gate-pw" }, { "gate2", "gate2-pw" }, { "owner", "owner-pw" },
                     { "stranger", "stranger-pw" } })
    {
    }

    std::unique_ptr<StrictPeer> SignIn(const std::string& user, StrictPeer::Answering answering)
    {
        auto peer = std::make_unique<StrictPeer>(user, user + "-pw", m_server.Port(), m_server.CaFile().utf8_string(),
                                                 answering);
        // An EXPECT, since ASSERT can only be used in functions that return void. A failed sign-in
        // is recorded and the peer is returned all the same, so the test goes on to its next
        // check.
        EXPECT_TRUE(peer->WaitOnline()) << user << " did not sign in";
        return peer;
    }

    // The gateway signing in as account@localhost, its owner owner@localhost.
    void StartGateway(const std::string& account = "gate")
    {
        // A failed ASSERT leaves only this method, not the test; callers therefore wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(m_server.IsRunning());
        const wxString config = WriteGatewayConfig(m_server, m_dir.Path(), "owner@localhost",
                                                   "cameras_online = 3\n[Video]\nwidth = 160\nheight = 120\n",
                                                   account);
        // Kept in the fixture, so that a gateway started here lives on until the test ends and a
        // second one can join it.
        m_gateways.push_back(std::make_unique<GatewayProcess>(
            std::vector<std::string>{ "--config", config.utf8_string() }, Output(account)));
        ASSERT_TRUE(m_gateways.back()->Started());
    }

    // One file for each account, so that the output of two gateways does not mix.
    wxString Output(const std::string& account) const { return m_dir.File(account + ".output"); }

    XmppServer m_server;
    TempDir m_dir;
    MediaEngine m_media;
    // Declared last and so destroyed first: the gateways go before the server and the folder that
    // they were started with.
    std::vector<std::unique_ptr<GatewayProcess>> m_gateways;
};

struct AnswerCase
{
    StrictPeer::Answering answering;
    const char* ended; // the gateway ends the session with this; nullptr: the call works
};

// Joins the fixture with its parameter, so that GetParam works beside SignIn and StartGateway.
class StandardClientAnswerTest : public StandardClientTest, public ::testing::WithParamInterface<AnswerCase>
{
};

// The owner takes the gateway's call and answers as the case says.
TEST_P(StandardClientAnswerTest, TheOwnerTakesTheCall)
{
    const std::unique_ptr<StrictPeer> owner = SignIn("owner", GetParam().answering);
    ASSERT_NO_FATAL_FAILURE(StartGateway());
    // Also stops at a call that ended untaken, so that the next check reports it at once instead
    // of after 30 seconds.
    ASSERT_TRUE(owner->WaitForCall("gate@localhost", [](const StrictPeer::Call& call)
                                   { return call.accepted || !call.ended.empty(); }, 30000))
        << owner->Progress("gate@localhost") << owner->Faults() << FileText(Output("gate"));
    ASSERT_TRUE(owner->CallWith("gate@localhost")->accepted)
        << "the call was not taken\n" << owner->Progress("gate@localhost") << owner->Faults();

    if ( GetParam().ended )
    {
        // The call was accepted before this, so the refusal must come afterwards, from the
        // gateway's look at the answer.
        EXPECT_TRUE(owner->WaitForCall("gate@localhost", [](const StrictPeer::Call& call)
                                       { return call.ended == GetParam().ended; }, 10000))
            << "the gateway did not end the session with " << GetParam().ended << "\n"
            << owner->Progress("gate@localhost") << owner->Faults() << FileText(Output("gate"));
        const StrictPeer::Call* call = owner->CallWith("gate@localhost");
        // The peer may have no media at all by now, which counts as no frames.
        EXPECT_EQ(0, call->media ? call->media->Frames() : 0) << "the gateway sent video to a peer it cannot trust";
        // The checks below are for a call that works.
        return;
    }
    EXPECT_TRUE(owner->WaitForCall("gate@localhost", Shows(1), 10000))
        << "camera 1's picture did not come\n"
        << owner->Progress("gate@localhost") << owner->Faults() << FileText(Output("gate"));
    EXPECT_TRUE(owner->WaitForCall("gate@localhost", HasAudio, 5000)) << "no sound came";
    // The command goes as a chat message beside the running call; the new picture has to arrive in
    // that same call.
    owner->Stanzas().Send(XmppStanza::ChatMessage("gate@localhost", "c2", "cam2"));
    EXPECT_TRUE(owner->WaitForCall("gate@localhost", Shows(2), 5000)) << "camera 2's picture did not come";
    EXPECT_EQ("", owner->Faults());
}

// The first two cases must give a working call, with the bundling taken up or ignored; in the
// other two the fingerprint is wrong or absent, and the session must end with the reason named.
INSTANTIATE_TEST_SUITE_P(Answers, StandardClientAnswerTest,
                         ::testing::Values(AnswerCase{ StrictPeer::Answering::AsIs, nullptr },
                                           AnswerCase{ StrictPeer::Answering::IgnoreBundle, nullptr },
                                           AnswerCase{ StrictPeer::Answering::AlteredFingerprint, "security-error" },
                                           AnswerCase{ StrictPeer::Answering::NoFingerprint, "security-error" }));

// The owner declines the gateway's own call and calls it: the gateway
// answers with its video; a stranger's call is rejected.
TEST_F(StandardClientTest, TheOwnerCallsTheGatewayAndAStrangerCannot)
{
    const std::unique_ptr<StrictPeer> owner = SignIn("owner", StrictPeer::Answering::Decline);
    const std::unique_ptr<StrictPeer> stranger = SignIn("stranger", StrictPeer::Answering::Decline);
    ASSERT_NO_FATAL_FAILURE(StartGateway());
    // Any call will do, in whatever state. Waiting for it keeps the owner's own call below from
    // crossing with the gateway's.
    ASSERT_TRUE(owner->WaitForCall("gate@localhost", [](const StrictPeer::Call&) { return true; }, 30000))
        << "the gateway did not call\n" << owner->Faults() << FileText(Output("gate"));

    owner->Place("gate@localhost");
    EXPECT_TRUE(owner->WaitForCall("gate@localhost", Shows(1), 15000))
        << "the gateway's video did not come\n"
        << owner->Progress("gate@localhost") << owner->Faults() << FileText(Output("gate"));
    EXPECT_TRUE(owner->WaitForCall("gate@localhost", HasAudio, 5000)) << "no sound came";
    EXPECT_EQ("", owner->Faults());

    // The test has not hung up the owner's call, so the refusal is checked while the gateway has
    // been serving its owner.
    stranger->Place("gate@localhost");
    EXPECT_TRUE(stranger->WaitForCall("gate@localhost", [](const StrictPeer::Call& call) { return call.rejected; },
                                      10000))
        << stranger->Progress("gate@localhost") << stranger->Faults() << FileText(Output("gate"));
}

TEST_F(StandardClientTest, TheGatewayTellsItsJingleFeatures)
{
    const std::unique_ptr<StrictPeer> owner = SignIn("owner", StrictPeer::Answering::Decline);
    ASSERT_NO_FATAL_FAILURE(StartGateway());
    TestPeer& stanzas = owner->Stanzas();

    wxString gateway;
    std::shared_ptr<XmppElement> presence;
    ASSERT_TRUE(stanzas.WaitFor([&](const XmppStanza::Received& stanza)
    {
        // Presence without a type means available; "unavailable" and the subscription kinds carry
        // one and are passed over.
        if ( stanza.Name() != "presence" || !Jid(stanza.From()).SameContact(Jid("gate@localhost"))
             || !stanza.Type().empty() )
            return false;
        // The full address, resource included, is needed for the query below: a server answers an
        // iq sent to the bare address itself, on the account's behalf.
        gateway = stanza.From();
        if ( const XmppElement* caps = stanza.Child("c", "http://jabber.org/protocol/caps") )
            presence = std::make_shared<XmppElement>(*caps);
        // Ends the wait even without caps, so that the check below names what is absent rather
        // than running into the time limit.
        return true;
    }, 30000)) << FileText(Output("gate"));
    EXPECT_TRUE(presence) << "the gateway's presence carries no caps";

    stanzas.Send("<iq type='get' id='disco1' to='" + XmppStanza::Escape(gateway)
                 + "'><query xmlns='http://jabber.org/protocol/disco#info'/></iq>");
    std::shared_ptr<XmppElement> query;
    ASSERT_TRUE(stanzas.WaitFor([&](const XmppStanza::Received& stanza)
    {
        if ( stanza.Id() != "disco1" )
            return false;
        // An error reply carries the same id and ends the wait too, but leaves query empty, which
        // the check after the wait reports.
        if ( const XmppElement* answer = stanza.Child("query", "http://jabber.org/protocol/disco#info") )
            query = std::make_shared<XmppElement>(*answer);
        return true;
    })) << FileText(Output("gate"));
    ASSERT_TRUE(query) << "disco#info was not answered";

    std::vector<std::string> features;
    for ( const XmppElement& child : query->children )
        if ( child.name == "feature" )
            features.push_back(child.Attribute("var").utf8_string());
    for ( const char* feature : { "urn:xmpp:jingle:1", "urn:xmpp:jingle:apps:rtp:1", "urn:xmpp:jingle:apps:rtp:audio",
                                  "urn:xmpp:jingle:apps:rtp:video", "urn:xmpp:jingle:transports:ice-udp:1",
                                  "urn:xmpp:jingle:apps:dtls:0", "urn:xmpp:jingle-message:0" } )
        EXPECT_NE(features.end(), std::find(features.begin(), features.end(), feature)) << feature;
    // Missing caps have already failed the test above; the check here only keeps the null pointer
    // from being used.
    if ( presence )
    {
        EXPECT_EQ("sha-1", presence->Attribute("hash"));
        EXPECT_FALSE(presence->Attribute("node").empty());
        // The hash is worked out anew from the disco#info answer. A feature told in one place but
        // left out of the other gives a different hash, and clients that cache by it would hold a
        // wrong list.
        EXPECT_EQ(StrictChecks::CapsVersion(*query), presence->Attribute("ver").utf8_string())
            << "the caps do not hash the features that disco#info tells";
    }
}

// Two gateways of the same configuration, each with its own account.
TEST_F(StandardClientTest, TwoGatewaysCallOneOwnerAtOnce)
{
    const std::unique_ptr<StrictPeer> owner = SignIn("owner", StrictPeer::Answering::AsIs);
    ASSERT_NO_FATAL_FAILURE(StartGateway("gate"));
    ASSERT_NO_FATAL_FAILURE(StartGateway("gate2"));
    const auto shown = [&](const char* gateway)
    {
        // Null until that gateway has called, which counts as not shown.
        const StrictPeer::Call* call = owner->CallWith(gateway);
        return call && Shows(1)(*call);
    };
    // Both pictures are asked for in one condition, so a call that works only after the other has
    // gone does not pass.
    EXPECT_TRUE(RunLoopUntil([&] { return shown("gate@localhost") && shown("gate2@localhost"); }, 30000))
        << owner->Progress("gate@localhost") << owner->Progress("gate2@localhost") << owner->Faults() << FileText(Output("gate")) << FileText(Output("gate2"));
    EXPECT_EQ("", owner->Faults());
}

} // anonymous namespace
