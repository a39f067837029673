#pragma once

// What the simulated messaging client plays: the signed-in user, the contacts,
// the gateway devices among them, how the attachment goes and which
// operations fail. A built-in scenario, or one read from a JSON file (the
// format is described in skype/sim/README.md).

#include "skype/sim/SimFaults.h"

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

enum class SimSdCard
{
    Present,
    Absent,
    FillsUp // present, but a recording stops after sdFullAfterMs with a full card
};

struct SimGatewaySetup
{
    SimContact contact;
    int camerasOnline = 0x3;     // bit 1, 2, 4, 8 for cameras 1 .. 4
    SimSdCard sdCard = SimSdCard::Present;
    bool pairingAnswers = true;  // false: a pairing request is never answered
    int greetingDelayMs = 500;   // after the attachment, until its first status
    int greetingRepeatMs = 4000; // the status again, until the user sends a command (0: never)
    int replyDelayMs = 300;
    int pairingDelayMs = 3000;
    int callLengthMs = 0;        // 0: the video call lasts as long as the session
    int playbackMs = 8000;
    int sdFullAfterMs = 5000;
    int recordLimitMs = 7200000;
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
