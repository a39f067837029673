#pragma once

// What the control panel shows, without a display: the look (0 to 2) of each
// of its fourteen logical buttons and whether each look is enabled, worked out
// from the gateways' reports (online mask, selected camera), the mode (select
// or pairing, and a pairing's progress), playback and recording, the mute
// confirmation and the attachment to the messaging client.
//
// The panel hands every event to this model, then shows what it computed on
// its skinned buttons (TakeChanges()); timers, the tray and the connection
// stay with the panel, which asks the model what a click should send.
//
// Enabling acts on the look shown at that moment: the other looks of a button
// keep what they had, and a look can come back disabled later. The model keeps
// the flag of every look for that reason.

#include <array>
#include <bitset>
#include <functional>

// The logical buttons, in the panel's creation order.
enum class PanelButton
{
    Add, SelectMode, PairingMode, Camera1, Camera2, Camera3, Camera4,
    Record, Play, Stop, Mute, ZoomOut, ZoomIn, Temp
};
constexpr int PanelButtonCount = 14;

// Camera 1 to 4.
PanelButton CameraButton(int camera);

// The looks of each kind of button; the values are the state indexes of the
// button's three skinned looks. Zoom out, zoom in and temp never change look.
enum class AddLook { Idle = 0, Dummy = 1, WindowOpen = 2 };
// The select mode and pairing mode buttons.
enum class ModeLook { Inactive = 0, Dummy = 1, Active = 2 };
enum class CameraLook { Offline = 0, Online = 1, Selected = 2 };
enum class RecordLook { Idle = 0, BlinkPhase = 1, Dummy = 2 };
enum class PlayLook { Idle = 0, BlinkPhase = 1, Waiting = 2 };
enum class StopLook { Idle = 0, Dummy1 = 1, Dummy2 = 2 };
enum class MuteLook { Unmuted = 0, Muted = 1, Dummy = 2 };

// What the gateway reported it is doing with its SD card.
enum class PlayState { Idle = 0, Playing = 1, Recording = 2 };

// What a camera click sends.
enum class CameraCommand { None, Select, Pair };

// What changed on the screen since the panel last showed the looks.
struct PanelLooksChanges
{
    // Every button whose look was set, also to the look it had: the panel
    // sets exactly these again.
    std::bitset<PanelButtonCount> looksSet;
    // A camera is selected on a gateway's call: the panel comes back from the tray.
    bool bringPanelBack = false;
};

class PanelLooks
{
public:
    // A pairing that has no camera status reply after this many ticks failed.
    static constexpr int PairingTicks = 60;

    // callPartnerIsGateway tells whether the other party of the current call
    // is one of the gateways.
    explicit PanelLooks(std::function<bool()> callPartnerIsGateway);

    int GetLook(PanelButton button) const { return At(button).look; }
    // The look shown now.
    bool IsEnabled(PanelButton button) const { return IsLookEnabled(button, GetLook(button)); }
    bool IsLookEnabled(PanelButton button, int look) const { return At(button).enabled[look]; }
    PanelLooksChanges TakeChanges();

    int GetOnlineMask() const { return m_onlineMask; }
    // The bit of the selected camera, 0 for none.
    int GetSelectedCamera() const { return m_selectedCamera; }
    // The number of the selected camera, 1 to 4; 0 for none.
    int GetSelectedCameraNumber() const;
    int GetMuteReply() const { return m_muteReply; }
    PlayState GetPlayState() const { return m_playState; }
    bool IsPairingMode() const { return m_pairingMode; }
    // Shared by the pairing tick and the play and record blinking.
    int GetBlinkCounter() const { return m_blinkCounter; }

    // The watchdog found the client attached, or gone.
    void ShowAttached();
    void ShowUnattached();

    // The camera and mode looks from the online mask, the selection and the mode.
    void UpdateCameras();

    // Clicks. timerRunning: a pairing, playback or recording is being timed.
    CameraCommand CameraClick(int camera, bool timerRunning) const;
    // The pairing command of camera went out: the other cameras wait, disabled.
    void PairingStarted(int camera);
    // One tick of camera's pairing; true at the last one, when pairing failed
    // and pairing mode ended. The panel tells the user, then UpdateCameras().
    bool PairingTick(int camera);
    void ChooseSelectMode();
    void ChoosePairingMode();
    // True when the command goes out.
    bool RecordClick() const;
    bool PlayClick();
    bool StopClick() const;
    // True: "Mute On", false: "Mute Off".
    bool MuteClickMutes() const;
    bool IsAddWindowOpen() const;
    void ShowAddWindowOpen();
    void ShowAddIdle();

    // The gateways' replies and the call.
    void CameraStatus(int onlineMask);
    void CameraSelected(int cameraBit);
    // reply: 0 after "Mute On Done", 1 after "Mute Off Done".
    void MuteDone(int reply);
    void PlaySent();
    void RecordSent();
    void PlayBlink();
    void RecordBlink();
    void MediaStopped();

private:
    struct Button
    {
        int look = 0;
        std::array<bool, 3> enabled{ { true, true, true } };
    };

    const Button& At(PanelButton button) const { return m_buttons[static_cast<int>(button)]; }
    Button& At(PanelButton button) { return m_buttons[static_cast<int>(button)]; }
    template <typename Look>
    void Show(PanelButton button, Look look);
    void EnableShown(PanelButton button, bool enable);
    void EnableShownCameras();
    void ReturnToIdlePlayback();
    void EndPairing();

    std::function<bool()> m_callPartnerIsGateway;
    int m_blinkCounter = 0;
    std::array<Button, PanelButtonCount> m_buttons;
    PanelLooksChanges m_changes;
    int m_onlineMask = 0;
    int m_selectedCamera = 0;
    int m_muteReply = 0;
    PlayState m_playState = PlayState::Idle;
    bool m_pairingMode = false;
};
