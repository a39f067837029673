/*
 * Connects the control panel's clicks, gateway replies and timer ticks to the looks model and the
 * messaging connection. Start-up runs in two halves: the constructor makes the buttons and the
 * connection, then the settled hook applies the skin, loads the gateways, starts the watchdog and
 * shows the panel. After that a handler typically lets m_looks interpret the event, sends a
 * command through m_connection if one is due, and calls ShowLooks to put the result on the
 * buttons. Pairing ticks and the play and record blinking share m_timer, so starting one of them
 * ends another. The watchdog uses the tray icon that exists as its record of the last known
 * connection state.
 */
#include "panel/MySkinFrame.h"

#include "app/GatewayStore.h"
#include "app/SkinElementNames.h"
#include "app/Startup.h"
#include "app/UserMessage.h"
#include "panel/TaskBarIcons.h"
#include "panel/VideoDisplayWindow.h"
#include "skin/SkinButton.h"
#include "skin/SkinDocument.h"
#include "messaging/GatewayProtocol.h"
#include "messaging/MessagingConnection.h"
#include "messaging/sim/SimFactory.h"
#include "windows/VideoWindow.h"
#include "windows/WindowIds.h"

#include <wx/config.h>

using namespace WindowIds;

// The camera range is decoded by arithmetic in OnCameraClick, and the four pairing ticks in
// OnPairingTick, so the ids within each group must stay consecutive.
wxBEGIN_EVENT_TABLE(MySkinFrame, wxSkinSimpleFrame)
    EVT_COMMAND_RANGE(PanelCamera1, PanelCamera1Online + 3, wxEVT_BUTTON, MySkinFrame::OnCameraClick)
    EVT_BUTTON(PanelSelectMode, MySkinFrame::OnSelectMode)
    EVT_BUTTON(PanelPairingMode, MySkinFrame::OnPairingMode)
    EVT_BUTTON(PanelRecord, MySkinFrame::OnRecord)
    EVT_BUTTON(PanelPlay, MySkinFrame::OnPlay)
    EVT_BUTTON(PanelStop, MySkinFrame::OnStop)
    EVT_BUTTON(PanelMute, MySkinFrame::OnMute)
    EVT_BUTTON(PanelAdd, MySkinFrame::OnAdd)
    EVT_TIMER(PanelPairingTick1, MySkinFrame::OnPairingTick)
    EVT_TIMER(PanelPairingTick1 + 1, MySkinFrame::OnPairingTick)
    EVT_TIMER(PanelPairingTick1 + 2, MySkinFrame::OnPairingTick)
    EVT_TIMER(PanelPairingTick1 + 3, MySkinFrame::OnPairingTick)
    EVT_TIMER(PanelPlayBlink, MySkinFrame::OnPlayBlink)
    EVT_TIMER(PanelRecordBlink, MySkinFrame::OnRecordBlink)
    EVT_TIMER(PanelWatchdog, MySkinFrame::OnStatusTimer)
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

// Both paths begin with a slash because BesideProgram joins them to the program's folder without
// adding a separator.
const char* const MainSkinFolder = "/skinfiles/MiniVantorSkin";
const char* const UserContactSkinFile = "/skinfiles/MiniVantorUserContactSkin/skin.xml";

// One logical button: its tooltip and, per look, its window id. Its skin
// names stand at the same place in SkinElementNames::MainButtons.
struct StateButtonSpec
{
    // A look whose id is wxID_ANY matches no button entry of the event table, so a click on it
    // reaches no handler here. Two looks may share an id: the first two of Mute both lead to
    // OnMute.
    const char* tooltip;
    wxWindowID ids[MyStateButton::StateCount];
};

// In PanelButton order.
const StateButtonSpec ButtonSpecs[] = {
    { IMessagingClient::DesktopAddGatewayTooltip, { PanelAdd, wxID_ANY, PanelAddWindowOpen } },
    { "Select mode", { PanelSelectMode, wxID_ANY, PanelSelectMode } },
    { "Pairing mode", { PanelPairingMode, wxID_ANY, PanelPairingMode } },
    { "Camera 1", { PanelCamera1, PanelCamera1Online, PanelCamera1Selected } },
    { "Camera 2", { PanelCamera1 + 1, PanelCamera1Online + 1, PanelCamera1Selected + 1 } },
    { "Camera 3", { PanelCamera1 + 2, PanelCamera1Online + 2, PanelCamera1Selected + 2 } },
    { "Camera 4", { PanelCamera1 + 3, PanelCamera1Online + 3, PanelCamera1Selected + 3 } },
    { "Record", { PanelRecord, wxID_ANY, wxID_ANY } },
    { "Play", { PanelPlay, wxID_ANY, wxID_ANY } },
    { "Stop", { PanelStop, wxID_ANY, wxID_ANY } },
    { "Mute", { PanelMute, PanelMute, wxID_ANY } },
    { "zoom out", { wxID_ANY, wxID_ANY, wxID_ANY } },
    { "zoom in", { wxID_ANY, wxID_ANY, wxID_ANY } },
    { "", { wxID_ANY, wxID_ANY, wxID_ANY } },
};

} // anonymous namespace

// The initializers depend on the order of the members in the class: BesideProgram reads m_setup,
// and the contact window session keeps a reference to the store in m_gateways, so both must be
// declared before m_contactWindow. The function given to m_looks reads m_callPartner at the time
// it is called, so it follows later changes of the partner.
MySkinFrame::MySkinFrame(wxWindow* parent, wxWindowID id, const wxString& title,
                         const wxImage& skin, const wxPoint& pos, const wxSize& size, long style,
                         const wxString& name, const MySkinFrameSetup& setup)
    : wxSkinSimpleFrame(parent, id, title, skin, pos, size, style, name),
      m_setup(setup),
      m_gateways(setup.gatewayStore ? setup.gatewayStore : std::make_shared<GatewayStore>()),
      m_looks([this] { return m_gateways->IsGateway(m_callPartner); }),
      m_contactWindow(BesideProgram(UserContactSkinFile), *m_gateways,
                      [this](const std::shared_ptr<wxSkinDocument>& skin)
                      { return CreateUserContactFrame(skin); }),
      m_timer(this, PanelPairingTick1),
      m_statusTimer(this, PanelWatchdog)
{
    SetSkinDocument(m_setup.skinDocument ? m_setup.skinDocument
                                         : std::make_shared<wxSkinDocument>());
    CreateStateButtons();

    const ClientFactory factory = m_setup.clientFactory ? m_setup.clientFactory
                                                      : MakeDefaultClientFactory(ShowUserMessage);
    // The hooks hold a bare pointer to the panel, so the connection must not outlive it; the
    // destructor resets the connection first for that reason.
    ConnectionHooks hooks{ [this](const wxString& handle) { return m_gateways->IsGateway(handle); },
                           ShowUserMessage,
                           [this](int settledStatus) { OnConnectionSettled(settledStatus); } };
    // OnConnectionSettled goes through m_connection, so the settled hook must not run before this
    // assignment is complete.
    m_connection = std::make_unique<MessagingConnection>(this, factory, std::move(hooks),
                                                         m_setup.connectionTiming,
                                                         m_setup.connectionClock);
}

void MySkinFrame::OnConnectionSettled(int settledStatus)
{
    // Only a refusal ends the start-up. With any other unattached status the panel still comes up,
    // and the watchdog then tries to reattach.
    if ( !m_connection->IsAttached() && settledStatus == AttachRefused )
    {
        // A client that names its reason itself has told the user already.
        const wxString refusal = m_connection->GetClient()->RefusalMessage();
        if ( !refusal.empty() )
            ShowUserMessage(refusal);
        // Destroyed at the next idle time, which ends the program.
        Close(false);
        return;
    }
    m_connection->StartKeepAlive();
    NameGatewayAccounts();

    // The success event of the attachment usually arrives only after the
    // settling reads, so the client is asked whether it knows its user yet.
    AdoptCurrentUser();

    // Both icons are made whatever the status is. The first watchdog tick therefore always finds
    // the one that does not fit, and enters the attached or the unattached state, which removes it
    // and gives the other its picture.
    m_taskBarIcon = new MyTaskBarIcon(this);
    m_taskBarIconConnecting = new MyTaskBarIconConnecting(this);

    // The skin is applied before Show so that the panel is styled when it first appears. Load
    // comes after AdoptCurrentUser because the list belongs to the store's current user.
    RegisterWithSkin();
    m_gateways->Load();
    m_statusTimer.Start(static_cast<int>(m_setup.watchdogPeriod.count()), wxTIMER_CONTINUOUS);
    Show(true);
    Refresh(true);
}

// The add button says what kind of account a gateway is, as the client names it.
void MySkinFrame::NameGatewayAccounts()
{
    const std::shared_ptr<IMessagingClient> client = m_connection->GetClient();
    if ( !client )
        return;
    const wxString tooltip = client->AddGatewayTooltip();
    const MyStateButton& add = GetAddButton();
    // Each look is a window of its own, so the tooltip has to be set on all of them or it would
    // change with the look.
    for ( int look = 0; look < MyStateButton::StateCount; ++look )
    {
        if ( wxWindow* button = add.GetButton(look) )
            button->SetToolTip(tooltip);
    }
}

MySkinFrame::~MySkinFrame()
{
    // The connection goes while the panel's members are still whole, since its hooks reach the
    // gateway store and the panel itself.
    if ( m_connection )
    {
        m_connection->StopKeepAlive();
        m_connection.reset();
    }
    // Set returns the configuration object that was installed until now, and the caller then owns
    // it. The program's global configuration thus ends with the panel; deleting null is harmless
    // when there was none.
    delete wxConfigBase::Set(nullptr);

    m_contactWindow.EndWithOwner();

    // Either icon may be null, depending on the last state entered. They are deleted at once here,
    // unlike in the watchdog's state changes, so that neither outlives the frame it was made for.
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

void MySkinFrame::CreateStateButtons()
{
    // The tables and m_buttons are matched by index alone, so a new PanelButton value needs an
    // entry at the same place in both tables. The check catches a missing entry but not a wrong
    // order.
    static_assert(WXSIZEOF(ButtonSpecs) == PanelButtonCount &&
                  WXSIZEOF(SkinElementNames::MainButtons) == PanelButtonCount,
                  "one entry per logical button");
    for ( size_t i = 0; i < m_buttons.size(); ++i )
        m_buttons[i].Create(this, ButtonSpecs[i].ids, ButtonSpecs[i].tooltip);
}

void MySkinFrame::RegisterWithSkin()
{
    wxSkinDocument* document = GetSkinDocument().get();
    document->RegisterWindow(SkinElementNames::MainFrame, this);
    for ( size_t i = 0; i < m_buttons.size(); ++i )
    {
        for ( int look = 0; look < MyStateButton::StateCount; ++look )
            document->RegisterWindow(SkinElementNames::MainButtons[i].names[look],
                                     m_buttons[i].GetButton(look));
    }
    // Comes last, so that the frame and all looks of the buttons are registered under their skin
    // names when the skins are applied.
    document->ApplySkins();
}

// Enabling a look that already is, or disabling one that already is not,
// changes nothing.
void MySkinFrame::ShowLooks()
{
    // The changes are taken from the model once per call, so a handler must change the model
    // before it calls ShowLooks.
    const PanelLooksChanges changes = m_looks.TakeChanges();
    if ( changes.bringPanelBack && m_taskBarIcon )
        m_taskBarIcon->RestoreFrame();
    // A button switches its look only where the model marked a change, while the enabled state is
    // written for all looks on each call.
    for ( size_t i = 0; i < m_buttons.size(); ++i )
    {
        const auto button = static_cast<PanelButton>(i);
        if ( changes.looksSet[i] )
            m_buttons[i].SetState(m_looks.GetLook(button));
        for ( int look = 0; look < MyStateButton::StateCount; ++look )
            m_buttons[i].GetButton(look)->Enable(m_looks.IsLookEnabled(button, look));
    }
}

// True only when the client names a user different from the store's. The caller must then load the
// gateways, because SetUser is followed by no Load here. No client, a MessagingError or the same
// user gives false and leaves the store alone.
bool MySkinFrame::AdoptCurrentUser()
{
    wxString user;
    try
    {
        const std::shared_ptr<IMessagingClient> client = m_connection->GetClient();
        if ( !client )
            return false;
        user = client->CurrentUserHandle();
    }
    catch ( const MessagingError& )
    {
        return false; // not attached yet; the user stays as it was
    }
    if ( user == m_gateways->GetUser() )
        return false;
    m_gateways->SetUser(user);
    return true;
}

wxString MySkinFrame::BesideProgram(const wxString& suffix) const
{
    // With a programDirectory of "/opt/panel", the suffix "/skinfiles/x" gives
    // "/opt/panel/skinfiles/x".
    if ( m_setup.programDirectory.empty() )
        return SkinPathBesideProgram(suffix);
    return m_setup.programDirectory + suffix;
}

void MySkinFrame::StartTimer(int id)
{
    // The id chooses which handler gets the ticks. Starting a running wxTimer restarts it, so
    // whatever it was timing before ends here.
    m_timer.SetOwner(this, id);
    m_timer.Start(static_cast<int>(m_setup.blinkPeriod.count()), wxTIMER_CONTINUOUS);
}

// The connection watchdog.
void MySkinFrame::OnStatusTimer(wxTimerEvent& WXUNUSED(event))
{
    if ( !m_connection )
        return;
    // The state is entered only while the other state's icon still exists, so it happens once per
    // change and not at each tick. Reattach, in contrast, is called at each tick that finds the
    // connection lost.
    if ( m_connection->IsAttached() )
    {
        if ( m_taskBarIconConnecting )
            EnterAttachedState();
    }
    else if ( m_connection->IsRefusedForGood() )
    {
        // Told with its reason by the client; like a refusal at start-up.
        m_statusTimer.Stop();
        // Close only schedules the destruction of the frame, so the timer is stopped first;
        // otherwise another tick could come in between.
        Close(false);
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
    // Needs the connecting icon to exist, which OnStatusTimer checks before calling.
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
        m_gateways->Load();

    m_looks.ShowAttached();
    ShowLooks();
}

void MySkinFrame::EnterUnattachedState()
{
    // Needs the normal icon to exist, as checked by OnStatusTimer. The user and the loaded
    // gateways are kept while the connection is away.
    m_taskBarIcon->RemoveIcon();
    m_taskBarIcon->Destroy();
    m_taskBarIcon = nullptr;
    if ( !m_taskBarIconConnecting )
        m_taskBarIconConnecting = new MyTaskBarIconConnecting(this);
    m_taskBarIconConnecting->ShowPicture(
        BesideProgram(wxString(MainSkinFolder) + "/CorvaneIconConnecting.ico"),
        "VantorVideo Connecting");

    m_looks.ShowUnattached();
    ShowLooks();
}

// The user-contact window.

void MySkinFrame::OnAdd(wxCommandEvent& WXUNUSED(event))
{
    OpenUserContactFrame();
}

void MySkinFrame::OpenUserContactFrame()
{
    // The add button can show its idle look again after the connection came
    // back while the window is open; one window at a time all the same.
    if ( m_looks.IsAddWindowOpen() || m_contactWindow.IsOpen() )
        return;
    m_looks.ShowAddWindowOpen();
    ShowLooks();
    m_contactWindow.Open();
}

wxTopLevelWindow* MySkinFrame::CreateUserContactFrame(const std::shared_ptr<wxSkinDocument>& skin)
{
    // Called through the session's window maker when the window is opened, not during
    // construction, so an override in a derived class takes effect.
    return NewUserContactWindow(m_connection.get(), *m_gateways, skin, this);
}

void MySkinFrame::OnChildFrameClosed(wxCommandEvent& WXUNUSED(event))
{
    // A stray close event must not reset the add button. When the session did end, it has already
    // reloaded the gateway list.
    if ( !m_contactWindow.OnWindowClosed() )
        return;
    m_looks.ShowAddIdle();
    ShowLooks();
}

// Camera selection and pairing.

void MySkinFrame::OnCameraClick(wxCommandEvent& event)
{
    // Maps the ids of a camera's looks to its number: PanelCamera1 + 2 gives 2 % 4 + 1 = 3.
    // PanelCamera1Online + 2 gives 3 as well only if the online ids start a multiple of four above
    // PanelCamera1.
    const int camera = (event.GetId() - PanelCamera1) % 4 + 1;
    if ( !m_connection )
        return;
    switch ( m_looks.CameraClick(camera, m_timer.IsRunning()) )
    {
        case CameraCommand::None:
            break;
        case CameraCommand::Select:
            m_connection->SendCamera(camera);
            break;
        case CameraCommand::Pair:
            // When the pairing command is not sent, neither the timer nor the pairing look starts,
            // so no failure message can follow.
            if ( !m_connection->SendCameraPairing(camera) )
                break;
            // The timer id carries the camera: camera 3 ticks as PanelPairingTick1 + 2, which
            // OnPairingTick turns back into 3.
            StartTimer(PanelPairingTick1 + camera - 1);
            m_looks.PairingStarted(camera);
            ShowLooks();
            Refresh();
            break;
    }
}

void MySkinFrame::OnPairingTick(wxTimerEvent& event)
{
    const bool failed = m_looks.PairingTick(event.GetId() - PanelPairingTick1 + 1);
    // Stopped before the message is shown, so that no further tick can report the same failure
    // again.
    if ( failed )
        m_timer.Stop();
    ShowLooks();
    if ( !failed )
        return;
    ShowUserMessage("Pairing failed.  Please try again.");
    m_looks.UpdateCameras();
    ShowLooks();
}

void MySkinFrame::OnSelectMode(wxCommandEvent& WXUNUSED(event))
{
    m_timer.Stop(); // whatever it was timing
    m_looks.ChooseSelectMode();
    ShowLooks();
}

void MySkinFrame::OnPairingMode(wxCommandEvent& WXUNUSED(event))
{
    m_looks.ChoosePairingMode();
    ShowLooks();
}

void MySkinFrame::OnCameraStatus(wxCommandEvent& event)
{
    // Outside pairing mode the timer may be blinking play or record, which a camera status must
    // not interrupt.
    if ( m_looks.IsPairingMode() )
        m_timer.Stop();
    m_looks.CameraStatus(event.GetInt());
    ShowLooks();
}

void MySkinFrame::OnCameraSelected(wxCommandEvent& event)
{
    m_timer.Stop();
    m_looks.CameraSelected(event.GetInt());
    ShowLooks();
    // Zero means that no camera is selected, and the video windows then keep the number they have.
    if ( const int camera = m_looks.GetSelectedCameraNumber() )
        NameCameraInVideoWindows(camera);
}

std::shared_ptr<VideoDisplay> MySkinFrame::OpenVideo(const wxString& gateway)
{
    // A call may come before the panel has settled and learnt who the user is.
    if ( AdoptCurrentUser() )
        m_gateways->Load();
    if ( !m_gateways->IsGateway(gateway) )
        return nullptr;
    // With no camera selected the window is named for camera 1; with camera 3 selected, for 3.
    const int camera = m_looks.GetSelectedCameraNumber();
    return VideoDisplayWindow::Open(this, BesideProgram(VideoWindow::SkinFile), gateway, camera ? camera : 1);
}

// The video comes from the gateway that commands go to, whose camera this is.
void MySkinFrame::NameCameraInVideoWindows(int camera)
{
    // The list holds all top-level windows of the program, so the cast picks out the video
    // windows. They all get the same number.
    for ( wxWindow* window : wxTopLevelWindows )
        if ( auto* video = dynamic_cast<VideoWindow*>(window) )
            video->SetCamera(camera);
}

void MySkinFrame::OnCallInProgress(wxCommandEvent& WXUNUSED(event))
{
    if ( !m_connection )
        return;
    try
    {
        const std::shared_ptr<IMessagingClient> client = m_connection->GetClient();
        const std::shared_ptr<ICallCollection> calls = client ? client->ActiveCalls() : nullptr;
        if ( !calls || calls->Count() < 1 )
            return;
        // The collection counts from one, so this is the first call. The partner decides what the
        // gateway check given to m_looks answers.
        if ( const std::shared_ptr<ICall> call = calls->Item(1) )
            m_callPartner = call->PartnerHandle();
    }
    catch ( const MessagingError& )
    {
        // the partner stays as it was
    }
}

// Recording, playback and audio.

void MySkinFrame::OnRecord(wxCommandEvent& WXUNUSED(event))
{
    // RecordClick stands first so that the model sees the click even when there is no connection.
    if ( m_looks.RecordClick() && m_connection )
        m_connection->SendRecord();
}

void MySkinFrame::OnPlay(wxCommandEvent& WXUNUSED(event))
{
    if ( !m_looks.PlayClick() )
        return;
    ShowLooks();
    if ( m_connection )
        m_connection->SendPlay();
}

void MySkinFrame::OnStop(wxCommandEvent& WXUNUSED(event))
{
    if ( m_looks.StopClick() && m_connection )
        m_connection->SendStop();
}

void MySkinFrame::OnMute(wxCommandEvent& WXUNUSED(event))
{
    // Only the request goes out here. The look changes in OnMuteDone, when the reply says what was
    // done.
    if ( m_connection )
        m_connection->SendMute(m_looks.MuteClickMutes());
}

void MySkinFrame::OnMuteDone(wxCommandEvent& event)
{
    m_looks.MuteDone(event.GetInt());
    ShowLooks();
}

void MySkinFrame::OnPlaySent(wxCommandEvent& WXUNUSED(event))
{
    m_looks.PlaySent();
    // ShowLooks is not called here; the first blink tick calls it, one blinkPeriod later, unless
    // another handler does so sooner.
    StartTimer(PanelPlayBlink);
}

void MySkinFrame::OnRecordSent(wxCommandEvent& WXUNUSED(event))
{
    m_looks.RecordSent();
    StartTimer(PanelRecordBlink);
}

void MySkinFrame::OnPlayBlink(wxTimerEvent& WXUNUSED(event))
{
    m_looks.PlayBlink();
    ShowLooks();
}

void MySkinFrame::OnRecordBlink(wxTimerEvent& WXUNUSED(event))
{
    m_looks.RecordBlink();
    ShowLooks();
}

void MySkinFrame::OnMediaStopped(wxCommandEvent& WXUNUSED(event))
{
    // Ends the blinking before the model is told, so that no later tick can change the stopped
    // look.
    m_timer.Stop();
    m_looks.MediaStopped();
    ShowLooks();
}
