#pragma once

// Who the gateway obeys: its owners, by bare JID, from any of their
// resources. Everyone else is ignored; each stranger is worth one line in
// the log, not one per stanza.

#include <wx/string.h>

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

    Verdict Judge(const wxString& jid);

    // The bare JID in lower case: how owners are told apart.
    static wxString Key(const wxString& jid);

private:
    // Strangers are forgotten when there are this many, so that a flood of
    // made-up senders cannot fill the memory.
    static const size_t StrangersKept = 10000;

    std::set<wxString> m_owners;
    std::set<wxString> m_strangers;
};
