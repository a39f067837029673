#include "panel/PanelLooks.h"

#include <utility>

namespace
{

// Camera 1 to 4 has the bit 1, 2, 4, 8.
int CameraBit(int camera)
{
    return 1 << (camera - 1);
}

const PanelButton Cameras[] = { PanelButton::Camera1, PanelButton::Camera2, PanelButton::Camera3,
                                PanelButton::Camera4 };

// The buttons that follow the connection state.
const PanelButton ConnectionButtons[] = {
    PanelButton::Add, PanelButton::SelectMode, PanelButton::PairingMode, PanelButton::Camera1,
    PanelButton::Camera2, PanelButton::Camera3, PanelButton::Camera4, PanelButton::Play,
    PanelButton::Stop, PanelButton::Mute, PanelButton::Record };

} // anonymous namespace

PanelButton CameraButton(int camera)
{
    return Cameras[camera - 1];
}

PanelLooks::PanelLooks(std::function<bool()> callPartnerIsGateway)
    : m_callPartnerIsGateway(std::move(callPartnerIsGateway))
{
}

PanelLooksChanges PanelLooks::TakeChanges()
{
    return std::exchange(m_changes, PanelLooksChanges());
}

template <typename Look>
void PanelLooks::Show(PanelButton button, Look look)
{
    At(button).look = static_cast<int>(look);
    m_changes.looksSet.set(static_cast<size_t>(button));
}

void PanelLooks::EnableShown(PanelButton button, bool enable)
{
    Button& shown = At(button);
    shown.enabled[shown.look] = enable;
}

void PanelLooks::EnableShownCameras()
{
    for ( PanelButton camera : Cameras )
        EnableShown(camera, true);
}

// The attachment.

void PanelLooks::ShowAttached()
{
    // The idle looks first, so that the enabling reaches the looks that stay
    // shown, not looks that are hidden right after.
    for ( PanelButton button : ConnectionButtons )
        Show(button, 0);
    for ( PanelButton button : { PanelButton::Add, PanelButton::SelectMode, PanelButton::PairingMode,
                                 PanelButton::Camera1, PanelButton::Camera2, PanelButton::Camera3,
                                 PanelButton::Camera4, PanelButton::Mute } )
        EnableShown(button, true);
    for ( PanelButton button : { PanelButton::Play, PanelButton::Stop, PanelButton::Record } )
        EnableShown(button, false);

    // Gateways report as soon as the client attaches, often before the
    // watchdog notices: what they reported must not look offline.
    if ( m_onlineMask != 0 || m_selectedCamera != 0 )
        UpdateCameras();
}

void PanelLooks::ShowUnattached()
{
    for ( PanelButton button : ConnectionButtons )
    {
        Show(button, 0);
        EnableShown(button, false);
    }
}

// Camera selection and pairing.

void PanelLooks::UpdateCameras()
{
    if ( m_selectedCamera != 0 )
    {
        if ( !m_callPartnerIsGateway() )
        {
            for ( PanelButton camera : Cameras )
            {
                Show(camera, CameraLook::Offline);
                EnableShown(camera, false);
            }
            return;
        }
    }

    Show(PanelButton::SelectMode, m_pairingMode ? ModeLook::Inactive : ModeLook::Active);
    Show(PanelButton::PairingMode, m_pairingMode ? ModeLook::Active : ModeLook::Inactive);

    for ( int camera = 1; camera <= 4; ++camera )
    {
        const int bit = CameraBit(camera);
        CameraLook look = CameraLook::Offline;
        if ( m_onlineMask & bit )
            look = m_selectedCamera == bit ? CameraLook::Selected : CameraLook::Online;
        Show(CameraButton(camera), look);
    }

    // Without a selection every camera is usable: the looks shown from now on
    // are enabled, not the ones just hidden.
    if ( m_selectedCamera == 0 )
        EnableShownCameras();
}

CameraCommand PanelLooks::CameraClick(int camera, bool timerRunning) const
{
    if ( m_playState != PlayState::Idle )
        return CameraCommand::None;
    if ( m_pairingMode )
        return timerRunning ? CameraCommand::None : CameraCommand::Pair;
    return m_onlineMask & CameraBit(camera) ? CameraCommand::Select : CameraCommand::None;
}

void PanelLooks::PairingStarted(int camera)
{
    for ( int other = 1; other <= 4; ++other )
    {
        if ( other != camera )
            EnableShown(CameraButton(other), false);
    }
}

// The camera alternates between its offline and online looks.
bool PanelLooks::PairingTick(int camera)
{
    const CameraLook look = m_blinkCounter % 2 ? CameraLook::Online : CameraLook::Offline;
    ++m_blinkCounter;
    Show(CameraButton(camera), look);
    if ( m_blinkCounter < PairingTicks )
        return false;
    EndPairing();
    return true;
}

void PanelLooks::EndPairing()
{
    m_blinkCounter = 0;
    m_pairingMode = false;
    EnableShownCameras();
}

void PanelLooks::ChooseSelectMode()
{
    EndPairing();
    UpdateCameras();
}

void PanelLooks::ChoosePairingMode()
{
    m_pairingMode = true;
    UpdateCameras();
}

// Any camera status reply ends pairing, whatever mask it carries.
void PanelLooks::CameraStatus(int onlineMask)
{
    m_onlineMask = onlineMask;
    if ( m_pairingMode )
        EndPairing();
    UpdateCameras();
}

// 0: the video call ended, and all cameras look offline until the next status.
void PanelLooks::CameraSelected(int cameraBit)
{
    m_selectedCamera = cameraBit;
    ReturnToIdlePlayback();
    if ( m_selectedCamera == 0 )
        m_onlineMask = 0;
    UpdateCameras();
    // The gateway's answer to a selection brings a hidden panel back; a
    // redraw of the same looks (a reconnection) does not.
    if ( m_selectedCamera != 0 && m_callPartnerIsGateway() )
        m_changes.bringPanelBack = true;
}

// The add button.

bool PanelLooks::IsAddWindowOpen() const
{
    return GetLook(PanelButton::Add) == static_cast<int>(AddLook::WindowOpen);
}

void PanelLooks::ShowAddWindowOpen()
{
    Show(PanelButton::Add, AddLook::WindowOpen);
}

void PanelLooks::ShowAddIdle()
{
    Show(PanelButton::Add, AddLook::Idle);
}

// Recording, playback and audio.

bool PanelLooks::RecordClick() const
{
    return m_onlineMask != 0 && m_playState == PlayState::Idle;
}

// The play look waits for the gateway's reply, whether or not the command goes out.
bool PanelLooks::PlayClick()
{
    if ( m_onlineMask == 0 || GetLook(PanelButton::Play) == static_cast<int>(PlayLook::Waiting)
         || m_playState != PlayState::Idle )
        return false;
    Show(PanelButton::Play, PlayLook::Waiting);
    return true;
}

// The playing state is not consulted.
bool PanelLooks::StopClick() const
{
    return m_onlineMask != 0;
}

// The look changes only when the gateway confirms.
bool PanelLooks::MuteClickMutes() const
{
    return GetLook(PanelButton::Mute) == static_cast<int>(MuteLook::Unmuted);
}

void PanelLooks::MuteDone(int reply)
{
    m_muteReply = reply;
    if ( reply == 0 )
        Show(PanelButton::Mute, MuteLook::Muted);
    else if ( reply == 1 )
        Show(PanelButton::Mute, MuteLook::Unmuted);
}

void PanelLooks::PlaySent()
{
    m_playState = PlayState::Playing;
}

void PanelLooks::RecordSent()
{
    m_playState = PlayState::Recording;
}

void PanelLooks::PlayBlink()
{
    m_blinkCounter = m_blinkCounter == 0 ? 1 : 0;
    Show(PanelButton::Play, m_blinkCounter ? PlayLook::BlinkPhase : PlayLook::Idle);
}

void PanelLooks::RecordBlink()
{
    m_blinkCounter = m_blinkCounter == 0 ? 1 : 0;
    Show(PanelButton::Record, m_blinkCounter ? RecordLook::BlinkPhase : RecordLook::Idle);
}

void PanelLooks::MediaStopped()
{
    ReturnToIdlePlayback();
}

void PanelLooks::ReturnToIdlePlayback()
{
    Show(PanelButton::Play, PlayLook::Idle);
    Show(PanelButton::Record, RecordLook::Idle);
    m_playState = PlayState::Idle;
}

int PanelLooks::GetSelectedCameraNumber() const
{
    for ( int camera = 1; camera <= 4; ++camera )
        if ( m_selectedCamera == CameraBit(camera) )
            return camera;
    return 0;
}
