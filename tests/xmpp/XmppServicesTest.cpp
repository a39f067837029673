// The STUN and TURN servers an XMPP server offers: what of its list a call
// may use, and when the session's module asks for it and believes the answer.

#include "ModuleTesting.h"

#include "messaging/xmpp/XmppServicesModule.h"

#include <gtest/gtest.h>

#include <map>

using TestingSupport::Element;
using TestingSupport::Feed;
using TestingSupport::RecordingOutlet;

namespace
{

using Attributes = std::vector<std::pair<std::string, std::string>>;
using std::chrono::system_clock;

XmppElement Services(std::vector<XmppElement> services)
{
    return Element("services", { { "xmlns", ExternalServices::Ns } }, std::move(services));
}

// A service with these attributes over those of a usable TURN server.
XmppElement Turn(const std::map<std::string, std::string>& changes = {})
{
    std::map<std::string, std::string> attributes{ { "type", "turn" }, { "transport", "udp" },
                                                   { "host", "turn.example.org" }, { "port", "3478" },
                                                   { "username", "1700000000:gate" }, { "password", "s3cret" } };
    for ( const auto& [name, value] : changes )
    {
        if ( value.empty() )
            attributes.erase(name);
        else
            attributes[name] = value;
    }
    return Element("service", Attributes(attributes.begin(), attributes.end()));
}

// 2024-05-01T12:00:00Z
const system_clock::time_point Now = system_clock::from_time_t(1714564800);

TEST(XmppServicesTest, EachOfferedServiceBecomesAWellFormedAddressOrNothing)
{
    const std::string usable = "turn://1700000000%3Agate:s3cret@turn.example.org:3478?transport=udp";
    struct Case
    {
        const char* what;
        XmppElement service;
        std::string turn; // the one TURN address expected; empty: none
    };
    const Case cases[] = {
        { "a usable server", Turn(), usable },
        { "no transport: both", Turn({ { "transport", "" } }),
          "turn://1700000000%3Agate:s3cret@turn.example.org:3478" },
        { "over TCP", Turn({ { "transport", "tcp" } }),
          "turn://1700000000%3Agate:s3cret@turn.example.org:3478?transport=tcp" },
        { "over TLS", Turn({ { "type", "turns" }, { "transport", "tcp" }, { "port", "5349" } }),
          "turns://1700000000%3Agate:s3cret@turn.example.org:5349" },
        { "an IPv4 address", Turn({ { "host", "192.0.2.7" } }),
          "turn://1700000000%3Agate:s3cret@192.0.2.7:3478?transport=udp" },
        { "restricted, with its credentials", Turn({ { "restricted", "1" } }), usable },
        { "credentials that would break the address",
          Turn({ { "username", "a@b/c?d#e f:g" }, { "password", "p%40ss/+=\xc3\xa9" } }),
          "turn://a%40b%2Fc%3Fd%23e%20f%3Ag:p%2540ss%2F%2B%3D%C3%A9@turn.example.org:3478?transport=udp" },
        { "not yet expired", Turn({ { "expires", "2024-05-01T12:00:01Z" } }), usable },
        { "not yet expired, in another zone", Turn({ { "expires", "2024-05-01T14:00:00.5+01:59" } }), usable },
        { "expired", Turn({ { "expires", "2024-05-01T12:00:00Z" } }), "" },
        { "expired, in another zone", Turn({ { "expires", "2024-05-01T13:59:59+02:00" } }), "" },
        { "an unreadable expiry", Turn({ { "expires", "tomorrow" } }), "" },
        { "an expiry without its zone", Turn({ { "expires", "2030-01-01T00:00:00" } }), "" },
        { "an expiry with more after its zone", Turn({ { "expires", "2030-01-01T00:00:00+02:00 " } }), "" },
        { "an expiry with an empty fraction", Turn({ { "expires", "2030-01-01T00:00:00.Z" } }), "" },
        { "restricted, without credentials", Turn({ { "restricted", "true" }, { "username", "" }, { "password", "" } }), "" },
        { "no password", Turn({ { "password", "" } }), "" },
        { "a huge password", Turn({ { "password", std::string(600, 'x') } }), "" },
        { "no port", Turn({ { "port", "" } }), "" },
        { "port 0", Turn({ { "port", "0" } }), "" },
        { "port out of range", Turn({ { "port", "65536" } }), "" },
        { "a signed port", Turn({ { "port", "+3478" } }), "" },
        { "a port with words", Turn({ { "port", "3478?transport=tcp" } }), "" },
        { "a port in many digits", Turn({ { "port", "0000003478" } }), "" },
        { "a host with a space", Turn({ { "host", "turn example.org" } }), "" },
        { "a host with user information", Turn({ { "host", "evil.org@turn.example.org" } }), "" },
        { "a host with a path", Turn({ { "host", "turn.example.org/x" } }), "" },
        { "a host with a query", Turn({ { "host", "turn.example.org?transport=tcp" } }), "" },
        { "a host with a port", Turn({ { "host", "turn.example.org:99" } }), "" },
        { "an IPv6 literal", Turn({ { "host", "[2001:db8::1]" } }), "" },
        { "a huge host", Turn({ { "host", std::string(300, 'a') } }), "" },
        { "no host", Turn({ { "host", "" } }), "" },
        { "an unknown transport", Turn({ { "transport", "sctp" } }), "" },
        { "TLS over UDP", Turn({ { "type", "turns" } }), "" },
        { "another kind of service", Turn({ { "type", "ftp" } }), "" },
    };
    for ( const Case& c : cases )
    {
        const IceSettings ice = ExternalServices::IceSettingsOf(Services({ c.service }), Now);
        EXPECT_EQ(c.turn.empty() ? std::vector<std::string>() : std::vector<std::string>{ c.turn }, ice.turnServers)
            << c.what;
        EXPECT_EQ("", ice.stunServer) << c.what;
    }
}

XmppElement Stun(const std::string& host, Attributes more = {})
{
    Attributes attributes{ { "type", "stun" }, { "host", host }, { "port", "3478" } };
    attributes.insert(attributes.end(), more.begin(), more.end());
    return Element("service", attributes);
}

TEST(XmppServicesTest, TheFirstUsableStunServerAndABoundedNumberOfTurnServersAreTaken)
{
    const IceSettings ice = ExternalServices::IceSettingsOf(
        Services({ Stun("tcp.example.org", { { "transport", "tcp" } }),
                   Stun("locked.example.org", { { "restricted", "true" } }), Stun("bad host"),
                   Element("item", { { "type", "stun" }, { "host", "item.example.org" }, { "port", "1" } }),
                   Stun("first.example.org", { { "transport", "udp" } }), Stun("second.example.org"),
                   Turn({ { "host", "a.example.org" } }), Turn({ { "host", "b.example.org" } }) }),
        Now);
    EXPECT_EQ("stun://first.example.org:3478", ice.stunServer);
    ASSERT_EQ(2u, ice.turnServers.size());
    EXPECT_NE(std::string::npos, ice.turnServers[1].find("@b.example.org:3478"));
    EXPECT_TRUE(ice.localAddresses.empty());

    // A huge list: only its first entries are looked at, and few servers taken.
    std::vector<XmppElement> many(10000, Turn());
    many.push_back(Stun("late.example.org"));
    const IceSettings flooded = ExternalServices::IceSettingsOf(Services(many), Now);
    EXPECT_EQ(ExternalServices::MaxTurnServers, flooded.turnServers.size());
    EXPECT_EQ("", flooded.stunServer);

    EXPECT_TRUE(ExternalServices::IceSettingsOf(Services({}), Now).turnServers.empty());
}

XmppElement Answer(const std::string& from, const std::string& id, const std::string& type = "result")
{
    return Element("iq", { { "from", from }, { "id", id }, { "type", type } },
                   { Services({ Stun("stun.localhost"), Turn({ { "host", "turn.localhost" } }) }) });
}

TEST(XmppServicesTest, EachSignInAsksTheServerAndOnlyItsAnswerCounts)
{
    RecordingOutlet outlet("owner@localhost/panel");
    XmppServicesModule services(outlet);
    services.LinkStateChanged(XmppLinkState::Connecting);
    EXPECT_TRUE(outlet.sent.empty());

    services.LinkStateChanged(XmppLinkState::Online);
    ASSERT_EQ(std::vector<std::string>{ "<iq type='get' to='localhost' id='s1'>"
                                        "<services xmlns='urn:xmpp:extdisco:2'/></iq>" },
              outlet.sent);
    EXPECT_EQ("", services.Ice().stunServer) << "before the answer: host candidates only";

    // Not the server, or not our question: left to the other modules.
    EXPECT_FALSE(Feed(services, Answer("owner@localhost", "s1"), true));
    EXPECT_FALSE(Feed(services, Answer("localhost/x", "s1"), true));
    EXPECT_FALSE(Feed(services, Answer("localhost", "s2"), true));
    EXPECT_FALSE(Feed(services, Answer("localhost", "s1", "set"), true));
    EXPECT_EQ("", services.Ice().stunServer);

    EXPECT_TRUE(Feed(services, Answer("localhost", "s1"), true));
    EXPECT_EQ("stun://stun.localhost:3478", services.Ice().stunServer);
    EXPECT_EQ(1u, services.Ice().turnServers.size());
    EXPECT_FALSE(Feed(services, Answer("localhost", "s1"), true)) << "answered once";

    // The stream goes: nothing is kept for the next sign-in, which asks again
    // and, refused, leaves calls with host candidates.
    services.LinkStateChanged(XmppLinkState::Waiting);
    EXPECT_EQ("", services.Ice().stunServer);
    services.LinkStateChanged(XmppLinkState::Online);
    ASSERT_EQ(2u, outlet.sent.size());
    EXPECT_NE(std::string::npos, outlet.sent[1].find("id='s2'"));
    EXPECT_TRUE(Feed(services, Answer("localhost", "s2", "error"), true));
    EXPECT_EQ("", services.Ice().stunServer);
    EXPECT_TRUE(services.Ice().turnServers.empty());
}

} // anonymous namespace
