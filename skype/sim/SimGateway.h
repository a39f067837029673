#pragma once

// A simulated camera gateway: a device signed in under its own account that
// serves four camera positions. Once the program is attached it reports its
// camera status and places a video call, and keeps reporting (and calling
// again when no call is under way) until the user first sends it a command;
// it answers the commands with the reply texts of the real devices, after a
// short delay.

#include "skype/sim/SimScenario.h"

#include <functional>
#include <memory>

class SimCall;
class SimSkype;

class SimGateway
{
public:
    SimGateway(SimSkype& client, const SimGatewaySetup& setup);

    const wxString& Handle() const { return m_setup.contact.handle; }

    // The program attached: say hello ("Cam Status N") and start the call;
    // repeat that until the user first sends a command.
    void Greet();
    // A chat message from the signed-in user; the greetings end with the first.
    void OnCommand(const wxString& text);
    // The client went away: everything in flight is dropped.
    void Reset();

private:
    bool IsOnline() const { return m_setup.contact.onlineStatus != 0; }
    void Later(int delayMs, std::function<void()> action);
    void Say(const wxString& text, int delayMs);
    void Reply(const wxString& text) { Say(text, m_setup.replyDelayMs); }
    wxString StatusText() const;
    void Announce();
    void StartCall();
    void SelectCamera(int camera);
    void PairCamera(int camera);
    void Record();
    void Play();
    void Stop();
    // Runs the action after the delay unless the recording or playback
    // under way now has ended by then.
    void WhileMediaRuns(int delayMs, std::function<void()> action);
    void EndMedia();

    SimSkype& m_client;
    SimGatewaySetup m_setup;
    int m_camerasOnline;
    bool m_sdFull = false;
    bool m_recording = false;
    bool m_playing = false;
    bool m_spokenTo = false;     // the user sent a command: no more greetings
    bool m_callUnderWay = false; // from the greeting that starts a call until it finishes
    unsigned m_session = 0; // actions of an earlier session are dropped
    unsigned m_media = 0;   // changes whenever a recording or playback ends
    std::shared_ptr<SimCall> m_call;
};
