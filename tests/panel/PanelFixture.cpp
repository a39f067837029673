/*
 * Runs the real panel against a simulated messaging client and lets tests drive and observe it.
 * Creating a panel parks the pointer, loads a fresh skin document and binds a click counter;
 * opening one also waits until it is on the screen. The client writes its history to a log in a
 * temporary directory, and the checks on sent commands read that file back. The panel is held by a
 * weak reference, so the waits notice when it closes. A panel has to be created before a real
 * click, because the click is confirmed through the counter bound to it.
 */
#include "PanelFixture.h"

#include "app/GatewayStore.h"
#include "panel/TaskBarIcons.h"
#include "skin/SkinButton.h"
#include "skin/SkinDocument.h"
#include "messaging/GatewayProtocol.h"
#include "messaging/sim/SimLog.h"
#include "messaging/sim/SimClient.h"
#include "support/Clicks.h"
#include "support/EventLoop.h"
#include "support/InputBarrier.h"
#include "support/Scenarios.h"

#include <wx/ffile.h>
#include <wx/tokenzr.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <algorithm>


using TestingSupport::InputBarrier;
using TestingSupport::RunLoopUntil;

namespace
{

const long PanelStyle = wxDEFAULT_FRAME_STYLE | wxSIMPLE_BORDER | wxSTAY_ON_TOP | wxFRAME_NO_TASKBAR;

} // anonymous namespace

// Members are built in the order of their declaration, so m_dir exists before m_log asks it for a
// path, and m_config before the body saves the gateway list.
PanelTest::PanelTest()
    : m_scenario(QuickScenario()),
      m_log(std::make_shared<SimLog>(m_dir.File("history.log"))),
      m_gateways(std::make_shared<GatewayStore>())
{
    StoreGateways("me", wxArrayString(1, "gw"));
}

PanelTest::~PanelTest()
{
    // Destroying a top-level window is deferred, so the loop has to run until the weak reference
    // clears. This happens in the destructor's body, while the click counter, log and client the
    // panel may still use are alive.
    if ( m_panel )
        m_panel->Destroy();
    RunLoopUntil([&] { return !m_panel; });
}

SimScenario PanelTest::QuickScenario()
{
    SimScenario scenario = TestingSupport::QuickScenario(0x5);
    // Long enough to see the pairing under way and a playback that lasts.
    scenario.gateways[0].pairingDelayMs = 300;
    scenario.gateways[0].playbackMs = 60000;
    return scenario;
}

void PanelTest::StoreGateways(const wxString& user, const wxArrayString& gateways)
{
    // A store of its own writes the saved configuration; m_gateways is not changed here. A failed
    // assertion only returns from this function, so the constructor that calls it carries on.
    GatewayStore store;
    store.SetUser(user);
    store.SetGateways(gateways);
    ASSERT_TRUE(store.Save());
}

MySkinFrameSetup PanelTest::FastSetup()
{
    using std::chrono::milliseconds;

    MySkinFrameSetup setup;
    // The scenario is read when the panel asks for its client, not now, so a test may still change
    // m_scenario until then. Each call replaces m_sim, but the log is shared, so Sent() reads one
    // history.
    setup.clientFactory = [this]
    {
        m_sim = SimClient::Create(m_scenario, nullptr, m_log);
        return m_sim;
    };
    setup.connectionTiming.settleRead = milliseconds(5);
    setup.connectionTiming.keepAlivePoll = milliseconds(5);
    setup.connectionTiming.createRetryPause = milliseconds(5);
    setup.connectionTiming.giveUpAfter = milliseconds(2000);
    setup.blinkPeriod = milliseconds(20);
    setup.watchdogPeriod = milliseconds(50);
    setup.gatewayStore = m_gateways;
    return setup;
}

MySkinFrame* PanelTest::Open(const MySkinFrameSetup& setup)
{
    Create(setup);
    return WaitUntilShown();
}

MySkinFrame* PanelTest::Open(const MySkinFrameSetup& setup, const PanelMaker& make)
{
    Create(setup, make);
    return WaitUntilShown();
}

MySkinFrame* PanelTest::Create(const MySkinFrameSetup& setup)
{
    return Create(setup, [](const MySkinFrameSetup& panelSetup)
    {
        return new MySkinFrame(nullptr, wxID_ANY, panelSetup.skinDocument->GetSkinName(),
                               wxNullImage, wxDefaultPosition, wxDefaultSize, PanelStyle,
                               "wxSkinFrame", panelSetup);
    });
}

MySkinFrame* PanelTest::Create(const MySkinFrameSetup& setup, const PanelMaker& make)
{
    // The pointer starts away from where the panel appears, not over a button
    // that an earlier test clicked.
    const wxPoint away(wxGetDisplaySize().x - 10, wxGetDisplaySize().y - 10);
    wxUIActionSimulator().MouseMove(away);
    // The result is not checked: if the pointer has not arrived after two seconds, the panel is
    // created all the same.
    RunLoopUntil([&] { return wxGetMousePosition() == away; }, 2000);

    m_skin = std::make_shared<wxSkinDocument>();
    EXPECT_TRUE(m_skin->LoadSkin(VANTOR_SOURCE_DIR "/skinfiles/MiniVantorSkin/skin.xml"));
    // The caller's setup stays as it is; whatever skin document it named is replaced in the copy.
    MySkinFrameSetup withSkin = setup;
    withSkin.skinDocument = m_skin;
    MySkinFrame* panel = make(withSkin);
    m_panel = panel;
    m_clicks = std::make_unique<TestingSupport::EventCounter>(*panel, wxEVT_BUTTON);
    return panel;
}

// The panel shows itself once its connection has settled.
MySkinFrame* PanelTest::WaitUntilShown()
{
    RunLoopUntil([&] { return !m_panel || m_panel->IsShownOnScreen(); }, 3000);
    if ( m_panel )
    {
        // What the window system said about the new window is handled, and it is painted.
        EXPECT_TRUE(InputBarrier());
        m_panel->Update();
    }
    return m_panel;
}

bool PanelTest::WaitUntilAttached()
{
    return RunLoopUntil([&]
    {
        return m_panel && m_panel->GetTaskBarIcon() && !m_panel->GetTaskBarIconConnecting();
    });
}

bool PanelTest::WaitUntilGreeted(int onlineMask)
{
    return RunLoopUntil([&]
    {
        return m_panel && m_panel->GetLooks().GetOnlineMask() == onlineMask
            && !m_panel->GetCallPartner().empty();
    });
}

std::vector<wxString> PanelTest::Sent() const
{
    std::vector<wxString> commands;
    wxFFile file;
    // A log that does not exist yet means that nothing was sent. Testing for the file first keeps
    // wxFFile from reporting an error about it.
    if ( !wxFileExists(m_log->Path()) || !file.Open(m_log->Path()) )
        return commands;
    wxString text;
    file.ReadAll(&text);
    // The null escape character turns off wxSplit's default backslash escaping, so a backslash in
    // a message stays as it is and cannot hide a separator.
    for ( const wxString& line : wxSplit(text, '\n', '\0') )
    {
        const wxArrayString fields = wxSplit(line, '\t', '\0');
        // A sent command is a line of four tab-separated fields with "sent" in the second and the
        // text in the fourth; other lines are skipped, an empty last one too.
        if ( fields.size() == 4 && fields[1] == "sent" )
            commands.push_back(fields[3]);
    }
    return commands;
}

bool PanelTest::WaitForSent(const wxString& command)
{
    return RunLoopUntil([&]
    {
        // The log is read anew at each poll. A command sent before the call counts as well, so
        // this cannot wait for a second copy of the same text.
        const std::vector<wxString> sent = Sent();
        return std::find(sent.begin(), sent.end(), command) != sent.end();
    });
}

void PanelTest::Click(const MyStateButton& button)
{
    // The count is taken before the click, so an earlier click cannot satisfy the wait.
    const int before = m_clicks->Count();
    TestingSupport::ClickAt(TestingSupport::CentreOf(*button.GetCurrentButton()));
    EXPECT_TRUE(RunLoopUntil([&] { return m_clicks->Count() > before; }))
        << "the click on " << button.GetCurrentButton()->GetToolTipText() << " never reached the panel";
}

void PanelTest::Dispatch(const MyStateButton& button)
{
    wxSkinButton* shown = button.GetCurrentButton();
    wxCommandEvent click(wxEVT_BUTTON, shown->GetId());
    click.SetEventObject(shown);
    // ProcessWindowEvent does not ask whether the button is enabled or visible, so this gets
    // through where a real click would not.
    shown->ProcessWindowEvent(click);
}

// The colour of a fully transparent pixel does not survive the way into a
// bitmap and back, and does not show either.
bool ShowsPictureOf(const PanelTaskBarIcon& icon, const wxString& iconFile)
{
    const wxImage expected(iconFile, wxBITMAP_TYPE_ICO);
    if ( !icon.ShowsPicture() || !expected.IsOk() )
        return false;
    const wxImage shown = icon.GetShownPicture().GetBitmap(wxDefaultSize).ConvertToImage();
    // Equal sizes are needed below, where both pictures are read at the same coordinates.
    if ( shown.GetSize() != expected.GetSize() || shown.HasAlpha() != expected.HasAlpha() )
        return false;
    for ( int y = 0; y < shown.GetHeight(); ++y )
        for ( int x = 0; x < shown.GetWidth(); ++x )
        {
            // Without an alpha channel each pixel counts as opaque, so its colours are always
            // compared.
            const int alpha = shown.HasAlpha() ? shown.GetAlpha(x, y) : wxALPHA_OPAQUE;
            if ( expected.HasAlpha() && expected.GetAlpha(x, y) != alpha )
                return false;
            if ( alpha != wxALPHA_TRANSPARENT
                 && (shown.GetRed(x, y) != expected.GetRed(x, y)
                     || shown.GetGreen(x, y) != expected.GetGreen(x, y)
                     || shown.GetBlue(x, y) != expected.GetBlue(x, y)) )
                return false;
        }
    return true;
}

std::vector<int> CameraStates(const MySkinFrame& panel)
{
    std::vector<int> states;
    // Cameras count from 1 and the vector from 0: camera 3 is at index 2.
    for ( int camera = 1; camera <= 4; ++camera )
        states.push_back(panel.GetCameraButton(camera).GetState());
    return states;
}

std::vector<bool> CamerasEnabled(const MySkinFrame& panel)
{
    std::vector<bool> enabled;
    for ( int camera = 1; camera <= 4; ++camera )
        enabled.push_back(panel.GetCameraButton(camera).GetCurrentButton()->IsEnabled());
    return enabled;
}
