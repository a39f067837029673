#include "messaging/xmpp/XmppServicesModule.h"

#include "messaging/xmpp/XmppStanza.h"

#include <wx/log.h>

#include <ctime>
#include <optional>

using XmppStanza::Attr;

namespace ExternalServices
{

namespace
{

using TimePoint = std::chrono::system_clock::time_point;

// Longer than any name or key a server hands out, short enough to stay harmless.
constexpr size_t MaxCredentialLength = 512;
constexpr size_t MaxHostLength = 253;

bool IsAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::string Text(const XmppElement& service, const char* attribute)
{
    return service.Attribute(attribute).utf8_string();
}

// A DNS name or an IPv4 address: nothing that could end the host of a
// URI or start another one. IPv6 literals and international names are not taken.
bool IsHostName(const std::string& host)
{
    if ( host.empty() || host.size() > MaxHostLength || host.front() == '-' || host.front() == '.' )
        return false;
    for ( char c : host )
    {
        if ( !IsAsciiLetter(c) && !IsAsciiDigit(c) && c != '-' && c != '.' )
            return false;
    }
    return true;
}

std::optional<unsigned> PortOf(const std::string& text)
{
    if ( text.empty() || text.size() > 5 )
        return std::nullopt;
    unsigned port = 0;
    for ( char c : text )
    {
        if ( !IsAsciiDigit(c) )
            return std::nullopt;
        port = port * 10 + static_cast<unsigned>(c - '0');
    }
    if ( port == 0 || port > 65535 )
        return std::nullopt;
    return port;
}

// The unsigned number of `count` digits at `at`, or -1.
int DigitsAt(const std::string& text, size_t at, size_t count)
{
    if ( at + count > text.size() )
        return -1;
    int value = 0;
    for ( size_t i = at; i < at + count; ++i )
    {
        if ( !IsAsciiDigit(text[i]) )
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

bool CharAt(const std::string& text, size_t at, char expected)
{
    return at < text.size() && text[at] == expected;
}

// What follows the seconds of an xs:dateTime: optional fractions, then the
// zone, "Z" or "+hh:mm"; its offset from UTC in minutes, or nothing.
std::optional<int> ZoneOffsetAfterSeconds(const std::string& text, size_t at)
{
    if ( CharAt(text, at, '.') )
    {
        const size_t digits = ++at;
        while ( at < text.size() && IsAsciiDigit(text[at]) )
            ++at;
        if ( at == digits )
            return std::nullopt;
    }
    if ( CharAt(text, at, 'Z') )
        return at + 1 == text.size() ? std::optional<int>(0) : std::nullopt;
    const int hours = DigitsAt(text, at + 1, 2), minutes = DigitsAt(text, at + 4, 2);
    if ( !(CharAt(text, at, '+') || CharAt(text, at, '-')) || hours < 0 || hours > 14 || !CharAt(text, at + 3, ':')
         || minutes < 0 || minutes > 59 || at + 6 != text.size() )
        return std::nullopt;
    return (text[at] == '+' ? 1 : -1) * (hours * 60 + minutes);
}

// An xs:dateTime with its zone, "2024-05-01T12:00:00Z" or
// "2024-05-01T14:00:00.250+02:00"; nothing for anything else.
std::optional<TimePoint> DateTimeOf(const std::string& text)
{
    const int year = DigitsAt(text, 0, 4), month = DigitsAt(text, 5, 2), day = DigitsAt(text, 8, 2);
    const int hour = DigitsAt(text, 11, 2), minute = DigitsAt(text, 14, 2), second = DigitsAt(text, 17, 2);
    if ( !CharAt(text, 4, '-') || !CharAt(text, 7, '-') || !CharAt(text, 10, 'T') || !CharAt(text, 13, ':')
         || !CharAt(text, 16, ':') || year < 1970 || month < 1 || month > 12 || day < 1 || day > 31
         || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 60 )
        return std::nullopt;
    const std::optional<int> offsetMinutes = ZoneOffsetAfterSeconds(text, 19);
    if ( !offsetMinutes )
        return std::nullopt;
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    return std::chrono::system_clock::from_time_t(timegm(&fields)) - std::chrono::minutes(*offsetMinutes);
}

// A service without `expires` lasts; one whose stamp cannot be read is not trusted.
bool Expired(const XmppElement& service, TimePoint now)
{
    const std::string expires = Text(service, "expires");
    if ( expires.empty() )
        return false;
    const std::optional<TimePoint> until = DateTimeOf(expires);
    return !until || *until <= now;
}

bool Restricted(const XmppElement& service)
{
    const std::string restricted = Text(service, "restricted");
    return restricted == "true" || restricted == "1";
}

// Everything but the unreserved characters of RFC 3986 as %XX: GStreamer
// unescapes a TURN server's user and password, and nothing of them can then
// end the user information or add to the address.
std::string UrlEscaped(const std::string& text)
{
    static const char Hex[] = "0123456789ABCDEF";
    std::string escaped;
    for ( char c : text )
    {
        if ( IsAsciiLetter(c) || IsAsciiDigit(c) || c == '-' || c == '.' || c == '_' || c == '~' )
            escaped += c;
        else
        {
            const auto byte = static_cast<unsigned char>(c);
            escaped += '%';
            escaped += Hex[byte >> 4];
            escaped += Hex[byte & 0xF];
        }
    }
    return escaped;
}

bool IsCredential(const std::string& text)
{
    return !text.empty() && text.size() <= MaxCredentialLength;
}

struct Address
{
    bool stun = false;
    std::string uri;
};

// The URI of one service as webrtcbin takes it, or nothing when it cannot be used.
std::optional<Address> AddressOf(const XmppElement& service, TimePoint now)
{
    const std::string type = Text(service, "type");
    const std::string transport = Text(service, "transport");
    const std::string host = Text(service, "host");
    const std::optional<unsigned> port = PortOf(Text(service, "port"));
    if ( !IsHostName(host) || !port || Expired(service, now) )
        return std::nullopt;
    const std::string place = host + ":" + std::to_string(*port);
    // A STUN address carries no credentials: a restricted server could not be used.
    if ( type == "stun" )
    {
        if ( (transport.empty() || transport == "udp") && !Restricted(service) )
            return Address{ true, "stun://" + place };
        return std::nullopt;
    }
    const std::string username = Text(service, "username");
    const std::string password = Text(service, "password");
    if ( !IsCredential(username) || !IsCredential(password) )
        return std::nullopt;
    const std::string credentials = UrlEscaped(username) + ":" + UrlEscaped(password) + "@";
    // Without a transport GStreamer tries both UDP and TCP to the server.
    if ( type == "turn" && (transport.empty() || transport == "udp" || transport == "tcp") )
        return Address{ false, "turn://" + credentials + place + (transport.empty() ? "" : "?transport=" + transport) };
    if ( type == "turns" && (transport.empty() || transport == "tcp") )
        return Address{ false, "turns://" + credentials + place };
    return std::nullopt;
}

} // anonymous namespace

IceSettings IceSettingsOf(const XmppElement& services, TimePoint now)
{
    IceSettings ice;
    size_t entries = 0;
    for ( const XmppElement& service : services.children )
    {
        if ( service.name != "service" )
            continue;
        if ( ++entries > MaxEntries )
            break;
        const std::optional<Address> address = AddressOf(service, now);
        if ( !address )
            continue;
        if ( address->stun && ice.stunServer.empty() )
            ice.stunServer = address->uri;
        else if ( !address->stun && ice.turnServers.size() < MaxTurnServers )
            ice.turnServers.push_back(address->uri);
    }
    return ice;
}

} // namespace ExternalServices

// A new sign-in may come with other servers or fresh credentials: what the
// last one was told is forgotten, and the server is asked again.
void XmppServicesModule::LinkStateChanged(XmppLinkState state)
{
    m_services = XmppElement();
    m_requestId.clear();
    if ( state != XmppLinkState::Online )
        return;
    m_requestId = m_outlet.NextId("s");
    m_outlet.Send("<iq" + Attr("type", "get") + Attr("to", m_outlet.Me().Domain()) + Attr("id", m_requestId)
                  + "><services" + Attr("xmlns", ExternalServices::Ns) + "/></iq>");
}

// Only our server's answer to our question counts; an error leaves calls
// with host candidates only.
bool XmppServicesModule::Handle(const XmppInbound& inbound)
{
    const XmppStanza::Received& stanza = inbound.stanza;
    const wxString type = stanza.Type();
    const bool fromServer = inbound.from.IsEmpty()
                            || (inbound.from.Local().empty() && inbound.from.Resource().empty()
                                && inbound.from.SameContact(Jid(m_outlet.Me().Domain())));
    if ( m_requestId.empty() || stanza.Name() != "iq" || stanza.Id() != m_requestId
         || (type != "result" && type != "error") || !fromServer )
        return false;
    m_requestId.clear();
    if ( const XmppElement* services = type == "result" ? stanza.Child("services", ExternalServices::Ns) : nullptr )
        m_services = *services;
    const IceSettings ice = Ice();
    wxLogVerbose("Calls use %s STUN server and %zu TURN servers offered by %s.", ice.stunServer.empty() ? "no" : "a",
                 ice.turnServers.size(), m_outlet.Me().Domain());
    return true;
}

IceSettings XmppServicesModule::Ice() const
{
    return ExternalServices::IceSettingsOf(m_services, std::chrono::system_clock::now());
}
