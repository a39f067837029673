// The link as its owner's event loop sees it: nothing it does waits for the
// network, and its listener only ever hears from it out of the loop.

#include "XmppServer.h"

#include "messaging/xmpp/XmppLink.h"
#include "support/EventLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

using TestingSupport::RunLoopUntil;
using TestingSupport::SilentServer;

namespace
{

using Clock = std::chrono::steady_clock;

XmppAccount AccountAt(unsigned short port)
{
    XmppAccount account;
    account.jid = "alice@localhost";
    account.host = "127.0.0.1";
    account.port = port;
    return account;
}

// A port that refuses connections: bound, then closed again.
unsigned short ClosedPort()
{
    SilentServer gone;
    return gone.Port();
}

struct Heard
{
    std::vector<XmppLinkState> states;
    std::vector<std::string> reasons;
    bool insideCall = false;
    bool heardInsideCall = false;
};

} // anonymous namespace

TEST(XmppLinkTest, ReportsOnlyFromTheLoopAndRetriesWithAGrowingPause)
{
    Heard heard;
    XmppLinkTiming timing;
    timing.firstRetry = std::chrono::milliseconds(50);
    timing.longestRetry = std::chrono::milliseconds(100);
    XmppLink link(AccountAt(ClosedPort()), "pw", [&](const XmppLinkEvent& event)
    {
        heard.heardInsideCall |= heard.insideCall;
        heard.states.push_back(event.state);
        heard.reasons.push_back(event.reason);
    }, timing);

    heard.insideCall = true;
    link.Start();
    link.Send("<message to='bob@localhost'><body>early</body></message>");
    heard.insideCall = false;
    EXPECT_TRUE(heard.states.empty()) << "heard inside Start or Send";

    // Connecting, waiting, connecting, waiting...: it keeps trying.
    ASSERT_TRUE(RunLoopUntil([&] { return heard.states.size() >= 6; }, 10000));
    EXPECT_FALSE(heard.heardInsideCall);
    EXPECT_EQ(XmppLinkState::Connecting, heard.states[0]);
    EXPECT_EQ(XmppLinkState::Waiting, heard.states[1]);
    EXPECT_EQ("The server localhost cannot be reached", heard.reasons[1]);
    EXPECT_EQ(XmppLinkState::Connecting, heard.states[2]);
}

TEST(XmppLinkTest, NeitherSendingNorGoingWaitsForAStalledServer)
{
    SilentServer server;
    ASSERT_NE(0, server.Port());
    bool connecting = false;
    auto link = std::make_unique<XmppLink>(AccountAt(server.Port()), "pw", [&](const XmppLinkEvent& event)
    {
        connecting = event.state == XmppLinkState::Connecting;
    });
    link->Start();
    ASSERT_TRUE(RunLoopUntil([&] { return connecting; }));

    // The attempt sits waiting for a stream header that never comes.
    const Clock::time_point before = Clock::now();
    link->Send("<presence/>");
    link.reset();
    EXPECT_LT(Clock::now() - before, std::chrono::milliseconds(50));
}

TEST(XmppLinkTest, AnAttemptThatStallsIsGivenUpAtItsDeadlineAndTriedAgain)
{
    SilentServer server;
    ASSERT_NE(0, server.Port());
    XmppLinkTiming timing;
    timing.signInDeadline = std::chrono::milliseconds(300);
    timing.firstRetry = std::chrono::milliseconds(50);
    Heard heard;
    XmppLink link(AccountAt(server.Port()), "pw", [&](const XmppLinkEvent& event)
    {
        heard.states.push_back(event.state);
        heard.reasons.push_back(event.reason);
    }, timing);
    const Clock::time_point started = Clock::now();
    link.Start();
    ASSERT_TRUE(RunLoopUntil([&] { return heard.states.size() >= 3; }, 5000));
    EXPECT_GE(Clock::now() - started, std::chrono::milliseconds(300));
    EXPECT_EQ((std::vector<XmppLinkState>{ XmppLinkState::Connecting, XmppLinkState::Waiting,
                                           XmppLinkState::Connecting }),
              std::vector<XmppLinkState>(heard.states.begin(), heard.states.begin() + 3));
    EXPECT_EQ("The server localhost took too long to sign us in", heard.reasons[1]);
}

// The pause doubles up to the longest, is spread by a quarter either way, and
// goes back to the first only after a session that lasted.
TEST(XmppLinkTest, RetryPauseGrowsWithJitterAndStartsAfreshOnlyAfterASteadySession)
{
    using std::chrono::milliseconds;
    XmppLinkTiming timing;
    timing.firstRetry = milliseconds(1000);
    timing.longestRetry = milliseconds(5000);
    timing.steadySession = milliseconds(60000);
    double random = 0.5;
    XmppRetryPolicy policy(timing, [&] { return random; });
    const XmppRetryPolicy::Clock::time_point now;
    std::vector<long long> pauses;
    for ( int i = 0; i < 5; ++i )
        pauses.push_back(policy.NextPause(now).count());
    EXPECT_EQ((std::vector<long long>{ 1000, 2000, 4000, 5000, 5000 }), pauses);

    // A server that signs us in and drops us at once keeps the long pause.
    policy.SignedIn(now);
    EXPECT_EQ(5000, policy.NextPause(now + milliseconds(59000)).count());
    policy.SignedIn(now);
    random = 0.0;
    EXPECT_EQ(750, policy.NextPause(now + milliseconds(60000)).count());
    random = 1.0;
    EXPECT_EQ(2500, policy.NextPause(now).count());
}
