#pragma once

// One element of a received stanza as the stream's parser read it: name,
// attribute values and character data in UTF-8, and the child elements.

#include <wx/string.h>

#include <string>
#include <utility>
#include <vector>

struct XmppElement
{
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::string text; // the character data directly inside, in order
    std::vector<XmppElement> children;

    // The attribute's value; empty when it is missing.
    wxString Attribute(const char* attribute) const;
    // The first child element of that name whose xmlns is ns (any ns when null).
    const XmppElement* Child(const char* childName, const char* ns = nullptr) const;

private:
    const std::string* Find(const char* attribute) const;
};
