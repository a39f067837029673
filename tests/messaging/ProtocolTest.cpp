// The gateway chat on the connection object: who is heard, where commands
// go, what a failing send or a finished call does, and that every event is
// queued.

#include "FakeClient.h"
#include "GatewayEventRecorder.h"

#include "messaging/MessagingConnection.h"
#include "messaging/sim/SimConnectionClock.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <wx/app.h>

namespace
{

// Starts with a connection that is attached but has heard no gateway, so no chat is bound until a
// test calls Receive(). Members are destroyed in reverse order: the connection goes first, while
// the receiver it posts to and the owner its hooks point into still exist.
class ProtocolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_owner.gateways = { "gw.a", "gw.b" };
        m_connection = std::make_unique<MessagingConnection>(
            &m_receiver, FactoryOf(m_fake), m_owner.Hooks(), FastTiming(),
            std::make_shared<SimConnectionClock>(m_clock));
        m_clock->Advance(0); // the start-up, with no time between its reads
        // The fake's sink is null until the connection has subscribed, so this call and Receive()
        // work only after the start-up above.
        m_fake->sink->AttachmentStatus(AttachSuccess);
    }

    // The events queued so far, after letting them through.
    const std::vector<RecordedGatewayEvent>& Delivered()
    {
        // Without this step queued events stay invisible to the receiver. The list is not cleared
        // here, so a second call also returns what earlier calls let through.
        wxTheApp->ProcessPendingEvents();
        return m_receiver.Events();
    }

    // Call this only for a handle whose chat has been created: for an unknown one the map would
    // insert a null pointer, which is then dereferenced.
    std::vector<wxString>& SentTo(const wxString& handle) { return m_fake->chats[handle]->sent; }

    std::shared_ptr<TestingSupport::ManualClock> m_clock = std::make_shared<TestingSupport::ManualClock>();
    std::shared_ptr<FakeClient> m_fake = std::make_shared<FakeClient>();
    GatewayEventRecorder m_receiver;
    TestOwner m_owner;
    std::unique_ptr<MessagingConnection> m_connection;
};

TEST_F(ProtocolTest, AGatewayReplyIsQueuedNotDeliveredInsideTheCall)
{
    m_fake->Receive("gw.a", "Cam2 is selected!!!");
    // Reads the receiver directly, because Delivered() would run the queue and hide an event
    // delivered inside the call.
    EXPECT_TRUE(m_receiver.Events().empty());
    const std::vector<RecordedGatewayEvent> expected = { { wxEVT_CAMERA_SELECTED, 2, 0 } };
    EXPECT_EQ(expected, Delivered());
}

// The receiver listens to every gateway event; each reply reaches it once,
// as the event of its own kind with the payload in the integer field.
TEST_F(ProtocolTest, EachReplyArrivesOnceAsItsOwnEvent)
{
    // The number in a selection reply is not copied as it stands: Cam2 gives payload 2, but Cam3
    // gives 4. Status and pairing numbers pass through unchanged, and replies without a number
    // have a fixed payload, 1 for the mute reply and 0 for the others here.
    const std::pair<const char*, RecordedGatewayEvent> replies[] =
    {
        { "Cam3 is selected!!!", { wxEVT_CAMERA_SELECTED, 4, 0 } },
        { "Cam Status 9", { wxEVT_CAMERA_STATUS, 9, 0 } },
        { "Cam Pairing 2", { wxEVT_CAMERA_PAIRING, 2, 0 } },
        { "Mute Off Done", { wxEVT_MUTE_DONE, 1, 0 } },
        { "Play Sent", { wxEVT_PLAY_SENT, 0, 0 } },
        { "Record Sent", { wxEVT_RECORD_SENT, 0, 0 } },
        { "No SD Card", { wxEVT_MEDIA_STOPPED, 0, 0 } },
    };
    for ( const auto& [body, event] : replies )
    {
        m_receiver.Clear();
        m_fake->Receive("gw.a", body);
        EXPECT_EQ(std::vector<RecordedGatewayEvent>{ event }, Delivered()) << body;
    }
}

TEST_F(ProtocolTest, OnlyReceivedMessagesFromGatewaysAreHeard)
{
    // Whether a sender is a gateway is the owner's decision. TestOwner compares handles exactly,
    // so "GW.A" is as much a stranger here as "stranger" is.
    m_fake->Receive("stranger", "Cam1 is selected!!!");
    m_fake->Receive("GW.A", "Cam1 is selected!!!");
    for ( int status : { ChatMessageSending, ChatMessageSent, ChatMessageRead } )
        m_fake->sink->MessageStatus(std::make_shared<FakeChatMessage>("gw.a", "Play Sent"), status);

    EXPECT_TRUE(Delivered().empty());
    EXPECT_FALSE(m_connection->IsChatReady());
    EXPECT_TRUE(m_fake->chats.empty());
    EXPECT_FALSE(m_connection->SendPlay());
}

TEST_F(ProtocolTest, NothingIsSentBeforeAGatewaySpoke)
{
    EXPECT_FALSE(m_connection->SendPlay());
    EXPECT_FALSE(m_connection->SendMute(true));
    m_connection->SendCam1();
    // An empty map shows that no chat was even created, which also covers SendCam1(), whose
    // outcome is not read above.
    EXPECT_TRUE(m_fake->chats.empty());
}

TEST_F(ProtocolTest, CommandsGoToTheGatewayThatSpokeLast)
{
    m_fake->Receive("gw.a", "Cam Status 3");
    m_fake->Receive("gw.b", "Cam Status 1");
    EXPECT_TRUE(m_connection->SendPlay());
    EXPECT_TRUE(SentTo("gw.a").empty());
    EXPECT_EQ(std::vector<wxString>{ "play" }, SentTo("gw.b"));
    // Each binding opens its chat once.
    EXPECT_EQ(1, m_fake->chats["gw.a"]->openWindowCalls);
    EXPECT_EQ(1, m_fake->chats["gw.b"]->openWindowCalls);

    // The text need not be a known reply: any message from a gateway moves the target to it. The
    // fake returns the same chat for the same handle, so "stop" lands in the list that was empty
    // above.
    m_fake->Receive("gw.a", "anything at all");
    EXPECT_TRUE(m_connection->SendStop());
    EXPECT_EQ(std::vector<wxString>{ "stop" }, SentTo("gw.a"));
}

TEST_F(ProtocolTest, EverySenderSendsItsCommandText)
{
    m_fake->Receive("gw.a", "hello");
    m_connection->SendCam1();
    m_connection->SendCam2();
    m_connection->SendCam3();
    m_connection->SendCam4();
    EXPECT_TRUE(m_connection->SendCamPairing1());
    EXPECT_TRUE(m_connection->SendCamPairing2());
    EXPECT_TRUE(m_connection->SendCamPairing3());
    EXPECT_TRUE(m_connection->SendCamPairing4());
    EXPECT_TRUE(m_connection->SendPlay());
    EXPECT_TRUE(m_connection->SendStop());
    EXPECT_TRUE(m_connection->SendRecord());
    EXPECT_TRUE(m_connection->SendMute(true));
    EXPECT_TRUE(m_connection->SendMute(false));

    // The texts are compared exactly and in sending order. The mute commands have capitals and a
    // space, unlike the others, and SendMute(true) is "Mute On".
    const std::vector<wxString> expected =
    {
        "cam1", "cam2", "cam3", "cam4", "campairing1", "campairing2", "campairing3",
        "campairing4", "play", "stop", "record", "Mute On", "Mute Off"
    };
    EXPECT_EQ(expected, SentTo("gw.a"));
}

TEST_F(ProtocolTest, AFailingSendUnbindsTheChatUntilTheNextGatewayMessage)
{
    m_fake->Receive("gw.a", "hello");
    m_fake->chats["gw.a"]->failSends = true;
    EXPECT_FALSE(m_connection->SendRecord());
    EXPECT_FALSE(m_connection->IsChatReady());

    // The chat works again, yet the next send must still fail. This tells a dropped binding from a
    // send that merely failed once.
    m_fake->chats["gw.a"]->failSends = false;
    EXPECT_FALSE(m_connection->SendRecord());
    EXPECT_TRUE(SentTo("gw.a").empty());

    m_fake->Receive("gw.a", "hello again");
    EXPECT_TRUE(m_connection->SendRecord());
    EXPECT_EQ(std::vector<wxString>{ "record" }, SentTo("gw.a"));
    // A failed send is reported through the return value and not as a message to the user.
    EXPECT_EQ(0u, m_owner.told.size());
}

TEST_F(ProtocolTest, BindingFailuresAreSwallowedAndTheReplyStillCounts)
{
    m_fake->Receive("gw.a", "hello");
    m_fake->failCreateChat = true;
    m_fake->chats["gw.a"]->failOpenWindow = true;
    // Creating the chat for gw.b throws while gw.a is bound. The reply must still be posted, and
    // the failure must not clear the old target.
    m_fake->Receive("gw.b", "Record Sent");

    const std::vector<RecordedGatewayEvent> expected = { { wxEVT_RECORD_SENT, 0, 0 } };
    EXPECT_EQ(expected, Delivered());
    // The chat bound before stays the target.
    EXPECT_TRUE(m_connection->SendStop());
    EXPECT_EQ(std::vector<wxString>{ "stop" }, SentTo("gw.a"));
}

TEST_F(ProtocolTest, AFirstMessageWhoseChatCannotBeMadeLeavesNothingToSendTo)
{
    m_fake->failCreateChat = true;
    m_fake->Receive("gw.a", "Mute Off Done");
    // Ready here means that a gateway has been heard, not that a chat object exists, so callers
    // must still look at the result of a send.
    EXPECT_TRUE(m_connection->IsChatReady());
    EXPECT_FALSE(m_connection->SendPlay());
    const std::vector<RecordedGatewayEvent> expected = { { wxEVT_MUTE_DONE, 1, 0 } };
    EXPECT_EQ(expected, Delivered());
}

TEST_F(ProtocolTest, UnreadableOrUnknownBodiesPostNothing)
{
    // Built by hand because Receive() makes its own message, whose body can be read. The sender is
    // known before the body is needed, so even this message counts as a gateway speaking.
    auto message = std::make_shared<FakeChatMessage>("gw.a", "Play Sent");
    message->failBody = true;
    m_fake->sink->MessageStatus(message, ChatMessageReceived);
    m_fake->Receive("gw.a", "");
    m_fake->Receive("gw.a", "Hello there");
    EXPECT_TRUE(Delivered().empty());
    EXPECT_TRUE(m_connection->IsChatReady());
}

TEST_F(ProtocolTest, AFinishedCallPostsCameraZeroOnlyWhileAChatIsBound)
{
    m_connection->OnCallStatus(nullptr, CallFinished);
    EXPECT_TRUE(Delivered().empty());

    m_fake->Receive("gw.a", "hello");
    m_connection->OnCallStatus(nullptr, CallFinished);
    EXPECT_FALSE(m_connection->IsChatReady());
    EXPECT_FALSE(m_connection->SendPlay());
    // The call before this one posted camera zero and unbound the chat, so this one finds nothing
    // bound and posts nothing. That leaves one event from three finished calls.
    m_connection->OnCallStatus(nullptr, CallFinished);

    const std::vector<RecordedGatewayEvent> expected = { { wxEVT_CAMERA_SELECTED, 0, 0 } };
    EXPECT_EQ(expected, Delivered());
}

TEST_F(ProtocolTest, ACallInProgressIsPostedWhateverTheChat)
{
    // No gateway has spoken, so no chat is bound. Eleven calls must yield exactly one event, which
    // shows that the ten statuses in the loop post nothing.
    m_connection->OnCallStatus(nullptr, CallInProgress);
    for ( int status : { 0, 1, 2, 3, 4, 6, 8, 9, 10, 11 } )
        m_connection->OnCallStatus(nullptr, status);
    EXPECT_TRUE(m_receiver.Events().empty());

    const std::vector<RecordedGatewayEvent> expected = { { wxEVT_CALL_IN_PROGRESS, 0, 0 } };
    EXPECT_EQ(expected, Delivered());
}

TEST_F(ProtocolTest, WithoutAReceiverNothingIsPosted)
{
    MessagingConnection connection(nullptr, FactoryOf(m_fake), m_owner.Hooks(), FastTiming());
    // Calls the handlers directly, since two connections share this fake and its single sink
    // pointer need not belong to this one. The check on the fixture's receiver shows that nothing
    // reached it by that way either.
    connection.OnMessageStatus(std::make_shared<FakeChatMessage>("gw.a", "Play Sent"),
                               ChatMessageReceived);
    connection.OnCallStatus(nullptr, CallInProgress);
    EXPECT_TRUE(Delivered().empty());
}

} // anonymous namespace
