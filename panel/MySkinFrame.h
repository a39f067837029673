#pragma once

// The control panel: the program's small, always-on-top main window drawn from
// the "PlayerFrame" skin of the main skin document. Fourteen logical buttons
// choose cameras, pair cameras, record, play, stop and mute; replies of the
// gateways arrive as the events of messaging/GatewayProtocol.h. The panel owns the
// connection to the messaging client, both tray icons and, while it is open,
// the user-contact window (ContactWindowSession).
//
// The panel itself is wiring: its event table hands every click, reply and
// tick to the model of its looks (PanelLooks), which decides what the buttons
// show and what a click sends, then shows those looks on the skinned buttons.
// It keeps the timers, the connection watchdog and the tray.

#include "panel/ContactWindowSession.h"
#include "panel/PanelLooks.h"
#include "skin/MyStateButton.h"
#include "skin/SkinSimpleFrame.h"
#include "messaging/MessagingClient.h"
#include "messaging/ConnectionClock.h"
#include "messaging/ConnectionTiming.h"

#include <wx/timer.h>

#include <array>
#include <chrono>
#include <memory>

class GatewayStore;
class VideoDisplay;
class MessagingConnection;
class wxSkinDocument;
class MyTaskBarIcon;
class MyTaskBarIconConnecting;

// What the panel is given besides its window arguments. The defaults are the
// program's; tests pass a simulated client and short periods.
struct MySkinFrameSetup
{
    // Makes the messaging client; empty: the program's default backend.
    ClientFactory clientFactory;
    ConnectionTiming connectionTiming;
    // Paces the connection's start-up; null: the steady clock.
    std::shared_ptr<ConnectionClock> connectionClock;
    // The period of the pairing tick and of the play and record blinking.
    std::chrono::milliseconds blinkPeriod{1000};
    // The period of the connection watchdog.
    std::chrono::milliseconds watchdogPeriod{1000};
    // The folder that holds "skinfiles"; empty: the executable's folder.
    wxString programDirectory;
    // The user and their gateways; empty: a store of the panel's own.
    std::shared_ptr<GatewayStore> gatewayStore;
    // The document the panel is styled by (its "PlayerFrame" skin); empty: an
    // empty document of the panel's own.
    std::shared_ptr<wxSkinDocument> skinDocument;
};

class MySkinFrame : public wxSkinSimpleFrame
{
public:
    // Builds the panel's buttons and starts the connection, and returns
    // without waiting for it. The panel shows itself once the connection's
    // status has settled; when the messaging client refuses the program, it
    // tells the user instead and closes without ever being shown.
    MySkinFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxImage& skin,
                const wxPoint& pos, const wxSize& size, long style, const wxString& name,
                const MySkinFrameSetup& setup = MySkinFrameSetup());
    ~MySkinFrame() override;

    // The add button's action: opens the user-contact window unless it is open.
    void OpenUserContactFrame();
    // A call brings video: a window for it when the caller is one of the
    // user's gateways, naming the camera selected last. Null otherwise, or
    // when the window cannot be made (the user has been told why).
    std::shared_ptr<VideoDisplay> OpenVideo(const wxString& gateway);

    // State, for the tray, the contact window and tests.
    const PanelLooks& GetLooks() const { return m_looks; }
    const MyStateButton& GetButton(PanelButton button) const
    {
        return m_buttons[static_cast<size_t>(button)];
    }
    const MyStateButton& GetAddButton() const { return GetButton(PanelButton::Add); }
    const MyStateButton& GetSelectModeButton() const { return GetButton(PanelButton::SelectMode); }
    const MyStateButton& GetPairingModeButton() const { return GetButton(PanelButton::PairingMode); }
    // camera: 1 to 4.
    const MyStateButton& GetCameraButton(int camera) const { return GetButton(CameraButton(camera)); }
    const MyStateButton& GetRecordButton() const { return GetButton(PanelButton::Record); }
    const MyStateButton& GetPlayButton() const { return GetButton(PanelButton::Play); }
    const MyStateButton& GetStopButton() const { return GetButton(PanelButton::Stop); }
    const MyStateButton& GetMuteButton() const { return GetButton(PanelButton::Mute); }
    MessagingConnection* GetConnection() const { return m_connection.get(); }
    GatewayStore& GetGatewayStore() const { return *m_gateways; }
    // The other party of the first active call, as last read.
    const wxString& GetCallPartner() const { return m_callPartner; }
    MyTaskBarIcon* GetTaskBarIcon() const { return m_taskBarIcon; }
    MyTaskBarIconConnecting* GetTaskBarIconConnecting() const { return m_taskBarIconConnecting; }
    wxTopLevelWindow* GetUserContactFrame() const { return m_contactWindow.GetWindow(); }
    // Times the pairing ticks and the play and record blinking.
    const wxTimer& GetTimer() const { return m_timer; }

protected:
    // Constructs, without showing it, the user-contact window styled by
    // skin, with this panel as its parent. Null when there is none to open.
    virtual wxTopLevelWindow* CreateUserContactFrame(const std::shared_ptr<wxSkinDocument>& skin);

private:
    void CreateStateButtons();
    // The rest of the start-up, once the connection's status is known.
    void OnConnectionSettled(int settledStatus);
    void NameGatewayAccounts();
    void RegisterWithSkin();
    // Sets the looks the model changed on the skinned buttons, and brings the
    // panel back from the tray when the model says so.
    void ShowLooks();

    // Takes the signed-in user's handle from the client when it can tell it;
    // true when the store's user changed.
    bool AdoptCurrentUser();
    void EnterAttachedState();
    void EnterUnattachedState();

    wxString BesideProgram(const wxString& suffix) const;
    void StartTimer(int id);

    void OnCameraClick(wxCommandEvent& event);
    void OnSelectMode(wxCommandEvent& event);
    void OnPairingMode(wxCommandEvent& event);
    void OnRecord(wxCommandEvent& event);
    void OnPlay(wxCommandEvent& event);
    void OnStop(wxCommandEvent& event);
    void OnMute(wxCommandEvent& event);
    void OnAdd(wxCommandEvent& event);
    void OnPairingTick(wxTimerEvent& event);
    void OnPlayBlink(wxTimerEvent& event);
    void OnRecordBlink(wxTimerEvent& event);
    void OnStatusTimer(wxTimerEvent& event);
    void OnCameraSelected(wxCommandEvent& event);
    void NameCameraInVideoWindows(int camera);
    void OnCameraStatus(wxCommandEvent& event);
    void OnCallInProgress(wxCommandEvent& event);
    void OnMuteDone(wxCommandEvent& event);
    void OnPlaySent(wxCommandEvent& event);
    void OnRecordSent(wxCommandEvent& event);
    void OnMediaStopped(wxCommandEvent& event);
    void OnChildFrameClosed(wxCommandEvent& event);

    MySkinFrameSetup m_setup;
    std::shared_ptr<GatewayStore> m_gateways;
    wxString m_callPartner;
    // In PanelButton order.
    std::array<MyStateButton, PanelButtonCount> m_buttons;
    std::unique_ptr<MessagingConnection> m_connection;
    PanelLooks m_looks;
    MyTaskBarIcon* m_taskBarIcon = nullptr;
    MyTaskBarIconConnecting* m_taskBarIconConnecting = nullptr;
    ContactWindowSession m_contactWindow;
    wxTimer m_timer;
    wxTimer m_statusTimer;

    wxDECLARE_EVENT_TABLE();
};
