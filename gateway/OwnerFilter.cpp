/*
 * Sorts senders by contact key, owners before strangers; Judge also records a stranger, so asking
 * twice about one gives NewStranger, then KnownStranger.
 */
#include "gateway/OwnerFilter.h"

OwnerFilter::OwnerFilter(const std::vector<wxString>& owners)
{
    for ( const wxString& owner : owners )
        m_owners.insert(ContactKey(owner));
}

OwnerFilter::Verdict OwnerFilter::Judge(const Jid& jid)
{
    const wxString key = jid.Key();
    if ( m_owners.count(key) )
        return Owner;
    if ( m_strangers.count(key) )
        return KnownStranger;
    if ( m_strangers.size() >= StrangersKept )
        m_strangers.clear();
    m_strangers.insert(key);
    return NewStranger;
}
