#pragma once

// Building the few stanzas the program sends, as XML text, and reading the
// ones it receives. Outside text is escaped, and characters that XML cannot
// carry are left out, so no body can break the stream.

#include "messaging/xmpp/XmppElement.h"

#include <wx/string.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace XmppStanza
{

inline constexpr char JingleMessageNs[] = "urn:xmpp:jingle-message:0";
inline constexpr char PingNs[] = "urn:xmpp:ping";
inline constexpr char DelayNs[] = "urn:xmpp:delay";
inline constexpr char HintsNs[] = "urn:xmpp:hints";

// Text as XML character data, UTF-8.
std::string Escape(const wxString& text);
// " name='value'", the value escaped so that a parser reads it back as it is.
std::string Attr(const char* name, const wxString& value);

// With noStore the servers are asked not to keep it for a recipient that is
// offline: a command is meant for now or never.
std::string ChatMessage(const wxString& to, const wxString& id, const wxString& body,
                        bool noStore = false);
// type: "subscribe", "subscribed", "unsubscribed" ...
std::string Presence(const wxString& type, const wxString& to);
// A call signal (XEP-0353), element "propose", "proceed", "retract",
// "reject" or "finish": a chat message with a store hint, so that every
// sign-in of the recipient and its archive see it, as standard clients
// expect. A proposal lists its media ("audio", "video"); an ending signal
// carries a Jingle reason ("success", "cancel", "busy", "decline") when given.
std::string JingleMessage(const wxString& to, const wxString& element, const wxString& callId,
                          const wxString& reason = wxString(), const std::vector<std::string>& media = {});
std::string Ping(const wxString& to, const wxString& id);
std::string RosterRequest(const wxString& id);

class Received;
// The result of a request, back to whoever sent it: empty, or holding payloadXml.
std::string IqResult(const Received& request, const std::string& payloadXml = std::string());
// The error of a request that nobody here serves (service-unavailable, cancel).
std::string IqServiceUnavailable(const Received& request);
// An error answer of type errorType ("cancel", "modify" ...) with that
// condition of urn:ietf:params:xml:ns:xmpp-stanzas, and the application's
// own condition element after it when given.
std::string IqError(const Received& request, const char* errorType, const char* condition,
                    const std::string& applicationConditionXml = std::string());

// A received stanza. Attributes missing from it read as empty.
class Received
{
public:
    explicit Received(std::shared_ptr<const XmppElement> root) : m_root(std::move(root)) {}

    wxString Name() const { return wxString::FromUTF8(m_root->name); }
    wxString Attribute(const char* name) const { return m_root->Attribute(name); }
    wxString From() const { return Attribute("from"); }
    wxString Type() const { return Attribute("type"); }
    wxString Id() const { return Attribute("id"); }
    // The first child element of that name whose xmlns is ns (any ns when null).
    const XmppElement* Child(const char* name, const char* ns = nullptr) const
    {
        return m_root->Child(name, ns);
    }
    // The text of the first child element of that name, or nothing.
    std::optional<wxString> ChildText(const char* name) const;

private:
    std::shared_ptr<const XmppElement> m_root;
};

} // namespace XmppStanza
