/*
 * Looks up the attributes and direct children of an XML element by name, taking the first match
 * and giving an empty string or null when there is none.
 */
#include "skype/xmpp/XmppElement.h"

wxString XmppElement::Attribute(const char* attribute) const
{
    for ( const auto& [key, value] : attributes )
    {
        if ( key == attribute )
            return wxString::FromUTF8(value.data(), value.size());
    }
    return wxString();
}

const XmppElement* XmppElement::Child(const char* childName, const char* ns) const
{
    for ( const XmppElement& child : children )
    {
        // A null ns accepts any namespace. Otherwise the child must carry the xmlns attribute
        // itself; one inherited from its parent does not count.
        if ( child.name == childName && (!ns || child.Attribute("xmlns") == ns) )
            return &child;
    }
    return nullptr;
}
