// The connection object's life: creation, subscription, attaching and
// settling, attachment events, reattaching, the keep-alive thread and
// destruction. The start-up follows a clock the tests move, with the
// program's own periods.

#include "FakeClient.h"
#include "GatewayEventRecorder.h"

#include "messaging/MessagingConnection.h"
#include "messaging/sim/SimConnectionClock.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <wx/app.h>

namespace
{

using std::chrono::milliseconds;
using TestingSupport::ManualClock;

// The three settling reads of the program, 600 ms apart.
const int SettlePassMs = 1800;

// Holds what a connection needs around it: the clock, the fake client, the event receiver and the
// owner. They are members of the fixture, so they outlive the connection a test holds and can
// still be examined after it is destroyed.
class ConnectionTest : public ::testing::Test
{
protected:
    // Adds a recording `settled` hook to the owner's hooks and runs the connection on `m_clock`,
    // so its start-up moves only when a test advances that clock.
    std::unique_ptr<MessagingConnection> Connect(ClientFactory factory,
                                                 const ConnectionTiming& timing = ConnectionTiming())
    {
        ConnectionHooks hooks = m_owner.Hooks();
        hooks.settled = [this](int status)
        {
            m_settled.push_back(status);
            m_settledAt = m_clock->Elapsed();
            m_attachedWhenSettled.push_back(m_connection->IsAttached());
            // Comes after the recording, so a test's callback can act as the owner would on
            // hearing of the settling.
            if ( m_onSettled )
                m_onSettled();
        };
        auto connection = std::make_unique<MessagingConnection>(
            &m_receiver, std::move(factory), std::move(hooks), timing,
            std::make_shared<SimConnectionClock>(m_clock));
        // Set only after the constructor has returned. The `settled` hook goes through this
        // pointer, so it must not be called from inside the constructor, where the pointer would
        // still be null.
        m_connection = connection.get();
        return connection;
    }
    std::unique_ptr<MessagingConnection> Connect() { return Connect(FactoryOf(m_fake)); }

    // Connected, its start-up over and the client's success event handled.
    std::unique_ptr<MessagingConnection> ConnectAttached()
    {
        auto connection = Connect();
        // The settling must be over first: an attachment event that comes earlier is held back
        // until then.
        m_clock->Advance(SettlePassMs);
        m_fake->sink->AttachmentStatus(AttachSuccess);
        EXPECT_TRUE(connection->IsAttached());
        return connection;
    }

    std::shared_ptr<ManualClock> m_clock = std::make_shared<ManualClock>();
    std::shared_ptr<FakeClient> m_fake = std::make_shared<FakeClient>();
    GatewayEventRecorder m_receiver;
    TestOwner m_owner;
    // The statuses the settled hook was called with, and when it was last.
    std::vector<int> m_settled;
    // -1 until the hook has been called.
    milliseconds m_settledAt{-1};
    // What `IsAttached` said at the moment of each call, which cannot be found out afterwards.
    std::vector<bool> m_attachedWhenSettled;
    std::function<void()> m_onSettled;

private:
    MessagingConnection* m_connection = nullptr;
};

TEST_F(ConnectionTest, AttachesWithoutWaitingAndSettlesOnTheClock)
{
    // The fake repeats its last reading, so one entry serves for all three reads.
    m_fake->readings = { AttachSuccess };
    auto connection = Connect();

    // The constructor only asks; the readings are steps of the clock.
    ASSERT_EQ(1u, m_fake->attachCalls.size());
    EXPECT_EQ(ClientProtocolVersion, m_fake->attachCalls[0].protocol);
    EXPECT_FALSE(m_fake->attachCalls[0].wait);
    EXPECT_EQ(0, m_fake->statusReads);
    EXPECT_TRUE(connection->IsStartingUp());
    EXPECT_EQ(m_fake, connection->GetClient());

    m_clock->Advance(599);
    EXPECT_EQ(0, m_fake->statusReads);
    m_clock->Advance(1);
    EXPECT_EQ(1, m_fake->statusReads);
    // Now at 1799 ms: reads were made at 600 and 1200, and the third is due at 1800.
    m_clock->Advance(1199);
    EXPECT_EQ(2, m_fake->statusReads);
    EXPECT_TRUE(m_settled.empty());
    m_clock->Advance(1);
    EXPECT_EQ(3, m_fake->statusReads);
    // The settled status is no sign of being attached: every reading said success, and still
    // `IsAttached` stays false until the event comes.
    EXPECT_EQ(std::vector<int>{ 0 }, m_settled);
    EXPECT_FALSE(connection->IsStartingUp());
    EXPECT_FALSE(connection->IsAttached());

    // Nothing more is read, and only the event attaches.
    m_clock->Advance(60000);
    EXPECT_EQ(3, m_fake->statusReads);
    m_fake->sink->AttachmentStatus(AttachSuccess);
    EXPECT_TRUE(connection->IsAttached());
    EXPECT_EQ(0u, m_owner.told.size());
    EXPECT_EQ(1u, m_settled.size());
}

// As when the start-up blocked the GUI thread: the owner learns the settled
// status (and loads its gateways) before the first event is handled.
TEST_F(ConnectionTest, EventsOfTheStartUpAreHandledAfterTheOwnerHeardOfTheSettling)
{
    m_fake->readings = { AttachSuccess };
    auto connection = Connect();
    m_fake->sink->AttachmentStatus(AttachSuccess);
    m_fake->Receive("gw", "Cam1 is selected!!!");
    // One millisecond short of the settling, so both events above must still be waiting.
    m_clock->Advance(SettlePassMs - 1);
    EXPECT_FALSE(connection->IsAttached());
    EXPECT_FALSE(connection->IsChatReady());

    // The gateway becomes known only here, after its message came in. The chat can be ready below
    // only if the sender is looked up when the event is handled, not when it arrives.
    m_onSettled = [&] { m_owner.gateways = { "gw" }; };
    m_clock->Advance(1);
    EXPECT_EQ(std::vector<bool>{ false }, m_attachedWhenSettled);
    EXPECT_TRUE(connection->IsAttached());
    EXPECT_TRUE(connection->IsChatReady());
    // The receiver's events are queued in wxWidgets and reach the recorder only when the queue is
    // processed.
    wxTheApp->ProcessPendingEvents();
    EXPECT_TRUE(m_receiver.Has(wxEVT_CAMERA_SELECTED, 1));
}

struct SettleCase
{
    // Taken in order, three to a pass; the last one repeats when the list runs out.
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
    // Far longer than any row needs, so a read too many would show in the count.
    m_clock->Advance(60000);
    EXPECT_EQ(GetParam().expectedSettledStatus, connection->GetSettledStatus());
    EXPECT_EQ(std::vector<int>{ GetParam().expectedSettledStatus }, m_settled);
    EXPECT_EQ(GetParam().expectedReads, m_fake->statusReads);
    // One reading every 600 ms, and the owner hears at the last one.
    EXPECT_EQ(GetParam().expectedReads * 600, m_settledAt.count());
    EXPECT_FALSE(connection->IsAttached());
}

const int T = FakeClient::Throws;

// Pending and refused keep their own numbers, 1 and 2; the other statuses here settle as 0. In the
// row with two failures in the middle, the first pass reads refused, refused, success. In the
// second the first two reads fail and keep refused, the third reads refused, and three equal
// values settle as 2 after six reads.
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
    // The requests at 0 and 1800 ms fail and the one at 3600 succeeds. Each is followed by a full
    // pass of three reads, which makes nine reads and a settling at 5400 ms.
    m_fake->failedAttachesLeft = 2;
    m_fake->readings = { AttachPendingAuthorization };
    auto connection = Connect();
    m_clock->Advance(SettlePassMs);
    EXPECT_EQ(2u, m_fake->attachCalls.size());
    EXPECT_EQ(3, m_fake->statusReads);
    EXPECT_TRUE(m_settled.empty());

    m_clock->Advance(60000);
    EXPECT_EQ(3u, m_fake->attachCalls.size());
    EXPECT_EQ(9, m_fake->statusReads);
    EXPECT_EQ(std::vector<int>{ 1 }, m_settled);
    EXPECT_EQ(3 * SettlePassMs, m_settledAt.count());
    EXPECT_EQ(0u, m_owner.told.size());
}

TEST_F(ConnectionTest, GivesUpAttachingAfterTheBoundWithAMessage)
{
    m_fake->failedAttachesLeft = 1000000;
    m_fake->readings = { AttachNotAvailable };
    auto connection = Connect();
    m_clock->Advance(60000);
    // A pass every 1.8 s until the 10 s bound has passed: six requests.
    EXPECT_EQ(6u, m_fake->attachCalls.size());
    // Requests go out at 0, 1.8, 3.6, 5.4, 7.2 and 9 s. The pass that ends at 10.8 s is the first
    // past the bound, and there the owner gets one message and is still told of the settling.
    ASSERT_EQ(1u, m_owner.told.size());
    EXPECT_EQ(AttachFailedMessage, m_owner.told[0]);
    EXPECT_EQ(std::vector<int>{ 0 }, m_settled);
    EXPECT_EQ(6 * SettlePassMs, m_settledAt.count());
    EXPECT_FALSE(connection->IsAttached());
}

TEST_F(ConnectionTest, StopsSettlingAStatusThatNeverHoldsStill)
{
    // Neighbouring readings always differ, so no pass of three can agree: the first reads pending,
    // refused, pending and the next refused, pending, refused.
    for ( int i = 0; i < 1000; ++i )
        m_fake->readings.push_back(i % 2 ? AttachRefused : AttachPendingAuthorization);
    auto connection = Connect();
    m_clock->Advance(60000);
    // Passes until the first one that ends past the 10 s bound.
    EXPECT_EQ(18, m_fake->statusReads);
    // The request itself succeeded, so further settling passes do not repeat it.
    EXPECT_EQ(1u, m_fake->attachCalls.size());
    EXPECT_EQ(1u, m_settled.size());
}

TEST_F(ConnectionTest, RetriesCreationUntilTheClientComes)
{
    int attempts = 0;
    // Fails in both ways a factory can, by throwing and by returning null. Either must lead to
    // another attempt.
    auto factory = [this, &attempts]() -> std::shared_ptr<IMessagingClient>
    {
        if ( ++attempts == 1 )
            throw MessagingError("not yet");
        if ( attempts == 2 )
            return nullptr;
        return m_fake;
    };
    auto connection = Connect(factory);
    EXPECT_EQ(1, attempts);
    m_clock->Advance(999);
    // Attempts fall at 0, 500 and 1000 ms, so 999 ms has seen two.
    EXPECT_EQ(2, attempts);
    m_clock->Advance(1);
    EXPECT_EQ(3, attempts);
    EXPECT_EQ(m_fake, connection->GetClient());
    EXPECT_EQ(1u, m_fake->attachCalls.size());
    m_clock->Advance(SettlePassMs);
    EXPECT_EQ(std::vector<int>{ 0 }, m_settled);
    // Settling starts when the client arrives, not when the connection was made: 1000 + 1800 =
    // 2800 ms.
    EXPECT_EQ(1000 + SettlePassMs, m_settledAt.count());
}

TEST_F(ConnectionTest, GivesUpCreationAfterTheBoundWithAMessage)
{
    int attempts = 0;
    auto factory = [&attempts]() -> std::shared_ptr<IMessagingClient>
    {
        ++attempts;
        throw MessagingError("no client");
    };
    auto connection = Connect(factory);
    m_clock->Advance(60000);
    // Every 500 ms from 0 to the 10 s bound.
    EXPECT_EQ(21, attempts);
    EXPECT_EQ(nullptr, connection->GetClient());
    ASSERT_EQ(1u, m_owner.told.size());
    EXPECT_EQ(ClientUnavailableMessage, m_owner.told[0]);
    EXPECT_EQ(std::vector<int>{ 0 }, m_settled);
    // With no client there is nothing to read, so the owner hears at the bound itself, without a
    // settling pass.
    EXPECT_EQ(10000, m_settledAt.count());

    connection->Reattach(); // nothing to attach to, and no harm
    EXPECT_FALSE(connection->IsAttached());
    EXPECT_FALSE(connection->SendPlay());
}

TEST_F(ConnectionTest, AttachesNothingWhenTheSubscriptionFails)
{
    m_fake->failSubscribe = true;
    auto connection = Connect();
    // The owner hears of it from the loop, not inside the constructor.
    EXPECT_TRUE(m_settled.empty());
    // Moves no time but runs what is already due.
    m_clock->Advance(0);
    EXPECT_EQ(std::vector<int>{ 0 }, m_settled);
    EXPECT_TRUE(m_fake->attachCalls.empty());
    EXPECT_EQ(0, m_fake->statusReads);
    // The client is kept even though nothing was attached.
    EXPECT_EQ(m_fake, connection->GetClient());
}

TEST_F(ConnectionTest, DestroyedWhileStartingUpItReadsNoMoreAndTellsNobody)
{
    auto connection = Connect();
    m_clock->Advance(600);
    ASSERT_EQ(1, m_fake->statusReads);
    connection.reset();
    // Counted after the reset, because destruction may read the status itself, as
    // `DestructionTest` relies on. Only reads made later would be wrong.
    const int readsAtDestruction = m_fake->statusReads;
    m_clock->Advance(60000);
    EXPECT_EQ(readsAtDestruction, m_fake->statusReads);
    EXPECT_TRUE(m_settled.empty());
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
    auto connection = ConnectAttached();
    m_fake->Receive("gw", "hello");
    ASSERT_TRUE(connection->IsChatReady());
    // Forgets the constructor's request, so that only what the event causes is counted.
    m_fake->attachCalls.clear();

    m_fake->sink->AttachmentStatus(GetParam().status);
    EXPECT_EQ(GetParam().attachedAfter, connection->IsAttached());
    // Even a success event, which leaves the connection attached, drops the chat, so nothing can
    // be sent until a gateway is heard from again.
    EXPECT_FALSE(connection->IsChatReady());
    EXPECT_FALSE(connection->SendPlay());
    if ( GetParam().attachesWaiting )
    {
        ASSERT_EQ(1u, m_fake->attachCalls.size());
        // Unlike the constructor's request, this one waits.
        EXPECT_TRUE(m_fake->attachCalls[0].wait);
        EXPECT_EQ(ClientProtocolVersion, m_fake->attachCalls[0].protocol);
    }
    else
    {
        EXPECT_TRUE(m_fake->attachCalls.empty());
    }
}

// Every row starts attached, so `true` shows only that the status did not detach the connection.
// Not being available is the one status that leads to a new request.
INSTANTIATE_TEST_SUITE_P(Statuses, AttachmentEventTest, ::testing::Values(
    AttachmentEventCase{ AttachSuccess, true, false },
    AttachmentEventCase{ AttachPendingAuthorization, false, false },
    AttachmentEventCase{ AttachRefused, false, false },
    AttachmentEventCase{ AttachNotAvailable, false, true },
    AttachmentEventCase{ AttachAvailable, true, false },
    AttachmentEventCase{ AttachUnknown, true, false }));

TEST_F(ConnectionTest, IgnoresFailuresOfTheImmediateReattach)
{
    auto connection = ConnectAttached();
    m_fake->failWaitingAttach = true;
    m_fake->sink->AttachmentStatus(AttachNotAvailable);
    EXPECT_FALSE(connection->IsAttached());

    connection->Reattach();
    // One request from the constructor, one made on the event and one by `Reattach`. The two
    // waiting ones failed without an exception reaching the test.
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
    // One stop is enough after two starts: starts are not counted.
    connection->StopKeepAlive();
    EXPECT_FALSE(connection->IsKeepAliveRunning());
    connection->StopKeepAlive();

    connection->StartKeepAlive(); // again after a stop
    EXPECT_TRUE(connection->IsKeepAliveRunning());
    connection->StopKeepAlive();
}

// The thread is woken, not waited for: stopping one that polls once an
// hour returns at once.
TEST_F(ConnectionTest, StoppingTheKeepAliveDoesNotWaitForItsPoll)
{
    ConnectionTiming timing;
    timing.keepAlivePoll = std::chrono::hours(1);
    auto connection = Connect(FactoryOf(m_fake), timing);
    connection->StartKeepAlive();
    const auto start = std::chrono::steady_clock::now();
    connection->StopKeepAlive();
    // Measured in real time, since `m_clock` stands still unless a test moves it. Waiting out the
    // poll would take an hour.
    EXPECT_LT(std::chrono::steady_clock::now() - start, milliseconds(100));
    EXPECT_FALSE(connection->IsKeepAliveRunning());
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

// Unsubscribing needs both an attachment event received earlier and a status of success read at
// destruction; each row but the first lacks one of them.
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
    m_clock->Advance(SettlePassMs);
    if ( GetParam().attachedEvent )
        m_fake->sink->AttachmentStatus(AttachSuccess);
    // Kept by the test so that an event can still be sent after the connection is gone, whatever
    // the client does with its own pointer.
    const std::shared_ptr<IClientEvents> sink = m_fake->sink;
    m_fake->readings = { GetParam().statusAtDestruction };

    connection.reset();
    EXPECT_EQ(GetParam().unsubscribes ? 1 : 0, m_fake->unsubscribeCalls);

    // The client may still hold the sink; events reaching it now go nowhere.
    sink->AttachmentStatus(AttachNotAvailable);
    m_fake->Receive("gw", "Cam1 is selected!!!");
    // A live connection would answer the not-available event with another request, so a count
    // still at one shows that the event was dropped.
    EXPECT_EQ(1u, m_fake->attachCalls.size());
}

// A status that cannot be read counts as not attached, as the last row shows.
INSTANTIATE_TEST_SUITE_P(States, DestructionTest, ::testing::Values(
    DestructionCase{ true, AttachSuccess, true },
    DestructionCase{ false, AttachSuccess, false },
    DestructionCase{ true, AttachNotAvailable, false },
    DestructionCase{ true, AttachRefused, false },
    DestructionCase{ true, FakeClient::Throws, false }));

TEST_F(ConnectionTest, DestructionSwallowsAFailingUnsubscribe)
{
    auto connection = ConnectAttached();
    m_fake->failUnsubscribe = true;
    connection.reset();
    // The call was made and failed. Its exception must stay inside the destructor, since one
    // leaving it would end the program.
    EXPECT_EQ(1, m_fake->unsubscribeCalls);
}

} // anonymous namespace
