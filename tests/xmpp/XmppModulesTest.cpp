// The session's modules without a server: stanzas go in as the stream's
// parser would give them, and what the modules send is recorded. An address
// in another case is the same contact everywhere.

#include "ModuleTesting.h"

#include "messaging/MessagingClient.h"
#include "messaging/xmpp/XmppCallModule.h"
#include "messaging/xmpp/XmppChatModule.h"
#include "messaging/xmpp/XmppClient.h"
#include "messaging/xmpp/XmppIqResponder.h"
#include "messaging/xmpp/XmppOutbox.h"
#include "messaging/xmpp/XmppRosterModule.h"
#include "support/ErrorLogRecorder.h"
#include "support/EventLoop.h"

#include <gtest/gtest.h>

using TestingSupport::Element;
using TestingSupport::Feed;
using TestingSupport::RecordingOutlet;

namespace
{

XmppElement JingleSignal(const std::string& from, const std::string& signal, const std::string& id)
{
    return Element("message", { { "from", from } },
                   { Element(signal, { { "xmlns", XmppStanza::JingleMessageNs }, { "id", id } }) });
}

XmppCapabilities Box()
{
    return XmppCapabilities::OfProgram("https://example.org/box", { "client", "bot", "Box" });
}

TEST(XmppModulesTest, TheIqResponderAnswersEveryRequestAndNothingElse)
{
    const std::string unavailable = "<error type='cancel'><service-unavailable "
                                    "xmlns='urn:ietf:params:xml:ns:xmpp-stanzas'/></error></iq>";
    struct Case
    {
        const char* type;
        XmppElement payload;
        std::vector<std::string> answer;
    };
    const Case cases[] = {
        { "get", Element("ping", { { "xmlns", "urn:xmpp:ping" } }),
          { "<iq type='result' id='q1' to='gate@localhost/box'/>" } },
        { "get", Element("query", { { "xmlns", "jabber:iq:version" } }),
          { "<iq type='error' id='q1' to='gate@localhost/box'>" + unavailable } },
        { "set", Element("ping", { { "xmlns", "urn:xmpp:ping" } }),
          { "<iq type='error' id='q1' to='gate@localhost/box'>" + unavailable } },
        { "result", Element("ping", { { "xmlns", "urn:xmpp:ping" } }), {} },
        { "error", Element("query", { { "xmlns", "jabber:iq:version" } }), {} },
    };
    for ( const Case& c : cases )
    {
        RecordingOutlet outlet;
        XmppIqResponder responder(outlet, Box());
        EXPECT_TRUE(Feed(responder, Element("iq", { { "type", c.type }, { "id", "q1" }, { "from", "gate@localhost/box" } },
                                            { c.payload })));
        EXPECT_EQ(c.answer, outlet.sent) << c.type << " " << c.payload.name;
    }

    // A message is not the responder's.
    RecordingOutlet outlet;
    XmppIqResponder responder(outlet, Box());
    EXPECT_FALSE(Feed(responder, Element("message", { { "from", "gate@localhost" } })));
}

TEST(XmppModulesTest, TheRosterKnowsAContactInAnyCaseAndItsResourcesLatestLast)
{
    RecordingOutlet outlet;
    std::vector<wxString> cameOnline;
    std::vector<wxString> wentOffline;
    std::vector<wxString> left;
    XmppRosterModule roster(outlet, XmppRosterModule::Hooks{
                                        {},
                                        [&](const Jid& jid) { cameOnline.push_back(jid.Full()); },
                                        [&](const Jid& jid) { wentOffline.push_back(jid.Full()); },
                                        [&](const Jid& jid) { left.push_back(jid.Full()); } });
    ASSERT_TRUE(Feed(roster, Element("iq", { { "type", "result" }, { "id", "r1" } },
                                     { Element("query", { { "xmlns", "jabber:iq:roster" } },
                                               { Element("item", { { "jid", "gate@localhost" },
                                                                   { "subscription", "both" } }) }) }),
                     true));
    ASSERT_EQ(1u, roster.Contacts().size());
    ASSERT_NE(nullptr, roster.Find(Jid("GATE@LocalHost/Desk")));
    EXPECT_EQ("gate@localhost", roster.Find(Jid("GATE@LocalHost/Desk"))->jid.Bare());
    EXPECT_EQ("gate", roster.Contacts()[0].name);

    Feed(roster, Element("presence", { { "from", "GATE@localhost/one" } },
                         { Element("show") }));
    Feed(roster, Element("presence", { { "from", "gate@LOCALHOST/two" } }));
    Feed(roster, Element("presence", { { "from", "Gate@Localhost/one" } }));
    EXPECT_EQ(1, roster.OnlineStatus(Jid("gate@localhost")));
    const std::vector<Jid> online = roster.OnlineResources(Jid("gate@localhost"));
    ASSERT_EQ(2u, online.size());
    EXPECT_EQ("gate@LOCALHOST/two", online[0].Full());
    EXPECT_EQ("Gate@Localhost/one", online[1].Full());

    Feed(roster, Element("presence", { { "from", "gate@localhost/one" }, { "type", "unavailable" } }));
    Feed(roster, Element("presence", { { "from", "gate@localhost/two" }, { "type", "unavailable" } }));
    EXPECT_EQ(0, roster.OnlineStatus(Jid("GATE@localhost")));
    EXPECT_EQ(std::vector<wxString>{ "GATE@localhost/one" }, cameOnline);
    EXPECT_EQ(std::vector<wxString>{ "gate@localhost/two" }, wentOffline);
    EXPECT_EQ((std::vector<wxString>{ "gate@localhost/one", "gate@localhost/two" }), left);

    // A push is answered, and removes in any case too.
    EXPECT_TRUE(Feed(roster, Element("iq", { { "type", "set" }, { "id", "push1" } },
                                     { Element("query", { { "xmlns", "jabber:iq:roster" } },
                                               { Element("item", { { "jid", "Gate@LocalHost" },
                                                                   { "subscription", "remove" } }) }) }),
                     true));
    EXPECT_TRUE(roster.Contacts().empty());
    EXPECT_EQ(std::vector<std::string>{ "<iq type='result' id='push1'/>" }, outlet.sent);
}

TEST(XmppModulesTest, CallSignalsAreMatchedByIdAndContactInAnyCase)
{
    struct Told
    {
        wxString partner;
        int status;
        bool operator==(const Told& other) const { return partner == other.partner && status == other.status; }
    };
    RecordingOutlet outlet;
    std::vector<Told> told;
    XmppCallModule calls(outlet, [](const Jid& from) { return from.SameContact("gate@localhost"); },
                         [&](const XmppCallModule::Call& call, int status)
                         { told.push_back({ call.partner.Full(), status }); });

    // Only those the owner accepts get an answer; the others are rejected.
    EXPECT_TRUE(Feed(calls, JingleSignal("stranger@localhost/x", "propose", "s1")));
    EXPECT_EQ(std::vector<std::string>{ "<message to='stranger@localhost/x'><reject "
                                        "xmlns='urn:xmpp:jingle-message:0' id='s1'/></message>" },
              outlet.sent);
    EXPECT_TRUE(calls.Calls().empty());
    EXPECT_TRUE(told.empty());
    outlet.sent.clear();

    EXPECT_TRUE(Feed(calls, JingleSignal("GATE@localhost/box", "propose", "c1")));
    EXPECT_EQ(std::vector<std::string>{ "<message to='GATE@localhost/box'><proceed "
                                        "xmlns='urn:xmpp:jingle-message:0' id='c1'/></message>" },
              outlet.sent);
    // Another contact cannot end it with the same id; the proposer can, in another case.
    EXPECT_TRUE(Feed(calls, JingleSignal("stranger@localhost/x", "finish", "c1")));
    EXPECT_EQ(1u, calls.Calls().size());
    EXPECT_TRUE(Feed(calls, JingleSignal("gate@LOCALHOST/box", "retract", "c1")));
    EXPECT_TRUE(calls.Calls().empty());
    EXPECT_EQ((std::vector<Told>{ { "GATE@localhost/box", CallRinging },
                                  { "GATE@localhost/box", CallInProgress },
                                  { "GATE@localhost/box", CallFinished } }),
              told);

    // Our own proposal: proceed from the partner in another case, then our finish.
    told.clear();
    outlet.sent.clear();
    calls.Propose(Jid("owner@localhost/desk"));
    EXPECT_TRUE(Feed(calls, JingleSignal("Owner@LocalHost/desk", "proceed", "call1")));
    calls.Finish(Jid("OWNER@localhost"));
    ASSERT_EQ(2u, outlet.sent.size());
    EXPECT_EQ("<message to='owner@localhost/desk'><finish xmlns='urn:xmpp:jingle-message:0' id='call1'/>"
              "</message>", outlet.sent[1]);
    EXPECT_EQ((std::vector<Told>{ { "owner@localhost/desk", CallRinging },
                                  { "owner@localhost/desk", CallInProgress },
                                  { "owner@localhost/desk", CallFinished } }),
              told);

    // A partner that goes away ends its calls without a word; another
    // resource of the same contact, or another contact, does not.
    told.clear();
    outlet.sent.clear();
    EXPECT_TRUE(Feed(calls, JingleSignal("gate@localhost/box", "propose", "c2")));
    calls.PartnerLeft(Jid("gate@localhost/phone"));
    calls.PartnerLeft(Jid("owner@localhost"));
    EXPECT_EQ(1u, calls.Calls().size());
    calls.PartnerLeft(Jid("Gate@localhost/box"));
    EXPECT_TRUE(calls.Calls().empty());
    EXPECT_EQ(CallFinished, told.back().status);
    EXPECT_EQ(1u, outlet.sent.size()) << "only the proceed";

    // A message without a signal is not the calls'.
    EXPECT_FALSE(Feed(calls, Element("message", { { "from", "gate@localhost/box" } }, { Element("body") })));

    // A few calls at most: one proposal too many is rejected, and our own
    // proposal finishes the oldest call first.
    for ( int i = 0; i <= static_cast<int>(XmppCallModule::MaxCalls); ++i )
        Feed(calls, JingleSignal(wxString::Format("gate@localhost/r%d", i).utf8_string(), "propose",
                                 wxString::Format("p%d", i).utf8_string()));
    EXPECT_EQ(XmppCallModule::MaxCalls, calls.Calls().size());
    EXPECT_NE(std::string::npos, outlet.sent.back().find("<reject"));
    calls.Propose(Jid("owner@localhost/desk"));
    EXPECT_EQ(XmppCallModule::MaxCalls, calls.Calls().size());
    EXPECT_EQ("p1", calls.Calls().front().id);
}

// Kept messages (with a delay stamp) are stale; the messages waiting for an
// acknowledgement are bounded, and a ping that goes unanswered drops the stream.
TEST(XmppModulesTest, ChatTellsStaleMessagesApartAndFollowsABoundedNumberOfSentOnes)
{
    RecordingOutlet outlet;
    std::vector<wxString> received, stale;
    std::vector<unsigned> acknowledged, forgotten;
    XmppChatModule chat(outlet,
                        { [&](const Jid&, const wxString& body) { received.push_back(body); },
                          [&](const Jid&, const wxString& body) { stale.push_back(body); },
                          [&](const std::vector<unsigned>& sent)
                          { acknowledged.insert(acknowledged.end(), sent.begin(), sent.end()); },
                          [&](const std::vector<unsigned>& sent)
                          { forgotten.insert(forgotten.end(), sent.begin(), sent.end()); } },
                        { true, std::chrono::milliseconds(100) });
    const auto message = [](const std::string& body, std::vector<XmppElement> extra = {})
    {
        XmppElement text = Element("body");
        text.text = body;
        extra.insert(extra.begin(), text);
        return Element("message", { { "from", "owner@localhost/desk" }, { "type", "chat" } }, extra);
    };
    EXPECT_TRUE(Feed(chat, message("cam1")));
    EXPECT_TRUE(Feed(chat, message("record", { Element("delay", { { "xmlns", XmppStanza::DelayNs },
                                                                   { "stamp", "2026-12-16T09:00:00Z" } }) })));
    EXPECT_EQ(std::vector<wxString>{ "cam1" }, received);
    EXPECT_EQ(std::vector<wxString>{ "record" }, stale);

    // Our messages ask the servers not to keep them.
    chat.LinkStateChanged(XmppLinkState::Online);
    chat.Send(Jid("gate@localhost"), "cam2");
    EXPECT_EQ("<message type='chat' to='gate@localhost' id='m1'><body>cam2</body>"
              "<no-store xmlns='urn:xmpp:hints'/></message>", outlet.sent[0]);

    // The ping leaves and nobody answers it: the stream is dropped.
    ASSERT_TRUE(TestingSupport::RunLoopUntil([&] { return !outlet.dropped.empty(); }, 5000));
    EXPECT_NE(std::string::npos, outlet.sent.back().find("urn:xmpp:ping"));
    EXPECT_EQ(std::vector<wxString>{ "The server localhost stopped answering" }, outlet.dropped);

    // Offline, messages pile up: past the bound the oldest are forgotten, and said so.
    chat.LinkStateChanged(XmppLinkState::Waiting);
    TestingSupport::ErrorLogRecorder log;
    for ( size_t i = 1; i < XmppChatModule::MaxUnacknowledged + 2; ++i ) // with the first one, unanswered
        chat.Send(Jid("gate@localhost"), "Mute On");
    EXPECT_EQ((std::vector<unsigned>{ 1, 2 }), forgotten);
    EXPECT_EQ(2u, log.Warnings().size());
    EXPECT_TRUE(acknowledged.empty());
}

// Stanzas for a stream that stays down are bounded: the oldest go, and the
// log says so once per overflow.
TEST(XmppModulesTest, TheOutboxDropsTheOldestPastItsLimit)
{
    TestingSupport::ErrorLogRecorder log;
    XmppOutbox outbox(2);
    for ( const char* stanza : { "<a/>", "<b/>", "<c/>", "<d/>" } )
        outbox.Push(stanza);
    EXPECT_EQ("<c/>", outbox.Front());
    EXPECT_EQ(1u, log.Warnings().size());
    outbox.PopFront();
    outbox.PopFront();
    outbox.Push("<e/>");
    outbox.Push("<f/>");
    outbox.Push("<g/>");
    EXPECT_EQ("<f/>", outbox.Front());
    EXPECT_EQ(2u, log.Warnings().size());
}

TEST(XmppModulesTest, EachLinkStateHasOneAttachmentStatus)
{
    struct Case
    {
        XmppLinkState state;
        bool afterOutage;
        int status;
    };
    const Case cases[] = {
        { XmppLinkState::Idle, false, AttachUnknown },
        { XmppLinkState::Connecting, false, AttachUnknown },
        { XmppLinkState::Connecting, true, AttachNotAvailable },
        { XmppLinkState::Online, false, AttachSuccess },
        { XmppLinkState::Online, true, AttachSuccess },
        { XmppLinkState::Waiting, true, AttachNotAvailable },
        { XmppLinkState::Refused, false, AttachRefused },
        { XmppLinkState::Refused, true, AttachRefused },
    };
    for ( const Case& c : cases )
        EXPECT_EQ(c.status, XmppClient::AttachmentStatusOf(c.state, c.afterOutage))
            << static_cast<int>(c.state) << " " << c.afterOutage;
}

} // anonymous namespace
