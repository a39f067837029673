/*
 * Plays a camera device by answering command texts with chat messages and call changes sent
 * through the client. What it sends or changes later goes through Later, which ties the action to
 * the current session, so Reset cancels everything pending by changing one counter. WhileMediaRuns
 * adds a second counter for the recording or playback under way. Greet starts the loop of
 * announcements and the call, and the first command ends that loop.
 */
#include "skype/sim/SimGateway.h"

#include "skype/GatewayProtocol.h"
#include "skype/sim/SimObjects.h"
#include "skype/sim/SimSkype.h"

SimGateway::SimGateway(SimSkype& client, const SimGatewaySetup& setup)
    : m_client(client),
      m_setup(setup),
      m_camerasOnline(setup.camerasOnline)
{
}

void SimGateway::Later(int delayMs, std::function<void()> action)
{
    // Captured now and compared when the action is due: Reset changes m_session, so an action from
    // before it does nothing.
    const unsigned session = m_session;
    m_client.Later(delayMs, [this, session, action]
    {
        if ( session == m_session )
            action();
    });
}

void SimGateway::Say(const wxString& text, int delayMs)
{
    Later(delayMs, [this, text] { m_client.ReceiveMessage(Handle(), text); });
}

wxString SimGateway::StatusText() const
{
    // The camera mask goes out as a decimal number: cameras 1 and 3 online give 1 + 4 = 5.
    return wxString::Format("%s %d", GatewayReplyText::CameraStatus, m_camerasOnline);
}

void SimGateway::Greet()
{
    if ( !IsOnline() )
        return;
    Later(m_setup.greetingDelayMs, [this] { Announce(); });
}

// A real device keeps announcing itself until its user talks to it, so that a
// program that starts listening to it late still hears it.
void SimGateway::Announce()
{
    m_client.ReceiveMessage(Handle(), StatusText());
    if ( !m_callUnderWay )
        StartCall();
    if ( m_setup.greetingRepeatMs > 0 )
        Later(m_setup.greetingRepeatMs, [this]
        {
            // Checked when the repeat is due, so a command that arrives in between still ends the
            // loop.
            if ( !m_spokenTo )
                Announce();
        });
}

void SimGateway::StartCall()
{
    // Set before the delays, so a greeting repeated during them does not place a second call.
    m_callUnderWay = true;
    Later(m_setup.replyDelayMs, [this]
    {
        m_call = m_client.PlaceCall(Handle());
        // With the default delay of 300 ms the call rings 300 ms after the greeting and is in
        // progress after 600 ms.
        Later(m_setup.replyDelayMs, [this]
        {
            m_client.ChangeCallStatus(m_call, SkypeCallInProgress);
            if ( m_setup.callLengthMs > 0 )
                Later(m_setup.callLengthMs, [this]
                {
                    m_client.ChangeCallStatus(m_call, SkypeCallFinished);
                    m_call.reset();
                    m_callUnderWay = false;
                });
        });
    });
}

void SimGateway::OnCommand(const wxString& text)
{
    if ( !IsOnline() )
        return;
    // Any text counts, even one that matches no command below and gets no answer.
    m_spokenTo = true;
    for ( int camera = 1; camera <= 4; ++camera )
    {
        if ( text == GatewayCommand::Camera(camera) )
            return SelectCamera(camera);
        if ( text == GatewayCommand::CameraPairing(camera) )
            return PairCamera(camera);
    }
    if ( text == GatewayCommand::Record )
        Record();
    else if ( text == GatewayCommand::Play )
        Play();
    else if ( text == GatewayCommand::Stop )
        Stop();
    else if ( text == GatewayCommand::MuteOn )
        Reply(GatewayReplyText::MuteOnDone);
    else if ( text == GatewayCommand::MuteOff )
        Reply(GatewayReplyText::MuteOffDone);
}

void SimGateway::SelectCamera(int camera)
{
    // An offline camera cannot be shown; the device stays silent.
    if ( m_camerasOnline & (1 << (camera - 1)) )
        Reply(GatewayReplyText::CameraSelected(camera));
}

void SimGateway::PairCamera(int camera)
{
    if ( !m_setup.pairingAnswers )
        return;
    Later(m_setup.pairingDelayMs, [this, camera]
    {
        // Pairing adds a bit: mask 3 becomes 7 when camera 3 is paired, and pairing a camera
        // already online changes nothing.
        m_camerasOnline |= 1 << (camera - 1);
        m_client.ReceiveMessage(Handle(), StatusText());
    });
}

void SimGateway::Record()
{
    if ( m_setup.sdCard == SimSdCard::Absent )
        return Reply(GatewayReplyText::NoSdCard);
    if ( m_sdFull )
        return Reply(GatewayReplyText::SdCardFull);

    // Changes m_media, so the end still pending for an earlier recording or playback is dropped.
    EndMedia();
    m_recording = true;
    Reply(GatewayReplyText::RecordSent);
    // Both timers may wait for the same recording. The one due first ends it, which cancels the
    // other: by default the full card at 5000 ms comes before the limit at 7200000 ms.
    if ( m_setup.sdCard == SimSdCard::FillsUp )
        WhileMediaRuns(m_setup.sdFullAfterMs, [this]
        {
            m_sdFull = true;
            m_client.ReceiveMessage(Handle(), GatewayReplyText::SdCardFull);
        });
    WhileMediaRuns(m_setup.recordLimitMs, [this]
    {
        m_client.ReceiveMessage(Handle(), GatewayReplyText::RecordLimitReached);
    });
}

void SimGateway::Play()
{
    if ( m_setup.sdCard == SimSdCard::Absent )
        return Reply(GatewayReplyText::NoSdCard);

    EndMedia();
    m_playing = true;
    Reply(GatewayReplyText::PlaySent);
    WhileMediaRuns(m_setup.playbackMs, [this]
    {
        m_client.ReceiveMessage(Handle(), GatewayReplyText::PlaybackFinished);
    });
}

void SimGateway::Stop()
{
    if ( !m_recording && !m_playing )
        return Reply(GatewayReplyText::NothingToStop);
    EndMedia();
    Reply(GatewayReplyText::StopSent);
}

void SimGateway::WhileMediaRuns(int delayMs, std::function<void()> action)
{
    const unsigned media = m_media;
    // The reply delay is added because the media starts with the reply: by default a playback ends
    // 300 + 8000 = 8300 ms after the command.
    Later(m_setup.replyDelayMs + delayMs, [this, media, action]
    {
        if ( media != m_media )
            return;
        EndMedia();
        action();
    });
}

void SimGateway::EndMedia()
{
    m_recording = false;
    m_playing = false;
    ++m_media;
}

void SimGateway::Reset()
{
    // Only the session, media and call are reset. The cameras paired so far, the full card and
    // m_spokenTo carry over into the next session.
    ++m_session;
    EndMedia();
    m_call.reset();
    m_callUnderWay = false;
}
