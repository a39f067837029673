#pragma once

// A simulated camera gateway: the device's behaviour (device/GatewayDevice.h)
// on a contact of the simulated client. Once the program is attached it
// reports its camera status and places a video call, and keeps reporting
// (and calling again when no call is under way) until the user first sends
// it a command; it answers the commands with the reply texts of the real
// devices, after a short delay. Its messages and calls reach the program
// through the client; a gateway that is offline stays silent. An answered
// call carries the video of its selected camera (test patterns, made and
// shown within the program) when the client has somewhere to show it; the
// user closing that display hangs up.

#include "device/GatewayDevice.h"
#include "messaging/sim/SimScenario.h"

#include <memory>

class LoopbackVideoCall;
class SimCall;
class SimClient;
class VideoDisplay;

class SimGateway final : private DeviceHost
{
public:
    // user: the client's signed-in user, the one person it talks to.
    SimGateway(SimClient& client, const SimGatewaySetup& setup, const wxString& user);
    ~SimGateway();

    const wxString& Handle() const { return m_contact.handle; }

    // The program attached: say hello ("Cam Status N") and start the call;
    // repeat that until the user first sends a command.
    void Greet();
    // A chat message from the signed-in user; the greetings end with the first.
    void OnCommand(const wxString& text);
    // The client went away: everything in flight is dropped.
    void Reset();

private:
    bool IsOnline() const { return m_contact.onlineStatus != 0; }

    // DeviceHost
    void After(int delayMs, Action action) override;
    void Say(const wxString& user, const wxString& text) override;
    void PlaceCall(const wxString& user) override;
    void CallAnswered(const wxString& user) override;
    void EndCall(const wxString& user) override;
    void Perform(DeviceAction action, int camera, std::function<void(bool)> done) override;

    void StartVideo();
    // The call's video ends; the display goes too unless the user closed it.
    void StopVideo(bool displayClosedByUser);
    void OnDisplayClosedByUser();

    SimClient& m_client;
    SimContact m_contact;
    wxString m_user;
    std::shared_ptr<SimCall> m_call;
    std::unique_ptr<LoopbackVideoCall> m_video;
    std::shared_ptr<VideoDisplay> m_display;
    GatewayDevice m_device;
};
