// Reading and writing SDP: the descriptions webrtcbin itself writes survive
// a round trip, and hostile text fails cleanly.

#include "media/MediaEngine.h"
#include "media/SessionDescription.h"

#define GST_USE_UNSTABLE_API
#include <gst/webrtc/webrtc.h>

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace
{

// webrtcbin as a call uses it, driven synchronously: a test may wait on a
// promise, the program's main loop never does.
class WebRtcEnd
{
public:
    WebRtcEnd()
    {
        MediaEngine::InitializeGStreamer();
        m_pipeline = gst_pipeline_new(nullptr);
        m_webrtc = gst_element_factory_make("webrtcbin", nullptr);
        // The bin takes over the element's floating reference, so the pipeline owns it and
        // m_webrtc is only borrowed.
        gst_bin_add(GST_BIN(m_pipeline), m_webrtc);
        gst_util_set_object_arg(G_OBJECT(m_webrtc), "bundle-policy", "max-bundle");
        GObject* agent = nullptr;
        g_object_get(m_webrtc, "ice-agent", &agent, nullptr);
        gboolean added = FALSE;
        g_signal_emit_by_name(agent, "add-local-ip-address", "127.0.0.1", &added);
        g_object_set(agent, "ice-tcp", FALSE, nullptr);
        g_object_unref(agent);
        // webrtcbin handles offer and answer requests on a thread that runs only once it has left
        // the NULL state, so this has to come before Describe.
        gst_element_set_state(m_pipeline, GST_STATE_PLAYING);
    }
    ~WebRtcEnd()
    {
        gst_element_set_state(m_pipeline, GST_STATE_NULL);
        gst_object_unref(m_pipeline);
    }

    // Call this before Describe, once for each medium: the order of the calls sets the order of
    // the contents in an offer. The signal returns a reference that belongs to the caller, so both
    // it and the caps are released here.
    void AddTransceiver(GstWebRTCRTPTransceiverDirection direction, const char* caps)
    {
        GstCaps* codecs = gst_caps_from_string(caps);
        GstWebRTCRTPTransceiver* transceiver = nullptr;
        g_signal_emit_by_name(m_webrtc, "add-transceiver", direction, codecs, &transceiver);
        gst_caps_unref(codecs);
        gst_object_unref(transceiver);
    }

    // The offer, or the answer to `offer`, set as the local description and
    // read back once the candidates are gathered.
    std::string Describe(const std::string& offer = std::string())
    {
        // An empty offer means that this end makes the offer itself. Otherwise the remote offer
        // has to be set first, since an answer can only be created against it.
        if ( !offer.empty() )
        {
            GstSDPMessage* sdp = nullptr;
            gst_sdp_message_new_from_text(offer.c_str(), &sdp);
            // The description takes ownership of the message, so freeing it below frees both.
            GstWebRTCSessionDescription* remote =
                gst_webrtc_session_description_new(GST_WEBRTC_SDP_TYPE_OFFER, sdp);
            Emit("set-remote-description", remote);
            gst_webrtc_session_description_free(remote);
        }
        GstPromise* promise = gst_promise_new();
        g_signal_emit_by_name(m_webrtc, offer.empty() ? "create-offer" : "create-answer", nullptr,
                              promise);
        gst_promise_wait(promise);
        GstWebRTCSessionDescription* local = nullptr;
        // The reply names its field after the request, offer or answer. gst_structure_get hands
        // out a copy, so it outlives the promise released next.
        gst_structure_get(gst_promise_get_reply(promise), offer.empty() ? "offer" : "answer",
                          GST_TYPE_WEBRTC_SESSION_DESCRIPTION, &local, nullptr);
        gst_promise_unref(promise);
        // Setting the local description is what starts candidate gathering, so the waiting comes
        // after it.
        Emit("set-local-description", local);
        gst_webrtc_session_description_free(local);
        return GatheredDescription();
    }

private:
    // Waits for the promise, so the description has been dealt with before the next step starts.
    // The caller keeps ownership of the description and frees it.
    void Emit(const char* signal, GstWebRTCSessionDescription* description)
    {
        GstPromise* promise = gst_promise_new();
        g_signal_emit_by_name(m_webrtc, signal, description, promise);
        gst_promise_wait(promise);
        gst_promise_unref(promise);
    }

    std::string GatheredDescription()
    {
        GstWebRTCICEGatheringState state = GST_WEBRTC_ICE_GATHERING_STATE_NEW;
        // Polls every 10 ms for at most 5000 ms, that is 500 rounds. If gathering has not finished
        // by then, the description is read as it stands.
        for ( int waited = 0; waited < 5000 && state != GST_WEBRTC_ICE_GATHERING_STATE_COMPLETE;
              waited += 10 )
        {
            g_usleep(10000);
            g_object_get(m_webrtc, "ice-gathering-state", &state, nullptr);
        }
        GstWebRTCSessionDescription* local = nullptr;
        // The property is read afresh because webrtcbin adds the gathered candidates to it, while
        // the description made earlier holds none of them. The caller gets a copy to free.
        g_object_get(m_webrtc, "local-description", &local, nullptr);
        gchar* text = gst_sdp_message_as_text(local->sdp);
        const std::string sdp = text;
        g_free(text);
        gst_webrtc_session_description_free(local);
        return sdp;
    }

    GstElement* m_pipeline = nullptr;
    GstElement* m_webrtc = nullptr;
};

const char* const Vp8Caps =
    "application/x-rtp,media=video,encoding-name=VP8,payload=96,clock-rate=90000";
// The (string) type matters: without it the 2 would be parsed as an integer, and encoding-params
// is a string field.
const char* const OpusCaps =
    "application/x-rtp,media=audio,encoding-name=OPUS,payload=111,clock-rate=48000,"
    "encoding-params=(string)2";

// Everything a description holds, one field a line, so that a difference
// shows where it is.
std::string Dump(const SessionDescription& description)
{
    // The round trip test compares these texts, so a field added to the structures goes unnoticed
    // there until it is printed here too.
    std::ostringstream out;
    out << "bundle";
    for ( const std::string& mid : description.bundle )
        out << ' ' << mid;
    out << '\n';
    for ( const MediaContent& content : description.contents )
    {
        out << "content " << content.name << ' ' << content.media << ' ' << content.direction
            << " mux=" << content.rtcpMux << " ice=" << content.iceUfrag << '/' << content.icePwd
            << " fp=" << content.fingerprintHash << ' ' << content.fingerprint
            << " setup=" << content.setup << '\n';
        for ( const MediaCodec& codec : content.codecs )
        {
            out << " codec " << codec.payloadType << ' ' << codec.name << '/' << codec.clockRate
                << '/' << codec.channels;
            for ( const auto& [key, value] : codec.parameters )
                out << ' ' << key << '=' << value;
            for ( const MediaFeedback& feedback : codec.feedback )
                out << " fb:" << feedback.type << ':' << feedback.subtype;
            out << '\n';
        }
        for ( const MediaCandidate& candidate : content.candidates )
            out << " candidate " << candidate.id << ' ' << WriteCandidate(candidate) << '\n';
        for ( const auto& [ssrc, attribute] : content.ssrcs )
            out << " ssrc " << ssrc << ' ' << attribute << '\n';
    }
    return out.str();
}

// Matches the name exactly, case included, and returns the first hit or null. The pointer leads
// into the content's own list, so it is good only while that list is unchanged.
const MediaCodec* FindCodec(const MediaContent& content, const std::string& name)
{
    for ( const MediaCodec& codec : content.codecs )
        if ( codec.name == name )
            return &codec;
    return nullptr;
}

} // anonymous namespace

// The three kinds of description a call sees, as webrtcbin writes them: the
// gateway's video offer, the panel's answer to it, and an offer with audio
// too, as another client makes it.
TEST(SessionDescriptionTest, WebRtcDescriptionsSurviveARoundTrip)
{
    WebRtcEnd sender;
    sender.AddTransceiver(GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_SENDONLY, Vp8Caps);
    const std::string videoOffer = sender.Describe();
    WebRtcEnd receiver;
    receiver.AddTransceiver(GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_RECVONLY, Vp8Caps);
    const std::string videoAnswer = receiver.Describe(videoOffer);
    WebRtcEnd client;
    // Audio is added first, so it becomes the first content and video the last; the checks below
    // rely on that.
    client.AddTransceiver(GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_SENDRECV, OpusCaps);
    client.AddTransceiver(GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_SENDRECV, Vp8Caps);
    const std::string audioVideoOffer = client.Describe();

    struct Case
    {
        const char* what;
        const std::string& sdp;
        size_t contents;
        const char* direction;   // of the video content
        const char* setup;
    };
    const Case cases[] = {
        { "video offer", videoOffer, 1, "sendonly", "actpass" },
        { "video answer", videoAnswer, 1, "recvonly", "active" },
        { "audio and video offer", audioVideoOffer, 2, "sendrecv", "actpass" },
    };
    for ( const Case& c : cases )
    {
        SCOPED_TRACE(std::string(c.what) + ":\n" + c.sdp);
        const SessionDescription parsed = ParseSdp(c.sdp);
        ASSERT_EQ(parsed.contents.size(), c.contents);
        EXPECT_EQ(parsed.bundle.size(), c.contents);
        const MediaContent& video = parsed.contents.back();
        EXPECT_EQ(video.media, "video");
        EXPECT_EQ(video.direction, c.direction);
        // An offer leaves the DTLS role open with actpass, and the answer settles it with active.
        EXPECT_EQ(video.setup, c.setup);
        EXPECT_TRUE(video.rtcpMux);
        EXPECT_FALSE(video.iceUfrag.empty());
        EXPECT_FALSE(video.icePwd.empty());
        EXPECT_EQ(video.fingerprintHash, "sha-256");
        // SHA-256 has 32 bytes, each written as two hex digits with colons in between: 32 * 3 - 1
        // = 95 characters.
        EXPECT_EQ(video.fingerprint.size(), 32u * 3 - 1);
        const MediaCodec* vp8 = FindCodec(video, "VP8");
        ASSERT_TRUE(vp8);
        EXPECT_EQ(vp8->clockRate, 90000);
        EXPECT_FALSE(vp8->feedback.empty());
        // With a bundle, the candidates come on its first content.
        ASSERT_FALSE(parsed.contents.front().candidates.empty());
        EXPECT_EQ(parsed.contents.front().candidates.front().ip, "127.0.0.1");
        if ( c.contents == 2 )
        {
            const MediaCodec* opus = FindCodec(parsed.contents.front(), "OPUS");
            ASSERT_TRUE(opus);
            EXPECT_EQ(opus->clockRate, 48000);
            EXPECT_EQ(opus->channels, 2);
        }

        const std::string written = WriteSdp(parsed);
        // Compares what was parsed, not the two texts, because the writer need not repeat the
        // order or each line of the text it came from.
        EXPECT_EQ(Dump(ParseSdp(written)), Dump(parsed)) << written;
        GstSDPMessage* sdp = nullptr;
        EXPECT_EQ(gst_sdp_message_new_from_text(written.c_str(), &sdp), GST_SDP_OK);
        gst_sdp_message_free(sdp);
    }
}

TEST(SessionDescriptionTest, ReadsWhatOthersWriteTolerantly)
{
    // The session part sets ICE data and a fingerprint that hold for a content without its own:
    // audio inherits the ufrag session, while video replaces it with own.
    const std::string sdp =
        "v=0\n"
        "o=- 1 2 IN IP4 127.0.0.1\n"
        "s=-\n"
        "a=ice-ufrag:session\n"
        "a=ice-pwd:sessionpassword\n"
        "a=fingerprint:SHA-256 ab:cd\n"
        "a=group:BUNDLE a\n"
        "x=something new\n"
        "garbage\n"
        "m=audio 9 UDP/TLS/RTP/SAVPF 0 101\n"
        "a=mid:a\n"
        "a=rtpmap:101 telephone-event/8000\n"
        "a=fmtp:101 0-15\n"
        "a=fmtp:55 unknown=format\n"
        "a=rtcp-fb:* nack\n"
        "a=ssrc:12345 cname:user\n"
        "a=unknown-attribute:1 2 3\n"
        "m=video 0 UDP/TLS/RTP/SAVPF 96\n"
        "a=rtpmap:96 VP8/90000\n"
        "a=ice-ufrag:own\n";
    const SessionDescription lf = ParseSdp(sdp);
    std::string crlf;
    for ( char c : sdp )
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(Dump(ParseSdp(crlf)), Dump(lf));

    ASSERT_EQ(lf.contents.size(), 2u);
    const MediaContent& audio = lf.contents[0];
    EXPECT_EQ(audio.direction, "sendrecv");
    EXPECT_EQ(audio.iceUfrag, "session");
    // The hash name is lowered and the value raised, so SHA-256 ab:cd becomes sha-256 AB:CD
    // whatever case the sender chose.
    EXPECT_EQ(audio.fingerprintHash, "sha-256");
    EXPECT_EQ(audio.fingerprint, "AB:CD");
    // The payload types on the m= line, 0 and 101, decide which codecs exist; the a=fmtp for 55
    // adds none.
    ASSERT_EQ(audio.codecs.size(), 2u);
    EXPECT_EQ(audio.codecs[0].name, "PCMU");   // static, without a=rtpmap
    EXPECT_EQ(audio.codecs[1].name, "telephone-event");
    ASSERT_EQ(audio.codecs[1].parameters.size(), 1u);
    EXPECT_EQ(audio.codecs[1].parameters[0].first, "0-15");
    // The * in a=rtcp-fb stands for all payload types, so PCMU gets the entry without being named.
    EXPECT_EQ(audio.codecs[0].feedback.size(), 1u);
    ASSERT_EQ(audio.ssrcs.size(), 1u);
    EXPECT_EQ(audio.ssrcs[0].second, "cname:user");

    const MediaContent& video = lf.contents[1];
    EXPECT_EQ(video.name, "1");            // no a=mid: its index
    EXPECT_EQ(video.direction, "inactive"); // port 0 turns it down
    EXPECT_EQ(video.iceUfrag, "own");
}

TEST(SessionDescriptionTest, HostileTextThrowsOrIsIgnored)
{
    const std::string head = "v=0\r\ns=-\r\n";
    const std::string media = "m=video 9 UDP/TLS/RTP/SAVPF 96\r\n";
    struct Case
    {
        const char* what;
        // A std::string, not a char pointer, because one case carries a NUL: its explicit length
        // of 11 keeps the x and the line end behind the NUL.
        std::string sdp;
        bool throws;
    };
    // Several numbers sit past their limits: 65536 is one above the highest port, 300 is above the
    // payload type limit of 127, and 99999999999 exceeds 32 bits. 184467440737095516160 is ten
    // times 2 to the 64th, so a 64-bit sum that wrapped silently would arrive at 0, which is a
    // legal port.
    const Case cases[] = {
        { "empty", "", true },
        { "no m= line", head + "a=mid:0\r\n", true },
        { "bare m=", head + "m=\r\n", true },
        { "port not a number", head + "m=video x UDP/TLS/RTP/SAVPF 96\r\n", true },
        { "port too large", head + "m=video 65536 UDP/TLS/RTP/SAVPF 96\r\n", true },
        { "huge port", head + "m=video 184467440737095516160 RTP/AVP 96\r\n", true },
        { "negative port", head + "m=video -9 RTP/AVP 96\r\n", true },
        { "payload type too large", head + "m=video 9 RTP/AVP 300\r\n", true },
        { "rtpmap without clock rate", head + media + "a=rtpmap:96 VP8\r\n", true },
        { "rtpmap with huge clock rate", head + media + "a=rtpmap:96 VP8/99999999999999\r\n",
          true },
        { "rtpmap without name", head + media + "a=rtpmap:96\r\n", true },
        { "candidate without type", head + media + "a=candidate:1 1 UDP 5 1.2.3.4 5\r\n", true },
        { "candidate with huge priority",
          head + media + "a=candidate:1 1 UDP 99999999999 1.2.3.4 5 typ host\r\n", true },
        { "fingerprint without value", head + media + "a=fingerprint:sha-256\r\n", true },
        { "unknown lines", head + media + "q=?\r\na=\r\na=:\r\n=\r\n\x01\xff\r\n", false },
        { "fmtp and rtcp-fb of nothing", head + media + "a=fmtp:x\r\na=rtcp-fb:97 nack\r\n",
          false },
        { "a NUL inside", head + media + std::string("a=mid:v\0x\r\n", 11), false },
        { "no line end at all", head + "m=video 9 RTP/AVP 96", false },
    };
    for ( const Case& c : cases )
    {
        SCOPED_TRACE(c.what);
        if ( c.throws )
            EXPECT_THROW(ParseSdp(c.sdp), SdpError);
        else
            EXPECT_NO_THROW(ParseSdp(c.sdp));
    }
}

TEST(SessionDescriptionTest, WritingRefusesTextThatWouldBreakOutOfItsLine)
{
    SessionDescription description;
    description.contents.resize(1);
    MediaContent& content = description.contents[0];
    content.media = "video";
    content.name = "video0";
    content.codecs.push_back({ 96, "VP8", 90000, 0, {}, {} });
    // The unchanged description is accepted, so each refusal below comes from the one value just
    // altered.
    EXPECT_NO_THROW(WriteSdp(description));

    // Written as it is, the line end in this value would start an a=ice-pwd line of its own.
    content.iceUfrag = "u\r\na=ice-pwd:forged";
    EXPECT_THROW(WriteSdp(description), SdpError);
    content.iceUfrag = "two words";
    EXPECT_THROW(WriteSdp(description), SdpError);
    content.iceUfrag.clear();
    // Semicolons separate format parameters, so this value would be read back as two, x=1 and y=2.
    content.codecs[0].parameters.emplace_back("x", "1;y=2");
    EXPECT_THROW(WriteSdp(description), SdpError);
}

TEST(SessionDescriptionTest, CandidatesRoundTrip)
{
    const char* const lines[] = {
        "candidate:1 1 UDP 2015363327 127.0.0.1 47543 typ host",
        "candidate:2 1 UDP 1679819007 203.0.113.7 61000 typ srflx raddr 192.0.2.10 rport 47543",
        "candidate:3 1 UDP 16777215 198.51.100.1 3478 typ relay raddr 203.0.113.7 rport 61000 "
            "generation 2",
        "candidate:4 1 UDP 1 fe80::1 9 typ prflx",
    };
    for ( const char* line : lines )
    {
        SCOPED_TRACE(line);
        const std::optional<MediaCandidate> candidate = ParseCandidate(line);
        ASSERT_TRUE(candidate);
        // The protocol is stored in lower case but has to come back as UDP, so the writer restores
        // the capitals.
        EXPECT_EQ(WriteCandidate(*candidate), line);
        // The id must stay the same when a candidate is written and read again, and differ between
        // the host and srflx lines, as the comparison further down shows.
        EXPECT_FALSE(candidate->id.empty());
        EXPECT_EQ(ParseCandidate(WriteCandidate(*candidate))->id, candidate->id);
    }
    const std::optional<MediaCandidate> srflx = ParseCandidate(lines[1]);
    EXPECT_EQ(srflx->protocol, "udp");
    EXPECT_EQ(srflx->priority, 1679819007UL);
    EXPECT_EQ(srflx->relatedAddress, "192.0.2.10");
    EXPECT_EQ(srflx->relatedPort, 47543);
    EXPECT_NE(srflx->id, ParseCandidate(lines[0])->id);
    // What others add after the type is skipped.
    EXPECT_TRUE(ParseCandidate("a=candidate:1 1 tcp 5 10.0.0.1 9 typ host tcptype active"));

    // The faults include component 0, port 99999 above the limit of 65535, an unknown type and a
    // lacking candidate: prefix. ParseCandidate answers with an empty optional, whereas ParseSdp
    // throws for a bad candidate line.
    const char* const malformed[] = {
        "",
        "candidate:",
        "candidate:1 1 UDP 5 1.2.3.4 5 typ",
        "candidate:1 1 UDP 5 1.2.3.4 5 typ bogus",
        "candidate:1 0 UDP 5 1.2.3.4 5 typ host",
        "candidate:1 1 UDP 5 1.2.3.4 99999 typ host",
        "candidate:1 1 UDP 5 1.2.3.4 5 typ srflx raddr 1.2.3.4 rport x",
        "1 1 UDP 5 1.2.3.4 5 typ host",
    };
    for ( const char* line : malformed )
        EXPECT_FALSE(ParseCandidate(line)) << line;
}

namespace
{

// `bytes` pairs of hex digits, as a fingerprint of that length is written.
std::string Fingerprint(size_t bytes, const char* pair = "A5")
{
    std::string text = pair;
    for ( size_t i = 1; i < bytes; ++i )
        text += std::string(":") + pair;
    return text;
}

} // anonymous namespace

// Only a description that names its peer's certificate by a strong hash, and
// takes a DTLS role that fits, can protect the media.
TEST(SessionDescriptionTest, OnlyADescriptionThatPinsItsCertificateIsTrusted)
{
    struct Case
    {
        const char* what;
        bool isOffer;
        std::function<void(MediaContent&)> change;
        bool trusted;
    };
    const std::string sha256 = Fingerprint(32);
    const Case cases[] = {
        { "an offer as webrtcbin makes it", true, [](MediaContent&) {}, true },
        { "an active answer", false, [](MediaContent& c) { c.setup = "active"; }, true },
        { "a passive answer", false, [](MediaContent& c) { c.setup = "passive"; }, true },
        { "the hash in capitals", true, [](MediaContent& c) { c.fingerprintHash = "SHA-256"; },
          true },
        { "lower-case digits", true, [](MediaContent& c) { c.fingerprint = Fingerprint(32, "af"); },
          true },
        { "sha-384", true,
          [](MediaContent& c) { c.fingerprintHash = "sha-384"; c.fingerprint = Fingerprint(48); },
          true },
        { "sha-512", true,
          [](MediaContent& c) { c.fingerprintHash = "sha-512"; c.fingerprint = Fingerprint(64); },
          true },
        { "no fingerprint", true,
          [](MediaContent& c) { c.fingerprintHash.clear(); c.fingerprint.clear(); }, false },
        { "sha-1", true,
          [](MediaContent& c) { c.fingerprintHash = "sha-1"; c.fingerprint = Fingerprint(20); },
          false },
        { "md5", true,
          [](MediaContent& c) { c.fingerprintHash = "md5"; c.fingerprint = Fingerprint(16); },
          false },
        { "an unknown hash", true, [](MediaContent& c) { c.fingerprintHash = "sha-257"; }, false },
        { "no hash named", true, [](MediaContent& c) { c.fingerprintHash.clear(); }, false },
        { "a sha-512 value named sha-256", true,
          [](MediaContent& c) { c.fingerprint = Fingerprint(64); }, false },
        { "one pair short", true, [](MediaContent& c) { c.fingerprint = Fingerprint(31); },
          false },
        { "a half pair at the end", true, [](MediaContent& c) { c.fingerprint = Fingerprint(31) + ":A"; },
          false },
        { "a digit that is not hex", true,
          [](MediaContent& c) { c.fingerprint[4] = 'G'; }, false },
        { "pairs without colons", true,
          [](MediaContent& c) { c.fingerprint = std::string(95, 'A'); }, false },
        { "an offer that is active", true, [](MediaContent& c) { c.setup = "active"; }, false },
        { "an answer that is actpass", false, [](MediaContent& c) { c.setup = "actpass"; },
          false },
        { "an answer in holdconn", false, [](MediaContent& c) { c.setup = "holdconn"; }, false },
        { "no role", true, [](MediaContent& c) { c.setup.clear(); }, false },
    };
    for ( const Case& c : cases )
    {
        SCOPED_TRACE(c.what);
        SessionDescription description;
        description.contents.resize(2);
        for ( MediaContent& content : description.contents )
        {
            content.fingerprintHash = "sha-256";
            content.fingerprint = sha256;
            content.setup = c.isOffer ? "actpass" : "active";
        }
        // The second content: each must stand on its own.
        c.change(description.contents[1]);
        const std::optional<std::string> why = WhyUntrusted(description, c.isOffer);
        EXPECT_EQ(!why, c.trusted) << why.value_or("");
    }
}

// What another client puts at the session level holds for every content.
TEST(SessionDescriptionTest, ASessionLevelFingerprintPinsEveryContent)
{
    const std::string sdp =
        "v=0\r\ns=-\r\n"
        "a=fingerprint:sha-256 " + Fingerprint(32) + "\r\n"
        "a=setup:actpass\r\n"
        "m=audio 9 UDP/TLS/RTP/SAVPF 111\r\na=mid:a\r\n"
        "m=video 9 UDP/TLS/RTP/SAVPF 96\r\na=mid:v\r\n";
    EXPECT_EQ(WhyUntrusted(ParseSdp(sdp), true), std::nullopt);
    EXPECT_NE(WhyUntrusted(ParseSdp(sdp), false), std::nullopt);
}
