// The XMPP client against a real server: signing in, contacts only with the
// user's consent, chat both ways, calls, refusals and a server that goes away.

#include "ModuleTesting.h"
#include "TestPeer.h"
#include "XmppServer.h"

#include "messaging/xmpp/XmppClient.h"
#include "support/EventLoop.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using TestingSupport::RunLoopUntil;
using TestingSupport::XmppServer;

namespace
{

// Every event the client delivers, in order.
class Recorder : public IClientEvents
{
public:
    void AttachmentStatus(int status) override { statuses.push_back(status); }
    void CallStatus(const std::shared_ptr<ICall>& call, int status) override
    {
        calls.emplace_back(call ? call->PartnerHandle() : wxString(), status);
    }
    void MessageStatus(const std::shared_ptr<IChatMessage>& message, int status) override
    {
        messages.emplace_back(message->FromHandle() + ": " + message->Body(), status);
    }

    bool Has(int status) const { return std::find(statuses.begin(), statuses.end(), status) != statuses.end(); }

    std::vector<int> statuses;
    std::vector<std::pair<wxString, int>> calls;
    std::vector<std::pair<wxString, int>> messages;
};

class XmppClientTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_server = new XmppServer({ { "alice", "alice-pw" }, { "gate", "gate-pw" },
                                    { "stranger", "stranger-pw" }, { "busy", "busy-pw" } });
    }
    static void TearDownTestSuite()
    {
        delete s_server;
        s_server = nullptr;
    }

    void SetUp() override { ASSERT_TRUE(s_server->IsRunning()); }

    std::shared_ptr<XmppClient> Client(const std::string& password, bool trustTheCa = true,
                                       const std::string& user = "alice")
    {
        XmppAccount account;
        account.jid = user + "@localhost";
        account.host = "127.0.0.1";
        account.port = s_server->Port();
        if ( trustTheCa )
            account.cafile = s_server->CaFile().utf8_string();
        XmppClientHooks hooks;
        hooks.tellUser = [this](const wxString& text) { m_told.push_back(text); };
        hooks.askUser = [this](const wxString& question)
        {
            m_asked.push_back(question);
            if ( m_whileAsking )
                m_whileAsking();
            return m_answer;
        };
        hooks.isGateway = [](const wxString& handle) { return handle == "gate@localhost"; };
        hooks.askNewPassword = m_askNewPassword;
        auto client = XmppClient::Create(account, password, hooks, m_timing);
        client->Subscribe(m_events);
        return client;
    }

    std::unique_ptr<TestPeer> Peer(const std::string& user)
    {
        auto peer = std::make_unique<TestPeer>(user, user + "-pw", s_server->Port(),
                                               s_server->CaFile().utf8_string());
        EXPECT_TRUE(peer->WaitOnline());
        return peer;
    }

    // Signs alice in and makes gate her contact, as the user would accept it.
    std::shared_ptr<XmppClient> ClientWithGateway(TestPeer& gate)
    {
        auto client = Client("alice-pw");
        client->Attach(ClientProtocolVersion, false);
        EXPECT_TRUE(RunLoopUntil([&] { return client->AttachmentStatus() == AttachSuccess; }, 10000));
        gate.AcceptSubscriptions();
        gate.Send(XmppStanza::Presence("subscribe", "alice@localhost"));
        EXPECT_TRUE(RunLoopUntil([&] { return Contacts(*client) == std::vector<wxString>{ "gate@localhost" }; },
                                 10000));
        return client;
    }

    // The answer the peer got to its request of that id, while the client
    // serves its stream from the event loop.
    static std::optional<XmppStanza::Received> AnswerTo(TestPeer& peer, const wxString& id)
    {
        std::optional<XmppStanza::Received> answer;
        RunLoopUntil([&]
        {
            return peer.WaitFor([&](const XmppStanza::Received& s)
            {
                if ( s.Name() == "iq" && s.Id() == id )
                    answer = s;
                return answer.has_value();
            }, 0);
        }, 10000);
        return answer;
    }

    static std::vector<wxString> Contacts(IMessagingClient& client)
    {
        std::vector<wxString> handles;
        const std::shared_ptr<IUserCollection> friends = client.Friends();
        for ( int i = 1; i <= friends->Count(); ++i )
            handles.push_back(friends->Item(i)->Handle());
        return handles;
    }

    static XmppServer* s_server;
    std::shared_ptr<Recorder> m_events = std::make_shared<Recorder>();
    std::vector<wxString> m_told;
    std::vector<wxString> m_asked;
    bool m_answer = true;
    // Runs while a question is open, as the loop of a modal box would.
    std::function<void()> m_whileAsking;
    // As the factory sets it for a password that came from the keyring.
    std::function<std::optional<std::string>()> m_askNewPassword;
    XmppLinkTiming m_timing = []
    {
        XmppLinkTiming timing;
        timing.firstRetry = std::chrono::milliseconds(200);
        timing.longestRetry = std::chrono::milliseconds(800);
        return timing;
    }();
};

XmppServer* XmppClientTest::s_server = nullptr;

TEST_F(XmppClientTest, SignsInThenChatsBothWaysWithAnAcceptedContact)
{
    auto gate = Peer("gate");
    auto client = ClientWithGateway(*gate);
    EXPECT_EQ("alice@localhost", client->CurrentUserHandle());
    ASSERT_EQ(1u, m_asked.size());
    EXPECT_EQ("gate@localhost asks to be added to your contacts", m_asked[0]);
    EXPECT_TRUE(m_events->Has(AttachSuccess));
    EXPECT_TRUE(m_told.empty());

    // A body with markup and characters XML cannot carry arrives intact but for those.
    gate->Send(XmppStanza::ChatMessage("alice@localhost", "r1", "Cam Status 5 <&>"));
    ASSERT_TRUE(RunLoopUntil([&] { return !m_events->messages.empty(); }, 10000));
    EXPECT_EQ(std::make_pair(wxString("gate@localhost: Cam Status 5 <&>"), int(ChatMessageReceived)),
              m_events->messages[0]);

    // Elements nested far deeper than any stanza the program reads are left
    // out; the body beside them is still read.
    m_events->messages.clear();
    const int depth = 2000;
    std::string nested;
    for ( int i = 0; i < depth; ++i )
        nested += "<x xmlns='urn:example:deep'>";
    for ( int i = 0; i < depth; ++i )
        nested += "</x>";
    gate->Send("<message type='chat' to='alice@localhost'>" + nested + "<body>Cam1 is selected!!!</body></message>");
    ASSERT_TRUE(RunLoopUntil([&] { return !m_events->messages.empty(); }, 10000));
    EXPECT_EQ(std::make_pair(wxString("gate@localhost: Cam1 is selected!!!"), int(ChatMessageReceived)),
              m_events->messages[0]);

    m_events->messages.clear();
    client->CreateChatWith("gate@localhost")->SendMessage(wxString("cam1 ") + wxUniChar(1) + "'\"");
    // The "sending" event waits for the event loop: it never runs inside SendMessage.
    EXPECT_TRUE(m_events->messages.empty());
    // A command is meant for now: the server is asked not to keep it.
    ASSERT_TRUE(gate->WaitFor([](const XmppStanza::Received& s)
                              { return s.ChildText("body") == wxString("cam1 '\"")
                                       && s.Child("no-store", XmppStanza::HintsNs); }));
    ASSERT_TRUE(RunLoopUntil([&] { return m_events->messages.size() == 2; }, 10000));
    EXPECT_EQ(ChatMessageSending, m_events->messages[0].second);
    EXPECT_EQ(ChatMessageSent, m_events->messages[1].second);

    // The contact's presence shows in the contact list.
    gate->Send("<presence><show>dnd</show></presence>");
    EXPECT_TRUE(RunLoopUntil([&] { return client->Friends()->Item(1)->OnlineStatus() == 4; }, 10000));
}

// The question is asked after the stream's turn, so the stream goes on while
// it is open; one question per address, and none after a no.
TEST_F(XmppClientTest, ADeclinedStrangerIsAskedAboutOnceStaysOutAndIsNotHeard)
{
    auto gate = Peer("gate");
    auto stranger = Peer("stranger");
    auto client = ClientWithGateway(*gate);
    m_asked.clear();
    m_answer = false;
    bool heardTheGatewayWhileAsking = false;
    m_whileAsking = [&]
    {
        for ( int i = 0; i < 3; ++i )
            stranger->Send(XmppStanza::Presence("subscribe", "alice@localhost"));
        gate->Send(XmppStanza::ChatMessage("alice@localhost", "g1", "Cam2 is selected!!!"));
        heardTheGatewayWhileAsking = RunLoopUntil([&]
        {
            return !m_events->messages.empty()
                   && m_events->messages.back().first == "gate@localhost: Cam2 is selected!!!";
        }, 10000);
    };

    stranger->Send(XmppStanza::Presence("subscribe", "alice@localhost"));
    ASSERT_TRUE(RunLoopUntil([&] { return !m_asked.empty(); }, 10000));
    EXPECT_TRUE(heardTheGatewayWhileAsking);
    ASSERT_TRUE(stranger->WaitFor([](const XmppStanza::Received& s) { return s.Type() == "unsubscribed"; }));
    m_whileAsking = nullptr;
    m_events->messages.clear();
    stranger->Send(XmppStanza::Presence("subscribe", "alice@localhost"));
    stranger->Send(XmppStanza::ChatMessage("alice@localhost", "s1", "Cam1 is selected!!!"));
    stranger->Send(XmppStanza::JingleMessage("alice@localhost", "propose", "call-s"));
    // Once the server has answered the stranger's ping it has handed on what
    // came before it; alice's own ping round trip then shows she has read it.
    stranger->Send(XmppStanza::Ping("localhost", "p1"));
    ASSERT_TRUE(stranger->WaitFor([](const XmppStanza::Received& s) { return s.Id() == "p1"; }));
    client->CreateChatWith("stranger@localhost")->SendMessage("hello");
    ASSERT_TRUE(RunLoopUntil([&] { return m_events->messages.size() == 2; }, 10000));

    const std::vector<wxString> contacts = Contacts(*client);
    EXPECT_EQ(contacts.end(), std::find(contacts.begin(), contacts.end(), "stranger@localhost"));
    EXPECT_EQ(std::vector<wxString>{ "stranger@localhost asks to be added to your contacts" }, m_asked);
    EXPECT_EQ(ChatMessageSending, m_events->messages[0].second);
    EXPECT_EQ(ChatMessageSent, m_events->messages[1].second);
    EXPECT_TRUE(m_events->calls.empty());
}

// Prosody 0.12 keeps a silent client with a whitespace keepalive and never
// pings it, so a contact pings the panel's own sign-in through the server.
// A contact's client learns from the presence what the panel can do, and
// asks about the capabilities it has not seen as the presence names them.
TEST_F(XmppClientTest, AnswersAPingItsCapabilitiesAndRefusesWhatItDoesNotServe)
{
    auto gate = Peer("gate");
    auto client = ClientWithGateway(*gate);
    wxString panel;
    XmppElement caps;
    ASSERT_TRUE(RunLoopUntil([&]
    {
        return gate->WaitFor([&](const XmppStanza::Received& s)
        {
            const Jid from(s.From());
            if ( s.Name() != "presence" || !s.Type().empty() || !from.SameContact("alice@localhost")
                 || from.Resource().empty() )
                return false;
            panel = from.Full();
            if ( const XmppElement* c = s.Child("c", XmppCapabilities::CapsNs) )
                caps = *c;
            return true;
        }, 0);
    }, 10000));
    EXPECT_EQ("sha-1", caps.Attribute("hash"));
    EXPECT_TRUE(caps.Attribute("node").StartsWith("https://"));
    const wxString capsNode = caps.Attribute("node") + "#" + caps.Attribute("ver");
    gate->Send("<iq type='get' to='" + XmppStanza::Escape(panel) + "' id='info1'><query"
               + XmppStanza::Attr("xmlns", XmppCapabilities::DiscoInfoNs) + XmppStanza::Attr("node", capsNode)
               + "/></iq>");
    const std::optional<XmppStanza::Received> info = AnswerTo(*gate, "info1");
    ASSERT_TRUE(info);
    const XmppElement* query = info->Child("query", XmppCapabilities::DiscoInfoNs);
    ASSERT_NE(nullptr, query);
    EXPECT_EQ(capsNode, query->Attribute("node"));
    const TestingSupport::Discovered discovered = TestingSupport::Discover(*query);
    ASSERT_EQ(1u, discovered.identities.size());
    EXPECT_EQ("client", discovered.identities[0].category);
    EXPECT_EQ("pc", discovered.identities[0].type);
    EXPECT_EQ(XmppCapabilities::Features(), discovered.features);
    EXPECT_EQ(caps.Attribute("ver"), XmppCapabilities::Ver(discovered.identities, discovered.features));

    gate->Send(XmppStanza::Ping(panel, "ping1"));
    gate->Send("<iq type='get' to='" + XmppStanza::Escape(panel) + "' id='version1'>"
               "<query xmlns='jabber:iq:version'/></iq>");
    const std::optional<XmppStanza::Received> pong = AnswerTo(*gate, "ping1");
    ASSERT_TRUE(pong);
    EXPECT_EQ("result", pong->Type());
    EXPECT_EQ(panel, pong->From());

    const std::optional<XmppStanza::Received> refusal = AnswerTo(*gate, "version1");
    ASSERT_TRUE(refusal);
    EXPECT_EQ("error", refusal->Type());
    const XmppElement* error = refusal->Child("error");
    ASSERT_NE(nullptr, error);
    EXPECT_EQ("cancel", error->Attribute("type"));
    EXPECT_NE(nullptr, error->Child("service-unavailable", "urn:ietf:params:xml:ns:xmpp-stanzas"));
}

TEST_F(XmppClientTest, AttachingNeverWaitsAndTheOutcomeArrivesAsAnEvent)
{
    auto client = Client("alice-pw");
    const auto before = std::chrono::steady_clock::now();
    client->Attach(ClientProtocolVersion, true);
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(50));
    EXPECT_NE(AttachSuccess, client->AttachmentStatus());
    EXPECT_TRUE(m_events->statuses.empty());
    ASSERT_TRUE(RunLoopUntil([&] { return m_events->Has(AttachSuccess); }, 10000));
    EXPECT_EQ(std::vector<int>{ AttachSuccess }, m_events->statuses);
}

// The panel asks to attach every second while it is not attached: during an
// outage that must not bring the server a sign-in attempt every second. The
// "server" takes each connection and hangs up at once, counting them.
TEST_F(XmppClientTest, AttachingDuringAnOutageKeepsToTheGrowingPause)
{
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ASSERT_EQ(0, bind(listener, reinterpret_cast<sockaddr*>(&address), length));
    ASSERT_EQ(0, listen(listener, 8));
    ASSERT_EQ(0, getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length));
    int accepted = 0;
    const auto hangUp = [&]
    {
        for ( int connection; (connection = accept(listener, nullptr, nullptr)) >= 0; ++accepted )
            close(connection);
        return accepted;
    };

    XmppAccount account;
    account.jid = "alice@localhost";
    account.host = "127.0.0.1";
    account.port = ntohs(address.sin_port);
    XmppLinkTiming timing;
    timing.firstRetry = std::chrono::seconds(30);
    auto client = XmppClient::Create(account, "alice-pw", XmppClientHooks(), timing);
    client->Attach(ClientProtocolVersion, false);
    ASSERT_TRUE(RunLoopUntil([&] { return hangUp() == 1 && client->AttachmentStatus() == AttachNotAvailable; },
                             10000));

    for ( int i = 0; i < 3; ++i )
        client->Attach(ClientProtocolVersion, true);
    // An attempt would connect from its own thread within milliseconds.
    EXPECT_FALSE(RunLoopUntil([&] { return hangUp() > 1; }, 500)) << "attempts: " << accepted;
    close(listener);
}

TEST_F(XmppClientTest, AProposedCallRingsIsAnsweredAndEnds)
{
    auto gate = Peer("gate");
    auto client = ClientWithGateway(*gate);

    gate->Send(XmppStanza::JingleMessage("alice@localhost", "propose", "call-1"));
    ASSERT_TRUE(RunLoopUntil([&] { return m_events->calls.size() == 2; }, 10000));
    ASSERT_TRUE(gate->WaitFor([](const XmppStanza::Received& s)
                              { return s.Child("proceed", XmppStanza::JingleMessageNs) != nullptr; }));
    EXPECT_EQ(std::make_pair(wxString("gate@localhost"), int(CallRinging)), m_events->calls[0]);
    EXPECT_EQ(CallInProgress, m_events->calls[1].second);
    ASSERT_EQ(1, client->ActiveCalls()->Count());
    EXPECT_EQ("gate@localhost", client->ActiveCalls()->Item(1)->PartnerHandle());

    gate->Send(XmppStanza::JingleMessage("alice@localhost", "finish", "call-1"));
    ASSERT_TRUE(RunLoopUntil([&] { return m_events->calls.size() == 3; }, 10000));
    EXPECT_EQ(CallFinished, m_events->calls[2].second);
    EXPECT_EQ(0, client->ActiveCalls()->Count());
}

TEST_F(XmppClientTest, RefusalsAreFinalAndNamed)
{
    struct Case
    {
        const char* password;
        bool trustTheCa;
        const char* told;
    };
    const Case cases[] = {
        { "wrong", true, "Signing in to alice@localhost was refused: not authorised" },
        { "alice-pw", false, "Signing in to alice@localhost was refused: the certificate of localhost "
                             "did not verify (unable to get local issuer certificate)" },
    };
    for ( const Case& c : cases )
    {
        m_told.clear();
        m_events->statuses.clear();
        auto client = Client(c.password, c.trustTheCa);
        client->Attach(ClientProtocolVersion, false);
        ASSERT_TRUE(RunLoopUntil([&] { return !m_told.empty(); }, 10000)) << c.told;
        EXPECT_EQ(AttachRefused, client->AttachmentStatus());
        EXPECT_TRUE(client->IsRefusedForGood());
        EXPECT_EQ(std::vector<wxString>{ c.told }, m_told);
        EXPECT_EQ((std::vector<int>{ AttachRefused }), m_events->statuses);
        EXPECT_THROW(client->Attach(ClientProtocolVersion, true), MessagingError);
        EXPECT_THROW(client->CreateChatWith("gate@localhost"), MessagingError);
    }
}

TEST_F(XmppClientTest, AServerThatGoesAwayIsToldOnceAndRejoinedWhenBack)
{
    auto gate = Peer("gate");
    auto client = ClientWithGateway(*gate);
    m_events->statuses.clear();

    s_server->Kill();
    ASSERT_TRUE(RunLoopUntil([&] { return client->AttachmentStatus() == AttachNotAvailable; }, 10000));
    EXPECT_THROW(client->CreateChatWith("gate@localhost")->SendMessage("cam1"), MessagingError);
    TestingSupport::RunLoopFor(1500); // long enough for several retries against no server
    ASSERT_TRUE(s_server->Restart());

    ASSERT_TRUE(RunLoopUntil([&] { return client->AttachmentStatus() == AttachSuccess; }, 15000));
    ASSERT_TRUE(RunLoopUntil([&] { return m_events->Has(AttachSuccess); }, 5000));
    EXPECT_EQ((std::vector<int>{ AttachNotAvailable, AttachAvailable, AttachSuccess }),
              m_events->statuses);
    EXPECT_EQ(std::vector<wxString>{ "The connection to localhost dropped; retrying..." }, m_told);

    // The contact is still there and heard.
    ASSERT_TRUE(gate->WaitOnline(15000));
    gate->Send(XmppStanza::ChatMessage("alice@localhost", "r2", "Play Sent"));
    EXPECT_TRUE(RunLoopUntil([&] { return !m_events->messages.empty()
                                          && m_events->messages.back().first == "gate@localhost: Play Sent"; },
                             10000));
}

// A server that hangs keeps the socket open: the unanswered acknowledgement
// tells the stream is dead, and the client signs in again once it answers.
TEST_F(XmppClientTest, AnUnansweredAcknowledgementDropsTheStreamAndSignsInAgain)
{
    m_timing.pingTimeout = std::chrono::milliseconds(500);
    auto gate = Peer("gate");
    auto client = ClientWithGateway(*gate);
    m_events->statuses.clear();

    s_server->Pause();
    client->CreateChatWith("gate@localhost")->SendMessage("cam1");
    const bool dropped = RunLoopUntil([&] { return m_events->Has(AttachNotAvailable); }, 5000);
    s_server->Resume();
    ASSERT_TRUE(dropped);
    EXPECT_EQ(std::vector<wxString>{ "The server localhost stopped answering; retrying..." }, m_told);
    ASSERT_TRUE(RunLoopUntil([&] { return m_events->Has(AttachSuccess); }, 15000));
}

// Only a wrong name or password is final: a server that turns the sign-in
// away for now is tried again, and the user hears of it once.
TEST_F(XmppClientTest, ASignInTurnedAwayForNowIsTriedAgain)
{
    auto client = Client("busy-pw", true, "busy");
    client->Attach(ClientProtocolVersion, false);
    ASSERT_TRUE(RunLoopUntil([&] { return !m_told.empty(); }, 10000));
    TestingSupport::RunLoopFor(1000); // several attempts
    EXPECT_EQ(std::vector<wxString>{ "The server localhost turned the sign-in away for now "
                                     "(temporary-auth-failure); retrying..." },
              m_told);
    EXPECT_EQ(std::vector<int>{ AttachNotAvailable }, m_events->statuses);
    EXPECT_FALSE(client->IsRefusedForGood());
    EXPECT_NO_THROW(client->Attach(ClientProtocolVersion, false));
}

// A remembered password that the server refuses may be an old one: the user
// is asked for the new one; cancelling lets the refusal stand.
TEST_F(XmppClientTest, ARefusedRememberedPasswordIsAskedForAgain)
{
    std::optional<std::string> answer = "alice-pw";
    int asked = 0;
    m_askNewPassword = [&]
    {
        ++asked;
        return answer;
    };
    auto client = Client("an-old-password");
    client->Attach(ClientProtocolVersion, false);
    ASSERT_TRUE(RunLoopUntil([&] { return m_events->Has(AttachSuccess); }, 10000));
    EXPECT_EQ(1, asked);
    EXPECT_TRUE(m_told.empty());
    EXPECT_EQ(std::vector<int>{ AttachSuccess }, m_events->statuses);

    answer.reset();
    m_events->statuses.clear();
    auto cancelled = Client("an-old-password");
    cancelled->Attach(ClientProtocolVersion, false);
    ASSERT_TRUE(RunLoopUntil([&] { return m_events->Has(AttachRefused); }, 10000));
    EXPECT_EQ(2, asked);
    EXPECT_EQ(std::vector<wxString>{ "Signing in to alice@localhost was refused: not authorised" }, m_told);
    EXPECT_TRUE(cancelled->IsRefusedForGood());
}

} // anonymous namespace
