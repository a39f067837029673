// The session's modules without a server: stanzas go in as the stream's
// parser would give them, and what the modules send is recorded. An address
// in another case is the same contact everywhere.

#include "ModuleTesting.h"

#include "messaging/MessagingClient.h"
#include "messaging/xmpp/XmppCallModule.h"
#include "messaging/xmpp/XmppChatModule.h"
#include "messaging/xmpp/XmppFeatureQuery.h"
#include "messaging/xmpp/XmppClient.h"
#include "messaging/xmpp/XmppIqResponder.h"
#include "messaging/xmpp/XmppOutbox.h"
#include "messaging/xmpp/XmppRosterModule.h"
#include "support/ErrorLogRecorder.h"
#include "support/EventLoop.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <set>

using TestingSupport::Element;
using TestingSupport::Feed;
using TestingSupport::Parsed;
using TestingSupport::RecordingOutlet;

namespace
{

// A signal as the other side would send it: a message whose one child is named after the signal
// and carries the call's id. It has no reason inside, so a test that needs one builds its own text
// and parses it.
XmppElement JingleSignal(const std::string& from, const std::string& signal, const std::string& id)
{
    return Element("message", { { "from", from } },
                   { Element(signal, { { "xmlns", XmppStanza::JingleMessageNs }, { "id", id } }) });
}

XmppCapabilities Box()
{
    return XmppCapabilities::OfProgram("https://example.org/box", { "client", "bot", "Box" });
}

// Each case feeds one iq with the same id and sender, varying the type and the payload. The ping
// is answered with a result when the type is get, but the same payload in a set gets an error, so
// the responder has to look at both. Replies, of type result or error, are taken but leave nothing
// in the outlet: answering an answer could go back and forth without end.
TEST(XmppModulesTest, TheIqResponderAnswersEveryRequestAndNothingElse)
{
    // The shared tail of both error answers. It closes the iq as well, so a case puts just the
    // opening tag in front of it, and the whole stanza is compared as text.
    const std::string unavailable = "<error type='cancel'><service-unavailable "
                                    "xmlns='urn:ietf:params:xml:ns:xmpp-stanzas'/></error></iq>";
    struct Case
    {
        // The type goes into the iq fed in; an empty answer list means that nothing may be sent.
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
        // A new outlet and responder for each case, so that sent holds the answer to this iq
        // alone.
        RecordingOutlet outlet;
        XmppIqResponder responder(outlet, Box());
        // Feed tells whether the module took the stanza. That is expected for the result and error
        // cases too, although they get no answer.
        EXPECT_TRUE(Feed(responder, Element("iq", { { "type", c.type }, { "id", "q1" }, { "from", "gate@localhost/box" } },
                                            { c.payload })));
        EXPECT_EQ(c.answer, outlet.sent) << c.type << " " << c.payload.name;
    }

    // A message is not the responder's.
    RecordingOutlet outlet;
    XmppIqResponder responder(outlet, Box());
    EXPECT_FALSE(Feed(responder, Element("message", { { "from", "gate@localhost" } })));
}

// Four questions end in four ways: a result, an error, a cancel and a lost link. The callback runs
// once for each of them, and the last three hand it a value that tests false, so whoever asked is
// not left waiting.
TEST(XmppModulesTest, AQuestionOfFeaturesIsAnsweredOnceByWhoWasAsked)
{
    RecordingOutlet outlet;
    XmppFeatureQuery query(outlet);
    std::vector<XmppFeatureQuery::Features> answers;
    const auto keep = [&answers](const XmppFeatureQuery::Features& features) { answers.push_back(features); };
    // Builds a reply with two features. The id and the sender are parameters because a reply has
    // to match the question in both.
    const auto info = [](const std::string& id, const std::string& from, const std::string& type)
    {
        return Element("iq", { { "type", type }, { "id", id }, { "from", from } },
                       { Element("query", { { "xmlns", "http://jabber.org/protocol/disco#info" } },
                                 { Element("feature", { { "var", "urn:xmpp:jingle:1" } }),
                                   Element("feature", { { "var", "urn:xmpp:jingle:apps:grouping:0" } }) }) });
    };

    // Ask sends the question and returns the id it used; the replies below have to repeat that id
    // to be recognised.
    const std::string asked = query.Ask(Jid("owner@localhost/phone"), keep).utf8_string();
    ASSERT_EQ(1u, outlet.sent.size());
    EXPECT_NE(std::string::npos, outlet.sent[0].find("to='owner@localhost/phone'"));
    EXPECT_NE(std::string::npos, outlet.sent[0].find("<query xmlns='http://jabber.org/protocol/disco#info'/>"));
    // The id is right but the resource is not. The reply is left alone and the question stays
    // open, which is why the next one, from the phone, is still accepted.
    EXPECT_FALSE(Feed(query, info(asked, "owner@localhost/desk", "result"))); // another sign-in
    EXPECT_TRUE(Feed(query, info(asked, "owner@localhost/phone", "result")));
    EXPECT_FALSE(Feed(query, info(asked, "owner@localhost/phone", "result"))); // answered already
    // Once answered, the id is no longer known: a second reply is not taken, and there is nothing
    // left to cancel.
    EXPECT_FALSE(query.Cancel(wxString::FromUTF8(asked)));

    const std::string failing = query.Ask(Jid("owner@localhost/phone"), keep).utf8_string();
    // An error reply has no query inside, yet it settles the question: it is taken, and the
    // callback gets no features.
    EXPECT_TRUE(Feed(query, Element("iq", { { "type", "error" }, { "id", failing }, { "from", "owner@localhost/phone" } })));
    const wxString unanswered = query.Ask(Jid("owner@localhost/phone"), keep);
    // Cancelling an open question returns true and also runs its callback, which accounts for the
    // third answer below.
    EXPECT_TRUE(query.Cancel(unanswered));
    query.Ask(Jid("owner@localhost/phone"), keep);
    // This question is still open when the link goes to Waiting. No reply can be expected on a
    // stream that is gone, so the state change itself has to settle it.
    query.LinkStateChanged(XmppLinkState::Waiting);

    // Four calls of Ask, four answers: the refused replies and the late Cancel added none.
    ASSERT_EQ(4u, answers.size());
    // The features come in the order the reply listed them.
    EXPECT_EQ((std::vector<std::string>{ "urn:xmpp:jingle:1", "urn:xmpp:jingle:apps:grouping:0" }), answers[0]);
    EXPECT_FALSE(answers[1]);
    EXPECT_FALSE(answers[2]);
    EXPECT_FALSE(answers[3]);
}

// The resources of one contact are followed through spellings that differ in case. Coming online
// is told for the contact's first resource and going offline for its last, while the hook for
// leaving runs for each resource.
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
    // Find ignores both case and resource: a full address with other capitals still leads to the
    // entry stored as gate@localhost.
    ASSERT_NE(nullptr, roster.Find(Jid("GATE@LocalHost/Desk")));
    EXPECT_EQ("gate@localhost", roster.Find(Jid("GATE@LocalHost/Desk"))->jid.Bare());
    // The roster item had no name attribute, so the name falls back to the part of the address
    // before the @.
    EXPECT_EQ("gate", roster.Contacts()[0].name);

    // An empty show element still counts as being online: this presence is the one that the
    // cameOnline hook reports.
    Feed(roster, Element("presence", { { "from", "GATE@localhost/one" } },
                         { Element("show") }));
    Feed(roster, Element("presence", { { "from", "gate@LOCALHOST/two" } }));
    // Resource one again, in a third spelling. It replaces the earlier entry instead of adding a
    // third, and moves behind two as the latest heard from. The list is then two, one, and each
    // keeps the spelling of its newest presence.
    Feed(roster, Element("presence", { { "from", "Gate@Localhost/one" } }));
    EXPECT_EQ(1, roster.OnlineStatus(Jid("gate@localhost")));
    const std::vector<Jid> online = roster.OnlineResources(Jid("gate@localhost"));
    ASSERT_EQ(2u, online.size());
    EXPECT_EQ("gate@LOCALHOST/two", online[0].Full());
    EXPECT_EQ("Gate@Localhost/one", online[1].Full());

    // With one gone, two is still online, so wentOffline must wait for the next presence.
    Feed(roster, Element("presence", { { "from", "gate@localhost/one" }, { "type", "unavailable" } }));
    Feed(roster, Element("presence", { { "from", "gate@localhost/two" }, { "type", "unavailable" } }));
    EXPECT_EQ(0, roster.OnlineStatus(Jid("GATE@localhost")));
    // A single entry, although three presences arrived: the second resource and the repeated
    // presence did not bring the contact online again.
    EXPECT_EQ(std::vector<wxString>{ "GATE@localhost/one" }, cameOnline);
    EXPECT_EQ(std::vector<wxString>{ "gate@localhost/two" }, wentOffline);
    // The hooks are given the address as the unavailable presence spelled it, not as it was
    // stored: Gate@Localhost/one leaves as gate@localhost/one.
    EXPECT_EQ((std::vector<wxString>{ "gate@localhost/one", "gate@localhost/two" }), left);

    // A push is answered, and removes in any case too.
    EXPECT_TRUE(Feed(roster, Element("iq", { { "type", "set" }, { "id", "push1" } },
                                     { Element("query", { { "xmlns", "jabber:iq:roster" } },
                                               { Element("item", { { "jid", "Gate@LocalHost" },
                                                                   { "subscription", "remove" } }) }) }),
                     true));
    EXPECT_TRUE(roster.Contacts().empty());
    // One stanza in all: the push is acknowledged under its own id, while the first roster, which
    // came as a result, got no reply.
    EXPECT_EQ(std::vector<std::string>{ "<iq type='result' id='push1'/>" }, outlet.sent);
}

// A call module that answers the gateway's proposals, and what it told.
struct CallFixture
{
    // One report from the call module. The partner is kept as full text, so a comparison also
    // checks the resource and the spelling; the reason stays empty until the call is finished.
    struct Told
    {
        wxString partner;
        int status;
        wxString reason;
        bool operator==(const Told& other) const
        {
            return partner == other.partner && status == other.status && reason == other.reason;
        }
    };

    // Order matters here: the call module is built with the outlet, and its callback writes to
    // told, so both are declared before it and outlive it.
    RecordingOutlet outlet;
    std::vector<Told> told;
    // The first function decides whose proposals are accepted, and here that is the gate in any
    // case and from any resource. The second captures this, so a copied or moved fixture would
    // still report into the old one.
    XmppCallModule calls{ outlet, [](const Jid& from) { return from.SameContact("gate@localhost"); },
                          [this](const XmppCallModule::Call& call, int status)
                          { told.push_back({ call.partner.Full(), status, call.reason }); } };

    // Our proposal's id, read from the stanza that carried it.
    wxString Proposed(const wxString& contact)
    {
        calls.Propose(Jid(contact));
        // Relies on the proposal being the last stanza that Propose sends: when an earlier call
        // has to be ended first, its signal must go out before. If the last stanza is something
        // else, the result is an empty id.
        const XmppElement proposal = Parsed(outlet.sent.back());
        const XmppElement* propose = proposal.Child("propose", XmppStanza::JingleMessageNs);
        return propose ? propose->Attribute("id") : wxString();
    }
};

// The exact text of a signal we send. The call's id appears twice, in the message's own id and in
// the signal: a reject of s1 has the message id jm-reject-s1. Since the tests compare strings, the
// order of attributes and the quotes count too.
std::string Signal(const std::string& to, const std::string& signal, const std::string& id,
                   const std::string& inner = std::string())
{
    return "<message type='chat' to='" + to + "' id='jm-" + signal + "-" + id + "'><" + signal
           + " xmlns='urn:xmpp:jingle-message:0' id='" + id + "'>" + inner + "</" + signal
           + "><store xmlns='urn:xmpp:hints'/></message>";
}

TEST(XmppModulesTest, AProposalRingsEveryDeviceOfTheContactWithAnIdOfItsOwn)
{
    CallFixture fixture;
    // The form of a random UUID: the third group starts with the version, 4, and the fourth with
    // 8, 9, a or b for the variant. Digits are expected in lower case.
    const std::regex uuid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    std::set<wxString> ids;
    for ( int i = 0; i < 200; ++i )
    {
        // A full address counts as its contact's.
        const wxString id = fixture.Proposed(i % 2 ? "owner@localhost/desk" : "owner@localhost");
        EXPECT_TRUE(std::regex_match(id.utf8_string(), uuid)) << id;
        ids.insert(id);
    }
    // A set drops duplicates, so 200 entries mean that no id was used twice.
    EXPECT_EQ(200u, ids.size());

    const XmppElement message = Parsed(fixture.outlet.sent.back());
    EXPECT_EQ("chat", message.Attribute("type"));
    // The last round, i = 199, is odd and so proposed to owner@localhost/desk. The stanza still
    // goes to the bare address, which is what lets the contact's other devices ring.
    EXPECT_EQ("owner@localhost", message.Attribute("to"));
    EXPECT_FALSE(message.Attribute("id").empty());
    EXPECT_NE(nullptr, message.Child("store", XmppStanza::HintsNs));
    const XmppElement* propose = message.Child("propose", XmppStanza::JingleMessageNs);
    ASSERT_NE(nullptr, propose);
    std::vector<wxString> media;
    for ( const XmppElement& description : propose->children )
    {
        EXPECT_EQ("description", description.name);
        EXPECT_EQ("urn:xmpp:jingle:apps:rtp:1", description.Attribute("xmlns"));
        media.push_back(description.Attribute("media"));
    }
    // The order counts as well: audio is offered before video.
    EXPECT_EQ((std::vector<wxString>{ "audio", "video" }), media);
    ASSERT_EQ(1u, fixture.calls.Calls().size()) << "each proposal replaced the one before";
    EXPECT_EQ("owner@localhost", fixture.calls.Calls()[0].partner.Full());
}

// Every sign-in of the contact rings: the first that proceeds takes the call,
// and from then on only that one is heard on it.
TEST(XmppModulesTest, TheFirstSignInThatProceedsTakesTheCall)
{
    CallFixture fixture;
    const std::string id = fixture.Proposed("owner@localhost").utf8_string();
    // Another contact knows the id but is no party to the call. The signal is taken, so that no
    // other module sees it, and changes nothing.
    EXPECT_TRUE(Feed(fixture.calls, JingleSignal("eve@localhost/x", "proceed", id)));
    // This one takes the call, and from here the partner is the full address in the spelling of
    // this signal.
    EXPECT_TRUE(Feed(fixture.calls, JingleSignal("Owner@localhost/phone", "proceed", id)));
    // The desk is too late: the phone has the call, and neither this proceed nor the desk's reject
    // below may touch it.
    EXPECT_TRUE(Feed(fixture.calls, JingleSignal("owner@localhost/desk", "proceed", id)));
    // The same device again, in another case. A repeated proceed must not report CallInProgress a
    // second time.
    EXPECT_TRUE(Feed(fixture.calls, JingleSignal("owner@localhost/phone", "proceed", id)));
    EXPECT_TRUE(Feed(fixture.calls, JingleSignal("owner@localhost/desk", "reject", id)));
    // The right device but an id that belongs to no call.
    EXPECT_TRUE(Feed(fixture.calls, JingleSignal("owner@localhost/phone", "proceed", "other")));
    ASSERT_EQ(1u, fixture.calls.Calls().size());
    EXPECT_TRUE(fixture.calls.Calls()[0].inProgress);
    EXPECT_EQ("Owner@localhost/phone", fixture.calls.Calls()[0].partner.Full());
    // Six signals came in, and one of them led to a report; the ringing was told when we proposed.
    EXPECT_EQ((std::vector<CallFixture::Told>{ { "owner@localhost", CallRinging, "" },
                                               { "Owner@localhost/phone", CallInProgress, "" } }),
              fixture.told);
    EXPECT_EQ(1u, fixture.outlet.sent.size()) << "no signal answers the ignored ones";

    // Ringing devices that went offline do not end it; the one that took it does.
    fixture.calls.PartnerLeft(Jid("owner@localhost/desk"));
    EXPECT_EQ(1u, fixture.calls.Calls().size());
    // The call is found although its partner was stored with a capital O, as the resource is the
    // same and case does not count in the rest.
    fixture.calls.PartnerLeft(Jid("owner@localhost/phone"));
    EXPECT_TRUE(fixture.calls.Calls().empty());
    EXPECT_EQ((CallFixture::Told{ "Owner@localhost/phone", CallFinished, "gone" }), fixture.told.back());
}

// What each ending says, to whom, and what is read from the other side's.
TEST(XmppModulesTest, EveryEndingOfACallCarriesItsReason)
{
    // We give two reasons of our own: cancel when a proposal is withdrawn before anyone took it,
    // success when a call in progress is finished.
    const std::string cancel = "<reason xmlns='urn:xmpp:jingle:1'><cancel/></reason>";
    const std::string success = "<reason xmlns='urn:xmpp:jingle:1'><success/></reason>";
    // One way for a call to end. The function in end brings it about, given the id that the case's
    // start returned. An empty sent means that the ending came from the other side and must not be
    // answered.
    struct Case
    {
        const char* what;
        std::function<void(CallFixture&, const std::string& id)> end;
        std::string sent;   // the last signal sent, with %s for the call's id
        wxString reason;    // the finished call's
    };
    // Three starting points: ours is still ringing, proceeded has been taken by the owner's desk,
    // and theirs was proposed by the gate and accepted at once.
    const auto ours = [](CallFixture& fixture) { return fixture.Proposed("owner@localhost").utf8_string(); };
    const auto proceeded = [&](CallFixture& fixture)
    {
        const std::string id = ours(fixture);
        Feed(fixture.calls, JingleSignal("owner@localhost/desk", "proceed", id));
        return id;
    };
    const auto theirs = [](CallFixture& fixture)
    {
        Feed(fixture.calls, JingleSignal("gate@localhost/box", "propose", "g1"));
        return std::string("g1");
    };
    // The returned function runs after hearing has returned, so it captures its strings by value.
    // The reason is given as raw text, which is why the stanza is written out and parsed instead
    // of built from elements.
    const auto hearing = [](const std::string& from, const std::string& signal, const std::string& reason)
    {
        return [=](CallFixture& fixture, const std::string& id)
        {
            const std::string text = "<message from='" + from + "'><" + signal + " xmlns='urn:xmpp:jingle-message:0' id='"
                                     + id + "'>" + reason + "</" + signal + "></message>";
            EXPECT_TRUE(Feed(fixture.calls, Parsed(text)));
        };
    };
    // A bare address in capitals has to find the call even when its partner is
    // owner@localhost/desk.
    const auto finishing = [](CallFixture& fixture, const std::string&) { fixture.calls.Finish(Jid("OWNER@localhost")); };
    const auto finishingGate = [](CallFixture& fixture, const std::string&) { fixture.calls.Finish(Jid("gate@localhost")); };
    using Start = std::function<std::string(CallFixture&)>;
    // The same Finish gives a retract to the bare address while the call rings, and a finish to
    // the one device once it was taken. From the other side, the reason is the condition's name
    // even when a text element stands before it. Without any reason, a retract is read as cancel
    // and a reject as decline.
    const std::pair<Start, Case> cases[] = {
        { ours, { "we retract while it rings", finishing, Signal("owner@localhost", "retract", "%s", cancel), "cancel" } },
        { proceeded, { "we finish", finishing, Signal("owner@localhost/desk", "finish", "%s", success), "success" } },
        { theirs, { "we finish theirs", finishingGate, Signal("gate@localhost/box", "finish", "%s", success),
                    "success" } },
        { ours, { "a device declines", hearing("owner@localhost/phone", "reject",
                                              "<reason xmlns='urn:xmpp:jingle:1'><busy/></reason>"), "", "busy" } },
        { proceeded, { "the partner finishes", hearing("owner@localhost/desk", "finish",
                                                      "<reason xmlns='urn:xmpp:jingle:1'><text>bye</text>"
                                                      "<connectivity-error/></reason>"), "", "connectivity-error" } },
        { theirs, { "the proposer retracts", hearing("gate@localhost/box", "retract", ""), "", "cancel" } },
        { ours, { "a reject without a reason", hearing("owner@localhost/phone", "reject", ""), "", "decline" } },
    };
    for ( const auto& [start, c] : cases )
    {
        CallFixture fixture;
        const std::string id = start(fixture);
        // Counted after the start, which has already sent a proposal or a proceed of its own.
        const size_t before = fixture.outlet.sent.size();
        c.end(fixture, id);
        EXPECT_TRUE(fixture.calls.Calls().empty()) << c.what;
        ASSERT_FALSE(fixture.told.empty()) << c.what;
        EXPECT_EQ(CallFinished, fixture.told.back().status) << c.what;
        EXPECT_EQ(c.reason, fixture.told.back().reason) << c.what;
        if ( c.sent.empty() )
        {
            EXPECT_EQ(before, fixture.outlet.sent.size()) << c.what;
            continue;
        }
        std::string expected = c.sent;
        // Signal puts the id in two places, so both have to be filled in. The search begins again
        // from the front each time, and it ends because no id contains %s itself.
        for ( size_t at; (at = expected.find("%s")) != std::string::npos; )
            expected.replace(at, 2, id);
        EXPECT_EQ(expected, fixture.outlet.sent.back()) << c.what;
    }
}

// The other direction: calls proposed to us. The test goes from who may call, through who may end
// a call, to the bound on calls and the loss of the link, on one fixture, so each part starts from
// what the one before left.
TEST(XmppModulesTest, ProposalsToUsAreAnsweredByIdAndContactInAnyCase)
{
    CallFixture fixture;
    RecordingOutlet& outlet = fixture.outlet;
    XmppCallModule& calls = fixture.calls;

    // Only those the owner accepts get an answer; the others are declined.
    EXPECT_TRUE(Feed(calls, JingleSignal("stranger@localhost/x", "propose", "s1")));
    // The reject goes to the full address that proposed, not to the contact's other devices.
    EXPECT_EQ(std::vector<std::string>{ Signal("stranger@localhost/x", "reject", "s1",
                                               "<reason xmlns='urn:xmpp:jingle:1'><decline/></reason>") },
              outlet.sent);
    EXPECT_TRUE(calls.Calls().empty());
    // A declined proposal never becomes a call, so the owner does not hear of it, not even as
    // ringing.
    EXPECT_TRUE(fixture.told.empty());
    outlet.sent.clear();

    // The media the proposal lists are kept for the owner to judge.
    EXPECT_TRUE(Feed(calls, Element("message", { { "from", "GATE@localhost/box" } },
                                    { Element("propose", { { "xmlns", XmppStanza::JingleMessageNs }, { "id", "c1" } },
                                              { Element("description", { { "xmlns", "urn:xmpp:jingle:apps:rtp:1" },
                                                                         { "media", "audio" } }),
                                                Element("description", { { "xmlns", "urn:xmpp:jingle:apps:rtp:1" },
                                                                         { "media", "video" } }) }) })));
    EXPECT_EQ(std::vector<std::string>{ Signal("GATE@localhost/box", "proceed", "c1") }, outlet.sent);
    ASSERT_EQ(1u, calls.Calls().size());
    // Both media in the order of the proposal. JingleSignal has no descriptions, so this proposal
    // is built by hand.
    EXPECT_EQ((std::vector<std::string>{ "audio", "video" }), calls.Calls()[0].media);
    // Another contact cannot end it with the same id; the proposer can, in another case.
    EXPECT_TRUE(Feed(calls, JingleSignal("stranger@localhost/x", "finish", "c1")));
    // The right contact on the wrong device: the call belongs to the box resource, so the phone
    // cannot finish it either.
    EXPECT_TRUE(Feed(calls, JingleSignal("gate@localhost/phone", "finish", "c1")));
    EXPECT_EQ(1u, calls.Calls().size());
    // The domain's case differs from the stored partner's, but the resource is the same, and that
    // is enough. The call is already in progress, and a retract ends it all the same.
    EXPECT_TRUE(Feed(calls, JingleSignal("gate@LOCALHOST/box", "retract", "c1")));
    EXPECT_TRUE(calls.Calls().empty());
    // One proposal gives two reports, ringing and then in progress, since accepting needs no
    // further step. The retract had no reason, hence cancel.
    EXPECT_EQ((std::vector<CallFixture::Told>{ { "GATE@localhost/box", CallRinging, "" },
                                               { "GATE@localhost/box", CallInProgress, "" },
                                               { "GATE@localhost/box", CallFinished, "cancel" } }),
              fixture.told);

    // A message without a signal is not the calls'.
    EXPECT_FALSE(Feed(calls, Element("message", { { "from", "gate@localhost/box" } }, { Element("body") })));

    // A few calls at most: one proposal too many is rejected as busy, and our
    // own proposal finishes the oldest call first.
    for ( int i = 0; i <= static_cast<int>(XmppCallModule::MaxCalls); ++i )
        Feed(calls, JingleSignal(wxString::Format("gate@localhost/r%d", i).utf8_string(), "propose",
                                 wxString::Format("p%d", i).utf8_string()));
    // The loop runs up to and including MaxCalls, so it makes one proposal more than fits. The
    // literals r4 and p4 below hold for a bound of four; changing MaxCalls means changing them as
    // well.
    EXPECT_EQ(XmppCallModule::MaxCalls, calls.Calls().size());
    EXPECT_EQ(Signal("gate@localhost/r4", "reject", "p4", "<reason xmlns='urn:xmpp:jingle:1'><busy/></reason>"),
              outlet.sent.back());
    // The calls are full with p0 to p3. Ending p0 makes room, so the count stays the same, p1
    // becomes the oldest, and the finish for p0 is the last stanza but one, just ahead of our
    // proposal.
    calls.Propose(Jid("owner@localhost/desk"));
    EXPECT_EQ(XmppCallModule::MaxCalls, calls.Calls().size());
    EXPECT_EQ("p1", calls.Calls().front().id);
    EXPECT_EQ(Signal("gate@localhost/r0", "finish", "p0", "<reason xmlns='urn:xmpp:jingle:1'><success/></reason>"),
              outlet.sent[outlet.sent.size() - 2]);

    // The stream dropping ends every call without a word.
    const size_t sent = outlet.sent.size();
    // Nothing can be sent on a stream that is down, so the calls are dropped without a finish; the
    // unchanged count shows it.
    calls.LinkStateChanged(XmppLinkState::Waiting);
    EXPECT_TRUE(calls.Calls().empty());
    EXPECT_EQ(sent, outlet.sent.size());
}

// Kept messages (with a delay stamp) are stale; the messages waiting for an
// acknowledgement are bounded, and a ping that goes unanswered drops the stream.
TEST(XmppModulesTest, ChatTellsStaleMessagesApartAndFollowsABoundedNumberOfSentOnes)
{
    RecordingOutlet outlet;
    std::vector<wxString> received, stale;
    // Messages are reported by number, not by text: the first one sent is 1, which appears as m1
    // in its stanza.
    std::vector<unsigned> acknowledged, forgotten;
    XmppChatModule chat(outlet,
                        { [&](const Jid&, const wxString& body) { received.push_back(body); },
                          [&](const Jid&, const wxString& body) { stale.push_back(body); },
                          [&](const std::vector<unsigned>& sent)
                          { acknowledged.insert(acknowledged.end(), sent.begin(), sent.end()); },
                          [&](const std::vector<unsigned>& sent)
                          { forgotten.insert(forgotten.end(), sent.begin(), sent.end()); } },
                        { true, std::chrono::milliseconds(100) });
    // Builds a chat message from the owner's desk, with the body first and any extra elements
    // after it.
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
    // Each body reaches exactly one of the two lists: the delay element alone sends the second
    // message to stale.
    EXPECT_EQ(std::vector<wxString>{ "cam1" }, received);
    EXPECT_EQ(std::vector<wxString>{ "record" }, stale);

    // Our messages ask the servers not to keep them.
    chat.LinkStateChanged(XmppLinkState::Online);
    chat.Send(Jid("gate@localhost"), "cam2");
    EXPECT_EQ("<message type='chat' to='gate@localhost' id='m1'><body>cam2</body>"
              "<no-store xmlns='urn:xmpp:hints'/></message>", outlet.sent[0]);

    // The ping leaves and nobody answers it: the stream is dropped.
    ASSERT_TRUE(TestingSupport::RunLoopUntil([&] { return !outlet.dropped.empty(); }, 5000));
    // The ping is the last thing sent before the stream is dropped. Waiting for the drop needs the
    // event loop to run, since nothing here feeds the module an answer.
    EXPECT_NE(std::string::npos, outlet.sent.back().find("urn:xmpp:ping"));
    EXPECT_EQ(std::vector<wxString>{ "The server localhost stopped answering" }, outlet.dropped);

    // Offline, messages pile up: past the bound the oldest are forgotten, and said so.
    chat.LinkStateChanged(XmppLinkState::Waiting);
    TestingSupport::ErrorLogRecorder log;
    // This sends MaxUnacknowledged + 1 messages, and cam2 is still waiting from before, which
    // makes two more than the bound. With a bound of 3, i would run from 1 to 4, and five messages
    // would be waiting. So numbers 1 and 2 are forgotten, cam2 being the first of them.
    for ( size_t i = 1; i < XmppChatModule::MaxUnacknowledged + 2; ++i ) // with the first one, unanswered
        chat.Send(Jid("gate@localhost"), "Mute On");
    EXPECT_EQ((std::vector<unsigned>{ 1, 2 }), forgotten);
    // One warning for each forgotten message, unlike the outbox, which warns once for a whole
    // overflow.
    EXPECT_EQ(2u, log.Warnings().size());
    EXPECT_TRUE(acknowledged.empty());
}

// Stanzas for a stream that stays down are bounded: the oldest go, and the
// log says so once per overflow.
TEST(XmppModulesTest, TheOutboxDropsTheOldestPastItsLimit)
{
    // Set up before the outbox is used, so that the warnings of its overflows are recorded.
    TestingSupport::ErrorLogRecorder log;
    XmppOutbox outbox(2);
    for ( const char* stanza : { "<a/>", "<b/>", "<c/>", "<d/>" } )
        outbox.Push(stanza);
    // With room for two, c pushes out a and d pushes out b. Both losses belong to the same
    // overflow, so there is one warning.
    EXPECT_EQ("<c/>", outbox.Front());
    EXPECT_EQ(1u, log.Warnings().size());
    // Emptying the outbox ends that overflow. Then e and f fit, g pushes out e, and this new
    // overflow is worth a second warning.
    outbox.PopFront();
    outbox.PopFront();
    outbox.Push("<e/>");
    outbox.Push("<f/>");
    outbox.Push("<g/>");
    EXPECT_EQ("<f/>", outbox.Front());
    EXPECT_EQ(2u, log.Warnings().size());
}

// Connecting is the state whose status depends on the past: on a first attempt nothing is known
// yet, while after an outage the attachment still counts as not available until the link is
// online. Online and Refused give the same status either way.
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
    // The status is worked out from the two values alone, so no client or link has to be created
    // here.
    for ( const Case& c : cases )
        EXPECT_EQ(c.status, XmppClient::AttachmentStatusOf(c.state, c.afterOutage))
            << static_cast<int>(c.state) << " " << c.afterOutage;
}

} // anonymous namespace
