#pragma once

// Who the gateway obeys: its owners, as contacts (Jid's rule: any resource,
// any case). Everyone else is ignored; each stranger is worth one line in the
// log, not one per stanza.

#include "messaging/Jid.h"

#include <set>
#include <vector>

class OwnerFilter
{
public:
    enum Verdict
    {
        Owner,
        NewStranger,  // first heard of: say so once
        KnownStranger
    };

    explicit OwnerFilter(const std::vector<wxString>& owners);

    Verdict Judge(const Jid& jid);

private:
    // Strangers are forgotten when there are this many, so that a flood of
    // made-up senders cannot fill the memory.
    static const size_t StrangersKept = 10000;

    std::set<wxString> m_owners;    // contact keys
    std::set<wxString> m_strangers; // contact keys
};
