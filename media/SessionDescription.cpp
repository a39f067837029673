/*
 * Converts between SDP text and SessionDescription, and checks what a peer's description says
 * about DTLS. For reading, SdpReader goes through the lines once: an m= line opens a content, the
 * attributes after it fill that content, those before the first one are kept aside, and Finish
 * hands them to the contents that lack their own. For writing, text fields are checked on their
 * way out, so that no value can add a line. ParseSdp and the writers throw SdpError on what they
 * cannot take, while ParseCandidate returns nothing and leaves the decision to its caller.
 */
#include "media/SessionDescription.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <sstream>

namespace
{

constexpr unsigned long MaxPort = 65535;
constexpr unsigned long MaxPayloadType = 127;
// Also the limit for SSRCs, which are 32-bit as well.
constexpr unsigned long MaxPriority = 0xffffffffUL;   // ICE priorities are 32-bit
constexpr unsigned long MaxComponent = 256;

// Digits only, nothing around them, no overflow past `max`.
std::optional<unsigned long> ParseNumber(const std::string& text, unsigned long max)
{
    // Twenty characters hold any 64-bit number; longer runs of leading zeros are refused.
    if ( text.empty() || text.size() > 20 )
        return std::nullopt;
    unsigned long value = 0;
    for ( char c : text )
    {
        if ( c < '0' || c > '9' )
            return std::nullopt;
        const unsigned long digit = static_cast<unsigned long>(c - '0');
        // Tested before multiplying, so value never passes max: with max 65535 and value 6553, a
        // digit 5 gives 65530 / 10 = 6553 and passes, a digit 6 gives 6552 and is refused. It
        // needs a max of at least 9, or the subtraction could wrap.
        if ( value > (max - digit) / 10 )
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

// Splits at runs of whitespace, so no word is ever empty and blank text gives an empty list.
std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream stream(text);
    std::string word;
    while ( stream >> word )
        words.push_back(word);
    return words;
}

std::string Lowercase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string Uppercase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if ( first == std::string::npos )
        return std::string();
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// A stable id for a candidate that came without one: the same candidate,
// parsed twice, must keep its id (FNV-1a over what tells candidates apart).
std::string CandidateId(const MediaCandidate& candidate)
{
    // Priority and generation are not in the key, so a change in them keeps the id. The slashes
    // keep neighbouring fields from running together, as "1" and "12" would with "11" and "2".
    const std::string key = candidate.foundation + '/' + std::to_string(candidate.component) + '/'
        + candidate.protocol + '/' + candidate.ip + '/' + std::to_string(candidate.port) + '/'
        + candidate.type;
    std::uint64_t hash = 14695981039346656037ULL;
    for ( unsigned char c : key )
    {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    char text[17];
    std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(hash));
    // Skips the first 4 of the 16 hex digits: the id is a "c" and 12 digits, and so starts with a
    // letter.
    return std::string("c") + (text + 4);
}

bool IsCandidateType(const std::string& type)
{
    return type == "host" || type == "srflx" || type == "prflx" || type == "relay";
}

bool IsDirection(const std::string& name)
{
    // These attributes carry no value: the name itself is what ReadAttribute stores.
    return name == "sendrecv" || name == "sendonly" || name == "recvonly" || name == "inactive";
}

// The static payload types that audio offers still use without a=rtpmap.
void NameStaticPayloadType(MediaCodec& codec)
{
    // Other types keep an empty name until an rtpmap line gives one; WriteCodec writes no rtpmap
    // for a codec without a name.
    if ( codec.payloadType == 0 )
        codec.name = "PCMU";
    else if ( codec.payloadType == 8 )
        codec.name = "PCMA";
    else if ( codec.payloadType == 9 )
        codec.name = "G722";
    else
        return;
    // Holds for G722 too: it samples at 16 kHz, but its RTP clock is defined as 8000.
    codec.clockRate = 8000;
}

[[noreturn]] void Malformed(const std::string& line)
{
    // The line comes from the peer, so the message takes 200 characters of it at most.
    throw SdpError("malformed SDP line: " + line.substr(0, 200));
}

// Reads one SDP and is then spent: Read moves the result out of it.
class SdpReader
{
public:
    SessionDescription Read(const std::string& sdp);

private:
    void ReadLine(const std::string& line);
    void ReadMedia(const std::string& line, const std::string& value);
    void ReadAttribute(const std::string& line, const std::string& name, const std::string& value);
    void ReadRtpMap(const std::string& line, const std::string& value);
    void ReadFormatParameters(const std::string& value);
    void ReadFeedback(const std::string& value);
    MediaCodec* FindCodec(const std::string& payloadType);
    // Media attributes given before the first m= line apply to every content.
    MediaContent& Target() { return m_current ? *m_current : m_session; }
    void Finish(SessionDescription& description);

    SessionDescription m_description;
    // Not a real content: it collects the attributes given before the first m= line, for Finish to
    // hand out.
    MediaContent m_session;
    // Points into m_description.contents, and is null until the first m= line. Adding a content
    // may move the vector's elements, so ReadMedia sets it anew each time.
    MediaContent* m_current = nullptr;
    std::vector<bool> m_disabled;      // per content: port 0 and not bundled
    // Runs in step with contents, as m_disabled does: ReadMedia adds one entry to each.
    std::vector<bool> m_bundleOnly;
};

SessionDescription SdpReader::Read(const std::string& sdp)
{
    std::istringstream stream(sdp);
    std::string line;
    while ( std::getline(stream, line) )
    {
        // getline leaves the CR of a CRLF ending; lines ending in a bare LF are read as well.
        if ( !line.empty() && line.back() == '\r' )
            line.pop_back();
        ReadLine(line);
    }
    if ( m_description.contents.empty() )
        throw SdpError("SDP without any m= line");
    // Only now are all attributes known: a content's own value may stand on its last line.
    Finish(m_description);
    // A member is not moved out by a plain return; without std::move the description would be
    // copied.
    return std::move(m_description);
}

void SdpReader::ReadLine(const std::string& line)
{
    // Lines that are not of the form "x=..." are skipped, as are all types but m= and a= further
    // down.
    if ( line.size() < 2 || line[1] != '=' )
        return;
    const std::string value = line.substr(2);
    if ( line[0] == 'm' )
    {
        ReadMedia(line, value);
        return;
    }
    if ( line[0] != 'a' )
        return;
    // Only the first colon splits: "fingerprint:sha-256 AB:CD" keeps "sha-256 AB:CD" whole, and
    // "rtcp-mux" becomes a name with an empty value.
    const size_t colon = value.find(':');
    ReadAttribute(line, value.substr(0, colon),
                  colon == std::string::npos ? std::string() : value.substr(colon + 1));
}

// m=<media> <port> <protocol> <formats>
void SdpReader::ReadMedia(const std::string& line, const std::string& value)
{
    const std::vector<std::string> words = Words(value);
    if ( words.size() < 3 )
        Malformed(line);
    // "9/2" gives "9"; without a slash, find returns npos and the whole word is taken.
    const std::string portText = words[1].substr(0, words[1].find('/')); // "<port>/<count>"
    const std::optional<unsigned long> port = ParseNumber(portText, MaxPort);
    if ( !port )
        Malformed(line);

    MediaContent content;
    content.media = words[0];
    const bool rtp = content.media == "audio" || content.media == "video";
    // Only audio and video list payload types here; a data channel's format is a word, which would
    // fail as a number.
    for ( size_t i = 3; rtp && i < words.size(); ++i )
    {
        const std::optional<unsigned long> payloadType = ParseNumber(words[i], MaxPayloadType);
        if ( !payloadType )
            Malformed(line);
        MediaCodec codec;
        codec.payloadType = static_cast<int>(*payloadType);
        NameStaticPayloadType(codec);
        content.codecs.push_back(codec);
    }
    m_description.contents.push_back(std::move(content));
    // Taken after the push_back, which may have moved the earlier contents.
    m_current = &m_description.contents.back();
    m_disabled.push_back(*port == 0);
    m_bundleOnly.push_back(false);
}

void SdpReader::ReadAttribute(const std::string& line, const std::string& name,
                              const std::string& value)
{
    if ( name == "group" )
    {
        std::vector<std::string> words = Words(value);
        // Counts only before the first m= line; a second BUNDLE group there replaces the first.
        if ( !m_current && !words.empty() && words.front() == "BUNDLE" )
            m_description.bundle.assign(words.begin() + 1, words.end());
    }
    else if ( name == "mid" && m_current )
        m_current->name = Trimmed(value);
    else if ( name == "rtcp-mux" )
        Target().rtcpMux = true;
    else if ( name == "bundle-only" && m_current )
        m_bundleOnly.back() = true;
    else if ( name == "ice-ufrag" )
        Target().iceUfrag = Trimmed(value);
    else if ( name == "ice-pwd" )
        Target().icePwd = Trimmed(value);
    else if ( name == "setup" )
        Target().setup = Trimmed(value);
    else if ( IsDirection(name) )
        Target().direction = name;
    else if ( name == "fingerprint" )
    {
        const std::vector<std::string> words = Words(value);
        if ( words.size() != 2 )
            Malformed(line);
        // One case for each part, so that the same fingerprint spelled differently by two peers
        // compares equal.
        Target().fingerprintHash = Lowercase(words[0]);
        Target().fingerprint = Uppercase(words[1]);
    }
    else if ( name == "rtpmap" && m_current )
        ReadRtpMap(line, value);
    else if ( name == "fmtp" && m_current )
        ReadFormatParameters(value);
    else if ( name == "rtcp-fb" && m_current )
        ReadFeedback(value);
    else if ( name == "candidate" && m_current )
    {
        // ReadLine has split the prefix off, and ParseCandidate insists on it. One unreadable
        // candidate here fails the whole description.
        std::optional<MediaCandidate> candidate = ParseCandidate("candidate:" + value);
        if ( !candidate )
            Malformed(line);
        m_current->candidates.push_back(std::move(*candidate));
    }
    else if ( name == "ssrc" && m_current )
    {
        const size_t space = value.find(' ');
        // The number is checked but kept as text: "1234 cname:x" is stored as "1234" and
        // "cname:x". A line that does not fit is skipped rather than refused.
        if ( space != std::string::npos && ParseNumber(value.substr(0, space), MaxPriority) )
            m_current->ssrcs.emplace_back(value.substr(0, space), Trimmed(value.substr(space + 1)));
    }
}

// Needs a current content, which ReadAttribute makes sure of before it calls a reader that comes
// here. When a payload type is listed twice, the first entry is found.
MediaCodec* SdpReader::FindCodec(const std::string& payloadType)
{
    const std::optional<unsigned long> number = ParseNumber(payloadType, MaxPayloadType);
    if ( !number )
        return nullptr;
    for ( MediaCodec& codec : m_current->codecs )
        if ( codec.payloadType == static_cast<int>(*number) )
            return &codec;
    return nullptr;
}

// rtpmap:<payload type> <name>/<clock rate>[/<channels>]
void SdpReader::ReadRtpMap(const std::string& line, const std::string& value)
{
    const std::vector<std::string> words = Words(value);
    if ( words.size() != 2 || !ParseNumber(words[0], MaxPayloadType) )
        Malformed(line);
    std::vector<std::string> parts;
    std::istringstream encoding(words[1]);
    std::string part;
    while ( std::getline(encoding, part, '/') )
        parts.push_back(part);
    // "opus/48000/2" has three parts, "VP8/90000" two.
    if ( parts.size() < 2 || parts.size() > 3 || parts[0].empty() )
        Malformed(line);
    const std::optional<unsigned long> clockRate = ParseNumber(parts[1], 10000000);
    // A missing channel count becomes 0, which WriteCodec leaves out again; one that is there but
    // unreadable stays empty and makes the line malformed.
    const std::optional<unsigned long> channels =
        parts.size() == 3 ? ParseNumber(parts[2], 255) : std::optional<unsigned long>(0);
    if ( !clockRate || !channels )
        Malformed(line);

    MediaCodec* codec = FindCodec(words[0]);
    if ( !codec )
        return; // a format the m= line does not offer
    // Replaces a name that NameStaticPayloadType may have set.
    codec->name = parts[0];
    codec->clockRate = static_cast<int>(*clockRate);
    codec->channels = static_cast<int>(*channels);
}

// fmtp:<payload type> key=value;key=value (or a bare value: "0-15")
void SdpReader::ReadFormatParameters(const std::string& value)
{
    const size_t space = value.find(' ');
    MediaCodec* codec = space == std::string::npos ? nullptr : FindCodec(value.substr(0, space));
    if ( !codec )
        return;
    std::istringstream parameters(value.substr(space + 1));
    std::string parameter;
    while ( std::getline(parameters, parameter, ';') )
    {
        // Peers put a space after the semicolon or not: "a=1; b=2" and "a=1;b=2" give the same. A
        // trailing semicolon leaves an empty piece, which is skipped.
        parameter = Trimmed(parameter);
        if ( parameter.empty() )
            continue;
        // Split at the first equals sign only, as a value may hold more of them (base64 padding
        // does).
        const size_t equals = parameter.find('=');
        if ( equals == std::string::npos )
            codec->parameters.emplace_back(parameter, std::string());
        else
            codec->parameters.emplace_back(parameter.substr(0, equals),
                                           parameter.substr(equals + 1));
    }
}

// rtcp-fb:<payload type or *> <type> [<subtype>]
void SdpReader::ReadFeedback(const std::string& value)
{
    const std::vector<std::string> words = Words(value);
    if ( words.size() < 2 )
        return;
    // "nack pli" gives type "nack" and subtype "pli"; a lone "nack" has an empty subtype, and
    // words after the second are dropped.
    const MediaFeedback feedback{ words[1], words.size() > 2 ? words[2] : std::string() };
    if ( words[0] == "*" )
    {
        // The codecs are complete by now, since the m= line itself lists them.
        for ( MediaCodec& codec : m_current->codecs )
            codec.feedback.push_back(feedback);
    }
    else if ( MediaCodec* codec = FindCodec(words[0]) )
        codec->feedback.push_back(feedback);
}

void SdpReader::Finish(SessionDescription& description)
{
    for ( size_t i = 0; i < description.contents.size(); ++i )
    {
        MediaContent& content = description.contents[i];
        // Contents need a name to be told apart; one without a mid gets its position, "0" for the
        // first.
        if ( content.name.empty() )
            content.name = std::to_string(i);
        if ( content.iceUfrag.empty() )
            content.iceUfrag = m_session.iceUfrag;
        if ( content.icePwd.empty() )
            content.icePwd = m_session.icePwd;
        // Hash and fingerprint are taken as a pair, so a content's own fingerprint is never joined
        // with the session's hash.
        if ( content.fingerprint.empty() )
        {
            content.fingerprintHash = m_session.fingerprintHash;
            content.fingerprint = m_session.fingerprint;
        }
        if ( content.setup.empty() )
            content.setup = m_session.setup;
        // SDP's default when neither the content nor the session names a direction.
        if ( content.direction.empty() )
            content.direction = m_session.direction.empty() ? "sendrecv" : m_session.direction;
        content.rtcpMux = content.rtcpMux || m_session.rtcpMux;
        // Port 0 turns a content down, unless it only waits for its bundle.
        if ( m_disabled[i] && !m_bundleOnly[i] )
            content.direction = "inactive";
    }
}

// What goes into one SDP line must not break out of it.
void CheckText(const std::string& text)
{
    // As unsigned char, the bytes of UTF-8 text are 0x80 and up and pass; as signed ones they
    // would be negative and refused. CR and LF, which end a line, are refused here.
    for ( unsigned char c : text )
        if ( c < 0x20 || c == 0x7f )
            throw SdpError("cannot write a control character into SDP");
}

// Returns the very string it was given, so that it can stand inside an output expression; that
// string must live until the expression ends.
const std::string& Token(const std::string& text)
{
    CheckText(text);
    if ( text.find(' ') != std::string::npos )
        throw SdpError("cannot write \"" + text + "\" as one SDP word");
    return text;
}

void WriteCodec(std::ostringstream& out, const MediaCodec& codec)
{
    const int payloadType = codec.payloadType;
    if ( !codec.name.empty() )
    {
        out << "a=rtpmap:" << payloadType << ' ' << Token(codec.name) << '/' << codec.clockRate;
        if ( codec.channels > 0 )
            out << '/' << codec.channels;
        out << "\r\n";
    }
    if ( !codec.parameters.empty() )
    {
        out << "a=fmtp:" << payloadType << ' ';
        // Empty before the first parameter, a semicolon before the others: "a=1;b=2".
        const char* separator = "";
        for ( const auto& [key, value] : codec.parameters )
        {
            // A semicolon inside would be read back as the start of another parameter.
            if ( key.find(';') != std::string::npos || value.find(';') != std::string::npos )
                throw SdpError("cannot write a format parameter holding ';'");
            out << separator << Token(key);
            if ( !value.empty() )
                out << '=' << Token(value);
            separator = ";";
        }
        out << "\r\n";
    }
    for ( const MediaFeedback& feedback : codec.feedback )
    {
        out << "a=rtcp-fb:" << payloadType << ' ' << Token(feedback.type);
        if ( !feedback.subtype.empty() )
            out << ' ' << Token(feedback.subtype);
        out << "\r\n";
    }
}

void WriteContent(std::ostringstream& out, const MediaContent& content)
{
    // A content without codecs can only be written as turned down.
    out << "m=" << Token(content.media) << (content.codecs.empty() ? " 0" : " 9")
        << " UDP/TLS/RTP/SAVPF";
    for ( const MediaCodec& codec : content.codecs )
    {
        if ( codec.payloadType < 0 || codec.payloadType > static_cast<int>(MaxPayloadType) )
            throw SdpError("payload type out of range: " + std::to_string(codec.payloadType));
        out << ' ' << codec.payloadType;
    }
    // An m= line needs one format at least, so a turned-down content gets a placeholder: "m=video
    // 0 UDP/TLS/RTP/SAVPF 0".
    if ( content.codecs.empty() )
        out << " 0";
    // No real address stands here, nor a real port above: ICE finds them through the candidates.
    out << "\r\nc=IN IP4 0.0.0.0\r\n";
    out << "a=mid:" << Token(content.name) << "\r\n";
    if ( content.rtcpMux )
        out << "a=rtcp-mux\r\n";
    if ( !content.iceUfrag.empty() )
        out << "a=ice-ufrag:" << Token(content.iceUfrag) << "\r\n";
    if ( !content.icePwd.empty() )
        out << "a=ice-pwd:" << Token(content.icePwd) << "\r\n";
    if ( !content.fingerprint.empty() )
        out << "a=fingerprint:" << Token(content.fingerprintHash) << ' '
            << Token(content.fingerprint) << "\r\n";
    if ( !content.setup.empty() )
        out << "a=setup:" << Token(content.setup) << "\r\n";
    if ( !content.direction.empty() )
        out << "a=" << Token(content.direction) << "\r\n";
    for ( const MediaCodec& codec : content.codecs )
        WriteCodec(out, codec);
    for ( const auto& [ssrc, attribute] : content.ssrcs )
    {
        // CheckText rather than Token, because an attribute such as "msid:a b" may hold spaces.
        CheckText(attribute);
        out << "a=ssrc:" << Token(ssrc) << ' ' << attribute << "\r\n";
    }
    for ( const MediaCandidate& candidate : content.candidates )
        out << "a=" << WriteCandidate(candidate) << "\r\n";
}

// "AB:CD:...": `bytes` pairs of hex digits, one colon between each two.
bool IsFingerprint(const std::string& text, size_t bytes)
{
    // Two digits a byte and a colon between: 32 bytes make 32 * 3 - 1 = 95 characters.
    if ( text.size() != bytes * 3 - 1 )
        return false;
    for ( size_t i = 0; i < text.size(); ++i )
    {
        // Positions 2, 5, 8 and so on are colons, the others digits. The length above makes sure
        // that the text ends in a digit.
        const bool valid = i % 3 == 2 ? text[i] == ':'
                                      : std::isxdigit(static_cast<unsigned char>(text[i])) != 0;
        if ( !valid )
            return false;
    }
    return true;
}

} // anonymous namespace

SessionDescription ParseSdp(const std::string& sdp)
{
    // A new reader for each call, so nothing is carried over from an earlier description.
    return SdpReader().Read(sdp);
}

std::string WriteSdp(const SessionDescription& description)
{
    std::ostringstream out;
    // Fixed session lines that the format requires; ParseSdp skips them when it reads the text
    // back.
    out << "v=0\r\no=- 0 0 IN IP4 0.0.0.0\r\ns=-\r\nt=0 0\r\n";
    if ( !description.bundle.empty() )
    {
        out << "a=group:BUNDLE";
        for ( const std::string& mid : description.bundle )
            out << ' ' << Token(mid);
        out << "\r\n";
    }
    for ( const MediaContent& content : description.contents )
        WriteContent(out, content);
    return out.str();
}

// candidate:<foundation> <component> <transport> <priority> <address> <port>
//     typ <type> [raddr <address> rport <port>] [<name> <value>]...
std::optional<MediaCandidate> ParseCandidate(const std::string& line)
{
    std::string text = Trimmed(line);
    // Takes both spellings, the full SDP line with its "a=" and the bare candidate.
    if ( text.compare(0, 2, "a=") == 0 )
        text.erase(0, 2);
    if ( text.compare(0, 10, "candidate:") != 0 )
        return std::nullopt;
    const std::vector<std::string> words = Words(text.substr(10));
    // Eight words reach up to the type; what follows is optional.
    if ( words.size() < 8 || words[6] != "typ" )
        return std::nullopt;

    MediaCandidate candidate;
    candidate.foundation = words[0];
    const std::optional<unsigned long> component = ParseNumber(words[1], MaxComponent);
    const std::optional<unsigned long> priority = ParseNumber(words[3], MaxPriority);
    const std::optional<unsigned long> port = ParseNumber(words[5], MaxPort);
    // Component 0 is refused, port 0 is not.
    if ( !component || *component == 0 || !priority || !port || !IsCandidateType(words[7]) )
        return std::nullopt;
    candidate.component = static_cast<int>(*component);
    // Kept in lowercase; WriteCandidate turns it into uppercase again.
    candidate.protocol = Lowercase(words[2]);
    candidate.priority = *priority;
    candidate.ip = words[4];
    candidate.port = static_cast<int>(*port);
    candidate.type = words[7];

    // Name and value pairs: unknown names are stepped over together with their value, and a lone
    // last word is ignored. A known number that does not parse refuses the whole candidate.
    for ( size_t i = 8; i + 1 < words.size(); i += 2 )
    {
        const std::string& name = words[i];
        const std::string& value = words[i + 1];
        if ( name == "raddr" )
            candidate.relatedAddress = value;
        else if ( name == "rport" )
        {
            const std::optional<unsigned long> relatedPort = ParseNumber(value, MaxPort);
            if ( !relatedPort )
                return std::nullopt;
            candidate.relatedPort = static_cast<int>(*relatedPort);
        }
        else if ( name == "generation" )
        {
            const std::optional<unsigned long> generation =
                ParseNumber(value, std::numeric_limits<unsigned>::max());
            if ( !generation )
                return std::nullopt;
            candidate.generation = static_cast<unsigned>(*generation);
        }
    }
    // Last, since the id is computed from the fields filled in above.
    candidate.id = CandidateId(candidate);
    return candidate;
}

// The length in bytes, as IsFingerprint takes it, not in characters. Empty for any other hash,
// which WhyUntrusted reports as unsupported.
std::optional<size_t> FingerprintLength(const std::string& hash)
{
    const std::string name = Lowercase(hash);
    if ( name == "sha-256" )
        return 32;
    if ( name == "sha-384" )
        return 48;
    if ( name == "sha-512" )
        return 64;
    return std::nullopt;
}

// Returns the first reason found, worded for a message, and nothing when each content passes the
// checks. Finish has already given the contents the session's fingerprint and setup, so one given
// for the whole session counts for them.
std::optional<std::string> WhyUntrusted(const SessionDescription& remote, bool isOffer)
{
    for ( const MediaContent& content : remote.contents )
    {
        // The name is the peer's text, so its share of the message is bounded.
        const std::string which = "the content \"" + content.name.substr(0, 64) + "\" ";
        if ( content.fingerprint.empty() )
            return which + "names no certificate fingerprint";
        const std::optional<size_t> length = FingerprintLength(content.fingerprintHash);
        if ( !length )
            return which + "names its certificate with an unsupported hash";
        if ( !IsFingerprint(content.fingerprint, *length) )
            return which + "has a malformed " + Lowercase(content.fingerprintHash)
                + " fingerprint";
        // An offer leaves the DTLS role open with "actpass"; the answer has to settle it as
        // "active" or "passive", and cannot pass the choice back.
        const bool fits = isOffer ? content.setup == "actpass"
                                  : content.setup == "active" || content.setup == "passive";
        // An empty setup never fits either; it is tested first to get a reason of its own.
        if ( content.setup.empty() )
            return which + "takes no DTLS role";
        if ( !fits )
            return which + "takes a DTLS role that " + (isOffer ? "an offer" : "an answer")
                + " cannot take";
    }
    return std::nullopt;
}

std::string WriteCandidate(const MediaCandidate& candidate)
{
    // The fields may have been filled in by other code than ParseCandidate, so ranges and type are
    // checked again before anything is written.
    if ( candidate.component < 1 || candidate.port < 0 || candidate.port > static_cast<int>(MaxPort)
         || candidate.priority > MaxPriority || !IsCandidateType(candidate.type)
         || candidate.foundation.empty() || candidate.ip.empty() )
        throw SdpError("cannot write candidate " + candidate.id);
    std::ostringstream out;
    out << "candidate:" << Token(candidate.foundation) << ' ' << candidate.component << ' '
        << Token(Uppercase(candidate.protocol)) << ' ' << candidate.priority << ' '
        << Token(candidate.ip) << ' ' << candidate.port << " typ " << candidate.type;
    // The related port means nothing without its address, so the two are written together or not
    // at all.
    if ( !candidate.relatedAddress.empty() )
        out << " raddr " << Token(candidate.relatedAddress) << " rport " << candidate.relatedPort;
    // Generation 0 is left unsaid; a later one is written, as in "generation 2".
    if ( candidate.generation != 0 )
        out << " generation " << candidate.generation;
    return out.str();
}
