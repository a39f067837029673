// Start-up, the connection watchdog with its tray icons, and the refused
// attachment.

#include "PanelFixture.h"

#include "app/GatewayStore.h"
#include "panel/TaskBarIcons.h"
#include "skin/SkinButton.h"
#include "skin/SkinDocument.h"
#include "messaging/MessagingConnection.h"
#include "messaging/sim/SimClient.h"
#include "messaging/sim/SimConnectionClock.h"
#include "support/EventCounter.h"
#include "support/EventLoop.h"
#include "support/ManualClock.h"

using TestingSupport::RunLoopUntil;

namespace
{

// Add, select mode, pairing mode, cameras 1 to 4, mute, then record, play, stop.
std::vector<bool> ShownButtonsEnabled(const MySkinFrame& panel)
{
    // The order of this list is the index order of the expected vectors below. Each button has
    // several looks, and only the current one is asked whether it is enabled.
    std::vector<bool> enabled;
    for ( const MyStateButton* button :
          { &panel.GetAddButton(), &panel.GetSelectModeButton(), &panel.GetPairingModeButton(),
            &panel.GetCameraButton(1), &panel.GetCameraButton(2), &panel.GetCameraButton(3),
            &panel.GetCameraButton(4), &panel.GetMuteButton(), &panel.GetRecordButton(),
            &panel.GetPlayButton(), &panel.GetStopButton() } )
        enabled.push_back(button->GetCurrentButton()->IsEnabled());
    return enabled;
}

// The first eight entries run from add to mute. The last three are record, play and stop, which
// stay disabled even when attached.
const std::vector<bool> AttachedEnabling = { true, true, true, true, true, true, true, true,
                                             false, false, false };
// One entry for each of the eleven buttons listed above. Vectors of different length never compare
// equal, so a new button must be added to all three places.
const std::vector<bool> NothingEnabled(11, false);

const wxString AttachedIcon = VANTOR_SOURCE_DIR "/skinfiles/MiniVantorSkin/CorvaneIcon.ico";
const wxString ConnectingIcon = VANTOR_SOURCE_DIR "/skinfiles/MiniVantorSkin/CorvaneIconConnecting.ico";

} // anonymous namespace

TEST_F(PanelTest, StartsWithTheSkinnedButtonsAndTheUsersGateways)
{
    // The long delay keeps the greeting out of this test, so the buttons are seen in their first
    // state. After a greeting the select mode button would already have look 2.
    m_scenario.gateways[0].greetingDelayMs = 60000;
    MySkinFrame* panel = Open();
    ASSERT_TRUE(m_panel);

    // The success event comes after the settling waits; the user is known all the same.
    EXPECT_EQ("me", m_gateways->GetUser());
    ASSERT_EQ(1u, m_gateways->GetGateways().size());
    EXPECT_EQ("gw", m_gateways->GetGateways()[0]);

    // The rows hold references to the panel's buttons, so the table may be used only while the
    // panel lives. The id is that of the first look.
    const struct
    {
        const MyStateButton& button;
        const char* tooltip;
        wxWindowID id;
    } expected[] = {
        { panel->GetAddButton(), "Add Gateway skype account", 20017 },
        { panel->GetSelectModeButton(), "Select mode", 20012 },
        { panel->GetPairingModeButton(), "Pairing mode", 20013 },
        { panel->GetCameraButton(1), "Camera 1", 20000 },
        { panel->GetCameraButton(4), "Camera 4", 20003 },
        { panel->GetRecordButton(), "Record", 20014 },
        { panel->GetPlayButton(), "Play", 20015 },
        { panel->GetStopButton(), "Stop", 20016 },
        { panel->GetMuteButton(), "Mute", 20040 },
    };
    for ( const auto& row : expected )
    {
        // Names the row in a failure message, since the same checks run for every button.
        SCOPED_TRACE(row.tooltip);
        EXPECT_EQ(0, row.button.GetState());
        EXPECT_EQ(row.id, row.button.GetButton(0)->GetId());
        for ( int state = 0; state < 3; ++state )
        {
            wxSkinButton* look = row.button.GetButton(state);
            EXPECT_EQ(row.tooltip, look->GetToolTipText());
            // All three looks exist as windows from the start, and the state decides which one is
            // shown. At state 0 the other two must be hidden, or they would cover it.
            EXPECT_EQ(state == 0, look->IsShown());
            // Every look has its own skin element.
            EXPECT_TRUE(look->GetNormalImage().IsOk());
        }
    }
    // Camera 2's looks sit where the skin puts them, one over the other.
    for ( int state = 0; state < 3; ++state )
        EXPECT_EQ(wxPoint(176, 33), panel->GetCameraButton(2).GetButton(state)->GetPosition());
    // A look has its own id: this is the third look of camera 2, while the table above checks
    // first looks only.
    EXPECT_EQ(20009, panel->GetCameraButton(2).GetButton(2)->GetId());
    EXPECT_EQ(wxSize(588, 78), panel->GetClientSize());
}

TEST_F(PanelTest, WatchdogFollowsTheClientAwayAndBack)
{
    MySkinFrame* panel = Open();
    ASSERT_TRUE(WaitUntilAttached());
    // The pointer is kept to see later that quiet ticks do not replace the icon.
    MyTaskBarIcon* icon = panel->GetTaskBarIcon();
    EXPECT_EQ("VantorVideo", icon->GetShownTooltip());
    EXPECT_TRUE(ShowsPictureOf(*icon, AttachedIcon));
    // The check against the other file shows that the picture comparison can tell the two icons
    // apart.
    EXPECT_FALSE(ShowsPictureOf(*icon, ConnectingIcon));
    EXPECT_EQ(AttachedEnabling, ShownButtonsEnabled(*panel));

    // Ticks that find the state unchanged change nothing.
    {
        // Waiting for three timer events gives the watchdog time to act wrongly. A check made at
        // once would pass even if each tick rebuilt the icon.
        TestingSupport::EventCounter ticks(*panel, wxEVT_TIMER);
        ASSERT_TRUE(RunLoopUntil([&] { return ticks.Count() >= 3; }));
    }
    // The same object as before, not just an equal one: the icon was not made anew.
    EXPECT_EQ(icon, panel->GetTaskBarIcon());
    EXPECT_EQ(nullptr, panel->GetTaskBarIconConnecting());
    EXPECT_TRUE(ShowsPictureOf(*icon, AttachedIcon));
    EXPECT_EQ(AttachedEnabling, ShownButtonsEnabled(*panel));

    m_sim->GoAway();
    // The change is found by a watchdog tick and not at the moment the client leaves, so it has to
    // be awaited.
    ASSERT_TRUE(RunLoopUntil([&] { return panel->GetTaskBarIconConnecting() != nullptr; }));
    // The panel holds one of the two icons at a time, and the other pointer is null. The icon
    // pointer taken above must not be used from here on.
    EXPECT_EQ(nullptr, panel->GetTaskBarIcon());
    MyTaskBarIconConnecting* connecting = panel->GetTaskBarIconConnecting();
    EXPECT_EQ("VantorVideo Connecting", connecting->GetShownTooltip());
    EXPECT_TRUE(ShowsPictureOf(*connecting, ConnectingIcon));
    EXPECT_EQ(NothingEnabled, ShownButtonsEnabled(*panel));

    {
        TestingSupport::EventCounter ticks(*panel, wxEVT_TIMER);
        ASSERT_TRUE(RunLoopUntil([&] { return ticks.Count() >= 3; }));
    }
    // The connecting state is as steady as the attached one: repeated ticks with the client away
    // keep the same icon.
    EXPECT_EQ(connecting, panel->GetTaskBarIconConnecting());
    EXPECT_TRUE(ShowsPictureOf(*connecting, ConnectingIcon));
    EXPECT_EQ(NothingEnabled, ShownButtonsEnabled(*panel));

    m_sim->ComeBack();
    ASSERT_TRUE(WaitUntilAttached());
    // The icon is asked for again, because the one from before the break was given up.
    EXPECT_EQ("VantorVideo", panel->GetTaskBarIcon()->GetShownTooltip());
    EXPECT_TRUE(ShowsPictureOf(*panel->GetTaskBarIcon(), AttachedIcon));
    EXPECT_EQ(AttachedEnabling, ShownButtonsEnabled(*panel));
    EXPECT_EQ(0u, m_boxes.Count());
}

TEST_F(PanelTest, PendingAuthorisationKeepsTheConnectingStateUntilGranted)
{
    // The request is neither granted nor refused, so the panel opens and goes on asking, unlike
    // the refused case, where it closes.
    m_scenario.attachOutcome = SimAttachOutcome::Pending;
    MySkinFrame* panel = Open();
    ASSERT_TRUE(RunLoopUntil([&] { return panel->GetTaskBarIconConnecting()
                                          && !panel->GetTaskBarIcon(); }));
    EXPECT_EQ(NothingEnabled, ShownButtonsEnabled(*panel));
    // Gateways are stored by user, and the user is not known before the attachment, so both are
    // empty here.
    EXPECT_EQ("", m_gateways->GetUser());
    EXPECT_TRUE(m_gateways->GetGateways().empty());

    // The user allows the program in the client: the next request succeeds,
    // and the panel learns whose gateways to hear.
    m_sim->SetAttachOutcome(SimAttachOutcome::Success);
    // Nothing in the test prompts the panel after the outcome is changed: the new request is its
    // own.
    ASSERT_TRUE(WaitUntilAttached());
    EXPECT_EQ("me", m_gateways->GetUser());
    ASSERT_EQ(1u, m_gateways->GetGateways().size());
    EXPECT_EQ(AttachedEnabling, ShownButtonsEnabled(*panel));
}

TEST_F(PanelTest, MissingIconFilesLeaveTheTrayEmpty)
{
    MySkinFrameSetup setup = FastSetup();
    // Points the panel at the test's own directory, where it does not find the icon files.
    setup.programDirectory = m_dir.Path();
    MySkinFrame* panel = Open(setup);
    ASSERT_TRUE(WaitUntilAttached());
    // The icon object exists without picture or tooltip. The missing files affect the tray alone:
    // the buttons are enabled as usual and no message appears.
    EXPECT_FALSE(panel->GetTaskBarIcon()->ShowsPicture());
    EXPECT_EQ("", panel->GetTaskBarIcon()->GetShownTooltip());
    EXPECT_EQ(AttachedEnabling, ShownButtonsEnabled(*panel));
    EXPECT_EQ(0u, m_boxes.Count());
}

// As when the start-up blocked: the window appears with the settled status,
// its tray icon at the watchdog's first tick after.
TEST_F(PanelTest, ShowsItselfOnlyOnceTheConnectionHasSettled)
{
    // One clock serves both the connection and the simulated client, so they agree on the time,
    // and it moves only through Advance.
    const auto clock = std::make_shared<TestingSupport::ManualClock>();
    MySkinFrameSetup setup = FastSetup();
    // The window is due at 1800, three times this value. The test stops at 1799 to show that it
    // does not come early.
    setup.connectionTiming.settleRead = std::chrono::milliseconds(600);
    setup.connectionClock = std::make_shared<SimConnectionClock>(clock);
    setup.clientFactory = [this, clock]
    {
        // The test keeps the client it hands to the panel, so that the fixture's m_sim is the one
        // in use.
        m_sim = SimClient::Create(m_scenario, nullptr, m_log, clock);
        return m_sim;
    };
    MySkinFrame* panel = Create(setup);
    EXPECT_FALSE(panel->IsShown());
    clock->Advance(1799);
    EXPECT_FALSE(panel->IsShown());
    EXPECT_EQ(nullptr, panel->GetTaskBarIcon());
    EXPECT_TRUE(m_gateways->GetGateways().empty());

    // The event loop does not run between this step and the checks, so the window must be shown
    // from within Advance itself.
    clock->Advance(1);
    EXPECT_TRUE(panel->IsShown());
    EXPECT_EQ("me", m_gateways->GetUser());
    EXPECT_EQ(1u, m_gateways->GetGateways().size());
    ASSERT_TRUE(panel->GetTaskBarIcon());
    // The icon object comes with the window, but its picture waits for a watchdog tick, which
    // needs the event loop to run.
    EXPECT_FALSE(panel->GetTaskBarIcon()->ShowsPicture());
    ASSERT_TRUE(WaitUntilAttached());
    EXPECT_TRUE(ShowsPictureOf(*panel->GetTaskBarIcon(), AttachedIcon));
    EXPECT_EQ(0u, m_boxes.Count());
}

TEST_F(PanelTest, RefusedAttachmentTellsTheUserAndClosesThePanelNeverShown)
{
    m_scenario.attachOutcome = SimAttachOutcome::Refused;
    // Shared with the handler bound below, so that the flag can be read after the panel is gone
    // and the handler can still write it while the panel is being destroyed.
    const auto everShown = std::make_shared<bool>(false);
    // Making the panel here gives the test a look at it straight after its constructor, before
    // Open goes on, and lets the show handler be bound in time.
    Open(FastSetup(), [&](const MySkinFrameSetup& setup)
    {
        MySkinFrame* made = new MySkinFrame(nullptr, wxID_ANY, "VantorVideo", wxNullImage,
                                            wxDefaultPosition, wxDefaultSize,
                                            wxDEFAULT_FRAME_STYLE, "wxSkinFrame", setup);
        made->Bind(wxEVT_SHOW, [everShown](wxShowEvent& event)
        {
            *everShown = *everShown || event.IsShown();
            // Lets the event go on to the panel's other handlers, so that watching does not change
            // what happens.
            event.Skip();
        });
        // Nothing of the rest of the start-up happened.
        EXPECT_EQ(nullptr, made->GetTaskBarIcon());
        EXPECT_EQ(nullptr, made->GetTaskBarIconConnecting());
        EXPECT_TRUE(m_gateways->GetGateways().empty());
        EXPECT_TRUE(setup.skinDocument->RegisterWindow("PlayerFrame", made));
        return made;
    });

    // The closed panel is destroyed: with no other window the program ends.
    EXPECT_TRUE(RunLoopUntil([&] { return !m_panel; }));
    // wxWidgets by default ends the main loop when the last top-level window is gone, so one left
    // in this list, even hidden, would keep the program running.
    EXPECT_TRUE(wxTopLevelWindows.IsEmpty());
    ASSERT_EQ(1u, m_boxes.Count());
    EXPECT_EQ("Connection to Skype being refused...", m_boxes.Boxes()[0].message);
    EXPECT_EQ("Message", m_boxes.Boxes()[0].caption);
    // Read after the destruction, so it covers the panel's life from the end of its constructor.
    EXPECT_FALSE(*everShown);
}
