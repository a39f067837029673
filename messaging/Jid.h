#pragma once

// An address of the messaging network: [local@]domain[/resource]. Two
// addresses name the same contact when their bare forms match, the local part
// and the domain compared without case; the resource tells a contact's
// sign-ins apart and is kept as written. The simulated client's handles have
// no "@" and no "/": they are compared the same way.

#include <wx/string.h>

class Jid
{
public:
    Jid() = default;
    // Splits text as it stands; no validation beyond the separators.
    explicit Jid(const wxString& text);

    bool IsEmpty() const { return m_domain.empty(); }

    const wxString& Local() const { return m_local; }
    const wxString& Domain() const { return m_domain; }
    const wxString& Resource() const { return m_resource; }

    // "local@domain" (or "domain"), as written.
    wxString Bare() const;
    // The bare form with the resource, as written.
    wxString Full() const;
    // The bare form in lower case: what contacts are told apart by, in sets
    // and maps. Made once, with the address: lookups compare it often.
    const wxString& Key() const { return m_key; }

    // Same contact: the resource does not count.
    bool SameContact(const Jid& other) const { return m_key == other.m_key; }
    bool SameContact(const wxString& other) const { return SameContact(Jid(other)); }
    // Whether this address stands for other: the same contact, and the same
    // resource unless this is a bare address, which stands for all of them.
    bool Covers(const Jid& other) const
    {
        return SameContact(other) && (m_resource.empty() || m_resource == other.m_resource);
    }

private:
    static wxString FoldedKey(const wxString& bare);

    wxString m_local;
    wxString m_domain;
    wxString m_resource;
    wxString m_key;
};

// The contact key of a written address, for sets and maps of contacts.
inline wxString ContactKey(const wxString& address)
{
    return Jid(address).Key();
}
