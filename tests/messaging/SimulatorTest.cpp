// The simulated client and its gateways, driven through the client
// interface as the program drives it, on a clock that the tests move: a
// simulated hour passes in milliseconds, and "nothing came" means that
// nothing was due.

#include "RecordingSink.h"

#include "messaging/sim/SimClient.h"
#include "support/ManualClock.h"
#include "support/Scenarios.h"

#include <gtest/gtest.h>

#include <functional>

using TestingSupport::ManualClock;
using TestingSupport::QuickScenario;

namespace
{

// Drives a simulated client through IMessagingClient and checks what a recording sink hears. A
// test sets up a scenario, Start or Create builds the client on the manual clock and subscribes
// the sink, and from then on events come when the clock is advanced. NextReceived and Exchange
// walk through the recorded messages by a cursor, so the greeting has to be read or skipped before
// an answer can be. The tests cover the gateway's commands and timing, its repeated greetings,
// attachment, contacts, injected faults and the end of a client.
const int AnHourMs = 3600000;

class SimulatorTest : public ::testing::Test
{
protected:
    // Builds the client from the present m_clock and m_sink, so a test that wants fresh ones
    // replaces them first. m_sim and m_client own the same object: one for the simulator's
    // controls, such as GoAway, the other for the interface that the program uses. The sink is
    // subscribed before any Attach and so misses no event.
    void Create(const SimScenario& scenario)
    {
        m_sim = SimClient::Create(scenario, nullptr, nullptr, m_clock);
        m_client = m_sim;
        m_client->Subscribe(m_sink);
    }

    // Needs a scenario whose attachment succeeds without delay, since Within(0) runs just what is
    // due now. The assertion ends this function alone; the calling test goes on after a failure.
    void Start(const SimScenario& scenario = QuickScenario())
    {
        Create(scenario);
        m_client->Attach(ClientProtocolVersion, false);
        ASSERT_TRUE(Within(0, [this] { return m_sink->Has(SinkEntry::Attachment, 0); }));
    }

    // Whether the condition holds within this much simulated time.
    bool Within(int ms, const std::function<bool()>& condition)
    {
        return m_clock->AdvanceUntil(condition, std::chrono::milliseconds(ms));
    }

    // The body of the next message received from a contact within this much
    // simulated time, or "(none)".
    wxString NextReceived(int withinMs = 1000)
    {
        if ( !Within(withinMs, [this] { return FindReceived() != nullptr; }) )
            return "(none)";
        // The clock stands still now, so the pointer into the vector stays good for these lines.
        // An entry at index 4 sets m_seen to 5; whatever came before it counts as seen as well.
        const SinkEntry* entry = FindReceived();
        m_seen = static_cast<size_t>(entry - m_sink->entries.data()) + 1;
        return entry->body;
    }

    // Sends a command in the gateway's chat; checks that no event came
    // inside the call; returns the gateway's answer.
    wxString Exchange(const wxString& command)
    {
        const size_t before = m_sink->entries.size();
        m_client->CreateChatWith("gw")->SendMessage(command);
        EXPECT_EQ(before, m_sink->entries.size()) << "an event inside the call";
        // The answer is the first message not yet seen. One left unread, such as the greeting,
        // would be returned in its place.
        return NextReceived();
    }

    // The messages received so far count as seen.
    void SkipReceived() { m_seen = m_sink->entries.size(); }

    std::shared_ptr<ManualClock> m_clock = std::make_shared<ManualClock>();
    std::shared_ptr<SimClient> m_sim;
    std::shared_ptr<IMessagingClient> m_client;
    std::shared_ptr<RecordingSink> m_sink = std::make_shared<RecordingSink>();

private:
    const SinkEntry* FindReceived() const
    {
        for ( size_t i = m_seen; i < m_sink->entries.size(); ++i )
            if ( m_sink->entries[i].kind == SinkEntry::Message
                 && m_sink->entries[i].status == ChatMessageReceived )
                return &m_sink->entries[i];
        return nullptr;
    }

    size_t m_seen = 0;
};

TEST_F(SimulatorTest, GatewayAnswersAFullSession)
{
    Start();
    EXPECT_EQ("Cam Status 3", NextReceived());
    ASSERT_TRUE(Within(1000, [this] { return m_sink->Has(SinkEntry::Call, CallInProgress); }));
    EXPECT_TRUE(m_sink->Has(SinkEntry::Call, CallRinging));
    const std::shared_ptr<ICallCollection> calls = m_client->ActiveCalls();
    ASSERT_EQ(1, calls->Count());
    EXPECT_EQ("gw", calls->Item(1)->PartnerHandle());

    EXPECT_EQ("Cam1 is selected!!!", Exchange("cam1"));
    EXPECT_EQ("Cam2 is selected!!!", Exchange("cam2"));
    // Camera 3 is offline and gets no answer: the next one is the pairing's status.
    m_client->CreateChatWith("gw")->SendMessage("cam3");
    // The status holds bit n-1 for camera n: cameras 1 and 2 make 3, and pairing camera 3 adds 4,
    // which makes 7.
    EXPECT_EQ("Cam Status 7", Exchange("campairing3"));
    EXPECT_EQ("Cam3 is selected!!!", Exchange("cam3"));
    EXPECT_EQ("Record Sent", Exchange("record"));
    EXPECT_EQ("Stop Sent", Exchange("stop"));
    EXPECT_EQ("Nothing to Stop", Exchange("stop"));
    EXPECT_EQ("Play Sent", Exchange("play"));
    EXPECT_EQ("Video Playback Finished", NextReceived());
    EXPECT_EQ("Mute On Done", Exchange("Mute On"));
    EXPECT_EQ("Mute Off Done", Exchange("Mute Off"));
    EXPECT_EQ("(none)", NextReceived(AnHourMs)) << "a gateway answers no unknown text";

    // Our own messages are reported as sending, then sent, by the signed-in user.
    int ownStatuses = 0;
    for ( const SinkEntry& entry : m_sink->entries )
        if ( entry.kind == SinkEntry::Message && entry.body == "cam1" )
        {
            EXPECT_EQ("me", entry.peer);
            // The counter doubles as the expected status: 0, sending, for the first report and 1,
            // sent, for the second. A third report would fail the count below.
            EXPECT_EQ(ownStatuses++, entry.status);
        }
    EXPECT_EQ(2, ownStatuses);
}

// A gateway with the delays that a scenario file gets by default.
TEST_F(SimulatorTest, KeepsTheDelaysOfItsScenario)
{
    SimScenario scenario = QuickScenario();
    SimGatewaySetup gateway;
    gateway.contact = scenario.gateways[0].contact;
    scenario.gateways = { gateway };
    Start(scenario);

    const auto nextAt = [this]
    {
        // Read in a statement of its own: the clock has to advance before Elapsed is asked, and
        // the operands of + have no fixed order.
        const wxString body = NextReceived(TestingSupport::NeverMs);
        return body + wxString::Format(" at %ld", static_cast<long>(m_clock->Elapsed().count()));
    };
    // Exchange would not do here: it waits 1000 ms at most, and a pairing takes 3000.
    const auto send = [this](const wxString& command)
    {
        m_client->CreateChatWith("gw")->SendMessage(command);
    };

    // The times add up from 0: the greeting at 500, then 300 for a reply (800), 3000 for a pairing
    // (3800), 300 for the reply to play (4100) and 8000 for the playback (12100). The recording
    // starts at 12400 and reaches its limit 7200000 ms, two hours, later.
    EXPECT_EQ("Cam Status 3 at 500", nextAt());
    send("cam1");
    EXPECT_EQ("Cam1 is selected!!! at 800", nextAt());
    send("campairing4");
    EXPECT_EQ("Cam Status 11 at 3800", nextAt());
    send("play");
    EXPECT_EQ("Play Sent at 4100", nextAt());
    EXPECT_EQ("Video Playback Finished at 12100", nextAt());
    send("record");
    EXPECT_EQ("Record Sent at 12400", nextAt());
    EXPECT_EQ("2-hour limit reach. Stop Recording... at 7212400", nextAt());
}

TEST_F(SimulatorTest, TheVideoCallFinishesAfterItsLength)
{
    SimScenario scenario = QuickScenario();
    scenario.gateways[0].callLengthMs = 10;
    Start(scenario);
    ASSERT_TRUE(Within(1000, [this] { return m_sink->Has(SinkEntry::Call, CallFinished); }));
    EXPECT_EQ(0, m_client->ActiveCalls()->Count());
}

// The program may start listening to a gateway late: it keeps announcing
// itself until the user first talks to it.
class GreetingRepeatTest : public SimulatorTest
{
protected:
    static SimScenario Repeating(int repeatMs)
    {
        SimScenario scenario = QuickScenario();
        scenario.gateways[0].greetingRepeatMs = repeatMs;
        return scenario;
    }

    int Count(SinkEntry::Kind kind, int status) const
    {
        int count = 0;
        for ( const SinkEntry& entry : m_sink->entries )
            if ( entry.kind == kind && entry.status == status )
                ++count;
        return count;
    }

    // Messages received from the gateway: greetings and answers.
    int Received() const { return Count(SinkEntry::Message, ChatMessageReceived); }

    std::vector<int> CallStatuses() const
    {
        std::vector<int> statuses;
        for ( const SinkEntry& entry : m_sink->entries )
            if ( entry.kind == SinkEntry::Call )
                statuses.push_back(entry.status);
        return statuses;
    }

    // After the command neither a status nor a call comes any more, however
    // long one waits (the answer, if any, and what was already on its way
    // arrive first).
    void ExpectSilenceAfter(const wxString& command)
    {
        m_client->CreateChatWith("gw")->SendMessage(command);
        m_clock->Advance(100);
        const int received = Received();
        const int calls = Count(SinkEntry::Call, CallRinging);
        m_clock->Advance(AnHourMs);
        EXPECT_EQ(received, Received()) << "greeted again after \"" << command << "\"";
        EXPECT_EQ(calls, Count(SinkEntry::Call, CallRinging)) << "called again after \"" << command << "\"";
    }
};

TEST_F(GreetingRepeatTest, RepeatsTheStatusUntilTheFirstCommand)
{
    Start(Repeating(15));
    EXPECT_EQ(1, Received());
    // Greetings are due at 0, 15, 30 and 45 ms. At 44 three have come, and the next millisecond
    // brings the fourth.
    m_clock->Advance(44);
    EXPECT_EQ(3, Received());
    m_clock->Advance(1);
    EXPECT_EQ(4, Received());
    for ( const SinkEntry& entry : m_sink->entries )
    {
        if ( entry.kind == SinkEntry::Message )
        {
            EXPECT_EQ("Cam Status 3", entry.body);
        }
    }
    ExpectSilenceAfter("hello");
    // The greetings were counted but not read; without this, Exchange would return one of them as
    // the answer to cam1.
    SkipReceived();
    EXPECT_EQ("Cam1 is selected!!!", Exchange("cam1")) << "it still answers";
}

TEST_F(GreetingRepeatTest, ZeroNeverRepeats)
{
    Start(Repeating(0));
    EXPECT_EQ("Cam Status 3", NextReceived());
    EXPECT_EQ("(none)", NextReceived(AnHourMs));
    EXPECT_EQ(1, Count(SinkEntry::Call, CallRinging));
}

TEST_F(GreetingRepeatTest, NoNewCallWhileOneIsUnderWay)
{
    // Repeats come faster than the call rings and starts; the call lasts.
    SimScenario scenario = Repeating(5);
    scenario.gateways[0].replyDelayMs = 30;
    Start(scenario);
    m_clock->Advance(100);
    // One greeting at 0 and one every 5 ms up to 100 make 1 + 100 / 5 = 21, while a single call
    // rings and starts.
    EXPECT_EQ(21, Received());
    EXPECT_EQ((std::vector<int>{ CallRinging, CallInProgress }), CallStatuses());
    EXPECT_EQ(1, m_client->ActiveCalls()->Count());
}

TEST_F(GreetingRepeatTest, CallsAgainOnceTheLastCallFinished)
{
    SimScenario scenario = Repeating(30);
    scenario.gateways[0].callLengthMs = 5;
    Start(scenario);
    ASSERT_TRUE(Within(1000, [this] { return Count(SinkEntry::Call, CallFinished) >= 3; }));
    const std::vector<int> statuses = CallStatuses();
    // The events must repeat this cycle: index 3 is a ringing again, 3 % 3 = 0. A call that rang
    // before the last one finished would put a ringing where a finish belongs.
    const int oneCall[] = { CallRinging, CallInProgress, CallFinished };
    for ( size_t i = 0; i < statuses.size(); ++i )
        ASSERT_EQ(oneCall[i % 3], statuses[i]) << "call event " << i << ": calls overlap";

    ExpectSilenceAfter("stop");
}

TEST_F(GreetingRepeatTest, AnUnansweredPairingIsNotEndedByAGreeting)
{
    SimScenario scenario = Repeating(10);
    scenario.gateways[0].pairingAnswers = false;
    Start(scenario);
    NextReceived();
    // A greeting is worded like the answer to a pairing, "Cam Status" and a number, so one that
    // came now would pass for the answer.
    ExpectSilenceAfter("campairing4");
}

TEST_F(SimulatorTest, NoSdCard)
{
    SimScenario scenario = QuickScenario();
    scenario.gateways[0].sdCard = SimSdCard::Absent;
    Start(scenario);
    NextReceived();
    EXPECT_EQ("No SD Card", Exchange("record"));
    EXPECT_EQ("No SD Card", Exchange("play"));
    EXPECT_EQ("Nothing to Stop", Exchange("stop"));
}

TEST_F(SimulatorTest, ASdCardThatFillsUpStopsTheRecording)
{
    SimScenario scenario = QuickScenario();
    scenario.gateways[0].sdCard = SimSdCard::FillsUp;
    Start(scenario);
    NextReceived();
    EXPECT_EQ("Record Sent", Exchange("record"));
    EXPECT_EQ("SD Card Full or Write SD Card Error. Stop Recording...", NextReceived());
    // The card stays full: a second recording is refused with the same text, and so there is
    // nothing to stop.
    EXPECT_EQ("SD Card Full or Write SD Card Error. Stop Recording...", Exchange("record"));
    EXPECT_EQ("Nothing to Stop", Exchange("stop"));
}

TEST_F(SimulatorTest, ARecordingStopsAtItsTimeLimit)
{
    SimScenario scenario = QuickScenario();
    scenario.gateways[0].recordLimitMs = 10;
    Start(scenario);
    NextReceived();
    EXPECT_EQ("Record Sent", Exchange("record"));
    // The text is the same whatever the limit; here the recording ran 10 ms.
    EXPECT_EQ("2-hour limit reach. Stop Recording...", NextReceived());
}

TEST_F(SimulatorTest, APairingThatIsNeverAnswered)
{
    SimScenario scenario = QuickScenario();
    scenario.gateways[0].pairingAnswers = false;
    Start(scenario);
    NextReceived();
    m_client->CreateChatWith("gw")->SendMessage("campairing4");
    EXPECT_EQ("(none)", NextReceived(AnHourMs));
    // A pairing left open does not hold up the commands after it.
    EXPECT_EQ("Cam1 is selected!!!", Exchange("cam1"));
}

// The status can be read while the GUI thread blocks; the event waits for the
// event loop.
TEST_F(SimulatorTest, TheStatusFollowsTheClockTheEventTheLoop)
{
    SimScenario scenario = QuickScenario();
    scenario.attachDelayMs = 200;
    Create(scenario);
    m_client->Attach(ClientProtocolVersion, false);
    // SleepFor moves the time without running due actions. At 199 ms the outcome is still open,
    // and at exactly 200 it is decided.
    m_clock->SleepFor(std::chrono::milliseconds(199));
    EXPECT_EQ(AttachUnknown, m_client->AttachmentStatus());
    m_clock->SleepFor(std::chrono::milliseconds(1));
    EXPECT_EQ(AttachSuccess, m_client->AttachmentStatus());
    EXPECT_TRUE(m_sink->entries.empty());
    // No time passes here; this runs what fell due during the sleeps.
    m_clock->Advance(0);
    EXPECT_EQ(std::vector<int>{ AttachSuccess }, m_sink->AttachmentStatuses());
}

// A waiting attach does not wait: an outcome still to come arrives as the
// event, at its time; one already decided is told at once.
TEST_F(SimulatorTest, AWaitingAttachReturnsAtOnceAndTheOutcomeComesAsTheEvent)
{
    SimScenario scenario = QuickScenario();
    scenario.attachDelayMs = 300;
    Create(scenario);
    m_client->Attach(ClientProtocolVersion, true);
    EXPECT_EQ(0, m_clock->Elapsed().count());
    EXPECT_THROW(m_client->CurrentUserHandle(), MessagingError);
    // 299 ms without an event and 1 more with it place the outcome at exactly 300.
    EXPECT_FALSE(Within(299, [this] { return !m_sink->AttachmentStatuses().empty(); }));
    EXPECT_TRUE(Within(1, [this] { return m_sink->Has(SinkEntry::Attachment, 0); }));
    EXPECT_EQ("me", m_client->CurrentUserHandle());

    // Asking again while the answer is on its way neither throws nor asks twice.
    SimScenario refusing = QuickScenario();
    refusing.attachDelayMs = 300;
    refusing.attachOutcome = SimAttachOutcome::Refused;
    // Both are replaced before Create, which hands them to the client. The second half thus starts
    // at 0 with an empty record, and the first client is released when its pointers are
    // overwritten.
    m_clock = std::make_shared<ManualClock>();
    m_sink = std::make_shared<RecordingSink>();
    Create(refusing);
    m_client->Attach(ClientProtocolVersion, true);
    m_clock->Advance(100);
    EXPECT_NO_THROW(m_client->Attach(ClientProtocolVersion, true));
    m_clock->Advance(AnHourMs);
    // One entry after the long wait shows that the second Attach joined the request under way: a
    // request of its own would have been refused 300 ms later and added another.
    EXPECT_EQ(std::vector<int>{ AttachRefused }, m_sink->AttachmentStatuses());
}

TEST_F(SimulatorTest, PendingThenAuthorised)
{
    SimScenario scenario = QuickScenario();
    scenario.attachOutcome = SimAttachOutcome::Pending;
    Create(scenario);
    m_client->Attach(ClientProtocolVersion, false);
    ASSERT_TRUE(Within(0, [this] { return m_sink->Has(SinkEntry::Attachment, 1); }));
    // With the outcome already known, a waiting attach that does not succeed throws instead of
    // returning.
    EXPECT_THROW(m_client->Attach(ClientProtocolVersion, true), MessagingError);
    EXPECT_THROW(m_client->CurrentUserHandle(), MessagingError);

    m_sim->SetAttachOutcome(SimAttachOutcome::Success);
    m_client->Attach(ClientProtocolVersion, true);
    EXPECT_EQ("me", m_client->CurrentUserHandle());
    ASSERT_TRUE(Within(0, [this] { return m_sink->Has(SinkEntry::Attachment, 0); }));
}

TEST_F(SimulatorTest, Refused)
{
    SimScenario scenario = QuickScenario();
    scenario.attachOutcome = SimAttachOutcome::Refused;
    Create(scenario);
    EXPECT_THROW(m_client->Attach(ClientProtocolVersion, true), MessagingError);
    EXPECT_EQ(AttachRefused, m_client->AttachmentStatus());
    EXPECT_THROW(m_client->Friends(), MessagingError);
    m_clock->Advance(AnHourMs);
    EXPECT_EQ(std::vector<int>{ AttachRefused }, m_sink->AttachmentStatuses());
    EXPECT_FALSE(m_sink->Has(SinkEntry::Message, ChatMessageReceived)) << "a gateway spoke";
}

TEST_F(SimulatorTest, LostAndRegained)
{
    SimScenario scenario = QuickScenario();
    scenario.loseAfterMs = 50;
    scenario.regainAfterMs = 20;
    Start(scenario);
    // The loss comes 50 ms after the attachment and the return 20 ms after the loss, at 70. Status
    // 4 says that the client can be reached again, not that the program is attached, so Attach is
    // called once more.
    m_clock->Advance(49);
    EXPECT_EQ((std::vector<int>{ 0 }), m_sink->AttachmentStatuses());
    m_clock->Advance(1);
    EXPECT_EQ((std::vector<int>{ 0, 3 }), m_sink->AttachmentStatuses());
    m_clock->Advance(20);
    EXPECT_EQ((std::vector<int>{ 0, 3, 4 }), m_sink->AttachmentStatuses());

    m_client->Attach(ClientProtocolVersion, true);
    EXPECT_EQ(AttachSuccess, m_client->AttachmentStatus());
    // Lost once only, after the first attachment.
    m_clock->Advance(AnHourMs);
    EXPECT_EQ((std::vector<int>{ 0, 3, 4, 0 }), m_sink->AttachmentStatuses());
}

TEST_F(SimulatorTest, AClientThatIsGoneRefusesToAttach)
{
    Start();
    m_sim->GoAway();
    EXPECT_EQ(AttachNotAvailable, m_client->AttachmentStatus());
    EXPECT_THROW(m_client->Attach(ClientProtocolVersion, true), MessagingError);
    EXPECT_THROW(m_client->CreateChatWith("gw"), MessagingError);
    m_sim->ComeBack();
    m_client->Attach(ClientProtocolVersion, true);
    EXPECT_EQ(AttachSuccess, m_client->AttachmentStatus());
}

TEST_F(SimulatorTest, ContactsWithTheirDetails)
{
    Start();
    const std::shared_ptr<IUserCollection> friends = m_client->Friends();
    ASSERT_EQ(2, friends->Count());
    const std::shared_ptr<IUser> first = friends->Item(1);
    EXPECT_EQ("friend", first->Handle());
    EXPECT_EQ("Friend", first->DisplayName());
    EXPECT_EQ("A Friend", first->FullName());
    EXPECT_EQ(2, first->OnlineStatus());
    EXPECT_EQ("gw", friends->Item(2)->Handle());
    // Items count from 1, so with two contacts 0 and 3 lie just outside.
    EXPECT_THROW(friends->Item(0), MessagingError);
    EXPECT_THROW(friends->Item(3), MessagingError);
    EXPECT_EQ("me", m_client->CurrentUserHandle());
}

TEST_F(SimulatorTest, FaultsAreInjectedPerOperation)
{
    Start();
    m_sim->Faults().Fail("IChat.SendMessage", 1);
    const std::shared_ptr<IChat> chat = m_client->CreateChatWith("gw");
    EXPECT_THROW(chat->SendMessage("cam1"), MessagingError);
    EXPECT_NO_THROW(chat->SendMessage("cam1"));

    // A contact list that fails half-way.
    m_sim->Faults().Fail("IUserCollection.Item", -1, 1);
    const std::shared_ptr<IUserCollection> friends = m_client->Friends();
    EXPECT_NO_THROW(friends->Item(1));
    EXPECT_THROW(friends->Item(2), MessagingError);
    EXPECT_THROW(friends->Item(1), MessagingError);

    m_sim->Faults().Fail("IMessagingClient.AttachmentStatus");
    EXPECT_THROW(m_client->AttachmentStatus(), MessagingError);
    m_sim->Faults().Clear();
    EXPECT_EQ(AttachSuccess, m_client->AttachmentStatus());

    SimScenario absent = QuickScenario();
    // A fault in creation has to come with the scenario, as there is no client yet whose Faults()
    // could be called.
    absent.faults = { { "Create", 0, -1 } };
    EXPECT_THROW(SimClient::Create(absent), MessagingError);
}

TEST_F(SimulatorTest, UnsubscribedSinksHearNothing)
{
    Start();
    m_client->Unsubscribe(m_sink);
    // Unsubscribing a sink that is not subscribed is an error, not a no-op.
    EXPECT_THROW(m_client->Unsubscribe(m_sink), MessagingError);
    m_sink->entries.clear();
    m_client->CreateChatWith("gw")->SendMessage("cam1");
    m_clock->Advance(AnHourMs);
    EXPECT_TRUE(m_sink->entries.empty());
}

TEST_F(SimulatorTest, NothingOfAClientRunsOnceItIsGone)
{
    Start();
    const std::shared_ptr<IChat> chat = m_client->CreateChatWith("gw");
    // Its own message's statuses and the answer are on their way.
    chat->SendMessage("cam1");
    const size_t heard = m_sink->entries.size();
    // Both pointers own the client, so both must go before it is destroyed. The chat is still
    // held, and must not keep the client's scheduled actions alive.
    m_sim.reset();
    m_client.reset();
    m_clock->Advance(AnHourMs);
    EXPECT_EQ(heard, m_sink->entries.size());
    EXPECT_THROW(chat->SendMessage("cam1"), MessagingError);
}

} // anonymous namespace
