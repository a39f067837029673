#pragma once

// Building the few stanzas the program sends, and reading the ones it
// receives, as XML text. Outside text is escaped, and characters that XML
// cannot carry are left out, so no body can break the stream.

#include <wx/string.h>
#include <wx/xml/xml.h>

#include <memory>
#include <optional>
#include <string>

namespace XmppStanza
{

inline constexpr char JingleMessageNs[] = "urn:xmpp:jingle-message:0";

// Text as XML character data or attribute value, UTF-8.
std::string Escape(const wxString& text);

std::string ChatMessage(const wxString& to, const wxString& id, const wxString& body);
// type: "subscribe", "subscribed", "unsubscribed" ...
std::string Presence(const wxString& type, const wxString& to);
// element: "propose", "proceed", "retract", "reject", "finish".
std::string JingleMessage(const wxString& to, const wxString& element, const wxString& callId);
std::string Ping(const wxString& to, const wxString& id);
std::string RosterRequest(const wxString& id);

// A received stanza. Attributes missing from it read as empty.
class Received
{
public:
    static std::optional<Received> Parse(const std::string& xml);

    wxString Name() const { return m_root->GetName(); }
    wxString Attribute(const wxString& name) const { return m_root->GetAttribute(name); }
    wxString From() const { return Attribute("from"); }
    wxString Type() const { return Attribute("type"); }
    wxString Id() const { return Attribute("id"); }
    // The first child element of that name whose xmlns is ns (any ns when empty).
    const wxXmlNode* Child(const wxString& name, const wxString& ns = wxString()) const;
    // The text of the first child element of that name, or nothing.
    std::optional<wxString> ChildText(const wxString& name) const;

private:
    std::shared_ptr<wxXmlDocument> m_document;
    wxXmlNode* m_root = nullptr;
};

// "alice@example.org/desk" gives "alice@example.org".
wxString BareJid(const wxString& jid);
// "alice@example.org" gives "alice"; a JID without a local part gives itself.
wxString LocalPart(const wxString& jid);
// "alice@example.org/desk" gives "example.org".
wxString Domain(const wxString& jid);

} // namespace XmppStanza
