#pragma once

// A simulated camera gateway: the device's behaviour (device/GatewayDevice.h)
// on a contact of the simulated client. Once the program is attached it
// reports its camera status and places a video call, and keeps reporting
// (and calling again when no call is under way) until the user first sends
// it a command; it answers the commands with the reply texts of the real
// devices, after a short delay. Its messages and calls reach the program
// through the client; a gateway that is offline stays silent.

#include "device/GatewayDevice.h"
#include "messaging/sim/SimScenario.h"

#include <memory>

class SimCall;
class SimClient;

class SimGateway final : private DeviceHost
{
public:
    // user: the client's signed-in user, the one person it talks to.
    SimGateway(SimClient& client, const SimGatewaySetup& setup, const wxString& user);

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

    SimClient& m_client;
    SimContact m_contact;
    wxString m_user;
    std::shared_ptr<SimCall> m_call;
    GatewayDevice m_device;
};
