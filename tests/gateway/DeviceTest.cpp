// The device behaviour through the library, as the gateway program uses it:
// several users, work that finishes later or fails, and a link that drops.
// The host here keeps its own time, so nothing waits for real time.

#include "device/GatewayDevice.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace
{

// Drives the device with made-up users and a simulated clock, and compares everything it does with
// a list of expected lines. FakeHost stands on the other side of the device: it notes each
// request, keeps delayed actions by due time, and finishes work at once or holds it back. Tests
// send commands, move time on with Advance(), release held work with FinishWork() and collect the
// lines with Take(), which also clears them for the next step. Nothing delayed runs until
// Advance() is called, so the results do not depend on the machine's speed.
class FakeHost : public DeviceHost
{
public:
    // What the device did, in order: "alice: Cam1 is selected!!!",
    // "call alice", "answered alice", "end alice", "record 2" (work asked for).
    std::vector<wxString> seen;
    // Work for these actions fails; work for those in waitFor waits until
    // FinishWork() instead of finishing at once.
    std::map<DeviceAction, bool> fails;
    std::map<DeviceAction, bool> waitFor;

    // The key is the due time on the simulated clock. A multimap keeps entries with equal keys in
    // the order they were added, so two actions due at 10 run first come, first served.
    void After(int delayMs, Action action) override { m_due.emplace(m_now + delayMs, std::move(action)); }
    void Say(const wxString& user, const wxString& text) override { seen.push_back(user + ": " + text); }
    void PlaceCall(const wxString& user) override { seen.push_back("call " + user); }
    void CallAnswered(const wxString& user) override { seen.push_back("answered " + user); }
    void EndCall(const wxString& user) override { seen.push_back("end " + user); }

    void Perform(DeviceAction action, int camera, std::function<void(bool)> done) override
    {
        // Noted when the work is asked for, not when it finishes, so a line for held work appears
        // before FinishWork() is called.
        seen.push_back(wxString::Format("%s %d", Name(action), camera));
        // Decided now and stored with the held work, so changing "fails" later does not alter work
        // already asked for. Looking up an action that was never set adds it as false.
        const bool succeeds = !fails[action];
        // Without waiting, done is called before Perform() returns, so the device has to cope with
        // being called back from inside its own request.
        if ( waitFor[action] )
            m_waiting.push_back([done, succeeds] { done(succeeds); });
        else
            done(succeeds);
    }

    // Lets the time pass, running what falls due in order.
    void Advance(int ms)
    {
        const long until = m_now + ms;
        while ( !m_due.empty() && m_due.begin()->first <= until )
        {
            // The clock stands at the action's own due time while it runs, so a delay it asks for
            // counts from there. An action due at 10 that asks for 10 more runs at 20, still
            // within an Advance(20) from 0.
            m_now = m_due.begin()->first;
            // Taken out of the map before it runs, because the action may call After() and change
            // the map.
            Action action = std::move(m_due.begin()->second);
            m_due.erase(m_due.begin());
            action();
        }
        m_now = until;
    }

    // The oldest work that waits finishes now.
    void FinishWork()
    {
        ASSERT_FALSE(m_waiting.empty());
        // Copied and removed first, as finishing may make the device ask for more work that is
        // added to the same list.
        const std::function<void()> finish = m_waiting.front();
        m_waiting.erase(m_waiting.begin());
        finish();
    }

    // What the device did since the last call.
    std::vector<wxString> Take()
    {
        std::vector<wxString> taken;
        taken.swap(seen);
        return taken;
    }

private:
    static wxString Name(DeviceAction action)
    {
        switch ( action )
        {
            case DeviceAction::SelectCamera: return "select";
            case DeviceAction::PairCamera: return "pairing";
            case DeviceAction::Record: return "record";
            case DeviceAction::Play: return "play";
            case DeviceAction::Stop: return "stop";
            case DeviceAction::MuteOn: return "mute_on";
            case DeviceAction::MuteOff: return "mute_off";
        }
        return "?";
    }

    long m_now = 0;
    std::multimap<long, Action> m_due;
    std::vector<std::function<void()>> m_waiting;
};

DeviceSettings QuickSettings()
{
    DeviceSettings settings;
    // One bit for each camera, camera 1 lowest: 0x3 is cameras 1 and 2, which users see as "Cam
    // Status 3".
    settings.camerasOnline = 0x3;
    settings.greetingDelayMs = 10;
    settings.greetingRepeatMs = 1000;
    settings.replyDelayMs = 5;
    settings.pairingDelayMs = 50;
    settings.playbackMs = 100;
    return settings;
}

using Lines = std::vector<wxString>;

TEST(DeviceTest, AnswersEveryCommandInOrderWhileItsWorkFinishesLater)
{
    FakeHost host;
    host.waitFor[DeviceAction::Record] = true;
    host.waitFor[DeviceAction::SelectCamera] = true;
    GatewayDevice device(host, QuickSettings());

    device.OnCommand("alice", "cam2");
    device.OnCommand("alice", "record");
    device.OnCommand("alice", "Mute On");
    device.OnCommand("alice", "no such command");
    device.OnCommand("alice", "cam1");
    host.Advance(1000);
    // The other four commands are queued, and a full second of simulated time does not release
    // them.
    EXPECT_EQ(Lines{ "select 2" }, host.Take()) << "the next command waits for the work before it";

    host.FinishWork();
    host.Advance(1000);
    // Finishing the selection starts the recording straight away, while the answer follows after
    // the 5 ms reply delay, so "record 2" comes first.
    EXPECT_EQ((Lines{ "record 2", "alice: Cam2 is selected!!!" }), host.Take());
    host.FinishWork();
    host.Advance(1000);
    // Muting finishes at once and lets the selection of camera 1 start, before the two answers
    // fall due. The unknown command leaves no line and does not hold up the queue.
    EXPECT_EQ((Lines{ "mute_on 2", "select 1", "alice: Record Sent", "alice: Mute On Done" }), host.Take());
    host.FinishWork();
    host.Advance(1000);
    EXPECT_EQ(Lines{ "alice: Cam1 is selected!!!" }, host.Take());

    // A burst keeps its order too.
    Lines expected;
    for ( int i = 0; i < 1000; ++i )
    {
        device.OnCommand("alice", i % 2 ? "Mute Off" : "cam2");
        expected.push_back(i % 2 ? "alice: Mute Off Done" : "alice: Cam2 is selected!!!");
    }
    // Half of the thousand commands are selections, which wait; the mutes between them finish at
    // once. No time passes in this loop, so each finished selection has to lead to the next one
    // directly, or FinishWork() would find nothing waiting.
    for ( int i = 0; i < 500; ++i )
        host.FinishWork();
    host.Advance(1000);
    Lines said;
    for ( const wxString& line : host.Take() )
        if ( line.StartsWith("alice: ") )
            said.push_back(line);
    EXPECT_EQ(expected, said);
}

TEST(DeviceTest, WorkThatFailsGetsTheAnswerOfADeviceThatFailed)
{
    struct Case
    {
        const char* command;
        DeviceAction action;
        Lines expected; // after "cam2" and "record", which succeed
    };
    // Only play and stop answer a failure. For the others the expected list ends with the request
    // itself, so the user hears nothing.
    const Case cases[] = {
        { "cam1", DeviceAction::SelectCamera, { "select 1" } },
        { "campairing3", DeviceAction::PairCamera, { "pairing 3" } },
        { "play", DeviceAction::Play, { "play 2", "alice: No SD Card" } },
        { "stop", DeviceAction::Stop, { "stop 2", "alice: Nothing to Stop" } },
        { "Mute On", DeviceAction::MuteOn, { "mute_on 2" } },
        { "Mute Off", DeviceAction::MuteOff, { "mute_off 2" } },
    };
    for ( const Case& c : cases )
    {
        FakeHost host;
        GatewayDevice device(host, QuickSettings());
        device.OnCommand("alice", "cam2");
        device.OnCommand("alice", "record");
        host.Advance(1000);
        host.Take();

        // Set after the opening commands have succeeded, so "stop" meets a recording under way and
        // its failure comes from the work.
        host.fails[c.action] = true;
        device.OnCommand("alice", c.command);
        host.Advance(100000);
        EXPECT_EQ(c.expected, host.Take()) << c.command;
    }

    FakeHost host;
    host.fails[DeviceAction::Record] = true;
    GatewayDevice device(host, QuickSettings());
    device.OnCommand("alice", "record");
    device.OnCommand("alice", "stop");
    host.Advance(1000);
    // Camera 0 is the number used before one is selected. There is no "stop 0" line: with no
    // recording under way, the device answers without asking for any work.
    EXPECT_EQ((Lines{ "record 0", "alice: No SD Card", "alice: Nothing to Stop" }), host.Take())
        << "a recording that failed is not under way";
}

TEST(DeviceTest, EachUserIsGreetedAndAnsweredOnItsOwn)
{
    FakeHost host;
    GatewayDevice device(host, QuickSettings());
    device.Greet("alice");
    device.Greet("bob");
    host.Advance(10);
    EXPECT_EQ((Lines{ "alice: Cam Status 3", "bob: Cam Status 3" }), host.Take());
    // The status came at 10 ms and the call follows at 20 ms, so both users are done with their
    // first greeting here.
    host.Advance(10);
    EXPECT_EQ((Lines{ "call alice", "call bob", "answered alice", "answered bob" }), host.Take());

    // Bob speaks: his greetings end, Alice's go on; answers go to who asked.
    device.OnCommand("bob", "campairing3");
    host.Advance(1000);
    // Pairing camera 3 adds bit 4 to the mask: 3 becomes 7. Bob gets it as his answer, Alice in
    // her repeated greeting, which falls due within this second.
    EXPECT_EQ((Lines{ "pairing 3", "bob: Cam Status 7", "alice: Cam Status 7" }), host.Take());

    // Alice goes away: no more greetings for her, until she comes back.
    device.Leave("alice");
    host.Advance(5000);
    EXPECT_EQ(Lines{}, host.Take());
    device.Greet("alice");
    device.Greet("alice");
    host.Advance(20);
    EXPECT_EQ((Lines{ "alice: Cam Status 7", "call alice", "answered alice" }), host.Take())
        << "a second greeting replaces the first";
}

TEST(DeviceTest, ALinkThatDropsTakesEverythingInFlightWithIt)
{
    DeviceSettings settings = QuickSettings();
    // Short enough for the call placed by the greeting to end within the time that passes after
    // Reset(), so an end that was not dropped would show.
    settings.callLengthMs = 500;
    FakeHost host;
    host.waitFor[DeviceAction::Play] = true;
    GatewayDevice device(host, settings);
    device.Greet("alice");
    host.Advance(20);
    host.Take();
    device.OnCommand("alice", "play");
    device.OnCommand("alice", "cam1");

    device.Reset();
    // The work finishes after the reset, and its late callback must be ignored. The queued "cam1"
    // must not start either, so no "select 1" follows.
    host.FinishWork();
    host.Advance(100000);
    EXPECT_EQ(Lines{ "play 0" }, host.Take()) << "no answer, no call end, no playback end";

    // The device takes commands again after a reset, and it no longer counts the playback as under
    // way.
    device.OnCommand("alice", "stop");
    host.Advance(1000);
    EXPECT_EQ(Lines{ "alice: Nothing to Stop" }, host.Take());
}

} // anonymous namespace

// A host that records for real ends recordings and playbacks itself: the
// device keeps no simulated times, tells whoever started one why it ended,
// after the reply that started it, and has nothing to stop afterwards.
TEST(DeviceTest, AHostThatEndsMediaItselfIsTheOneWhoSaysWhen)
{
    FakeHost host;
    DeviceSettings settings = QuickSettings();
    settings.hostEndsMedia = true;
    settings.sdCard = DeviceSdCard::FillsUp;
    settings.sdFullAfterMs = 10;
    settings.recordLimitMs = 20;
    GatewayDevice device(host, settings);

    device.OnCommand("bob", "record");
    host.Advance(1000);
    EXPECT_EQ((Lines{ "record 0", "bob: Record Sent" }), host.Take()) << "no simulated card filling up";

    device.MediaEnded("SD Card Full or Write SD Card Error. Stop Recording...");
    device.OnCommand("bob", "stop");
    host.Advance(1000);
    EXPECT_EQ((Lines{ "bob: SD Card Full or Write SD Card Error. Stop Recording...", "bob: Nothing to Stop" }),
              host.Take());

    device.OnCommand("bob", "play");
    device.MediaEnded("Video Playback Finished");
    host.Advance(1000);
    EXPECT_EQ((Lines{ "play 0", "bob: Play Sent", "bob: Video Playback Finished" }), host.Take())
        << "the end comes after the start";
    device.MediaEnded("Video Playback Finished");
    host.Advance(1000);
    EXPECT_EQ(Lines{}, host.Take()) << "nothing runs: nothing ends";
}
