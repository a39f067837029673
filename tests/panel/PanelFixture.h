#pragma once

// The real control panel against the simulated messaging client, with short
// timings: a configured gateway "gw" of the user "me", the shipped main skin,
// the client's history read back to see which commands went out, and real
// clicks on the skinned buttons.

#include "app/GatewayStore.h"
#include "panel/MySkinFrame.h"
#include "skin/SkinDocument.h"
#include "messaging/sim/SimScenario.h"
#include "support/EventCounter.h"
#include "support/MessageBoxRecorder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/weakref.h>

#include <functional>
#include <memory>
#include <vector>

class SimLog;
class SimClient;

class PanelTest : public ::testing::Test
{
protected:
    PanelTest();
    ~PanelTest() override;

    // User "me"; the gateway "gw" with cameras 1 and 3 online, which greets,
    // calls and answers at once and pairs after pairingDelayMs.
    static SimScenario QuickScenario();

    // Stores the gateway list of a user in the redirected configuration.
    static void StoreGateways(const wxString& user, const wxArrayString& gateways);

    // The program's periods made short, the simulated client of m_scenario
    // and the store m_gateways.
    MySkinFrameSetup FastSetup();

    using PanelMaker = std::function<MySkinFrame*(const MySkinFrameSetup&)>;
    // Loads the main skin into a new document (m_skin), creates the panel
    // styled by it as the program does and waits until it has shown itself
    // on the screen (or closed).
    MySkinFrame* Open(const MySkinFrameSetup& setup);
    MySkinFrame* Open() { return Open(FastSetup()); }
    MySkinFrame* Open(const MySkinFrameSetup& setup, const PanelMaker& make);
    // The same without waiting: the panel as its constructor leaves it.
    MySkinFrame* Create(const MySkinFrameSetup& setup);
    MySkinFrame* Create(const MySkinFrameSetup& setup, const PanelMaker& make);

    // Until the watchdog has shown the attached state.
    bool WaitUntilAttached();
    // Until the gateway's camera status and call have arrived.
    bool WaitUntilGreeted(int onlineMask = 0x5);

    // The command texts sent so far, in order.
    std::vector<wxString> Sent() const;
    bool WaitForSent(const wxString& command);

    // A real click at the centre of the shown button, until it has reached
    // the panel: what the panel does with it at once is done.
    void Click(const MyStateButton& button);
    // A click event as the button sends it, without the pointer.
    static void Dispatch(const MyStateButton& button);

    SimScenario m_scenario;
    std::shared_ptr<SimClient> m_sim;
    TestingSupport::TempConfigDir m_config;
    TestingSupport::TempDir m_dir;
    std::shared_ptr<SimLog> m_log;
    TestingSupport::MessageBoxRecorder m_boxes;
    // The user and gateways of the panels the test opens.
    std::shared_ptr<GatewayStore> m_gateways;
    // The main skin of the panel last opened.
    std::shared_ptr<wxSkinDocument> m_skin;
    wxWeakRef<MySkinFrame> m_panel;

private:
    MySkinFrame* WaitUntilShown();

    // The button clicks that reached the panel last opened.
    std::unique_ptr<TestingSupport::EventCounter> m_clicks;
};

class PanelTaskBarIcon;

// Whether the tray shows the picture of this ICO file for icon.
bool ShowsPictureOf(const PanelTaskBarIcon& icon, const wxString& iconFile);

// The states of the four camera buttons.
std::vector<int> CameraStates(const MySkinFrame& panel);
// Whether the shown buttons of the four cameras are enabled.
std::vector<bool> CamerasEnabled(const MySkinFrame& panel);
