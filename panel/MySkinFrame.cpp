#include "panel/MySkinFrame.h"

#include "app/GatewayStore.h"
#include "app/SkinElementNames.h"
#include "app/Startup.h"
#include "panel/PanelGlobals.h"
#include "panel/SkinLoading.h"
#include "panel/TaskBarIcons.h"
#include "app/UserMessage.h"
#include "skin/SkinButton.h"
#include "skin/SkinDocument.h"
#include "skype/GatewayProtocol.h"
#include "skype/SkypeCOMThread.h"
#include "skype/sim/SimFactory.h"

#include <wx/config.h>

#include <thread>

wxBEGIN_EVENT_TABLE(MySkinFrame, wxSkinSimpleFrame)
    EVT_COMMAND_RANGE(MySkinFrame::ID_CAM1, MySkinFrame::ID_CAM1_ONLINE + 3, wxEVT_BUTTON,
                      MySkinFrame::OnCameraClick)
    EVT_BUTTON(MySkinFrame::ID_SELECT_MODE, MySkinFrame::OnSelectMode)
    EVT_BUTTON(MySkinFrame::ID_PAIRING_MODE, MySkinFrame::OnPairingMode)
    EVT_BUTTON(MySkinFrame::ID_RECORD, MySkinFrame::OnRecord)
    EVT_BUTTON(MySkinFrame::ID_PLAY, MySkinFrame::OnPlay)
    EVT_BUTTON(MySkinFrame::ID_STOP, MySkinFrame::OnStop)
    EVT_BUTTON(MySkinFrame::ID_MUTE, MySkinFrame::OnMute)
    EVT_BUTTON(MySkinFrame::ID_ADD, MySkinFrame::OnAdd)
    EVT_TIMER(MySkinFrame::ID_PAIRING_TICK1, MySkinFrame::OnPairingTick)
    EVT_TIMER(MySkinFrame::ID_PAIRING_TICK1 + 1, MySkinFrame::OnPairingTick)
    EVT_TIMER(MySkinFrame::ID_PAIRING_TICK1 + 2, MySkinFrame::OnPairingTick)
    EVT_TIMER(MySkinFrame::ID_PAIRING_TICK1 + 3, MySkinFrame::OnPairingTick)
    EVT_TIMER(MySkinFrame::ID_PLAY_BLINK, MySkinFrame::OnPlayBlink)
    EVT_TIMER(MySkinFrame::ID_RECORD_BLINK, MySkinFrame::OnRecordBlink)
    EVT_TIMER(MySkinFrame::ID_STATUS_TIMER, MySkinFrame::OnStatusTimer)
    EVT_COMMAND(wxID_ANY, wxEVT_CAMERA_SELECTED, MySkinFrame::OnCameraSelected)
    EVT_COMMAND(wxID_ANY, wxEVT_CAMERA_STATUS, MySkinFrame::OnCameraStatus)
    EVT_COMMAND(wxID_ANY, wxEVT_CALL_IN_PROGRESS, MySkinFrame::OnCallInProgress)
    EVT_COMMAND(wxID_ANY, wxEVT_MUTE_DONE, MySkinFrame::OnMuteDone)
    EVT_COMMAND(wxID_ANY, wxEVT_PLAY_SENT, MySkinFrame::OnPlaySent)
    EVT_COMMAND(wxID_ANY, wxEVT_RECORD_SENT, MySkinFrame::OnRecordSent)
    EVT_COMMAND(wxID_ANY, wxEVT_MEDIA_STOPPED, MySkinFrame::OnMediaStopped)
    EVT_COMMAND(wxID_ANY, wxEVT_CHILD_FRAME_CLOSED, MySkinFrame::OnChildFrameClosed)
wxEND_EVENT_TABLE()

namespace
{

const char* const MainSkinFolder = "/skinfiles/MiniVantorSkin";
const char* const UserContactSkinFile = "/skinfiles/MiniVantorUserContactSkin/skin.xml";

// One logical button: its tooltip and, per state, its window id. Its skin
// names stand at the same place in SkinElementNames::MainButtons.
struct StateButtonSpec
{
    const char* tooltip;
    wxWindowID ids[MyStateButton::STATE_COUNT];
};

// In creation order.
const StateButtonSpec ButtonSpecs[] = {
    { "Add Gateway skype account", { MySkinFrame::ID_ADD, wxID_ANY, MySkinFrame::ID_ADD_ACTIVE } },
    { "Select mode", { MySkinFrame::ID_SELECT_MODE, wxID_ANY, MySkinFrame::ID_SELECT_MODE } },
    { "Pairing mode", { MySkinFrame::ID_PAIRING_MODE, wxID_ANY, MySkinFrame::ID_PAIRING_MODE } },
    { "Camera 1", { MySkinFrame::ID_CAM1, MySkinFrame::ID_CAM1_ONLINE, MySkinFrame::ID_CAM1_ACTIVE } },
    { "Camera 2",
      { MySkinFrame::ID_CAM1 + 1, MySkinFrame::ID_CAM1_ONLINE + 1, MySkinFrame::ID_CAM1_ACTIVE + 1 } },
    { "Camera 3",
      { MySkinFrame::ID_CAM1 + 2, MySkinFrame::ID_CAM1_ONLINE + 2, MySkinFrame::ID_CAM1_ACTIVE + 2 } },
    { "Camera 4",
      { MySkinFrame::ID_CAM1 + 3, MySkinFrame::ID_CAM1_ONLINE + 3, MySkinFrame::ID_CAM1_ACTIVE + 3 } },
    { "Record", { MySkinFrame::ID_RECORD, wxID_ANY, wxID_ANY } },
    { "Play", { MySkinFrame::ID_PLAY, wxID_ANY, wxID_ANY } },
    { "Stop", { MySkinFrame::ID_STOP, wxID_ANY, wxID_ANY } },
    { "Mute", { MySkinFrame::ID_MUTE, MySkinFrame::ID_MUTE, wxID_ANY } },
    { "zoom out", { wxID_ANY, wxID_ANY, wxID_ANY } },
    { "zoom in", { wxID_ANY, wxID_ANY, wxID_ANY } },
    { "", { wxID_ANY, wxID_ANY, wxID_ANY } },
};

// Camera 1 to 4 has the bit 1, 2, 4, 8.
int CameraBit(int camera)
{
    return 1 << (camera - 1);
}

void EnableShown(MyStateButton& button, bool enable)
{
    button.GetCurrentButton()->Enable(enable);
}

} // anonymous namespace

MySkinFrame::MySkinFrame(wxWindow* parent, wxWindowID id, const wxString& title,
                         const wxImage& skin, const wxPoint& pos, const wxSize& size, long style,
                         const wxString& name, const MySkinFrameSetup& setup)
    : wxSkinSimpleFrame(parent, id, title, skin, pos, size, style, name),
      m_setup(setup),
      m_contactWindow(BesideProgram(UserContactSkinFile), [this] { return CreateUserContactFrame(); }),
      m_timer(this, ID_PAIRING_TICK1),
      m_statusTimer(this, ID_STATUS_TIMER)
{
    CreateStateButtons();

    const SkypeFactory factory = m_setup.skypeFactory ? m_setup.skypeFactory
                                                      : MakeDefaultSkypeFactory(ShowUserMessage);
    m_connection = std::make_unique<CSkypeCOMThread>(
        this, factory, ConnectionHooks{ IsGateway, ShowUserMessage }, m_setup.skypeTiming);
    if ( !m_connection->IsAttached() && m_connection->GetSettledStatus() == 2 )
    {
        ShowUserMessage("Connection to Skype being refused...");
        Close(false);
        return;
    }
    m_connection->StartKeepAlive();

    // The success event of the attachment usually arrives only after the
    // settling waits, so the client is asked whether it knows its user yet.
    AdoptCurrentUser();

    m_taskBarIcon = new MyTaskBarIcon(this);
    m_taskBarIconConnecting = new MyTaskBarIconConnecting(this);

    RegisterWithSkin();
    HideOtherLooks();
    LoadGateways();
    m_statusTimer.Start(static_cast<int>(m_setup.watchdogPeriod.count()), wxTIMER_CONTINUOUS);
}

MySkinFrame::~MySkinFrame()
{
    if ( m_connection )
    {
        m_connection->StopKeepAlive();
        std::this_thread::sleep_for(m_setup.shutdownWait);
        m_connection.reset();
    }
    delete wxConfigBase::Set(nullptr);

    m_contactWindow.EndWithOwner();
    SelectSkinSlot(SkinSlot::Main);
    wxSkinDocument::DestroyCurrent();

    for ( PanelTaskBarIcon* icon : { static_cast<PanelTaskBarIcon*>(m_taskBarIcon),
                                     static_cast<PanelTaskBarIcon*>(m_taskBarIconConnecting) } )
    {
        if ( icon )
        {
            icon->RemoveIcon();
            delete icon;
        }
    }
    m_taskBarIcon = nullptr;
    m_taskBarIconConnecting = nullptr;
}

std::array<MyStateButton*, MySkinFrame::BUTTON_COUNT> MySkinFrame::StateButtons()
{
    return { &m_addButton, &m_selectModeButton, &m_pairingModeButton,
             &m_camButtons[0], &m_camButtons[1], &m_camButtons[2], &m_camButtons[3],
             &m_recordButton, &m_playButton, &m_stopButton, &m_muteButton,
             &m_zoomOutButton, &m_zoomInButton, &m_tempButton };
}

std::array<MyStateButton*, 11> MySkinFrame::ConnectionButtons()
{
    return { &m_addButton, &m_selectModeButton, &m_pairingModeButton,
             &m_camButtons[0], &m_camButtons[1], &m_camButtons[2], &m_camButtons[3],
             &m_playButton, &m_stopButton, &m_muteButton, &m_recordButton };
}

void MySkinFrame::CreateStateButtons()
{
    static_assert(WXSIZEOF(ButtonSpecs) == BUTTON_COUNT &&
                  WXSIZEOF(SkinElementNames::MainButtons) == BUTTON_COUNT,
                  "one entry per logical button");
    const auto buttons = StateButtons();
    for ( size_t i = 0; i < buttons.size(); ++i )
        buttons[i]->Create(this, ButtonSpecs[i].ids, ButtonSpecs[i].tooltip);
}

void MySkinFrame::RegisterWithSkin()
{
    wxSkinDocument* document = wxSkinDocument::Get();
    if ( !document )
        return;
    document->RegisterWindow(SkinElementNames::MainFrame, this);
    const auto buttons = StateButtons();
    for ( size_t i = 0; i < buttons.size(); ++i )
    {
        for ( int state = 0; state < MyStateButton::STATE_COUNT; ++state )
            document->RegisterWindow(SkinElementNames::MainButtons[i].names[state],
                                     buttons[i]->GetButton(state));
    }
    document->ApplySkins();
}

void MySkinFrame::HideOtherLooks()
{
    for ( MyStateButton* button : StateButtons() )
    {
        button->GetButton(1)->Hide();
        button->GetButton(2)->Hide();
    }
}

bool MySkinFrame::AdoptCurrentUser()
{
    wxString user;
    try
    {
        const std::shared_ptr<ISkype> skype = m_connection->GetSkype();
        if ( !skype )
            return false;
        user = skype->CurrentUserHandle();
    }
    catch ( const SkypeError& )
    {
        return false; // not attached yet; the user stays as it was
    }
    if ( user == g_currentUser )
        return false;
    g_currentUser = user;
    return true;
}

wxString MySkinFrame::BesideProgram(const wxString& suffix) const
{
    if ( m_setup.programDirectory.empty() )
        return SkinPathBesideProgram(suffix);
    return m_setup.programDirectory + suffix;
}

// The connection watchdog.
void MySkinFrame::OnStatusTimer(wxTimerEvent& WXUNUSED(event))
{
    if ( !m_connection )
        return;
    if ( m_connection->IsAttached() )
    {
        if ( m_taskBarIconConnecting )
            EnterAttachedState();
    }
    else
    {
        m_connection->Reattach();
        if ( m_taskBarIcon )
            EnterUnattachedState();
    }
}

// The icons are deleted later, not at once: a tick can come while the icon's
// own menu is open, and that menu returns into the icon.
void MySkinFrame::EnterAttachedState()
{
    m_taskBarIconConnecting->RemoveIcon();
    m_taskBarIconConnecting->Destroy();
    m_taskBarIconConnecting = nullptr;
    if ( !m_taskBarIcon )
        m_taskBarIcon = new MyTaskBarIcon(this);
    m_taskBarIcon->ShowPicture(BesideProgram(wxString(MainSkinFolder) + "/CorvaneIcon.ico"),
                               "VantorVideo");

    // A user who was not known at start-up, or another one after the client
    // came back, has gateways of their own.
    if ( AdoptCurrentUser() )
        LoadGateways();

    // The idle looks first, so that the enabling reaches the buttons that
    // stay shown, not looks that are hidden right after.
    for ( MyStateButton* button : ConnectionButtons() )
        button->SetState(0);
    for ( MyStateButton* button : { &m_addButton, &m_selectModeButton, &m_pairingModeButton,
                                    &m_camButtons[0], &m_camButtons[1], &m_camButtons[2],
                                    &m_camButtons[3], &m_muteButton } )
        EnableShown(*button, true);
    for ( MyStateButton* button : { &m_playButton, &m_stopButton, &m_recordButton } )
        EnableShown(*button, false);

    // Gateways report as soon as the client attaches, often before this tick:
    // what they reported must not look offline.
    if ( m_onlineMask != 0 || m_selectedCamera != 0 )
        UpdateCameraButtons();
}

void MySkinFrame::EnterUnattachedState()
{
    m_taskBarIcon->RemoveIcon();
    m_taskBarIcon->Destroy();
    m_taskBarIcon = nullptr;
    if ( !m_taskBarIconConnecting )
        m_taskBarIconConnecting = new MyTaskBarIconConnecting(this);
    m_taskBarIconConnecting->ShowPicture(
        BesideProgram(wxString(MainSkinFolder) + "/CorvaneIconConnecting.ico"),
        "VantorVideo Connecting");

    for ( MyStateButton* button : ConnectionButtons() )
    {
        button->SetState(0);
        EnableShown(*button, false);
    }
}

void MySkinFrame::OnAdd(wxCommandEvent& WXUNUSED(event))
{
    OpenUserContactFrame();
}

void MySkinFrame::OpenUserContactFrame()
{
    // The add button can show its idle look again after the connection came
    // back while the window is open; one window at a time all the same.
    if ( m_addButton.GetState() == 2 || m_contactWindow.IsOpen() )
        return;
    m_addButton.SetState(2);
    m_contactWindow.Open();
}

wxTopLevelWindow* MySkinFrame::CreateUserContactFrame()
{
    return NewUserContactWindow(m_connection.get(), this);
}

void MySkinFrame::OnChildFrameClosed(wxCommandEvent& WXUNUSED(event))
{
    if ( m_contactWindow.OnWindowClosed() )
        m_addButton.SetState(0);
}

// Camera selection and pairing.

void MySkinFrame::UpdateCameraButtons()
{
    if ( m_selectedCamera != 0 )
    {
        if ( !IsGateway(g_callPartner) )
        {
            for ( MyStateButton& camera : m_camButtons )
            {
                camera.SetState(0);
                EnableShown(camera, false);
            }
            return;
        }
        if ( m_taskBarIcon )
            m_taskBarIcon->RestoreFrame();
    }

    m_selectModeButton.SetState(m_pairingMode ? 0 : 2);
    m_pairingModeButton.SetState(m_pairingMode ? 2 : 0);

    for ( int camera = 1; camera <= 4; ++camera )
    {
        const int bit = CameraBit(camera);
        int state = 0;
        if ( m_onlineMask & bit )
            state = m_selectedCamera == bit ? 2 : 1;
        m_camButtons[camera - 1].SetState(state);
    }

    // Without a selection every camera is usable: the looks shown from now on
    // are enabled, not the ones just hidden.
    if ( m_selectedCamera == 0 )
        EnableShownCameraButtons();
}

void MySkinFrame::EnableShownCameraButtons()
{
    for ( MyStateButton& camera : m_camButtons )
        EnableShown(camera, true);
}

void MySkinFrame::StartTimer(int id)
{
    m_timer.SetOwner(this, id);
    m_timer.Start(static_cast<int>(m_setup.blinkPeriod.count()), wxTIMER_CONTINUOUS);
}

void MySkinFrame::OnCameraClick(wxCommandEvent& event)
{
    const int camera = (event.GetId() - ID_CAM1) % 4 + 1;
    if ( m_playState != 0 || !m_connection )
        return;

    if ( m_pairingMode )
    {
        if ( m_timer.IsRunning() )
            return;
        bool (CSkypeCOMThread::*const pairers[])() = {
            &CSkypeCOMThread::SendCamPairing1, &CSkypeCOMThread::SendCamPairing2,
            &CSkypeCOMThread::SendCamPairing3, &CSkypeCOMThread::SendCamPairing4 };
        if ( !(m_connection.get()->*pairers[camera - 1])() )
            return;
        StartTimer(ID_PAIRING_TICK1 + camera - 1);
        for ( int other = 1; other <= 4; ++other )
        {
            if ( other != camera )
                EnableShown(m_camButtons[other - 1], false);
        }
        Refresh();
        return;
    }

    if ( m_onlineMask & CameraBit(camera) )
    {
        void (CSkypeCOMThread::*const selectors[])() = {
            &CSkypeCOMThread::SendCam1, &CSkypeCOMThread::SendCam2,
            &CSkypeCOMThread::SendCam3, &CSkypeCOMThread::SendCam4 };
        (m_connection.get()->*selectors[camera - 1])();
    }
}

void MySkinFrame::OnPairingTick(wxTimerEvent& event)
{
    const int camera = event.GetId() - ID_PAIRING_TICK1 + 1;
    const int state = g_blinkCounter % 2;
    ++g_blinkCounter;
    m_camButtons[camera - 1].SetState(state);

    if ( g_blinkCounter >= PAIRING_TICKS )
    {
        g_blinkCounter = 0;
        m_timer.Stop();
        m_pairingMode = 0;
        EnableShownCameraButtons();
        ShowUserMessage("Pairing failed.  Please try again.");
        UpdateCameraButtons();
    }
}

void MySkinFrame::OnSelectMode(wxCommandEvent& WXUNUSED(event))
{
    m_timer.Stop();
    g_blinkCounter = 0;
    m_pairingMode = 0;
    EnableShownCameraButtons();
    UpdateCameraButtons();
}

void MySkinFrame::OnPairingMode(wxCommandEvent& WXUNUSED(event))
{
    m_pairingMode = 1;
    UpdateCameraButtons();
}

void MySkinFrame::OnCameraStatus(wxCommandEvent& event)
{
    const bool wasPairing = m_pairingMode != 0;
    m_onlineMask = event.GetInt();
    if ( wasPairing )
    {
        m_timer.Stop();
        g_blinkCounter = 0;
        m_pairingMode = 0;
        EnableShownCameraButtons();
    }
    UpdateCameraButtons();
}

void MySkinFrame::OnCameraSelected(wxCommandEvent& event)
{
    m_selectedCamera = event.GetInt();
    ReturnToIdlePlayback();
    if ( m_selectedCamera == 0 )
        m_onlineMask = 0;
    UpdateCameraButtons();
}

void MySkinFrame::OnCallInProgress(wxCommandEvent& WXUNUSED(event))
{
    if ( !m_connection )
        return;
    try
    {
        const std::shared_ptr<ISkype> skype = m_connection->GetSkype();
        const std::shared_ptr<ICallCollection> calls = skype ? skype->ActiveCalls() : nullptr;
        if ( !calls || calls->Count() < 1 )
            return;
        if ( const std::shared_ptr<ICall> call = calls->Item(1) )
            g_callPartner = call->PartnerHandle();
    }
    catch ( const SkypeError& )
    {
        // the partner stays as it was
    }
}

// Recording, playback and audio.

void MySkinFrame::ReturnToIdlePlayback()
{
    m_playButton.SetState(0);
    m_recordButton.SetState(0);
    m_timer.Stop();
    m_playState = 0;
}

void MySkinFrame::OnRecord(wxCommandEvent& WXUNUSED(event))
{
    if ( m_onlineMask != 0 && m_playState == 0 && m_connection )
        m_connection->SendRecord();
}

void MySkinFrame::OnPlay(wxCommandEvent& WXUNUSED(event))
{
    if ( m_onlineMask == 0 || m_playButton.GetState() == 2 || m_playState != 0 )
        return;
    m_playButton.SetState(2);
    if ( m_connection )
        m_connection->SendPlay();
}

void MySkinFrame::OnStop(wxCommandEvent& WXUNUSED(event))
{
    if ( m_onlineMask != 0 && m_connection )
        m_connection->SendStop();
}

void MySkinFrame::OnMute(wxCommandEvent& WXUNUSED(event))
{
    if ( m_connection )
        m_connection->SendMute(m_muteButton.GetState() == 0);
}

void MySkinFrame::OnMuteDone(wxCommandEvent& event)
{
    m_muteReply = event.GetInt();
    if ( m_muteReply == 0 )
        m_muteButton.SetState(1);
    else if ( m_muteReply == 1 )
        m_muteButton.SetState(0);
}

void MySkinFrame::OnPlaySent(wxCommandEvent& WXUNUSED(event))
{
    m_playState = 1;
    StartTimer(ID_PLAY_BLINK);
}

void MySkinFrame::OnRecordSent(wxCommandEvent& WXUNUSED(event))
{
    m_playState = 2;
    StartTimer(ID_RECORD_BLINK);
}

void MySkinFrame::OnPlayBlink(wxTimerEvent& WXUNUSED(event))
{
    g_blinkCounter = g_blinkCounter == 0 ? 1 : 0;
    m_playButton.SetState(g_blinkCounter);
}

void MySkinFrame::OnRecordBlink(wxTimerEvent& WXUNUSED(event))
{
    g_blinkCounter = g_blinkCounter == 0 ? 1 : 0;
    m_recordButton.SetState(g_blinkCounter);
}

void MySkinFrame::OnMediaStopped(wxCommandEvent& WXUNUSED(event))
{
    ReturnToIdlePlayback();
}
