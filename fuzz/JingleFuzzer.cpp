// Hostile Jingle sessions: one input is a sequence of stanzas, separated by
// a line "%%", that the stream's parser reads and a session module takes in
// turn, as from whoever each names. The module has offered a session of its
// own first (to gate@localhost/box, sid "call1"), so that answers,
// candidates and endings reach a live session as well as unknown ones; it
// takes every session offered to it and answers with the offer it read.
//
// Two things must always hold: what the program writes is well-formed XML,
// and every description and candidate it reads, written out again, reads
// back the same, field by field.

#include "FuzzSupport.h"

#include "messaging/xmpp/StropheStream.h"
#include "messaging/xmpp/XmppJingleModule.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace
{

const std::string_view Separator = "\n%%\n";

[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

XmppElement ParseOrFail(const std::string& xml)
{
    std::optional<XmppElement> element = StropheStream::ParseElement(xml);
    if ( !element )
        Fail("not well-formed: " + xml);
    return *element;
}

class Outlet : public XmppOutlet
{
public:
    void Send(const std::string& xml) override { ParseOrFail(xml); }
    wxString NextId(const char*) override { return wxString::Format("j%u", ++m_count); }
    const Jid& Me() const override { return m_me; }
    void DropStream(const wxString&) override {}

private:
    Jid m_me{ "panel@localhost/desk" };
    unsigned m_count = 0;
};

// A field that came back different from what was written is named.
template <typename Value>
void Same(const char* field, const Value& written, const Value& read)
{
    if ( !(written == read) )
        Fail(std::string("read back differently: ") + field);
}

void SameCandidate(const MediaCandidate& a, const MediaCandidate& b)
{
    Same("candidate.component", a.component, b.component);
    Same("candidate.foundation", a.foundation, b.foundation);
    Same("candidate.generation", a.generation, b.generation);
    Same("candidate.id", a.id, b.id);
    Same("candidate.ip", a.ip, b.ip);
    Same("candidate.port", a.port, b.port);
    Same("candidate.priority", a.priority, b.priority);
    Same("candidate.protocol", a.protocol, b.protocol);
    Same("candidate.type", a.type, b.type);
    Same("candidate.relatedAddress", a.relatedAddress, b.relatedAddress);
    Same("candidate.relatedPort", a.relatedPort, b.relatedPort);
}

void SameCodec(const MediaCodec& a, const MediaCodec& b)
{
    Same("codec.payloadType", a.payloadType, b.payloadType);
    Same("codec.name", a.name, b.name);
    Same("codec.clockRate", a.clockRate, b.clockRate);
    Same("codec.channels", a.channels, b.channels);
    Same("codec.parameters", a.parameters, b.parameters);
    Same("codec.feedback.size", a.feedback.size(), b.feedback.size());
    for ( size_t i = 0; i < a.feedback.size(); ++i )
    {
        Same("feedback.type", a.feedback[i].type, b.feedback[i].type);
        Same("feedback.subtype", a.feedback[i].subtype, b.feedback[i].subtype);
    }
}

void SameContent(const MediaContent& a, const MediaContent& b)
{
    Same("content.name", a.name, b.name);
    Same("content.media", a.media, b.media);
    Same("content.direction", a.direction, b.direction);
    Same("content.codecs.size", a.codecs.size(), b.codecs.size());
    for ( size_t i = 0; i < a.codecs.size(); ++i )
        SameCodec(a.codecs[i], b.codecs[i]);
    Same("content.rtcpMux", a.rtcpMux, b.rtcpMux);
    Same("content.iceUfrag", a.iceUfrag, b.iceUfrag);
    Same("content.icePwd", a.icePwd, b.icePwd);
    Same("content.fingerprintHash", a.fingerprintHash, b.fingerprintHash);
    Same("content.fingerprint", a.fingerprint, b.fingerprint);
    Same("content.setup", a.setup, b.setup);
    Same("content.candidates.size", a.candidates.size(), b.candidates.size());
    for ( size_t i = 0; i < a.candidates.size(); ++i )
        SameCandidate(a.candidates[i], b.candidates[i]);
}

// What a <jingle/> element holds, read as either side wrote it, must survive
// being written and read again.
void CheckRoundTrip(const XmppElement& jingle)
{
    for ( const Jingle::Side side : { Jingle::Side::Initiator, Jingle::Side::Responder } )
    {
        const SessionDescription read = Jingle::ReadContents(jingle, side);
        const SessionDescription again = Jingle::ReadContents(
            ParseOrFail("<jingle xmlns='urn:xmpp:jingle:1'>" + Jingle::ContentsXml(read, side) + "</jingle>"), side);
        Same("contents.size", read.contents.size(), again.contents.size());
        for ( size_t i = 0; i < read.contents.size(); ++i )
            SameContent(read.contents[i], again.contents[i]);
        Same("bundle", read.bundle, again.bundle);

        for ( const auto& [name, candidate] : Jingle::ReadCandidates(jingle) )
        {
            MediaContent content;
            content.name = name;
            const auto trickled = Jingle::ReadCandidates(ParseOrFail(
                "<jingle xmlns='urn:xmpp:jingle:1'>" + Jingle::CandidateXml(content, candidate, side) + "</jingle>"));
            Same("trickled.size", size_t(1), trickled.size());
            Same("trickled.content", name, trickled[0].first);
            SameCandidate(candidate, trickled[0].second);
        }
    }
}

std::vector<std::string> Stanzas(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> stanzas;
    for ( size_t start = 0; start <= input.size(); )
    {
        const size_t end = std::min(input.find(Separator, start), input.size());
        stanzas.emplace_back(input.substr(start, end - start));
        start = end + Separator.size();
    }
    return stanzas;
}

SessionDescription OurOffer()
{
    MediaContent video;
    video.name = "video0";
    video.media = "video";
    video.direction = "sendonly";
    video.codecs = { MediaCodec{ 96, "VP8", 90000, 0, {}, { { "nack", "pli" } } } };
    video.rtcpMux = true;
    video.iceUfrag = "uF";
    video.icePwd = "pw";
    video.fingerprintHash = "sha-256";
    video.fingerprint = "AB:CD";
    video.setup = "actpass";
    SessionDescription offer;
    offer.contents = { video };
    offer.bundle = { "video0" };
    return offer;
}

} // anonymous namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Prepare();
    Outlet outlet;
    XmppJingleModule* module = nullptr;
    XmppJingleModule::Hooks hooks;
    hooks.accepts = [](const Jid&) { return true; };
    // Our candidates go before our answer, so some wait for it.
    hooks.offered = [&module](const XmppJingleModule::Session& session, const SessionDescription& offer)
    {
        for ( const MediaContent& content : offer.contents )
        {
            for ( const MediaCandidate& candidate : content.candidates )
                module->SendCandidate(session.peer, session.sid, content.name, candidate);
        }
        module->Accept(session.peer, session.sid, offer);
    };
    // A candidate for a content named "end" ends its session from inside the hook.
    hooks.candidate = [&module](const XmppJingleModule::Session& session, const std::string& content,
                                const MediaCandidate& candidate)
    {
        module->SendCandidate(session.peer, session.sid, content, candidate);
        if ( content == "end" )
            module->Terminate(session.peer, session.sid, "success");
    };
    XmppJingleModule jingle(outlet, hooks);
    module = &jingle;
    jingle.Initiate(Jid("gate@localhost/box"), "call1", OurOffer());

    for ( const std::string& text : Stanzas(data, size) )
    {
        const std::optional<XmppElement> root = StropheStream::ParseElement(text);
        if ( !root )
            continue;
        const XmppStanza::Received stanza(std::make_shared<XmppElement>(*root));
        jingle.Handle(XmppInbound{ stanza, Jid(stanza.From()), false });
        if ( const XmppElement* element = stanza.Child("jingle", Jingle::Ns) )
            CheckRoundTrip(*element);
    }
    return 0;
}
