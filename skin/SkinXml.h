#pragma once

// A shallow reader for skin.xml. A skin's descriptions live in the root, its
// elements and their children; nothing deeper is ever read, so nothing deeper
// is kept. This makes reading cheap and leaves no deep tree to walk or free,
// however deeply a broken or hostile file nests.

#include <wx/string.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

// Names and values are kept as the parser gives them, in UTF-8; a value
// becomes a wxString only when it is asked for.
struct SkinXmlElement
{
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<SkinXmlElement> children;

    // The attribute's value, or null when the element has no such attribute.
    const std::string* Find(const char* attribute) const;
    // The attribute's value, or fallback when the element has no such attribute.
    wxString Attr(const char* attribute, const wxString& fallback = wxString()) const;
};

// Parses an XML document (in the encoding it declares, UTF-8 without a
// declaration) and returns its root element with the descendants of the
// given number of levels below it; nothing when the text is not well-formed
// XML or has no root element.
std::optional<SkinXmlElement> ParseSkinXml(const std::string& bytes, int levelsBelowRoot = 2);
