/*
 * Joins a simulated device to the client. The user's messages go in to the device while the
 * contact is online; what the device wants done comes back through the DeviceHost overrides and
 * leaves as chat messages, call statuses and delayed actions. The video starts when the call is
 * answered and is stopped before the call is let go.
 */
#include "messaging/sim/SimGateway.h"

#include "media/LoopbackVideoCall.h"
#include "messaging/sim/SimObjects.h"
#include "messaging/sim/SimClient.h"

SimGateway::SimGateway(SimClient& client, const SimGatewaySetup& setup, const wxString& user)
    : m_client(client),
      m_contact(setup.contact),
      m_user(user),
      m_device(*this, setup)
{
}

SimGateway::~SimGateway()
{
    StopVideo(false);
}

void SimGateway::Greet()
{
    if ( IsOnline() )
        m_device.Greet(m_user);
}

void SimGateway::OnCommand(const wxString& text)
{
    if ( IsOnline() )
        m_device.OnCommand(m_user, text);
}

void SimGateway::Reset()
{
    m_device.Reset();
    StopVideo(false);
    m_call.reset();
}

void SimGateway::After(int delayMs, Action action)
{
    m_client.Later(delayMs, std::move(action));
}

// The client has one user: every message and call is with the signed-in user.
void SimGateway::Say(const wxString&, const wxString& text)
{
    m_client.ReceiveMessage(Handle(), text);
}

void SimGateway::PlaceCall(const wxString&)
{
    m_call = m_client.PlaceCall(Handle());
}

void SimGateway::CallAnswered(const wxString&)
{
    m_client.ChangeCallStatus(m_call, CallInProgress);
    StartVideo();
}

void SimGateway::EndCall(const wxString&)
{
    // The call is released last, since the status change still needs it.
    StopVideo(false);
    m_client.ChangeCallStatus(m_call, CallFinished);
    m_call.reset();
}

void SimGateway::Perform(DeviceAction action, int camera, std::function<void(bool)> done)
{
    // A running video switches at once; the base class then gets the action and its callback in
    // either case.
    if ( action == DeviceAction::SelectCamera && m_video )
        m_video->SelectCamera(camera);
    DeviceHost::Perform(action, camera, std::move(done));
}

void SimGateway::StartVideo()
{
    m_display = m_client.OpenVideo(Handle());
    if ( !m_display )
        return;
    LoopbackVideoHooks hooks;
    // The weak pointer keeps the hook from prolonging the display's life; a first frame that comes
    // too late is dropped.
    hooks.firstFrame = [display = std::weak_ptr<VideoDisplay>(m_display)]
    {
        if ( const std::shared_ptr<VideoDisplay> shown = display.lock() )
            shown->FirstFrame();
    };
    // A failure ends the video but leaves the call's status as it is.
    hooks.failed = [this](const std::string&) { StopVideo(false); };
    m_display->closedByUser = [this] { OnDisplayClosedByUser(); };
    m_video = std::make_unique<LoopbackVideoCall>(VideoSenderSettings(), hooks, m_display->TakeSink());
    // Carries over a camera chosen before the call was answered.
    if ( m_device.SelectedCamera() > 0 )
        m_video->SelectCamera(m_device.SelectedCamera());
}

void SimGateway::StopVideo(bool displayClosedByUser)
{
    // m_display is emptied before CallEnded runs, so a nested StopVideo would find nothing left to
    // end.
    m_video.reset();
    const std::shared_ptr<VideoDisplay> display = std::move(m_display);
    if ( display && !displayClosedByUser )
        display->CallEnded();
}

// Closing the video hangs up, as in a call program.
void SimGateway::OnDisplayClosedByUser()
{
    // The display is forgotten here, so the StopVideo(false) inside EndCall does not report the
    // end to a display the user has already closed.
    StopVideo(true);
    if ( m_call )
        EndCall(m_user);
}
