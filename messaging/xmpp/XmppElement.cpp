/*
 * Searches a parsed stanza's attributes and direct children in document order, the first match
 * winning. A miss gives an empty string or null, and the child pointers handed out point into this
 * element.
 */
#include "messaging/xmpp/XmppElement.h"

const std::string* XmppElement::Find(const char* attribute) const
{
    for ( const auto& [key, value] : attributes )
    {
        if ( key == attribute )
            return &value;
    }
    return nullptr;
}

wxString XmppElement::Attribute(const char* attribute) const
{
    const std::string* value = Find(attribute);
    return value ? wxString::FromUTF8(value->data(), value->size()) : wxString();
}

const XmppElement* XmppElement::Child(const char* childName, const char* ns) const
{
    for ( const XmppElement& child : children )
    {
        if ( child.name != childName )
            continue;
        // A child without an xmlns attribute of its own never matches a requested ns.
        const std::string* childNs = ns ? child.Find("xmlns") : nullptr;
        if ( !ns || (childNs && *childNs == ns) )
            return &child;
    }
    return nullptr;
}
