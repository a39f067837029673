#pragma once

// Injected failures of the simulated client, per operation: an operation can
// be made to throw MessagingError for ever, a number of times, or only after a
// number of calls that still succeed (a contact list that fails half-way).

#include <wx/string.h>

#include <map>
#include <memory>
#include <vector>

struct SimFault
{
    wxString operation;  // e.g. "IChat.SendMessage"; see SimFaults
    int after = 0;       // calls that still succeed first
    int times = -1;      // failures then; -1 for ever
};

class SimFaults
{
public:
    // Operation names: "Create" (making the client object), "IMessagingClient.Subscribe",
    // "IMessagingClient.Unsubscribe", "IMessagingClient.Attach", "IMessagingClient.AttachmentStatus",
    // "IMessagingClient.CurrentUserHandle", "IMessagingClient.ActiveCalls", "IMessagingClient.CreateChatWith",
    // "IMessagingClient.Friends", "ICallCollection.Count", "ICallCollection.Item",
    // "ICall.PartnerHandle", "IChat.SendMessage", "IChat.OpenWindow",
    // "IChatMessage.FromHandle", "IChatMessage.Body", "IUserCollection.Count",
    // "IUserCollection.Item", "IUser.Handle", "IUser.FullName",
    // "IUser.DisplayName", "IUser.OnlineStatus".
    static bool IsKnownOperation(const wxString& operation);

    static std::shared_ptr<SimFaults> Make(const std::vector<SimFault>& faults);

    // Replaces the rule of the operation. times -1 fails for ever.
    void Fail(const wxString& operation, int times = -1, int after = 0);
    void Clear() { m_rules.clear(); }

    // Called at the start of every simulated operation; throws when it is due
    // to fail.
    void Check(const wxString& operation);

private:
    struct Rule
    {
        int after;
        int times;
    };
    std::map<wxString, Rule> m_rules;
};
