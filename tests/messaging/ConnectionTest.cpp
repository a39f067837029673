// The connection object's life: creation, subscription, attaching and
// settling, attachment events, reattaching, the keep-alive thread and
// destruction.

#include "FakeClient.h"
#include "GatewayEventRecorder.h"

#include "messaging/MessagingConnection.h"

#include <gtest/gtest.h>

namespace
{

class ConnectionTest : public ::testing::Test
{
protected:
    std::unique_ptr<MessagingConnection> Connect()
    {
        return std::make_unique<MessagingConnection>(&m_receiver, FactoryOf(m_fake), m_owner.Hooks(), FastTiming());
    }

    std::shared_ptr<FakeClient> m_fake = std::make_shared<FakeClient>();
    GatewayEventRecorder m_receiver;
    TestOwner m_owner;
};

TEST_F(ConnectionTest, AttachesWithoutWaitingAndBecomesAttachedOnlyByTheEvent)
{
    m_fake->readings = { AttachSuccess };
    auto connection = Connect();

    ASSERT_EQ(1u, m_fake->attachCalls.size());
    EXPECT_EQ(ClientProtocolVersion, m_fake->attachCalls[0].protocol);
    EXPECT_FALSE(m_fake->attachCalls[0].wait);
    EXPECT_EQ(3, m_fake->statusReads);
    EXPECT_FALSE(connection->IsAttached());
    EXPECT_EQ(0, connection->GetSettledStatus());
    EXPECT_EQ(m_fake, connection->GetClient());

    m_fake->sink->AttachmentStatus(AttachSuccess);
    EXPECT_TRUE(connection->IsAttached());
    EXPECT_EQ(0u, m_owner.told.size());
}

struct SettleCase
{
    std::deque<int> readings;
    int expectedSettledStatus;
    int expectedReads;
};

class SettleTest : public ConnectionTest, public ::testing::WithParamInterface<SettleCase>
{
};

TEST_P(SettleTest, SettlesOnThreeEqualReadings)
{
    m_fake->readings = GetParam().readings;
    auto connection = Connect();
    EXPECT_EQ(GetParam().expectedSettledStatus, connection->GetSettledStatus());
    EXPECT_EQ(GetParam().expectedReads, m_fake->statusReads);
    EXPECT_FALSE(connection->IsAttached());
}

const int T = FakeClient::Throws;

INSTANTIATE_TEST_SUITE_P(Readings, SettleTest, ::testing::Values(
    SettleCase{ { AttachUnknown }, 0, 3 },
    SettleCase{ { AttachPendingAuthorization }, 1, 3 },
    SettleCase{ { AttachRefused }, 2, 3 },
    SettleCase{ { AttachNotAvailable }, 0, 3 },
    SettleCase{ { AttachSuccess }, 0, 3 },
    // The status changes while settling: another pass of three.
    SettleCase{ { AttachUnknown, AttachUnknown, AttachRefused }, 2, 6 },
    // Every reading fails: each keeps -1, which settles as unknown.
    SettleCase{ { T }, 0, 3 },
    // A failing reading keeps what that same reading gave in the pass before.
    SettleCase{ { AttachRefused, AttachRefused, AttachSuccess, T, T,
                  AttachRefused }, 2, 6 },
    // ... and -1 before its first success.
    SettleCase{ { T, AttachPendingAuthorization, AttachPendingAuthorization,
                  AttachPendingAuthorization }, 1, 6 }));

TEST_F(ConnectionTest, RepeatsAFailedAttachRequestAfterAFullSettlingPass)
{
    m_fake->failedAttachesLeft = 2;
    m_fake->readings = { AttachPendingAuthorization };
    auto connection = Connect();
    EXPECT_EQ(3u, m_fake->attachCalls.size());
    EXPECT_EQ(9, m_fake->statusReads);
    EXPECT_EQ(1, connection->GetSettledStatus());
    EXPECT_EQ(0u, m_owner.told.size());
}

TEST_F(ConnectionTest, GivesUpAttachingAfterTheBoundWithAMessage)
{
    m_fake->failedAttachesLeft = 1000000;
    m_fake->readings = { AttachNotAvailable };
    auto connection = Connect();
    EXPECT_GT(m_fake->attachCalls.size(), 1u);
    ASSERT_EQ(1u, m_owner.told.size());
    EXPECT_EQ(AttachFailedMessage, m_owner.told[0]);
    EXPECT_FALSE(connection->IsAttached());
}

TEST_F(ConnectionTest, StopsSettlingAStatusThatNeverHoldsStill)
{
    for ( int i = 0; i < 100000; ++i )
        m_fake->readings.push_back(i % 2 ? AttachRefused : AttachPendingAuthorization);
    ConnectionTiming timing = FastTiming();
    timing.settleRead = std::chrono::milliseconds(1);
    MessagingConnection connection(&m_receiver, FactoryOf(m_fake), m_owner.Hooks(), timing);
    // About one reading a millisecond until the 100 ms bound.
    EXPECT_LT(m_fake->statusReads, 1000);
    EXPECT_EQ(1u, m_fake->attachCalls.size());
}

TEST_F(ConnectionTest, RetriesCreationUntilTheClientComes)
{
    int attempts = 0;
    auto factory = [this, &attempts]() -> std::shared_ptr<IMessagingClient>
    {
        if ( ++attempts == 1 )
            throw MessagingError("not yet");
        if ( attempts == 2 )
            return nullptr;
        return m_fake;
    };
    MessagingConnection connection(&m_receiver, factory, m_owner.Hooks(), FastTiming());
    EXPECT_EQ(3, attempts);
    EXPECT_EQ(m_fake, connection.GetClient());
    EXPECT_EQ(1u, m_fake->attachCalls.size());
}

TEST_F(ConnectionTest, GivesUpCreationAfterTheBoundWithAMessage)
{
    int attempts = 0;
    auto factory = [&attempts]() -> std::shared_ptr<IMessagingClient>
    {
        ++attempts;
        throw MessagingError("no client");
    };
    {
        MessagingConnection connection(&m_receiver, factory, m_owner.Hooks(), FastTiming());
        EXPECT_GT(attempts, 1);
        EXPECT_EQ(nullptr, connection.GetClient());
        ASSERT_EQ(1u, m_owner.told.size());
        EXPECT_EQ(ClientUnavailableMessage, m_owner.told[0]);

        connection.Reattach(); // nothing to attach to, and no harm
        EXPECT_FALSE(connection.IsAttached());
        EXPECT_FALSE(connection.SendPlay());
    }
}

TEST_F(ConnectionTest, AttachesNothingWhenTheSubscriptionFails)
{
    m_fake->failSubscribe = true;
    auto connection = Connect();
    EXPECT_TRUE(m_fake->attachCalls.empty());
    EXPECT_EQ(0, m_fake->statusReads);
    EXPECT_EQ(m_fake, connection->GetClient());
}

struct AttachmentEventCase
{
    int status;
    bool attachedAfter;
    bool attachesWaiting;
};

class AttachmentEventTest : public ConnectionTest,
                            public ::testing::WithParamInterface<AttachmentEventCase>
{
};

TEST_P(AttachmentEventTest, UpdatesTheAttachmentAndAlwaysDropsTheChat)
{
    m_owner.gateways = { "gw" };
    auto connection = Connect();
    m_fake->sink->AttachmentStatus(AttachSuccess);
    m_fake->Receive("gw", "hello");
    ASSERT_TRUE(connection->IsChatReady());
    m_fake->attachCalls.clear();

    m_fake->sink->AttachmentStatus(GetParam().status);
    EXPECT_EQ(GetParam().attachedAfter, connection->IsAttached());
    EXPECT_FALSE(connection->IsChatReady());
    EXPECT_FALSE(connection->SendPlay());
    if ( GetParam().attachesWaiting )
    {
        ASSERT_EQ(1u, m_fake->attachCalls.size());
        EXPECT_TRUE(m_fake->attachCalls[0].wait);
        EXPECT_EQ(ClientProtocolVersion, m_fake->attachCalls[0].protocol);
    }
    else
    {
        EXPECT_TRUE(m_fake->attachCalls.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Statuses, AttachmentEventTest, ::testing::Values(
    AttachmentEventCase{ AttachSuccess, true, false },
    AttachmentEventCase{ AttachPendingAuthorization, false, false },
    AttachmentEventCase{ AttachRefused, false, false },
    AttachmentEventCase{ AttachNotAvailable, false, true },
    AttachmentEventCase{ AttachAvailable, true, false },
    AttachmentEventCase{ AttachUnknown, true, false }));

TEST_F(ConnectionTest, IgnoresFailuresOfTheImmediateReattach)
{
    auto connection = Connect();
    m_fake->sink->AttachmentStatus(AttachSuccess);
    m_fake->failWaitingAttach = true;
    m_fake->sink->AttachmentStatus(AttachNotAvailable);
    EXPECT_FALSE(connection->IsAttached());

    connection->Reattach();
    EXPECT_EQ(3u, m_fake->attachCalls.size());
    EXPECT_TRUE(m_fake->attachCalls.back().wait);

    m_fake->failWaitingAttach = false;
    connection->Reattach();
    m_fake->sink->AttachmentStatus(AttachSuccess);
    EXPECT_TRUE(connection->IsAttached());
}

TEST_F(ConnectionTest, KeepAliveStartsOnceAndStops)
{
    auto connection = Connect();
    EXPECT_FALSE(connection->IsKeepAliveRunning());
    connection->StartKeepAlive();
    EXPECT_TRUE(connection->IsKeepAliveRunning());
    connection->StartKeepAlive();
    EXPECT_TRUE(connection->IsKeepAliveRunning());
    connection->StopKeepAlive();
    EXPECT_FALSE(connection->IsKeepAliveRunning());
    connection->StopKeepAlive();

    connection->StartKeepAlive(); // again after a stop
    EXPECT_TRUE(connection->IsKeepAliveRunning());
    connection->StopKeepAlive();
}

TEST_F(ConnectionTest, DestructionStopsAKeepAliveStillRunning)
{
    auto connection = Connect();
    connection->StartKeepAlive();
    ASSERT_TRUE(connection->IsKeepAliveRunning());
    // A thread left joinable at destruction ends the whole test program
    // (std::terminate); one left detached would outlive its object.
    connection.reset();
}

struct DestructionCase
{
    bool attachedEvent;
    int statusAtDestruction;
    bool unsubscribes;
};

class DestructionTest : public ConnectionTest, public ::testing::WithParamInterface<DestructionCase>
{
};

TEST_P(DestructionTest, UnsubscribesOnlyWhenAttached)
{
    auto connection = Connect();
    if ( GetParam().attachedEvent )
        m_fake->sink->AttachmentStatus(AttachSuccess);
    const std::shared_ptr<IClientEvents> sink = m_fake->sink;
    m_fake->readings = { GetParam().statusAtDestruction };

    connection.reset();
    EXPECT_EQ(GetParam().unsubscribes ? 1 : 0, m_fake->unsubscribeCalls);

    // The client may still hold the sink; events reaching it now go nowhere.
    sink->AttachmentStatus(AttachNotAvailable);
    m_fake->Receive("gw", "Cam1 is selected!!!");
    EXPECT_EQ(1u, m_fake->attachCalls.size());
}

INSTANTIATE_TEST_SUITE_P(States, DestructionTest, ::testing::Values(
    DestructionCase{ true, AttachSuccess, true },
    DestructionCase{ false, AttachSuccess, false },
    DestructionCase{ true, AttachNotAvailable, false },
    DestructionCase{ true, AttachRefused, false },
    DestructionCase{ true, FakeClient::Throws, false }));

TEST_F(ConnectionTest, DestructionSwallowsAFailingUnsubscribe)
{
    auto connection = Connect();
    m_fake->sink->AttachmentStatus(AttachSuccess);
    m_fake->failUnsubscribe = true;
    connection.reset();
    EXPECT_EQ(1, m_fake->unsubscribeCalls);
}

} // anonymous namespace
