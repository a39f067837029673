// The control panel's looks without a display: from a sequence of events, the
// look and enabling of every logical button, and what a click sends.

#include "panel/PanelLooks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

// What the panel hands the model, and how it answers.
struct Inputs
{
    // The model asks for this through the callback given to it, so a step can change the answer
    // between two events.
    bool callPartnerIsGateway = true;
};

using Step = std::function<void(PanelLooks&, Inputs&)>;

// The looks of add, select mode, pairing mode | cameras 1 to 4 | record,
// play, stop, mute: the look's number, then + for enabled or - for disabled.
std::string Describe(const PanelLooks& looks)
{
    // These groups fix the order of the expected strings in the tests. The three inert buttons are
    // left out and checked separately.
    const std::vector<std::vector<PanelButton>> groups = {
        { PanelButton::Add, PanelButton::SelectMode, PanelButton::PairingMode },
        { PanelButton::Camera1, PanelButton::Camera2, PanelButton::Camera3, PanelButton::Camera4 },
        { PanelButton::Record, PanelButton::Play, PanelButton::Stop, PanelButton::Mute } };
    std::string text;
    for ( const std::vector<PanelButton>& group : groups )
    {
        // Each entry ends with a space, so adding "| " before a later group gives "0+ 2+ 0+ | 1+"
        // with single spaces around the bar.
        if ( !text.empty() )
            text += "| ";
        for ( PanelButton button : group )
        {
            text += std::to_string(looks.GetLook(button));
            text += looks.IsEnabled(button) ? "+ " : "- ";
        }
    }
    // Drops the space after the last entry. The groups are never empty, so there is always one to
    // drop.
    text.pop_back();
    return text;
}

// Each of these functions returns a step that runs later, when a Looks is built. That lets a table
// row list its events in order without having a model yet.
Step Attached() { return [](PanelLooks& looks, Inputs&) { looks.ShowAttached(); }; }
Step Unattached() { return [](PanelLooks& looks, Inputs&) { looks.ShowUnattached(); }; }
Step Status(int mask) { return [=](PanelLooks& looks, Inputs&) { looks.CameraStatus(mask); }; }
Step Selected(int bit) { return [=](PanelLooks& looks, Inputs&) { looks.CameraSelected(bit); }; }
Step PartnerIsGateway(bool gateway)
{
    // Touches only the inputs. The looks stay as they are until a later event makes the model ask
    // who the call partner is.
    return [=](PanelLooks&, Inputs& inputs) { inputs.callPartnerIsGateway = gateway; };
}
Step PairingMode() { return [](PanelLooks& looks, Inputs&) { looks.ChoosePairingMode(); }; }
Step SelectMode() { return [](PanelLooks& looks, Inputs&) { looks.ChooseSelectMode(); }; }
// The pairing command of camera went out.
Step Pairing(int camera) { return [=](PanelLooks& looks, Inputs&) { looks.PairingStarted(camera); }; }
Step Ticks(int camera, int count)
{
    return [=](PanelLooks& looks, Inputs&)
    {
        // The result of each tick is dropped, so a row sees only the looks that the ticks leave
        // behind.
        for ( int tick = 0; tick < count; ++tick )
            looks.PairingTick(camera);
    };
}
// Whether the click may send is ignored here; the click test checks that answer itself.
Step PlayClick() { return [](PanelLooks& looks, Inputs&) { looks.PlayClick(); }; }
Step PlaySent() { return [](PanelLooks& looks, Inputs&) { looks.PlaySent(); }; }
Step RecordSent() { return [](PanelLooks& looks, Inputs&) { looks.RecordSent(); }; }
Step PlayBlink() { return [](PanelLooks& looks, Inputs&) { looks.PlayBlink(); }; }
Step RecordBlink() { return [](PanelLooks& looks, Inputs&) { looks.RecordBlink(); }; }
Step MediaStopped() { return [](PanelLooks& looks, Inputs&) { looks.MediaStopped(); }; }
Step MuteDone(int reply) { return [=](PanelLooks& looks, Inputs&) { looks.MuteDone(reply); }; }
// The panel has shown what changed so far.
Step Shown() { return [](PanelLooks& looks, Inputs&) { looks.TakeChanges(); }; }
Step AddWindowOpen() { return [](PanelLooks& looks, Inputs&) { looks.ShowAddWindowOpen(); }; }

// A model of the program's kind, its inputs held by the test.
class Looks
{
public:
    // The callback captures this and reads m_inputs at each call, so a changed input takes effect
    // at once. A copy of a Looks would still read the inputs of the original, so the tests build
    // each one in place.
    explicit Looks(const std::vector<Step>& steps)
        : m_looks([this] { return m_inputs.callPartnerIsGateway; })
    {
        for ( const Step& step : steps )
            step(m_looks, m_inputs);
    }

    PanelLooks& operator*() { return m_looks; }
    PanelLooks* operator->() { return &m_looks; }

private:
    // Declared before m_looks so that the inputs are built first and destroyed last, which keeps
    // them valid for as long as the model can call back.
    Inputs m_inputs;
    PanelLooks m_looks;
};

} // anonymous namespace

// Each row starts from a new model, runs its steps and compares all the looks at once. In the
// masks bit 0 is camera 1: Status(0x5) puts cameras 1 and 3 online, giving "1+ 0+ 1+ 0+", and
// Selected(0x4) then turns camera 3 to look 2. Enabling belongs to a look rather than to a button,
// so a look that was disabled while shown is still disabled when it comes back, unless an event
// enables it.
TEST(PanelLooks, EventsSetTheLooksAndTheEnabling)
{
    const struct
    {
        const char* what;
        // The order of the steps matters. Pairing(2) followed by one, two or three ticks shows
        // camera 2 as 0, 1 and 0, so the number of ticks picks the phase of the blink that a row
        // sees.
        std::vector<Step> steps;
        const char* looks;
        // Covers everything since the changes were last taken, not just the last step: a selection
        // followed by Selected(0) still expects true. The last row takes the changes after its
        // selection, so its false speaks for the reconnection alone.
        bool bringsPanelBack;
    } cases[] = {
        { "before the watchdog's first look everything is enabled", {},
          "0+ 0+ 0+ | 0+ 0+ 0+ 0+ | 0+ 0+ 0+ 0+", false },
        { "attached: record, play and stop stay disabled", { Attached() },
          "0+ 0+ 0+ | 0+ 0+ 0+ 0+ | 0- 0- 0- 0+", false },
        { "unattached: nothing is usable", { Attached(), Unattached() },
          "0- 0- 0- | 0- 0- 0- 0- | 0- 0- 0- 0-", false },
        { "a status shows select mode and the cameras online", { Attached(), Status(0x5) },
          "0+ 2+ 0+ | 1+ 0+ 1+ 0+ | 0- 0- 0- 0+", false },
        { "a report before the attachment is kept", { Status(0x5), Unattached(), Attached() },
          "0+ 2+ 0+ | 1+ 0+ 1+ 0+ | 0- 0- 0- 0+", false },
        { "unattached hides the report", { Attached(), Status(0x5), Unattached() },
          "0- 0- 0- | 0- 0- 0- 0- | 0- 0- 0- 0-", false },
        // The pairing mode button's idle look was disabled while shown.
        { "a status enables the camera looks it shows", { Attached(), Unattached(), Status(0x6) },
          "0- 2+ 0- | 0+ 1+ 1+ 0+ | 0- 0- 0- 0-", false },
        { "a selection on a gateway's call", { Attached(), Status(0x5), Selected(0x4) },
          "0+ 2+ 0+ | 1+ 0+ 2+ 0+ | 0- 0- 0- 0+", true },
        { "a selection on a stranger's call shows every camera offline and disabled",
          { Attached(), Status(0x5), PartnerIsGateway(false), Selected(0x4) },
          "0+ 2+ 0+ | 0- 0- 0- 0- | 0- 0- 0- 0+", false },
        { "the call ends: every camera offline until the next status",
          { Attached(), Status(0x5), Selected(0x1), Selected(0) },
          "0+ 2+ 0+ | 0+ 0+ 0+ 0+ | 0- 0- 0- 0+", true },
        { "pairing mode", { Attached(), Status(0x5), PairingMode() },
          "0+ 0+ 2+ | 1+ 0+ 1+ 0+ | 0- 0- 0- 0+", false },
        { "pairing camera 2: the others wait, disabled", { Attached(), Status(0x5), PairingMode(), Pairing(2) },
          "0+ 0+ 2+ | 1- 0+ 1- 0- | 0- 0- 0- 0+", false },
        { "the pairing camera blinks offline, online, offline",
          { Attached(), Status(0x5), PairingMode(), Pairing(2), Ticks(2, 3) },
          "0+ 0+ 2+ | 1- 0+ 1- 0- | 0- 0- 0- 0+", false },
        { "the pairing camera in its online phase",
          { Attached(), Status(0x5), PairingMode(), Pairing(2), Ticks(2, 2) },
          "0+ 0+ 2+ | 1- 1+ 1- 0- | 0- 0- 0- 0+", false },
        { "the status ends pairing with the new camera",
          { Attached(), Status(0x5), PairingMode(), Pairing(2), Ticks(2, 2), Status(0x7) },
          "0+ 2+ 0+ | 1+ 1+ 1+ 0+ | 0- 0- 0- 0+", false },
        { "select mode abandons pairing",
          { Attached(), Status(0x5), PairingMode(), Pairing(2), Ticks(2, 1), SelectMode() },
          "0+ 2+ 0+ | 1+ 0+ 1+ 0+ | 0- 0- 0- 0+", false },
        // The other cameras' looks were disabled while shown, and a selection
        // enables nothing.
        { "a selection while pairing leaves the waiting cameras disabled",
          { Attached(), Status(0x5), PairingMode(), Pairing(2), Selected(0x1) },
          "0+ 0+ 2+ | 2+ 0+ 1- 0- | 0- 0- 0- 0+", true },
        { "play waits for its reply", { Status(0x1), PlayClick() },
          "0+ 2+ 0+ | 1+ 0+ 0+ 0+ | 0+ 2+ 0+ 0+", false },
        { "play blinks", { Status(0x1), PlayClick(), PlaySent(), PlayBlink() },
          "0+ 2+ 0+ | 1+ 0+ 0+ 0+ | 0+ 1+ 0+ 0+", false },
        { "play blinks back", { Status(0x1), PlayClick(), PlaySent(), PlayBlink(), PlayBlink() },
          "0+ 2+ 0+ | 1+ 0+ 0+ 0+ | 0+ 0+ 0+ 0+", false },
        { "record blinks", { Status(0x1), RecordSent(), RecordBlink() },
          "0+ 2+ 0+ | 1+ 0+ 0+ 0+ | 1+ 0+ 0+ 0+", false },
        { "a stop reply returns play and record", { Status(0x1), PlayClick(), MediaStopped() },
          "0+ 2+ 0+ | 1+ 0+ 0+ 0+ | 0+ 0+ 0+ 0+", false },
        { "a selection returns play and record", { Status(0x1), RecordSent(), RecordBlink(), Selected(0x1) },
          "0+ 2+ 0+ | 2+ 0+ 0+ 0+ | 0+ 0+ 0+ 0+", true },
        { "muted as confirmed", { Attached(), MuteDone(0) }, "0+ 0+ 0+ | 0+ 0+ 0+ 0+ | 0- 0- 0- 1+", false },
        { "unmuted as confirmed", { Attached(), MuteDone(0), MuteDone(1) },
          "0+ 0+ 0+ | 0+ 0+ 0+ 0+ | 0- 0- 0- 0+", false },
        { "the attachment shows the unmuted look", { MuteDone(0), Attached() },
          "0+ 0+ 0+ | 0+ 0+ 0+ 0+ | 0- 0- 0- 0+", false },
        { "the contact window open", { Attached(), AddWindowOpen() },
          "2+ 0+ 0+ | 0+ 0+ 0+ 0+ | 0- 0- 0- 0+", false },
        { "the attachment shows the add button idle", { AddWindowOpen(), Unattached(), Attached() },
          "0+ 0+ 0+ | 0+ 0+ 0+ 0+ | 0- 0- 0- 0+", false },
        { "a reconnection with a camera selected leaves a hidden panel hidden",
          { Attached(), Status(0x5), Selected(0x4), Shown(), Unattached(), Attached() },
          "0+ 2+ 0+ | 1+ 0+ 2+ 0+ | 0- 0- 0- 0+", false },
    };
    for ( const auto& test : cases )
    {
        SCOPED_TRACE(test.what);
        Looks looks(test.steps);
        // The looks are described before the changes are taken, as taking them alters the model.
        EXPECT_EQ(test.looks, Describe(*looks));
        EXPECT_EQ(test.bringsPanelBack, looks->TakeChanges().bringPanelBack);
        // These buttons keep look 0 and stay enabled in every row, even in the unattached ones
        // where all the others are disabled.
        for ( PanelButton inert : { PanelButton::ZoomOut, PanelButton::ZoomIn, PanelButton::Temp } )
        {
            EXPECT_EQ(0, looks->GetLook(inert));
            EXPECT_TRUE(looks->IsEnabled(inert));
        }
    }
}

TEST(PanelLooks, ClicksSendOnlyWhatTheStateAllows)
{
    // Names the button to click. Two cameras are enough: with Status(0x1) camera 1 is the online
    // one and camera 2 an offline one.
    enum Click { Camera1, Camera2, Record, Play, Stop };
    const struct
    {
        const char* what;
        std::vector<Step> steps;
        Click click;
        // Passed to camera clicks only. The rows that play or record leave it false, so their
        // refusal cannot come from a running timer. In pairing mode it decides the result: camera
        // 2 is paired with false and refused with true.
        bool timerRunning;
        CameraCommand camera;  // for camera clicks
        bool sends;            // for the others
    } cases[] = {
        { "select mode, online camera", { Status(0x1) }, Camera1, false, CameraCommand::Select, false },
        { "select mode, offline camera", { Status(0x1) }, Camera2, false, CameraCommand::None, false },
        { "pairing mode, offline camera", { Status(0x1), PairingMode() }, Camera2, false, CameraCommand::Pair, false },
        { "pairing mode while a pairing is timed", { Status(0x1), PairingMode() }, Camera2, true,
          CameraCommand::None, false },
        { "a camera while playing", { Status(0x1), PlaySent() }, Camera1, false, CameraCommand::None, false },
        { "a camera while recording", { Status(0x1), PairingMode(), RecordSent() }, Camera1, false,
          CameraCommand::None, false },
        { "record", { Status(0x1) }, Record, false, CameraCommand::None, true },
        { "record without cameras", {}, Record, false, CameraCommand::None, false },
        { "record while playing", { Status(0x1), PlaySent() }, Record, false, CameraCommand::None, false },
        { "play", { Status(0x1) }, Play, false, CameraCommand::None, true },
        { "play without cameras", {}, Play, false, CameraCommand::None, false },
        { "play while waiting for its reply", { Status(0x1), PlayClick() }, Play, false, CameraCommand::None, false },
        { "play while recording", { Status(0x1), RecordSent() }, Play, false, CameraCommand::None, false },
        { "stop while playing", { Status(0x1), PlaySent() }, Stop, false, CameraCommand::None, true },
        { "stop while idle", { Status(0x1) }, Stop, false, CameraCommand::None, true },
        { "stop without cameras", {}, Stop, false, CameraCommand::None, false },
    };
    for ( const auto& test : cases )
    {
        SCOPED_TRACE(test.what);
        Looks looks(test.steps);
        switch ( test.click )
        {
            case Camera1:
            case Camera2:
                // Both camera rows share this branch, and the enumerator is turned into the camera
                // number that the model expects.
                EXPECT_EQ(test.camera, looks->CameraClick(test.click == Camera1 ? 1 : 2, test.timerRunning));
                break;
            case Record:
                EXPECT_EQ(test.sends, looks->RecordClick());
                break;
            case Play:
                // PlayClick also changes the model, as it shows the waiting look, so it is called
                // just once for each model. The row that waits for its reply makes a first click
                // among its steps, and the click here is the second.
                EXPECT_EQ(test.sends, looks->PlayClick());
                break;
            case Stop:
                EXPECT_EQ(test.sends, looks->StopClick());
                break;
        }
    }
}

TEST(PanelLooks, MuteClickAsksForTheOtherLook)
{
    // A new model shows the unmuted look, so the first click asks for muting.
    Looks looks({});
    EXPECT_TRUE(looks->MuteClickMutes());
    // Reply 0 confirms muting and 1 confirms unmuting. The reply is kept as it came, and the next
    // click asks for the opposite.
    looks->MuteDone(0);
    EXPECT_FALSE(looks->MuteClickMutes());
    EXPECT_EQ(0, looks->GetMuteReply());
    looks->MuteDone(1);
    EXPECT_TRUE(looks->MuteClickMutes());
    EXPECT_EQ(1, looks->GetMuteReply());
}

// The blink counter is shared with the play and record blinking and not reset
// when pairing starts: after a blink that left it at 1, pairing fails a tick
// early.
TEST(PanelLooks, PairingFailsAtTheSixtiethTickOfTheSharedCounter)
{
    // Zero, one and two blinks leave the shared counter at 0, 1 and 0, so only the middle case
    // starts pairing with a tick already used up.
    for ( const int blinksBefore : { 0, 1, 2 } )
    {
        SCOPED_TRACE(blinksBefore);
        Looks looks({ Attached(), Status(0x5) });
        // Playing is started only to move the counter through its blinks. MediaStopped then
        // returns the play look but leaves the counter alone, or the case of one blink would not
        // differ from the others.
        looks->PlaySent();
        for ( int blink = 0; blink < blinksBefore; ++blink )
            looks->PlayBlink();
        looks->MediaStopped();
        looks->ChoosePairingMode();
        looks->PairingStarted(4);

        // Gives PairingTicks for no blink or two, and one fewer for a single blink.
        const int ticks = PanelLooks::PairingTicks - blinksBefore % 2;
        // Runs one tick short of the limit, so each of these must report that pairing goes on. A
        // failure ends the test, as the checks that follow depend on the exact count.
        for ( int tick = 1; tick < ticks; ++tick )
            ASSERT_FALSE(looks->PairingTick(4)) << "tick " << tick;
        EXPECT_TRUE(looks->IsPairingMode());
        // The failing tick itself leaves pairing mode and sets the counter back to 0, so a
        // following pairing would get its full time.
        ASSERT_TRUE(looks->PairingTick(4));
        EXPECT_FALSE(looks->IsPairingMode());
        EXPECT_EQ(0, looks->GetBlinkCounter());
        // The panel tells the user, then shows the cameras by the mask again.
        looks->UpdateCameras();
        // Mask 0x5 shows cameras 1 and 3 online again, camera 4 is back to its offline look, and
        // the cameras disabled during pairing are enabled.
        EXPECT_EQ("0+ 2+ 0+ | 1+ 0+ 1+ 0+ | 0- 0- 0- 0+", Describe(*looks));
    }
}

// The panel sets on the screen exactly the looks the model set.
TEST(PanelLooks, ChangesNameTheButtonsWhoseLookWasSet)
{
    // The attachment sets a look on each button listed below; the three inert ones are not among
    // them.
    Looks looks({ Attached() });
    // The bit of a button is its enumerator's value, so the set follows the order in PanelButton.
    std::bitset<PanelButtonCount> expected;
    for ( PanelButton button : { PanelButton::Add, PanelButton::SelectMode, PanelButton::PairingMode,
                                 PanelButton::Camera1, PanelButton::Camera2, PanelButton::Camera3,
                                 PanelButton::Camera4, PanelButton::Record, PanelButton::Play,
                                 PanelButton::Stop, PanelButton::Mute } )
        expected.set(static_cast<size_t>(button));
    // Taking the changes also clears them, so a second call straight after finds none.
    EXPECT_EQ(expected, looks->TakeChanges().looksSet);
    EXPECT_TRUE(looks->TakeChanges().looksSet.none());

    // Set to the look it has is set all the same.
    looks->MuteDone(1);
    // Starts again from an empty set, since only the mute button may be named after the reply.
    expected.reset();
    expected.set(static_cast<size_t>(PanelButton::Mute));
    EXPECT_EQ(expected, looks->TakeChanges().looksSet);
}
