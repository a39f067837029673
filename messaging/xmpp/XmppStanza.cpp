#include "messaging/xmpp/XmppStanza.h"

namespace XmppStanza
{

namespace
{

// The characters of XML 1.0.
bool AllowedInXml(wxUniChar c)
{
    const wxUint32 code = c.GetValue();
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF)
           || (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

// A parser turns a raw tab, newline or carriage return in an attribute value
// into a space, and a carriage return in text into a newline: those go as
// character references, so that what is read is what was written.
std::string Escaped(const wxString& text, bool attribute)
{
    wxString escaped;
    escaped.reserve(text.length());
    for ( wxUniChar c : text )
    {
        switch ( c.GetValue() )
        {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            case '\'': escaped += "&apos;"; break;
            case '\r': escaped += "&#13;"; break;
            case '\t':
            case '\n':
                if ( attribute )
                    escaped += wxString::Format("&#%u;", static_cast<unsigned>(c.GetValue()));
                else
                    escaped += c;
                break;
            default:
                if ( AllowedInXml(c) )
                    escaped += c;
        }
    }
    return escaped.utf8_string();
}

} // anonymous namespace

std::string Attr(const char* name, const wxString& value)
{
    return std::string(" ") + name + "='" + Escaped(value, true) + "'";
}

std::string Escape(const wxString& text)
{
    return Escaped(text, false);
}

std::string ChatMessage(const wxString& to, const wxString& id, const wxString& body, bool noStore)
{
    return "<message" + Attr("type", "chat") + Attr("to", to) + Attr("id", id) + "><body>"
           + Escape(body) + "</body>" + (noStore ? "<no-store xmlns='urn:xmpp:hints'/>" : "")
           + "</message>";
}

std::string Presence(const wxString& type, const wxString& to)
{
    return "<presence" + Attr("type", type) + Attr("to", to) + "/>";
}

std::string JingleMessage(const wxString& to, const wxString& element, const wxString& callId,
                          const wxString& reason, const std::vector<std::string>& media)
{
    // The message's id follows the call's, as the common clients make theirs.
    std::string xml = "<message" + Attr("type", "chat") + Attr("to", to) + Attr("id", "jm-" + element + "-" + callId)
                      + "><" + Escape(element) + Attr("xmlns", JingleMessageNs) + Attr("id", callId) + ">";
    for ( const std::string& kind : media )
        xml += "<description xmlns='urn:xmpp:jingle:apps:rtp:1'" + Attr("media", wxString::FromUTF8(kind)) + "/>";
    if ( !reason.empty() )
        xml += "<reason xmlns='urn:xmpp:jingle:1'><" + Escape(reason) + "/></reason>";
    return xml + "</" + Escape(element) + "><store xmlns='urn:xmpp:hints'/></message>";
}

std::string Ping(const wxString& to, const wxString& id)
{
    return "<iq" + Attr("type", "get") + Attr("to", to) + Attr("id", id)
           + "><ping xmlns='urn:xmpp:ping'/></iq>";
}

std::string RosterRequest(const wxString& id)
{
    return "<iq" + Attr("type", "get") + Attr("id", id) + "><query xmlns='jabber:iq:roster'/></iq>";
}

namespace
{

std::string IqAnswerHead(const Received& request, const char* type)
{
    // The tag is left open: IqResult() ends it with "/>", IqError() with ">" and children. The
    // request's id is repeated so that the sender can match the answer.
    std::string xml = "<iq" + Attr("type", type) + Attr("id", request.Id());
    // A request without a sender gets an answer without "to", rather than one with an empty
    // address.
    if ( !request.From().empty() )
        xml += Attr("to", request.From());
    return xml;
}

} // anonymous namespace

std::string IqResult(const Received& request, const std::string& payloadXml)
{
    if ( payloadXml.empty() )
        return IqAnswerHead(request, "result") + "/>";
    return IqAnswerHead(request, "result") + ">" + payloadXml + "</iq>";
}

std::string IqServiceUnavailable(const Received& request)
{
    return IqError(request, "cancel", "service-unavailable");
}

std::string IqError(const Received& request, const char* errorType, const char* condition,
                    const std::string& applicationConditionXml)
{
    // The condition and the application's XML are inserted unescaped, so callers must pass a plain
    // element name and complete, well-formed XML.
    return IqAnswerHead(request, "error") + "><error" + Attr("type", errorType) + "><" + condition
           + " xmlns='urn:ietf:params:xml:ns:xmpp-stanzas'/>" + applicationConditionXml + "</error></iq>";
}

std::optional<wxString> Received::ChildText(const char* name) const
{
    if ( const XmppElement* child = Child(name) )
        return wxString::FromUTF8(child->text);
    return std::nullopt;
}

} // namespace XmppStanza
