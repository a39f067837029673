#include "gateway/OwnerFilter.h"

#include "messaging/xmpp/XmppStanza.h"

OwnerFilter::OwnerFilter(const std::vector<wxString>& owners)
{
    for ( const wxString& owner : owners )
        m_owners.insert(Key(owner));
}

wxString OwnerFilter::Key(const wxString& jid)
{
    return XmppStanza::BareJid(jid).Lower();
}

OwnerFilter::Verdict OwnerFilter::Judge(const wxString& jid)
{
    const wxString key = Key(jid);
    if ( m_owners.count(key) )
        return Owner;
    if ( m_strangers.count(key) )
        return KnownStranger;
    if ( m_strangers.size() >= StrangersKept )
        m_strangers.clear();
    m_strangers.insert(key);
    return NewStranger;
}
