#pragma once

// A camera gateway device: it serves four camera positions and talks to its
// users by chat. When a user appears it reports its camera status and places
// a video call, and keeps reporting (and calling again when no call is under
// way) until that user first sends it a command. It answers the commands
// with the reply texts of the real devices after a short delay, one command
// after the other, so that the answers keep the order of the commands.
//
// Everything it does in the world goes through its host: time, chat
// messages, the video call and the work a command asks for (a simulated
// host lets that work succeed at once; the gateway program runs programs).

#include "device/DeviceSettings.h"

#include <wx/string.h>

#include <deque>
#include <functional>
#include <map>

enum class DeviceAction
{
    SelectCamera,
    PairCamera,
    Record,
    Play,
    Stop,
    MuteOn,
    MuteOff
};

class DeviceHost
{
public:
    using Action = std::function<void()>;

    // Runs the action after the delay, from the event loop, never inside
    // the calling function; actions due at the same time run in the order in
    // which they were handed in.
    virtual void After(int delayMs, Action action) = 0;
    // A chat message from the device to the user.
    virtual void Say(const wxString& user, const wxString& text) = 0;
    // The video call to the user starts ringing, is answered, ends.
    virtual void PlaceCall(const wxString& user) = 0;
    virtual void CallAnswered(const wxString& user) = 0;
    virtual void EndCall(const wxString& user) = 0;
    // Does the work of a command: camera is the camera named by a select or
    // pairing command, otherwise the selected camera (0: none yet). Calls
    // done with true when the work was done, at once or later.
    virtual void Perform(DeviceAction action, int camera, std::function<void(bool)> done);

protected:
    ~DeviceHost() = default;
};

class GatewayDevice
{
public:
    GatewayDevice(DeviceHost& host, const DeviceSettings& settings);

    GatewayDevice(const GatewayDevice&) = delete;
    GatewayDevice& operator=(const GatewayDevice&) = delete;

    // The user appeared: say hello ("Cam Status N") and start the call after
    // the greeting delay; repeat that until the user first sends a command.
    void Greet(const wxString& user);
    // A chat message from the user; the user's greetings end with the first.
    void OnCommand(const wxString& user, const wxString& text);
    // The user went away: its greetings and its call end.
    void Leave(const wxString& user);
    // The link to the users went away: everything in flight is dropped.
    void Reset();
    // The camera's device failed: it is offline from the next "Cam Status" on.
    void CameraFailed(int camera);
    // The recording or playback under way ended by itself: the user who
    // started it hears the reply.
    void MediaEnded(const wxString& reply);
    // 1 to 4, or 0 before any was selected.
    int SelectedCamera() const { return m_selectedCamera; }

private:
    struct Command
    {
        wxString user;
        DeviceAction action;
        int camera;
    };

    // What the device keeps for each user it has talked to.
    struct Conversation
    {
        bool spokenTo = false;     // the user sent a command: no more greetings
        bool callUnderWay = false; // from the greeting that starts a call until it finishes
        unsigned session = 0;      // actions of an earlier conversation are dropped
    };

    void Later(int delayMs, DeviceHost::Action action);
    void LaterFor(const wxString& user, int delayMs, DeviceHost::Action action);
    void Reply(const wxString& user, const wxString& text);
    wxString StatusText() const;
    void Announce(const wxString& user);
    void StartCall(const wxString& user);

    void RunQueue();
    void Carry(const Command& command);
    // Has the host do the work, then goes on with then(done) and the next command.
    void Perform(const Command& command, std::function<void(bool)> then);
    void Done();

    void SelectCamera(const Command& command);
    void PairCamera(const Command& command);
    void Record(const Command& command);
    void Play(const Command& command);
    void Stop(const Command& command);
    void Mute(const Command& command, const wxString& doneText);
    // Runs the action after the delay unless the recording or playback
    // under way now has ended by then.
    void WhileMediaRuns(int delayMs, DeviceHost::Action action);
    void EndMedia();

    DeviceHost& m_host;
    DeviceSettings m_settings;
    int m_camerasOnline;
    int m_selectedCamera = 0;
    bool m_sdFull = false;
    bool m_recording = false;
    bool m_playing = false;
    unsigned m_session = 0; // actions of an earlier session are dropped
    unsigned m_media = 0;   // changes whenever a recording or playback ends
    wxString m_mediaUser;   // who started the recording or playback
    std::map<wxString, Conversation> m_conversations;

    std::deque<Command> m_queue;
    bool m_busy = false;         // a command's work is under way
    bool m_runningQueue = false;
};
