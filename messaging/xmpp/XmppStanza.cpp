#include "messaging/xmpp/XmppStanza.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>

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

std::string Attr(const char* name, const wxString& value)
{
    return std::string(" ") + name + "='" + Escape(value) + "'";
}

} // anonymous namespace

std::string Escape(const wxString& text)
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
            default:
                if ( AllowedInXml(c) )
                    escaped += c;
        }
    }
    return escaped.utf8_string();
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

std::string JingleMessage(const wxString& to, const wxString& element, const wxString& callId)
{
    std::string xml = "<message" + Attr("to", to) + "><" + Escape(element)
                      + Attr("xmlns", JingleMessageNs) + Attr("id", callId);
    if ( element == "propose" )
        return xml + "><description xmlns='urn:xmpp:jingle:apps:rtp:1' media='video'/></propose>"
                     "</message>";
    return xml + "/></message>";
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
    std::string xml = "<iq" + Attr("type", type) + Attr("id", request.Id());
    if ( !request.From().empty() )
        xml += Attr("to", request.From());
    return xml;
}

} // anonymous namespace

std::string IqResult(const Received& request)
{
    return IqAnswerHead(request, "result") + "/>";
}

std::string IqServiceUnavailable(const Received& request)
{
    return IqAnswerHead(request, "error") + "><error type='cancel'><service-unavailable "
                                            "xmlns='urn:ietf:params:xml:ns:xmpp-stanzas'/></error></iq>";
}

std::optional<std::chrono::system_clock::time_point> ParseDateTime(const wxString& text)
{
    const std::string bytes = text.utf8_string();
    std::tm fields{};
    int consumed = 0;
    if ( std::sscanf(bytes.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &fields.tm_year, &fields.tm_mon, &fields.tm_mday,
                     &fields.tm_hour, &fields.tm_min, &fields.tm_sec, &consumed) != 6
         || consumed != 19 )
        return std::nullopt;
    const bool inRange = fields.tm_mon >= 1 && fields.tm_mon <= 12 && fields.tm_mday >= 1 && fields.tm_mday <= 31
                         && fields.tm_hour <= 23 && fields.tm_min <= 59 && fields.tm_sec <= 60;
    if ( !inRange )
        return std::nullopt;
    const char* rest = bytes.c_str() + consumed;
    if ( *rest == '.' )
    {
        do
            ++rest;
        while ( std::isdigit(static_cast<unsigned char>(*rest)) );
    }
    long offsetSeconds = 0;
    if ( (rest[0] == '+' || rest[0] == '-') && std::strlen(rest) == 6 && rest[3] == ':' )
    {
        int hours = 0, minutes = 0;
        if ( std::sscanf(rest + 1, "%2d:%2d", &hours, &minutes) != 2 || hours > 23 || minutes > 59 )
            return std::nullopt;
        offsetSeconds = (rest[0] == '+' ? 1 : -1) * (hours * 3600L + minutes * 60L);
    }
    else if ( std::strcmp(rest, "Z") != 0 )
    {
        return std::nullopt;
    }
    fields.tm_year -= 1900;
    fields.tm_mon -= 1;
    const time_t utc = timegm(&fields);
    return std::chrono::system_clock::from_time_t(utc - offsetSeconds);
}

std::optional<wxString> Received::ChildText(const char* name) const
{
    if ( const XmppElement* child = Child(name) )
        return wxString::FromUTF8(child->text);
    return std::nullopt;
}

std::optional<wxString> Received::DelayStamp() const
{
    if ( const XmppElement* delay = Child("delay", DelayNs) )
        return delay->Attribute("stamp");
    return std::nullopt;
}

} // namespace XmppStanza
