#include "messaging/Jid.h"

#include <glib.h>

Jid::Jid(const wxString& text)
{
    // The resource may itself hold "@" and "/": only the first "/" ends the
    // bare part, and only an "@" before it separates the local part.
    const int slash = text.Find('/');
    const wxString bare = slash == wxNOT_FOUND ? text : text.Left(slash);
    if ( slash != wxNOT_FOUND )
        m_resource = text.Mid(slash + 1);
    const int at = bare.Find('@');
    if ( at == wxNOT_FOUND )
    {
        m_domain = bare;
    }
    else
    {
        m_local = bare.Left(at);
        m_domain = bare.Mid(at + 1);
    }
    m_key = FoldedKey(bare);
}

wxString Jid::Bare() const
{
    return m_local.empty() ? m_domain : m_local + "@" + m_domain;
}

wxString Jid::Full() const
{
    return m_resource.empty() ? Bare() : Bare() + "/" + m_resource;
}

// Unicode case folding, then one normal form, whatever the process locale:
// "\u00C9mile" and "e\u0301mile" in any case are one contact.
wxString Jid::FoldedKey(const wxString& bare)
{
    const std::string utf8 = bare.utf8_string();
    gchar* folded = g_utf8_casefold(utf8.c_str(), -1);
    gchar* normal = folded ? g_utf8_normalize(folded, -1, G_NORMALIZE_NFC) : nullptr;
    const wxString key = normal ? wxString::FromUTF8(normal) : bare.Lower();
    g_free(normal);
    g_free(folded);
    return key;
}
