// Jingle without a server: descriptions to XML and back as the stream's
// parser reads them, and the session module on both sides of a call, its
// stanzas recorded.

#include "ModuleTesting.h"

#include "messaging/xmpp/XmppJingleModule.h"

#include <gtest/gtest.h>

using TestingSupport::Parsed;
using TestingSupport::RecordingOutlet;

namespace
{

// The port does double duty: it also makes the id, so Candidate("host", 40002) has the id
// "c40002". Tests can then tell one candidate from another by its port alone.
MediaCandidate Candidate(const std::string& type, int port)
{
    MediaCandidate candidate;
    candidate.foundation = "1";
    candidate.id = "c" + std::to_string(port);
    candidate.ip = "127.0.0.1";
    candidate.port = port;
    candidate.priority = 2015363327;
    candidate.type = type;
    // Only a candidate that is not "host" carries a related address. The round trip test reads the
    // 5000 back from the "srflx" one, so the number must stay the same in both places.
    if ( type != "host" )
    {
        candidate.relatedAddress = "10.0.0.2";
        candidate.relatedPort = 5000;
    }
    return candidate;
}

// One sending video content, built anew on each call. Tests take a copy and change its direction,
// setup or candidates to make an answer of it, so the names and ports here reappear in their
// expected strings.
SessionDescription VideoOffer()
{
    MediaContent video;
    video.name = "video0";
    video.media = "video";
    video.direction = "sendonly";
    MediaCodec vp8;
    vp8.payloadType = 96;
    vp8.name = "VP8";
    vp8.clockRate = 90000;
    vp8.parameters = { { "max-fs", "12288" } };
    // An empty second half stands for feedback without a subtype: plain "nack" beside "nack pli".
    // Both forms have to survive the way through XML.
    vp8.feedback = { { "nack", "" }, { "nack", "pli" }, { "ccm", "fir" } };
    video.codecs = { vp8 };
    video.rtcpMux = true;
    // The ufrag and the password hold the characters XML reserves: "<", "&" and both kinds of
    // quote. A writer that failed to escape them would give text that does not parse, or other
    // credentials on reading. In a sent stanza the ufrag shows as uF&lt;&amp;.
    video.iceUfrag = "uF<&";
    video.icePwd = "pw'\"";
    video.fingerprintHash = "sha-256";
    video.fingerprint = "AB:CD:EF";
    video.setup = "actpass";
    video.candidates = { Candidate("host", 40000), Candidate("srflx", 40001) };
    SessionDescription offer;
    offer.contents = { video };
    offer.bundle = { "video0" };
    return offer;
}

// Feeds one stanza, written out, to the module as from a contact.
bool Feed(XmppModule& module, const std::string& xml)
{
    // Parsed turns the text into the element the module takes. The result tells whether the module
    // took the stanza as its own; several tests expect false.
    return TestingSupport::Feed(module, Parsed(xml));
}

// ContentsXml gives only the children, so they are wrapped in one root element that Parsed can
// read. There is no action or sid: these texts go to ReadContents, not to a module.
std::string JingleXml(const SessionDescription& description, Jingle::Side writer)
{
    return "<jingle xmlns='urn:xmpp:jingle:1'>" + Jingle::ContentsXml(description, writer) + "</jingle>";
}

// The arguments are joined in as they stand, inside single quotes. They must hold no quote or
// markup of their own, and inner has to be finished XML. An empty sid still writes the attribute,
// as sid=''.
std::string Request(const std::string& from, const std::string& id, const std::string& action,
                    const std::string& sid, const std::string& inner = std::string())
{
    return "<iq type='set' from='" + from + "' id='" + id + "'><jingle xmlns='urn:xmpp:jingle:1' action='" + action
           + "' sid='" + sid + "'>" + inner + "</jingle></iq>";
}

// The description is written, read and written again, and the two texts are compared. That covers
// whatever the writer puts out without comparing the structures field by field.
TEST(XmppJingleTest, ADescriptionGoesToXmlAndComesBackWhole)
{
    const SessionDescription offer = VideoOffer();
    const std::string xml = JingleXml(offer, Jingle::Side::Initiator);
    EXPECT_NE(std::string::npos, xml.find("senders='initiator'"));
    EXPECT_NE(std::string::npos, xml.find("<fingerprint xmlns='urn:xmpp:jingle:apps:dtls:0' hash='sha-256' "
                                          "setup='actpass'>AB:CD:EF</fingerprint>"));
    const SessionDescription read = Jingle::ReadContents(Parsed(xml), Jingle::Side::Initiator);
    EXPECT_EQ(xml, JingleXml(read, Jingle::Side::Initiator));
    // A field the writer left out would be missing from both texts and go unnoticed above, so a
    // few values are checked in the description itself: an escaped one, a type and a related port.
    ASSERT_EQ(1u, read.contents.size());
    EXPECT_EQ("uF<&", read.contents[0].iceUfrag);
    EXPECT_EQ("srflx", read.contents[0].candidates[1].type);
    EXPECT_EQ(5000, read.contents[0].candidates[1].relatedPort);

    // Directions are the writer's: the responder's "recvonly" is the initiator sending.
    SessionDescription answer = offer;
    // The offer's "sendonly" written by the initiator and this "recvonly" written by the responder
    // both mean that the initiator sends, so both become senders='initiator'.
    answer.contents[0].direction = "recvonly";
    const std::string answerXml = JingleXml(answer, Jingle::Side::Responder);
    EXPECT_NE(std::string::npos, answerXml.find("senders='initiator'"));
    // The same text read for either side: the side given decides the point of view, so it must be
    // the side that wrote the text. Read as the initiator's, the responder's "recvonly" turns into
    // "sendonly".
    EXPECT_EQ("recvonly", Jingle::ReadContents(Parsed(answerXml), Jingle::Side::Responder).contents[0].direction);
    EXPECT_EQ("sendonly", Jingle::ReadContents(Parsed(answerXml), Jingle::Side::Initiator).contents[0].direction);

    // An indenting client's blanks around the fingerprint are not part of it.
    std::string indented = xml;
    // The 10 is the length of the text searched for: eight characters of fingerprint and the two
    // angle brackets. It has to change along with the fingerprint in VideoOffer. The brackets are
    // put back, with line breaks and blanks inside them.
    indented.replace(indented.find(">AB:CD:EF<"), 10, ">\n      AB:CD:EF\n    <");
    EXPECT_EQ("AB:CD:EF", Jingle::ReadContents(Parsed(indented), Jingle::Side::Initiator).contents[0].fingerprint);
}

TEST(XmppJingleTest, WhatCannotBeUsedIsLeftOut)
{
    const std::string good = "component='1' foundation='1' generation='0' id='a' ip='127.0.0.1' port='5000' "
                             "priority='1' protocol='udp' type='host'";
    // The second row shows that generation may be absent and that the protocol's case does not
    // matter. Each refused row has one fault: tcp, no ip, a port above 65535, a priority that does
    // not fit 32 bits, an unknown type, a component that is no number.
    const std::pair<std::string, bool> candidates[] = {
        { good, true },
        { "component='1' foundation='1' id='a' ip='127.0.0.1' port='5000' priority='1' protocol='UDP' type='host'",
          true },
        { "component='1' foundation='1' id='a' ip='127.0.0.1' port='5000' priority='1' protocol='tcp' type='host'",
          false },
        { "component='1' foundation='1' id='a' port='5000' priority='1' protocol='udp' type='host'", false },
        { "component='1' foundation='1' id='a' ip='::1' port='70000' priority='1' protocol='udp' type='host'", false },
        { "component='1' foundation='1' id='a' ip='::1' port='5' priority='99999999999' protocol='udp' type='host'",
          false },
        { "component='1' foundation='1' id='a' ip='::1' port='5' priority='1' protocol='udp' type='magic'", false },
        { "component='x' foundation='1' id='a' ip='::1' port='5' priority='1' protocol='udp' type='host'", false },
    };
    for ( const auto& [attributes, usable] : candidates )
        EXPECT_EQ(usable, Jingle::ReadCandidate(Parsed("<candidate " + attributes + "/>")).has_value()) << attributes;

    // A content without an RTP description or ICE-UDP transport goes; unknown elements pass.
    const SessionDescription read = Jingle::ReadContents(Parsed(
        "<jingle xmlns='urn:xmpp:jingle:1'>"
        "<content name='a'><description xmlns='urn:xmpp:jingle:apps:rtp:1' media='video'/></content>"
        "<content name='b'><description xmlns='urn:example:other'/>"
        "<transport xmlns='urn:xmpp:jingle:transports:ice-udp:1'/></content>"
        "<content name='c' senders='both'><description xmlns='urn:xmpp:jingle:apps:rtp:1' media='audio'>"
        "<payload-type id='111' name='opus' clockrate='48000' channels='2'><x xmlns='urn:example'/></payload-type>"
        "<payload-type id='999' name='bad'/><rtcp-mux/></description>"
        "<transport xmlns='urn:xmpp:jingle:transports:ice-udp:1' ufrag='u' pwd='p'/><extra/></content>"
        "</jingle>"), Jingle::Side::Initiator);
    // Of the three contents, "a" has no transport and "b" has a description of another namespace,
    // so only "c" is left, in spite of its unknown extra element.
    ASSERT_EQ(1u, read.contents.size());
    EXPECT_EQ("c", read.contents[0].name);
    EXPECT_EQ("sendrecv", read.contents[0].direction);
    // Payload type 999 is out of range, as RTP has seven bits for it (0 to 127). It is dropped
    // alone: its content and the codec 111 beside it stay.
    ASSERT_EQ(1u, read.contents[0].codecs.size());
    EXPECT_EQ(2, read.contents[0].codecs[0].channels);
}

// What the module told its owner, one line each: "gate offered call1 video0"
// (the peer's local part, what happened, the sid, what it was about).
struct Heard
{
    // All sessions share one list, so a comparison with the whole of it checks the order across
    // sessions and that nothing else was reported.
    std::vector<std::string> events;

    void Add(const XmppJingleModule::Session& session, const std::string& what, const std::string& about)
    {
        // The local part is put in lower case and the resource is left out: a session from
        // Gate@localhost/box is written "gate offered call1 video0".
        events.push_back(session.peer.Local().Lower().utf8_string() + " " + what + " " + session.sid.utf8_string() + " " + about);
    }
};

// Sessions from the two gateways are taken.
XmppJingleModule::Hooks Recording(Heard& heard)
{
    // The hooks are given by position: whom to take sessions from, then offered, accepted,
    // candidate and ended. The last four keep a reference to heard, so it must outlive the module;
    // the tests declare it first. SameContact lets any resource of a gateway in.
    return XmppJingleModule::Hooks{
        [](const Jid& from) { return from.SameContact("gate@localhost") || from.SameContact("gate2@localhost"); },
        [&heard](const XmppJingleModule::Session& session, const SessionDescription& offer)
        { heard.Add(session, "offered", offer.contents.at(0).name); },
        [&heard](const XmppJingleModule::Session& session, const SessionDescription& answer)
        { heard.Add(session, "accepted", answer.contents.at(0).direction); },
        [&heard](const XmppJingleModule::Session& session, const std::string& content, const MediaCandidate& candidate)
        { heard.Add(session, "candidate", content + " " + std::to_string(candidate.port)); },
        [&heard](const XmppJingleModule::Session& session, const wxString& reason)
        { heard.Add(session, "ended", reason.utf8_string()); } };
}

// The module numbers its own requests j1, j2 and so on, while the ids e1, g1 and the like are the
// peers'. The outlet's address is our own and appears as the responder.
TEST(XmppJingleTest, TheRespondingSideTakesOnlyItsGatewaysSessionsAndAnswersEveryRequest)
{
    RecordingOutlet outlet("panel@localhost/desk");
    Heard heard;
    XmppJingleModule jingle(outlet, Recording(heard));
    const std::string offer = Jingle::ContentsXml(VideoOffer(), Jingle::Side::Initiator);

    // A stranger is declined and nothing is offered to the owner.
    EXPECT_TRUE(Feed(jingle, Request("eve@localhost/x", "e1", "session-initiate", "s-eve", offer)));
    // A declined offer gives two stanzas in this order: the acknowledgement of the request, then a
    // request of our own that ends the session.
    ASSERT_EQ(2u, outlet.sent.size());
    EXPECT_EQ("<iq type='result' id='e1' to='eve@localhost/x'/>", outlet.sent[0]);
    EXPECT_EQ("<iq type='set' to='eve@localhost/x' id='j1'><jingle xmlns='urn:xmpp:jingle:1' "
              "action='session-terminate' sid='s-eve'><reason><decline/></reason></jingle></iq>", outlet.sent[1]);
    // A request for a session nobody has.
    EXPECT_TRUE(Feed(jingle, Request("eve@localhost/x", "e2", "transport-info", "s-eve")));
    // The declined session was not kept, so its sid is now as unknown as one never offered.
    EXPECT_EQ("<iq type='error' id='e2' to='eve@localhost/x'><error type='cancel'><item-not-found "
              "xmlns='urn:ietf:params:xml:ns:xmpp-stanzas'/><unknown-session xmlns='urn:xmpp:jingle:errors:1'/>"
              "</error></iq>", outlet.sent.back());
    EXPECT_TRUE(heard.events.empty());

    // The gateway's session: candidates before our answer wait for it.
    outlet.sent.clear();
    EXPECT_TRUE(Feed(jingle, Request("Gate@localhost/box", "g1", "session-initiate", "call1", offer)));
    EXPECT_EQ(std::vector<std::string>{ "gate offered call1 video0" }, heard.events);
    jingle.SendCandidate(Jid("gate@localhost/box"), "call1", "video0", Candidate("host", 50000));
    // The one stanza is the acknowledgement of g1; the candidate is held back.
    EXPECT_EQ(1u, outlet.sent.size());
    SessionDescription answer = VideoOffer();
    answer.contents[0].direction = "recvonly";
    answer.contents[0].setup = "active";
    // With no candidates in the answer itself, the held one has to arrive in a stanza of its own.
    answer.contents[0].candidates.clear();
    // The address has no resource and its domain is in capitals, yet it finds the session. The
    // stanza still goes to the full address the offer came from, Gate@localhost/box.
    jingle.Accept(Jid("gate@LOCALHOST"), "call1", answer);
    // The acknowledgement, the acceptance, then the held candidate: the peer learns of the answer
    // before the candidate that belongs to it.
    ASSERT_EQ(3u, outlet.sent.size());
    // Finding the text at position 0 means the stanza begins with it; what follows is left open.
    // The id is j2 because j1 went to the stranger's session-terminate.
    EXPECT_EQ(0u, outlet.sent[1].find("<iq type='set' to='Gate@localhost/box' id='j2'><jingle xmlns='urn:xmpp:jingle:1' "
                                      "action='session-accept' responder='panel@localhost/desk' sid='call1'>"));
    EXPECT_NE(std::string::npos, outlet.sent[1].find("setup='active'"));
    EXPECT_NE(std::string::npos, outlet.sent[2].find("action='transport-info'"));
    EXPECT_NE(std::string::npos, outlet.sent[2].find("port='50000'"));
    EXPECT_NE(std::string::npos, outlet.sent[2].find("ufrag='uF&lt;&amp;'"));

    // Another contact cannot touch it; its partner trickles and ends it.
    EXPECT_TRUE(Feed(jingle, Request("eve@localhost/x", "e3", "session-terminate", "call1", "<reason><success/></reason>")));
    // The sid alone does not select a session. Eve names call1 correctly and gets the same error
    // as for an unknown one, and the session lives on for the requests below.
    EXPECT_NE(std::string::npos, outlet.sent.back().find("item-not-found"));
    EXPECT_TRUE(Feed(jingle, Request("gate@localhost/box", "g2", "transport-info", "call1",
                                     Jingle::CandidateXml(VideoOffer().contents[0], Candidate("host", 40002),
                                                          Jingle::Side::Initiator))));
    // The text stands before the condition here, so taking the first child of the reason would
    // report "text" instead of "success".
    EXPECT_TRUE(Feed(jingle, Request("gate@localhost/box", "g3", "session-terminate", "call1",
                                     "<reason><text>bye</text><success/></reason>")));
    EXPECT_EQ((std::vector<std::string>{ "gate offered call1 video0", "gate candidate call1 video0 40002",
                                         "gate ended call1 success" }),
              heard.events);
    EXPECT_FALSE(jingle.Has(Jid("gate@localhost"), "call1"));
}

TEST(XmppJingleTest, TheInitiatingSideHearsTheAnswerAndLosesItsSessionsWithTheStream)
{
    RecordingOutlet outlet("gate@localhost/box");
    Heard heard;
    XmppJingleModule jingle(outlet, Recording(heard));
    jingle.Initiate(Jid("owner@localhost/desk"), "call7", VideoOffer());
    ASSERT_EQ(1u, outlet.sent.size());
    // The session is offered under the sid the caller chose, and our own address is named as
    // initiator.
    EXPECT_EQ(0u, outlet.sent[0].find("<iq type='set' to='owner@localhost/desk' id='j1'><jingle "
                                      "xmlns='urn:xmpp:jingle:1' action='session-initiate' initiator='gate@localhost/box' "
                                      "sid='call7'><content "
                                      "creator='initiator' name='video0' senders='initiator'>"));
    // The acknowledgement belongs to the module because j1 is its own request. It is not an answer
    // to the call: nothing is reported until session-accept.
    EXPECT_TRUE(Feed(jingle, "<iq type='result' from='owner@localhost/desk' id='j1'/>"));

    SessionDescription answer = VideoOffer();
    answer.contents[0].direction = "recvonly";
    EXPECT_TRUE(Feed(jingle, Request("owner@localhost/desk", "o1", "session-accept", "call7",
                                     Jingle::ContentsXml(answer, Jingle::Side::Responder))));
    EXPECT_EQ(std::vector<std::string>{ "owner accepted call7 recvonly" }, heard.events);

    // The other side going away ends its sessions, and only those.
    jingle.Initiate(Jid("owner@localhost/phone"), "call8", VideoOffer());
    // A full address ends only the sessions with that resource: call7 on the desk goes, call8 on
    // the phone stays.
    jingle.PeerLeft(Jid("owner@localhost/desk"));
    EXPECT_EQ("owner ended call7 gone", heard.events.back());
    EXPECT_TRUE(jingle.Has(Jid("owner@localhost/phone"), "call8"));
    jingle.Initiate(Jid("owner@localhost/desk"), "call9", VideoOffer());
    // The count is taken after call9 was offered, so that only stanzas sent by PeerLeft could
    // change it.
    const size_t sent = outlet.sent.size();
    // An address without a resource stands for the whole contact, so the sessions on the phone and
    // on the desk both end.
    jingle.PeerLeft(Jid("owner@localhost"));
    EXPECT_FALSE(jingle.Has(Jid("owner@localhost"), "call8") || jingle.Has(Jid("owner@localhost"), "call9"));
    EXPECT_EQ(sent, outlet.sent.size()) << "nothing is said to who is gone";

    jingle.Initiate(Jid("owner@localhost/desk"), "call10", VideoOffer());
    // Losing the link ends the session at once, with a reason of its own for the owner, instead of
    // keeping it for the next connection.
    jingle.LinkStateChanged(XmppLinkState::Waiting);
    EXPECT_EQ("owner ended call10 connectivity-error", heard.events.back());
    EXPECT_FALSE(jingle.Has(Jid("owner@localhost"), "call10"));
    // Not ours: an iq without Jingle, a result nobody waits for.
    EXPECT_FALSE(Feed(jingle, "<iq type='get' from='owner@localhost/desk' id='q'><query xmlns='jabber:iq:version'/></iq>"));
    EXPECT_FALSE(Feed(jingle, "<iq type='result' from='owner@localhost/desk' id='zz'/>"));
}

// Two peers may pick the same sid: each has its own session, on either side.
TEST(XmppJingleTest, TwoPeersWithTheSameSidHaveSessionsOfTheirOwn)
{
    RecordingOutlet outlet("panel@localhost/desk");
    Heard heard;
    XmppJingleModule jingle(outlet, Recording(heard));
    const std::string offer = Jingle::ContentsXml(VideoOffer(), Jingle::Side::Initiator);
    const std::string candidate = Jingle::CandidateXml(VideoOffer().contents[0], Candidate("host", 40009),
                                                       Jingle::Side::Initiator);

    // Offered to us by both gateways; a second offer of one of them is a conflict.
    EXPECT_TRUE(Feed(jingle, Request("gate@localhost/box", "a1", "session-initiate", "same", offer)));
    EXPECT_TRUE(Feed(jingle, Request("gate2@localhost/box", "b1", "session-initiate", "same", offer)));
    // Another resource of the same contact counts as the same peer: sessions are told apart by
    // contact and sid, not by full address.
    EXPECT_TRUE(Feed(jingle, Request("gate2@localhost/other", "b2", "session-initiate", "same", offer)));
    EXPECT_NE(std::string::npos, outlet.sent.back().find("<conflict "));
    EXPECT_TRUE(jingle.Has(Jid("gate@localhost"), "same") && jingle.Has(Jid("gate2@localhost"), "same"));
    jingle.Accept(Jid("gate2@localhost/box"), "same", VideoOffer());
    EXPECT_NE(std::string::npos, outlet.sent.back().find("to='gate2@localhost/box'"));
    EXPECT_TRUE(Feed(jingle, Request("gate2@localhost/box", "b3", "transport-info", "same", candidate)));
    EXPECT_TRUE(Feed(jingle, Request("gate@localhost/box", "a2", "session-terminate", "same",
                                     "<reason><decline/></reason>")));
    EXPECT_FALSE(jingle.Has(Jid("gate@localhost"), "same"));
    EXPECT_TRUE(jingle.Has(Jid("gate2@localhost"), "same"));
    // Ending a session ourselves is not reported back through the hooks, so the list below has no
    // "gate2 ended" line.
    jingle.Terminate(Jid("gate2@localhost"), "same", "success");
    EXPECT_NE(std::string::npos, outlet.sent.back().find("to='gate2@localhost/box'"));
    EXPECT_FALSE(jingle.Has(Jid("gate2@localhost"), "same"));
    EXPECT_EQ((std::vector<std::string>{ "gate offered same video0", "gate2 offered same video0",
                                         "gate2 candidate same video0 40009", "gate ended same decline" }),
              heard.events);

    // Offered by us to two contacts: each answer, candidate and error reaches its own.
    heard.events.clear();
    // Both records start empty again, so sent[0] below is the offer to owner and sent[1] the one
    // to other.
    outlet.sent.clear();
    jingle.Initiate(Jid("owner@localhost/desk"), "ours", VideoOffer());
    jingle.Initiate(Jid("other@localhost/pc"), "ours", VideoOffer());
    jingle.Initiate(Jid("other@localhost/pc"), "", VideoOffer());
    ASSERT_EQ(2u, outlet.sent.size()) << "a session without a sid is not offered";
    EXPECT_TRUE(Feed(jingle, Request("other@localhost/pc", "o1", "session-accept", "ours",
                                     Jingle::ContentsXml(VideoOffer(), Jingle::Side::Responder))));
    // The owner has not accepted yet, but its candidate is reported all the same.
    EXPECT_TRUE(Feed(jingle, Request("owner@localhost/desk", "w1", "transport-info", "ours", candidate)));
    // The id is read from the stanza, since the sessions above have already moved the module's
    // numbering on.
    const std::string toOwner = Parsed(outlet.sent[0]).Attribute("id").utf8_string();
    // A reply counts only if both id and sender fit the request. Without the sender, other's error
    // would end owner's session.
    EXPECT_FALSE(Feed(jingle, "<iq type='error' from='other@localhost/pc' id='" + toOwner + "'/>"))
        << "owner's request, not other's";
    EXPECT_TRUE(jingle.Has(Jid("owner@localhost"), "ours"));
    // An error in reply to the offer ends the session, and the owner of the module hears
    // "failed-transport" as the reason.
    EXPECT_TRUE(Feed(jingle, "<iq type='error' from='owner@localhost/desk' id='" + toOwner + "'/>"));
    EXPECT_FALSE(jingle.Has(Jid("owner@localhost"), "ours"));
    EXPECT_TRUE(jingle.Has(Jid("other@localhost"), "ours"));
    EXPECT_EQ((std::vector<std::string>{ "other accepted ours sendonly", "owner candidate ours video0 40009",
                                         "owner ended ours failed-transport" }),
              heard.events);

    // A session-initiate without a sid is a bad request.
    EXPECT_TRUE(Feed(jingle, Request("gate@localhost/box", "a3", "session-initiate", "", offer)));
    EXPECT_NE(std::string::npos, outlet.sent.back().find("<bad-request "));
}

} // anonymous namespace
