/*
 * Keeps one countdown rule per operation name and throws when a rule says the call is due to fail.
 * Make fills the rules from a scenario, and the simulated objects then call Check with their own
 * operation name. An operation without a rule passes.
 */
#include "messaging/sim/SimFaults.h"

#include "messaging/MessagingClient.h"

namespace
{

const char* const KnownOperations[] =
{
    "Create",
    "IMessagingClient.Subscribe", "IMessagingClient.Unsubscribe", "IMessagingClient.Attach", "IMessagingClient.AttachmentStatus",
    "IMessagingClient.CurrentUserHandle", "IMessagingClient.ActiveCalls", "IMessagingClient.CreateChatWith", "IMessagingClient.Friends",
    "ICallCollection.Count", "ICallCollection.Item", "ICall.PartnerHandle",
    "IChat.SendMessage", "IChat.OpenWindow",
    "IChatMessage.FromHandle", "IChatMessage.Body",
    "IUserCollection.Count", "IUserCollection.Item",
    "IUser.Handle", "IUser.FullName", "IUser.DisplayName", "IUser.OnlineStatus",
};

} // anonymous namespace

bool SimFaults::IsKnownOperation(const wxString& operation)
{
    for ( const char* known : KnownOperations )
        if ( operation == known )
            return true;
    return false;
}

// Goes through Fail, so of two faults for one operation the later one wins.
std::shared_ptr<SimFaults> SimFaults::Make(const std::vector<SimFault>& faults)
{
    auto made = std::make_shared<SimFaults>();
    for ( const SimFault& fault : faults )
        made->Fail(fault.operation, fault.times, fault.after);
    return made;
}

void SimFaults::Fail(const wxString& operation, int times, int after)
{
    // A misspelt name would otherwise leave a rule that no Check call ever matches.
    wxCHECK_RET( IsKnownOperation(operation), "unknown simulated operation " + operation );
    m_rules[operation] = Rule{ after, times };
}

void SimFaults::Check(const wxString& operation)
{
    const auto found = m_rules.find(operation);
    if ( found == m_rules.end() )
        return;
    // A reference, so the countdowns below change the stored rule. With after 2 and times 1, two
    // calls pass, the third throws and later ones pass again.
    Rule& rule = found->second;
    if ( rule.after > 0 )
    {
        --rule.after;
        return;
    }
    if ( rule.times == 0 )
        return;
    // A negative count is never lowered, which makes it fail for ever.
    if ( rule.times > 0 )
        --rule.times;
    throw MessagingError(operation + " failed");
}
