#pragma once

// The control panel: the program's small, always-on-top main window drawn from
// the "PlayerFrame" skin of the main skin document. Fourteen logical buttons
// choose cameras, pair cameras, record, play, stop and mute; replies of the
// gateways arrive as the events of skype/GatewayProtocol.h and set the looks.
// The panel owns the connection to the messaging client, both tray icons and,
// while it is open, the user-contact window (ContactWindowSession).

#include "panel/ContactWindowSession.h"
#include "skin/MyStateButton.h"
#include "skin/SkinSimpleFrame.h"
#include "skype/SkypeApi.h"
#include "skype/SkypeTiming.h"

#include <wx/timer.h>

#include <array>
#include <chrono>
#include <memory>

class CSkypeCOMThread;
class MyTaskBarIcon;
class MyTaskBarIconConnecting;

// What the panel is given besides its window arguments. The defaults are the
// program's; tests pass a simulated client and short periods.
struct MySkinFrameSetup
{
    // Makes the messaging client; empty: the program's default backend.
    SkypeFactory skypeFactory;
    SkypeTiming skypeTiming;
    // The period of the pairing tick and of the play and record blinking.
    std::chrono::milliseconds blinkPeriod{1000};
    // The period of the connection watchdog.
    std::chrono::milliseconds watchdogPeriod{1000};
    // The pause between stopping the keep-alive thread and destroying the connection.
    std::chrono::milliseconds shutdownWait{100};
    // The folder that holds "skinfiles"; empty: the executable's folder.
    wxString programDirectory;
};

class MySkinFrame : public wxSkinSimpleFrame
{
public:
    // Window and timer identifiers.
    enum
    {
        ID_CAM1 = 20000,            // to 20003: cameras offline
        ID_CAM1_ONLINE = 20004,     // to 20007: cameras online
        ID_CAM1_ACTIVE = 20008,     // to 20011: cameras selected (no action)
        ID_SELECT_MODE = 20012,
        ID_PAIRING_MODE = 20013,
        ID_RECORD = 20014,
        ID_PLAY = 20015,
        ID_STOP = 20016,
        ID_ADD = 20017,
        ID_ADD_ACTIVE = 20018,      // no action: the contact window is open
        ID_PAIRING_TICK1 = 20023,   // to 20026: pairing tick of cameras 1 to 4
        ID_STATUS_TIMER = 20028,
        ID_MUTE = 20040,
        ID_PLAY_BLINK = 20041,
        ID_RECORD_BLINK = 20042
    };

    static constexpr int PAIRING_TICKS = 60;

    // Builds the whole panel; when the messaging client refuses the program,
    // tells the user and closes the new window again.
    MySkinFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxImage& skin,
                const wxPoint& pos, const wxSize& size, long style, const wxString& name,
                const MySkinFrameSetup& setup = MySkinFrameSetup());
    ~MySkinFrame() override;

    // Sets the camera, mode, play and record looks from the online mask, the
    // selected camera and the mode.
    void UpdateCameraButtons();

    // The add button's action: opens the user-contact window unless it is open.
    void OpenUserContactFrame();

    // State, for the tray, the contact window and tests.
    const MyStateButton& GetAddButton() const { return m_addButton; }
    const MyStateButton& GetSelectModeButton() const { return m_selectModeButton; }
    const MyStateButton& GetPairingModeButton() const { return m_pairingModeButton; }
    // camera: 1 to 4.
    const MyStateButton& GetCameraButton(int camera) const { return m_camButtons[camera - 1]; }
    const MyStateButton& GetRecordButton() const { return m_recordButton; }
    const MyStateButton& GetPlayButton() const { return m_playButton; }
    const MyStateButton& GetStopButton() const { return m_stopButton; }
    const MyStateButton& GetMuteButton() const { return m_muteButton; }
    CSkypeCOMThread* GetConnection() const { return m_connection.get(); }
    MyTaskBarIcon* GetTaskBarIcon() const { return m_taskBarIcon; }
    MyTaskBarIconConnecting* GetTaskBarIconConnecting() const { return m_taskBarIconConnecting; }
    wxTopLevelWindow* GetUserContactFrame() const { return m_contactWindow.GetWindow(); }
    int GetOnlineMask() const { return m_onlineMask; }
    int GetSelectedCamera() const { return m_selectedCamera; }
    int GetMuteReply() const { return m_muteReply; }
    int GetPlayState() const { return m_playState; }
    bool IsPairingMode() const { return m_pairingMode != 0; }
    const wxTimer& GetTimer() const { return m_timer; }

protected:
    // Constructs, without showing it, the user-contact window for the current
    // skin document (slot 1), with this panel as its parent. Null when there
    // is none to open.
    virtual wxTopLevelWindow* CreateUserContactFrame();

private:
    static constexpr int BUTTON_COUNT = 14;

    // The logical buttons in creation order (the order of their skin table).
    std::array<MyStateButton*, BUTTON_COUNT> StateButtons();
    void CreateStateButtons();
    void RegisterWithSkin();
    void HideOtherLooks();

    // Add, select mode, pairing mode, the cameras, play, stop, mute, record:
    // the buttons that follow the connection state.
    std::array<MyStateButton*, 11> ConnectionButtons();
    // Takes the signed-in user's handle from the client when it can tell it;
    // true when g_currentUser changed.
    bool AdoptCurrentUser();
    void EnterAttachedState();
    void EnterUnattachedState();

    wxString BesideProgram(const wxString& suffix) const;
    void EnableShownCameraButtons();
    void StartTimer(int id);
    void ReturnToIdlePlayback();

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
    void OnCameraStatus(wxCommandEvent& event);
    void OnCallInProgress(wxCommandEvent& event);
    void OnMuteDone(wxCommandEvent& event);
    void OnPlaySent(wxCommandEvent& event);
    void OnRecordSent(wxCommandEvent& event);
    void OnMediaStopped(wxCommandEvent& event);
    void OnChildFrameClosed(wxCommandEvent& event);

    MySkinFrameSetup m_setup;
    MyStateButton m_addButton;
    MyStateButton m_selectModeButton;
    MyStateButton m_pairingModeButton;
    MyStateButton m_camButtons[4];
    MyStateButton m_recordButton;
    MyStateButton m_playButton;
    MyStateButton m_stopButton;
    MyStateButton m_muteButton;
    MyStateButton m_zoomOutButton;
    MyStateButton m_zoomInButton;
    MyStateButton m_tempButton;
    std::unique_ptr<CSkypeCOMThread> m_connection;
    int m_onlineMask = 0;
    int m_selectedCamera = 0;
    int m_muteReply = 0;
    MyTaskBarIcon* m_taskBarIcon = nullptr;
    MyTaskBarIconConnecting* m_taskBarIconConnecting = nullptr;
    ContactWindowSession m_contactWindow;
    wxUint8 m_pairingMode = 0;
    wxTimer m_timer;
    int m_playState = 0;
    wxTimer m_statusTimer;

    wxDECLARE_EVENT_TABLE();
};
