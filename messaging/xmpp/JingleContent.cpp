/*
 * Translates between a SessionDescription and the XML elements of a Jingle call. Writing goes from
 * the contents down through codecs, transport and candidates, joining strings; reading walks the
 * parsed elements the same way and leaves out entries that lack something essential, instead of
 * failing as a whole. Directions are stored from the writer's point of view but sent as the name
 * of the sending side, so both ways need to be told who the writer is. Candidates can travel
 * inside a full description or by themselves, and the same element code serves both.
 */
#include "messaging/xmpp/JingleContent.h"

#include "messaging/xmpp/XmppStanza.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

using XmppStanza::Attr;

namespace Jingle
{

namespace
{

wxString Text(const std::string& utf8)
{
    return wxString::FromUTF8(utf8);
}

std::string Utf8(const wxString& text)
{
    return text.utf8_string();
}

// A whole number from min to max, or nothing.
std::optional<long long> Number(const wxString& text, long long min, long long max)
{
    // Empty text, stray characters after the digits and values out of range all end alike: a port
    // of 65536 reads as if none had been given.
    long long value = 0;
    if ( text.empty() || !text.ToLongLong(&value) || value < min || value > max )
        return std::nullopt;
    return value;
}

// These names are both written to the senders attribute and compared with it on reading, so they
// must match the protocol's spelling.
const char* SideName(Side side)
{
    return side == Side::Initiator ? "initiator" : "responder";
}

Side Other(Side side)
{
    return side == Side::Initiator ? Side::Responder : Side::Initiator;
}

// Who sends, for a direction as the writer's SDP says it.
std::string Senders(const std::string& direction, Side writer)
{
    // For the responder as writer, "sendonly" becomes "responder" and "recvonly" becomes
    // "initiator". Any direction not listed here, an empty one included, counts as both ways.
    if ( direction == "sendonly" )
        return SideName(writer);
    if ( direction == "recvonly" )
        return SideName(Other(writer));
    if ( direction == "inactive" )
        return "none";
    return "both";
}

// The reverse of Senders, and it needs the same writer: "initiator" is "sendonly" if the initiator
// wrote it and "recvonly" if the responder did. A missing or unknown value gives "sendrecv".
std::string Direction(const wxString& senders, Side writer)
{
    if ( senders == SideName(writer) )
        return "sendonly";
    if ( senders == SideName(Other(writer)) )
        return "recvonly";
    if ( senders == "none" )
        return "inactive";
    return "sendrecv";
}

// Visits direct children in document order and compares the name alone, not the namespace. Deeper
// descendants are not reached.
template <typename Visit>
void ForEachChild(const XmppElement& parent, const char* name, Visit visit)
{
    for ( const XmppElement& child : parent.children )
    {
        if ( child.name == name )
            visit(child);
    }
}

std::string PayloadTypeXml(const MediaCodec& codec)
{
    std::string xml = "<payload-type" + Attr("id", wxString::Format("%d", codec.payloadType))
                      + Attr("name", Text(codec.name)) + Attr("clockrate", wxString::Format("%d", codec.clockRate));
    // Zero stands for "not stated", so the attribute is left out; ReadPayloadType turns its
    // absence back into zero.
    if ( codec.channels > 0 )
        xml += Attr("channels", wxString::Format("%d", codec.channels));
    xml += ">";
    for ( const auto& [name, value] : codec.parameters )
        xml += "<parameter" + Attr("name", Text(name)) + Attr("value", Text(value)) + "/>";
    for ( const MediaFeedback& feedback : codec.feedback )
    {
        xml += "<rtcp-fb" + Attr("xmlns", FeedbackNs) + Attr("type", Text(feedback.type));
        // Feedback such as plain "nack" has no subtype, while "nack" with "pli" does; the
        // attribute appears just for the second kind.
        if ( !feedback.subtype.empty() )
            xml += Attr("subtype", Text(feedback.subtype));
        xml += "/>";
    }
    return xml + "</payload-type>";
}

std::string CandidateElementXml(const MediaCandidate& candidate)
{
    std::string xml = "<candidate" + Attr("component", wxString::Format("%d", candidate.component))
                      + Attr("foundation", Text(candidate.foundation))
                      + Attr("generation", wxString::Format("%u", candidate.generation))
                      + Attr("id", Text(candidate.id)) + Attr("ip", Text(candidate.ip)) + Attr("network", "0")
                      + Attr("port", wxString::Format("%d", candidate.port))
                      + Attr("priority", wxString::Format("%lu", candidate.priority))
                      + Attr("protocol", Text(candidate.protocol)) + Attr("type", Text(candidate.type));
    // The related address and port go out as a pair or not at all, the rule ReadCandidate also
    // follows.
    if ( !candidate.relatedAddress.empty() )
        xml += Attr("rel-addr", Text(candidate.relatedAddress))
               + Attr("rel-port", wxString::Format("%d", candidate.relatedPort));
    return xml + "/>";
}

// The <content> element's opening and its transport's, without candidates.
std::string ContentHead(const MediaContent& content, Side writer)
{
    // The creator is fixed as the initiator, whichever side is writing; the writer affects the
    // senders attribute alone.
    return "<content" + Attr("creator", "initiator") + Attr("name", Text(content.name))
           + Attr("senders", Text(Senders(content.direction, writer))) + ">";
}

std::string TransportHead(const MediaContent& content)
{
    return "<transport" + Attr("xmlns", IceUdpNs) + Attr("ufrag", Text(content.iceUfrag))
           + Attr("pwd", Text(content.icePwd)) + ">";
}

std::string TrimmedBlanks(const std::string& text)
{
    // Blank text has to be caught first, as there is no position to cut from. For two blanks,
    // "AB:CD" and a line break, first is 2 and the last kept position 6, so five characters are
    // taken.
    const size_t first = text.find_first_not_of(" \t\r\n");
    if ( first == std::string::npos )
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::optional<MediaCodec> ReadPayloadType(const XmppElement& element)
{
    const auto id = Number(element.Attribute("id"), 0, 127);
    const auto clockRate = Number(element.Attribute("clockrate"), 0, std::numeric_limits<int>::max());
    const auto channels = Number(element.Attribute("channels"), 1, 255);
    // Without a number from 0 to 127 and a name the codec cannot be used and is skipped. A bad
    // clock rate or channel count is milder: it becomes zero and the codec stays.
    if ( !id || element.Attribute("name").empty() )
        return std::nullopt;
    MediaCodec codec;
    codec.payloadType = static_cast<int>(*id);
    codec.name = Utf8(element.Attribute("name"));
    codec.clockRate = static_cast<int>(clockRate.value_or(0));
    codec.channels = static_cast<int>(channels.value_or(0));
    ForEachChild(element, "parameter", [&](const XmppElement& parameter)
    {
        // A parameter needs a name, but its value may be empty and is kept that way.
        if ( !parameter.Attribute("name").empty() )
            codec.parameters.emplace_back(Utf8(parameter.Attribute("name")), Utf8(parameter.Attribute("value")));
    });
    ForEachChild(element, "rtcp-fb", [&](const XmppElement& feedback)
    {
        if ( !feedback.Attribute("type").empty() )
            codec.feedback.push_back({ Utf8(feedback.Attribute("type")), Utf8(feedback.Attribute("subtype")) });
    });
    return codec;
}

std::optional<MediaContent> ReadContent(const XmppElement& element, Side writer)
{
    const XmppElement* description = element.Child("description", RtpNs);
    const XmppElement* transport = element.Child("transport", IceUdpNs);
    // A content needs its name and both parts in the expected namespaces, or it is dropped whole.
    // Below this point a faulty codec or candidate costs just itself.
    if ( !description || !transport || element.Attribute("name").empty() )
        return std::nullopt;
    MediaContent content;
    content.name = Utf8(element.Attribute("name"));
    content.media = Utf8(description->Attribute("media"));
    content.direction = Direction(element.Attribute("senders"), writer);
    ForEachChild(*description, "payload-type", [&](const XmppElement& payloadType)
    {
        if ( std::optional<MediaCodec> codec = ReadPayloadType(payloadType) )
            content.codecs.push_back(std::move(*codec));
    });
    // The element's presence is the whole message; it has no value to read.
    content.rtcpMux = description->Child("rtcp-mux") != nullptr;
    content.iceUfrag = Utf8(transport->Attribute("ufrag"));
    content.icePwd = Utf8(transport->Attribute("pwd"));
    // A fingerprint without its value says nothing: its hash and setup go
    // with it. Clients that indent their XML put blanks around the value.
    const XmppElement* fingerprint = transport->Child("fingerprint", DtlsNs);
    const std::string value = fingerprint ? TrimmedBlanks(fingerprint->text) : std::string();
    if ( !value.empty() )
    {
        content.fingerprintHash = Utf8(fingerprint->Attribute("hash"));
        content.fingerprint = value;
        content.setup = Utf8(fingerprint->Attribute("setup"));
    }
    ForEachChild(*transport, "candidate", [&](const XmppElement& candidate)
    {
        if ( std::optional<MediaCandidate> read = ReadCandidate(candidate) )
            content.candidates.push_back(std::move(*read));
    });
    return content;
}

} // anonymous namespace

// Writes the contents in their stored order and then the bundle group, which refers to them by
// name. ReadContents takes the result back, given the same writer.
std::string ContentsXml(const SessionDescription& description, Side writer)
{
    std::string xml;
    for ( const MediaContent& content : description.contents )
    {
        xml += ContentHead(content, writer) + "<description" + Attr("xmlns", RtpNs) + Attr("media", Text(content.media))
               + ">";
        for ( const MediaCodec& codec : content.codecs )
            xml += PayloadTypeXml(codec);
        if ( content.rtcpMux )
            xml += "<rtcp-mux/>";
        xml += "</description>" + TransportHead(content);
        // An empty fingerprint leaves out the element together with hash and setup, matching what
        // ReadContent does. The value is element text, not an attribute, so it is escaped here.
        if ( !content.fingerprint.empty() )
            xml += "<fingerprint" + Attr("xmlns", DtlsNs) + Attr("hash", Text(content.fingerprintHash))
                   + Attr("setup", Text(content.setup)) + ">" + XmppStanza::Escape(Text(content.fingerprint))
                   + "</fingerprint>";
        for ( const MediaCandidate& candidate : content.candidates )
            xml += CandidateElementXml(candidate);
        xml += "</transport></content>";
    }
    // No bundle means no group element at all, which reads back as an empty list.
    if ( !description.bundle.empty() )
    {
        xml += "<group" + Attr("xmlns", GroupingNs) + Attr("semantics", "BUNDLE") + ">";
        for ( const std::string& name : description.bundle )
            xml += "<content" + Attr("name", Text(name)) + "/>";
        xml += "</group>";
    }
    return xml;
}

SessionDescription ReadContents(const XmppElement& jingle, Side writer)
{
    SessionDescription description;
    ForEachChild(jingle, "content", [&](const XmppElement& element)
    {
        if ( std::optional<MediaContent> content = ReadContent(element, writer) )
            description.contents.push_back(std::move(*content));
    });
    const XmppElement* group = jingle.Child("group", GroupingNs);
    // Groups with other semantics are ignored. The names are kept in the group's order and are not
    // compared with the contents read above.
    if ( group && group->Attribute("semantics") == "BUNDLE" )
    {
        ForEachChild(*group, "content", [&](const XmppElement& member)
        {
            if ( !member.Attribute("name").empty() )
                description.bundle.push_back(Utf8(member.Attribute("name")));
        });
    }
    return description;
}

// Wraps one candidate in its content and transport, with the ICE credentials but no description.
// The content's name tells the receiver where it belongs.
std::string CandidateXml(const MediaContent& content, const MediaCandidate& candidate, Side writer)
{
    return ContentHead(content, writer) + TransportHead(content) + CandidateElementXml(candidate)
           + "</transport></content>";
}

// Reads what CandidateXml writes, and so does not ask for a description as ReadContent does. The
// result is one flat list, each candidate paired with its content's name.
std::vector<std::pair<std::string, MediaCandidate>> ReadCandidates(const XmppElement& jingle)
{
    std::vector<std::pair<std::string, MediaCandidate>> candidates;
    ForEachChild(jingle, "content", [&](const XmppElement& content)
    {
        const XmppElement* transport = content.Child("transport", IceUdpNs);
        // This return leaves the lambda, so one unusable content is passed over and the next is
        // still read.
        if ( !transport || content.Attribute("name").empty() )
            return;
        ForEachChild(*transport, "candidate", [&](const XmppElement& element)
        {
            if ( std::optional<MediaCandidate> candidate = ReadCandidate(element) )
                candidates.emplace_back(Utf8(content.Attribute("name")), std::move(*candidate));
        });
    });
    return candidates;
}

std::optional<MediaCandidate> ReadCandidate(const XmppElement& element)
{
    static const std::array<const char*, 4> Types = { "host", "srflx", "prflx", "relay" };
    const auto component = Number(element.Attribute("component"), 1, 256);
    // The generation is optional: a missing or invalid one becomes 0 further down, whereas
    // component, port and priority are required.
    const auto generation = Number(element.Attribute("generation"), 0, std::numeric_limits<unsigned>::max());
    const auto port = Number(element.Attribute("port"), 0, 65535);
    // The 32-bit limit lets the value fit unsigned long on platforms where that type has just 32
    // bits.
    const auto priority = Number(element.Attribute("priority"), 0, std::numeric_limits<std::uint32_t>::max());
    const wxString type = element.Attribute("type");
    // The type must match exactly, in lower case, while the protocol check below accepts any case.
    const bool knownType = std::find(Types.begin(), Types.end(), type) != Types.end();
    // UDP candidates only: ICE over TCP is not offered, and not taken.
    if ( !component || !port || !priority || !knownType || element.Attribute("protocol").Lower() != "udp"
         || element.Attribute("ip").empty() || element.Attribute("foundation").empty() )
        return std::nullopt;
    MediaCandidate candidate;
    candidate.component = static_cast<int>(*component);
    candidate.foundation = Utf8(element.Attribute("foundation"));
    candidate.generation = static_cast<unsigned>(generation.value_or(0));
    candidate.id = Utf8(element.Attribute("id"));
    candidate.ip = Utf8(element.Attribute("ip"));
    candidate.port = static_cast<int>(*port);
    candidate.priority = static_cast<unsigned long>(*priority);
    // Stores one spelling, so a candidate that arrived with "UDP" is written out again as "udp".
    candidate.protocol = "udp";
    candidate.type = Utf8(type);
    // A related port means nothing without its address.
    candidate.relatedAddress = Utf8(element.Attribute("rel-addr"));
    // An invalid related port becomes 0 and does not cost the candidate.
    if ( !candidate.relatedAddress.empty() )
        candidate.relatedPort = static_cast<int>(Number(element.Attribute("rel-port"), 0, 65535).value_or(0));
    return candidate;
}

// The reason is given by a child element's name, not by its content: the first child other than
// "text" wins. A reason holding "text" and then "busy" gives "busy"; with no reason element, or
// nothing but "text" in it, the caller's fallback is returned.
wxString ReasonOf(const XmppElement& parent, const wxString& otherwise)
{
    if ( const XmppElement* reason = parent.Child("reason") )
    {
        for ( const XmppElement& child : reason->children )
        {
            if ( child.name != "text" )
                return Text(child.name);
        }
    }
    return otherwise;
}

} // namespace Jingle
