/*
 * Plays a camera gateway towards its users: it announces itself, places a call and carries out
 * text commands one at a time. OnCommand queues a parsed command, RunQueue passes it to Carry, and
 * the host's result returns through Perform, which runs the handler's continuation and then Done
 * to free the queue. Delayed work goes through the host's After and is dropped if a counter it
 * captured has since moved: m_session for the whole device, a conversation's session for one user,
 * m_media for one recording or playback.
 */
#include "device/GatewayDevice.h"

#include "device/GatewayTexts.h"

#include <optional>

void DeviceHost::Perform(DeviceAction, int, std::function<void(bool)> done)
{
    // Finishes inline, before Perform returns, so Done can be reached from inside RunQueue's own
    // loop.
    done(true);
}

namespace
{

struct ParsedCommand
{
    DeviceAction action;
    int camera;
};

// Matches the whole text exactly; anything else yields nullopt, which OnCommand drops without a
// reply.
std::optional<ParsedCommand> ParseCommand(const wxString& text)
{
    for ( int camera = 1; camera <= 4; ++camera )
    {
        if ( text == GatewayCommand::Camera(camera) )
            return ParsedCommand{ DeviceAction::SelectCamera, camera };
        if ( text == GatewayCommand::CameraPairing(camera) )
            return ParsedCommand{ DeviceAction::PairCamera, camera };
    }
    if ( text == GatewayCommand::Record )
        return ParsedCommand{ DeviceAction::Record, 0 };
    if ( text == GatewayCommand::Play )
        return ParsedCommand{ DeviceAction::Play, 0 };
    if ( text == GatewayCommand::Stop )
        return ParsedCommand{ DeviceAction::Stop, 0 };
    if ( text == GatewayCommand::MuteOn )
        return ParsedCommand{ DeviceAction::MuteOn, 0 };
    if ( text == GatewayCommand::MuteOff )
        return ParsedCommand{ DeviceAction::MuteOff, 0 };
    return std::nullopt;
}

// Cameras count from 1, so camera 3 gives 1 << 2 = 4. Camera 0 must not get here: the shift count
// would be negative.
int CameraBit(int camera)
{
    return 1 << (camera - 1);
}

} // anonymous namespace

GatewayDevice::GatewayDevice(DeviceHost& host, const DeviceSettings& settings)
    : m_host(host),
      m_settings(settings),
      m_camerasOnline(settings.camerasOnline)
{
}

// The host's timer is not cancelled by Reset; it still fires, finds a newer m_session and does
// nothing.
void GatewayDevice::Later(int delayMs, DeviceHost::Action action)
{
    const unsigned session = m_session;
    m_host.After(delayMs, [this, session, action]
    {
        if ( session == m_session )
            action();
    });
}

// Guarded twice: Later checks the device's session, this the user's, so one user leaving does not
// disturb the others.
void GatewayDevice::LaterFor(const wxString& user, int delayMs, DeviceHost::Action action)
{
    const unsigned conversation = m_conversations[user].session;
    Later(delayMs, [this, user, conversation, action]
    {
        if ( conversation == m_conversations[user].session )
            action();
    });
}

void GatewayDevice::Reply(const wxString& user, const wxString& text)
{
    Later(m_settings.replyDelayMs, [this, user, text] { m_host.Say(user, text); });
}

wxString GatewayDevice::StatusText() const
{
    return wxString::Format("%s %d", GatewayReplyText::CameraStatus, m_camerasOnline);
}

void GatewayDevice::Greet(const wxString& user)
{
    Conversation& conversation = m_conversations[user];
    ++conversation.session; // a greeting already under way gives way to this one
    // The new session drops the old call's pending steps, including the one that would clear this
    // flag, so it is cleared here.
    conversation.callUnderWay = false;
    LaterFor(user, m_settings.greetingDelayMs, [this, user] { Announce(user); });
}

// A real device keeps announcing itself until its user talks to it, so that a
// program that starts listening to it late still hears it.
void GatewayDevice::Announce(const wxString& user)
{
    m_host.Say(user, StatusText());
    // Repeated announcements share one call; after a call of limited length has ended, the next
    // repeat places another.
    if ( !m_conversations[user].callUnderWay )
        StartCall(user);
    if ( m_settings.greetingRepeatMs > 0 )
        LaterFor(user, m_settings.greetingRepeatMs, [this, user]
        {
            if ( !m_conversations[user].spokenTo )
                Announce(user);
        });
}

// With a reply delay of 300 and a call length of 1000, the call is placed after 300 ms, answered
// at 600 and ended at 1600. The flag is set before the first delay so that a repeat meanwhile
// starts no second call.
void GatewayDevice::StartCall(const wxString& user)
{
    m_conversations[user].callUnderWay = true;
    LaterFor(user, m_settings.replyDelayMs, [this, user]
    {
        m_host.PlaceCall(user);
        LaterFor(user, m_settings.replyDelayMs, [this, user]
        {
            m_host.CallAnswered(user);
            if ( m_settings.callLengthMs > 0 )
                LaterFor(user, m_settings.callLengthMs, [this, user]
                {
                    m_host.EndCall(user);
                    m_conversations[user].callUnderWay = false;
                });
        });
    });
}

void GatewayDevice::OnCommand(const wxString& user, const wxString& text)
{
    // Set even for text that is no command, so any message stops the repeated greeting.
    m_conversations[user].spokenTo = true;
    if ( const std::optional<ParsedCommand> parsed = ParseCommand(text) )
    {
        m_queue.push_back(Command{ user, parsed->action, parsed->camera });
        RunQueue();
    }
}

// Drops only this user's pending greeting and call steps; queued commands, running media and
// delayed replies carry on.
void GatewayDevice::Leave(const wxString& user)
{
    Conversation& conversation = m_conversations[user];
    ++conversation.session;
    conversation.callUnderWay = false;
}

void GatewayDevice::CameraFailed(int camera)
{
    m_camerasOnline &= ~CameraBit(camera);
}

// A host result still outstanding is now ignored and will not reach Done, so m_busy must be
// cleared here or the queue would stay blocked. The cameras online, the selected camera and a full
// card are kept.
void GatewayDevice::Reset()
{
    ++m_session;
    EndMedia();
    m_queue.clear();
    m_busy = false;
    for ( auto& [user, conversation] : m_conversations )
    {
        ++conversation.session;
        conversation.callUnderWay = false;
    }
}

// Work that the host finishes inline comes back into this loop through
// Done(); work that it finishes later starts the loop again.
void GatewayDevice::RunQueue()
{
    // A Done called inline returns here, and the outer loop takes the next command instead of
    // recursing deeper for each one.
    if ( m_runningQueue )
        return;
    m_runningQueue = true;
    while ( !m_busy && !m_queue.empty() )
    {
        const Command command = m_queue.front();
        m_queue.pop_front();
        m_busy = true;
        Carry(command);
    }
    m_runningQueue = false;
}

void GatewayDevice::Done()
{
    m_busy = false;
    RunQueue();
}

// Camera 0 stands for the selected camera. The host must call back for the queue to move on; until
// then m_busy holds later commands.
void GatewayDevice::Perform(const Command& command, std::function<void(bool)> then)
{
    const unsigned session = m_session;
    const int camera = command.camera != 0 ? command.camera : m_selectedCamera;
    m_host.Perform(command.action, camera, [this, session, then](bool done)
    {
        if ( session != m_session )
            return;
        // The continuation runs before Done, so a Stop queued behind a Record already finds
        // m_recording set.
        then(done);
        Done();
    });
}

void GatewayDevice::Carry(const Command& command)
{
    switch ( command.action )
    {
        case DeviceAction::SelectCamera:
            return SelectCamera(command);
        case DeviceAction::PairCamera:
            return PairCamera(command);
        case DeviceAction::Record:
            return Record(command);
        case DeviceAction::Play:
            return Play(command);
        case DeviceAction::Stop:
            return Stop(command);
        case DeviceAction::MuteOn:
            return Mute(command, GatewayReplyText::MuteOnDone);
        case DeviceAction::MuteOff:
            return Mute(command, GatewayReplyText::MuteOffDone);
    }
}

void GatewayDevice::SelectCamera(const Command& command)
{
    // An offline camera cannot be shown; the device stays silent.
    if ( !(m_camerasOnline & CameraBit(command.camera)) )
        return Done();
    Perform(command, [this, command](bool done)
    {
        if ( !done )
            return;
        m_selectedCamera = command.camera;
        Reply(command.user, GatewayReplyText::CameraSelected(command.camera));
    });
}

// A pairing that fails is never answered, as one that times out.
void GatewayDevice::PairCamera(const Command& command)
{
    if ( !m_settings.pairingAnswers )
        return Done();
    Perform(command, [this, command](bool done)
    {
        if ( !done )
            return;
        // The queue moves on during this delay. The camera's bit is set only at its end: pairing
        // camera 3 with 3 online gives 3 | 4 = 7 in the status.
        Later(m_settings.pairingDelayMs, [this, command]
        {
            m_camerasOnline |= CameraBit(command.camera);
            m_host.Say(command.user, StatusText());
        });
    });
}

void GatewayDevice::Record(const Command& command)
{
    if ( m_settings.sdCard == DeviceSdCard::Absent )
    {
        Reply(command.user, GatewayReplyText::NoSdCard);
        return Done();
    }
    if ( m_sdFull )
    {
        Reply(command.user, GatewayReplyText::SdCardFull);
        return Done();
    }

    Perform(command, [this, user = command.user](bool done)
    {
        if ( !done )
            return Reply(user, GatewayReplyText::NoSdCard);
        // Ends the earlier recording or playback only once the host has accepted the new one; a
        // refusal leaves it running.
        EndMedia();
        m_recording = true;
        m_mediaUser = user;
        Reply(user, GatewayReplyText::RecordSent);
        if ( m_settings.hostEndsMedia )
            return;
        // Both timers belong to the same recording, and the first to fire ends it, which silences
        // the other. With the default delays the card fills at 5300 ms, long before the limit.
        if ( m_settings.sdCard == DeviceSdCard::FillsUp )
            WhileMediaRuns(m_settings.sdFullAfterMs, [this, user]
            {
                m_sdFull = true;
                m_host.Say(user, GatewayReplyText::SdCardFull);
            });
        WhileMediaRuns(m_settings.recordLimitMs, [this, user]
        {
            m_host.Say(user, GatewayReplyText::RecordLimitReached);
        });
    });
}

void GatewayDevice::Play(const Command& command)
{
    if ( m_settings.sdCard == DeviceSdCard::Absent )
    {
        Reply(command.user, GatewayReplyText::NoSdCard);
        return Done();
    }

    Perform(command, [this, user = command.user](bool done)
    {
        if ( !done )
            return Reply(user, GatewayReplyText::NoSdCard);
        EndMedia();
        m_playing = true;
        m_mediaUser = user;
        Reply(user, GatewayReplyText::PlaySent);
        if ( m_settings.hostEndsMedia )
            return;
        WhileMediaRuns(m_settings.playbackMs, [this, user]
        {
            m_host.Say(user, GatewayReplyText::PlaybackFinished);
        });
    });
}

void GatewayDevice::Stop(const Command& command)
{
    // Checked when the command's turn comes, not when it arrives, so commands queued ahead of it
    // count.
    if ( !m_recording && !m_playing )
    {
        Reply(command.user, GatewayReplyText::NothingToStop);
        return Done();
    }

    Perform(command, [this, user = command.user](bool done)
    {
        if ( !done )
            return Reply(user, GatewayReplyText::NothingToStop);
        EndMedia();
        Reply(user, GatewayReplyText::StopSent);
    });
}

// The device has no answer for a mute that failed: it stays silent.
void GatewayDevice::Mute(const Command& command, const wxString& doneText)
{
    Perform(command, [this, user = command.user, doneText](bool done)
    {
        if ( done )
            Reply(user, doneText);
    });
}

// Call it after EndMedia and the new flags, so that it captures the current m_media. The reply
// delay is added so that the time runs from the reply: 8000 ms of playback with a 300 ms delay
// ends at 8300.
void GatewayDevice::WhileMediaRuns(int delayMs, DeviceHost::Action action)
{
    const unsigned media = m_media;
    Later(m_settings.replyDelayMs + delayMs, [this, media, action]
    {
        if ( media != m_media )
            return;
        EndMedia();
        action();
    });
}

// A report that comes after a Stop or Reset finds no media and is ignored. EndMedia leaves
// m_mediaUser alone, so the reply still has its addressee.
void GatewayDevice::MediaEnded(const wxString& reply)
{
    if ( !m_recording && !m_playing )
        return;
    EndMedia();
    Reply(m_mediaUser, reply); // after the reply that it started, which may still wait
}

void GatewayDevice::EndMedia()
{
    m_recording = false;
    m_playing = false;
    // Outdates the timers of the media just ended, so they cannot end the next one.
    ++m_media;
}
