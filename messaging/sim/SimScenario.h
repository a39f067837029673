#pragma once

// What the simulated messaging client plays: the signed-in user, the contacts,
// the gateway devices among them, how the attachment goes and which
// operations fail. A built-in scenario, or one read from a JSON file (the
// format is described in messaging/sim/README.md).

#include "device/DeviceSettings.h"
#include "messaging/sim/SimFaults.h"

#include <wx/string.h>

#include <stdexcept>
#include <vector>

struct SimContact
{
    wxString handle;
    wxString displayName;
    wxString fullName;
    int onlineStatus = 1; // 0 offline .. 6 SkypeMe
};

enum class SimAttachOutcome
{
    Success,
    Pending,
    Refused
};

using SimSdCard = DeviceSdCard;

// A contact that is a camera gateway, with the device's behaviour.
struct SimGatewaySetup : DeviceSettings
{
    SimContact contact;
};

struct SimScenario
{
    wxString user = "vantor.user";
    SimAttachOutcome attachOutcome = SimAttachOutcome::Success;
    int attachDelayMs = 300;
    int loseAfterMs = 0;    // the client goes away this long after attaching (0: never)
    int regainAfterMs = 0;  // and comes back this long after that (0: never)
    std::vector<SimContact> contacts;
    std::vector<SimGatewaySetup> gateways;
    std::vector<SimFault> faults;

    // A signed-in user, ten contacts of mixed statuses and two gateways.
    static SimScenario BuiltIn();
};

class SimScenarioError : public std::runtime_error
{
public:
    explicit SimScenarioError(const wxString& what)
        : std::runtime_error(what.utf8_string()) {}
    wxString Message() const { return wxString::FromUTF8(what()); }
};

// Reads a scenario; the text must be complete and valid, nothing of a faulty
// one is used. Throws SimScenarioError naming the source and what is wrong.
SimScenario ParseScenario(const std::string& jsonText, const wxString& sourceName);
SimScenario LoadScenarioFile(const wxString& path);
