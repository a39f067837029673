// A client that cannot be made at start-up is made later, and one that can
// never be made is given up at once, with one message.

#include "FakeClient.h"
#include "GatewayEventRecorder.h"

#include "messaging/MessagingConnection.h"
#include "messaging/sim/SimConnectionClock.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>


namespace
{

struct FlakyFactory
{
    // Fails this many times, then gives the client.
    int failuresLeft = 0;
    int attempts = 0;
    std::shared_ptr<FakeClient> client = std::make_shared<FakeClient>();

    ClientFactory Factory()
    {
        return [this]() -> std::shared_ptr<IMessagingClient>
        {
            ++attempts;
            if ( failuresLeft-- > 0 )
                throw MessagingError("not yet");
            return client;
        };
    }
};

ConnectionTiming ShortGiveUp()
{
    ConnectionTiming timing = FastTiming();
    timing.createRetryPause = std::chrono::milliseconds(10);
    timing.longestCreatePause = std::chrono::milliseconds(40);
    timing.giveUpAfter = std::chrono::milliseconds(0);
    return timing;
}

TEST(ReconnectTest, AfterGivingUpCreationTheWatchdogTicksKeepTryingWithGrowingPauses)
{
    FlakyFactory flaky;
    flaky.failuresLeft = 5;
    TestOwner owner;
    GatewayEventRecorder receiver;
    const auto clock = std::make_shared<TestingSupport::ManualClock>();
    MessagingConnection connection(&receiver, flaky.Factory(), owner.Hooks(), ShortGiveUp(),
                                   std::make_shared<SimConnectionClock>(clock));
    ASSERT_EQ(nullptr, connection.GetClient());
    ASSERT_EQ(1u, owner.told.size());
    EXPECT_EQ(ClientUnavailableMessage, owner.told[0]);

    // Ticks come far more often than the pauses allow attempts: 10, 20, 40, 40 ms.
    std::vector<std::chrono::milliseconds> attemptTimes;
    while ( !connection.GetClient() && clock->Elapsed() < std::chrono::seconds(5) )
    {
        const int before = flaky.attempts;
        connection.Reattach();
        if ( flaky.attempts != before )
            attemptTimes.push_back(clock->Elapsed());
        clock->Advance(1);
    }

    ASSERT_EQ(flaky.client, connection.GetClient());
    EXPECT_EQ(6, flaky.attempts);
    const std::vector<std::chrono::milliseconds> expected = {
        std::chrono::milliseconds(10), std::chrono::milliseconds(30), std::chrono::milliseconds(70),
        std::chrono::milliseconds(110), std::chrono::milliseconds(150) };
    EXPECT_EQ(expected, attemptTimes);
    // The new client is subscribed to and asked to attach, and nobody is told again.
    ASSERT_TRUE(flaky.client->sink);
    EXPECT_EQ(1u, flaky.client->attachCalls.size());
    EXPECT_EQ(1u, owner.told.size());
}

TEST(ReconnectTest, AnUnusableFactoryIsAskedOnceAndAddsNoMessageOfItsOwn)
{
    int attempts = 0;
    auto factory = [&attempts]() -> std::shared_ptr<IMessagingClient>
    {
        ++attempts;
        throw ClientUnusable("the scenario is broken");
    };
    TestOwner owner;
    GatewayEventRecorder receiver;
    ConnectionTiming timing = FastTiming();
    timing.giveUpAfter = std::chrono::seconds(30); // would freeze for that long if retried
    const auto start = std::chrono::steady_clock::now();
    MessagingConnection connection(&receiver, factory, owner.Hooks(), timing);
    connection.Reattach();
    connection.Reattach();

    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(1, attempts);
    EXPECT_TRUE(owner.told.empty());
    EXPECT_EQ(nullptr, connection.GetClient());
}

} // anonymous namespace
