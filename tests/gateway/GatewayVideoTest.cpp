// Live video end to end on one machine: the real vantor-gateway program with
// its test patterns calls its owner, whose XMPP client (the panel's) takes
// the call's video into a sink of the test's; a camera switch shows at once,
// and hanging up ends the call at the gateway. Both ends try the STUN and
// TURN servers that their XMPP server offers. A recording of the call's
// camera plays back in the call in place of the live camera.

#include "media/HeardSound.h"
#include "media/RecordingFile.h"
#include "support/EventLoop.h"
#include "support/TempDir.h"
#include "xmpp/GatewayProcess.h"
#include "xmpp/GatewaySetup.h"
#include "xmpp/XmppServer.h"

#include "media/AudioMeter.h"
#include "media/FramePixels.h"
#include "media/MediaEngine.h"
#include "media/VideoSender.h"
#include "messaging/xmpp/XmppClient.h"


#include <wx/dir.h>
#include <wx/filename.h>

#include <gst/gst.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

using TestingSupport::RunLoopFor;
using TestingSupport::RunLoopUntil;
using TestingSupport::SignInOwner;
using TestingSupport::FileText;
using TestingSupport::TempDir;
using TestingSupport::WriteGatewayConfig;
using TestingSupport::XmppServer;

namespace
{

// A display as the panel's window is one, with a sink that keeps its last
// frame; each call gets a sink of its own.
class TestDisplay : public VideoDisplay
{
public:
    ~TestDisplay() override
    {
        if ( m_sink )
            gst_object_unref(m_sink);
    }

    GstElement* TakeSink() override
    {
        if ( m_sink )
            gst_object_unref(m_sink);
        m_sink = gst_element_factory_make("fakesink", nullptr);
        gst_object_ref(m_sink); // ours besides the call's, which takes the floating one
        return m_sink;
    }
    // Plays at the pace of a sound card, and measures what reaches it.
    GstElement* TakeAudioSink() override
    {
        GstElement* sink = gst_element_factory_make("fakesink", nullptr);
        g_object_set(sink, "sync", TRUE, nullptr);
        GstPad* input = gst_element_get_static_pad(sink, "sink");
        m_heard.Hear(input);
        gst_object_unref(input);
        return sink;
    }
    void FirstFrame() override { shown = true; }
    void CallEnded() override { ended = true; }

    std::optional<AudioHeard> Heard() const { return m_heard.Heard(); }

    // Near a corner of the frame, away from the camera's number.
    std::optional<RgbColour> Colour() const { return m_sink ? LastFramePixel(m_sink, 8, 8) : std::nullopt; }

    bool shown = false;
    bool ended = false;

private:
    GstElement* m_sink = nullptr;
    AudioMeter m_heard;
};

// The machine's first IPv4 address but the loopback one, which is where ICE
// gathers its host candidates; the loopback address when it has no other.
// Their sockets send through their own interface only: a server on the
// loopback address could not be reached from them.
std::string OwnAddress()
{
    ifaddrs* list = nullptr;
    if ( getifaddrs(&list) != 0 )
        return "127.0.0.1";
    std::string own = "127.0.0.1";
    for ( const ifaddrs* entry = list; entry; entry = entry->ifa_next )
    {
        if ( !entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || (entry->ifa_flags & IFF_LOOPBACK)
             || !(entry->ifa_flags & IFF_UP) )
            continue;
        char text[INET_ADDRSTRLEN] = "";
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr, text, sizeof(text));
        own = text;
        break;
    }
    freeifaddrs(list);
    return own;
}

// A UDP port of this machine where a STUN or TURN server would be: it
// answers nothing, and remembers the method of every STUN request that came
// and the port it came from.
class StunRecorder
{
public:
    static constexpr unsigned Binding = 0x001;
    static constexpr unsigned Allocate = 0x003;

    StunRecorder()
    {
        m_socket = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_ANY);
        socklen_t length = sizeof(address);
        if ( bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) == 0
             && getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0 )
            m_port = ntohs(address.sin_port);
    }
    ~StunRecorder() { close(m_socket); }

    unsigned short Port() const { return m_port; }

    // Whether a request of that method came from one of those ports.
    bool Heard(unsigned method, const std::set<unsigned short>& from)
    {
        unsigned char message[1500];
        sockaddr_in sender{};
        socklen_t length = sizeof(sender);
        ssize_t size;
        while ( (size = recvfrom(m_socket, message, sizeof(message), 0, reinterpret_cast<sockaddr*>(&sender),
                                 &length)) >= 20 )
        {
            // A request (class bits 0) with the magic cookie of RFC 5389.
            const unsigned type = (message[0] << 8) | message[1];
            if ( (type & 0x0110) == 0 && message[4] == 0x21 && message[5] == 0x12 && message[6] == 0xA4
                 && message[7] == 0x42 )
                m_heard.emplace(type, ntohs(sender.sin_port));
            length = sizeof(sender);
        }
        for ( unsigned short port : from )
        {
            if ( m_heard.count({ method, port }) )
                return true;
        }
        return false;
    }

private:
    int m_socket = -1;
    unsigned short m_port = 0;
    std::set<std::pair<unsigned, unsigned short>> m_heard;
};

// The local ports of the UDP sockets that a process holds open.
std::set<unsigned short> UdpPortsOf(pid_t pid)
{
    std::set<std::string> inodes;
    std::error_code error;
    for ( const auto& fd : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error) )
    {
        const std::string target = std::filesystem::read_symlink(fd.path(), error).string();
        if ( target.rfind("socket:[", 0) == 0 )
            inodes.insert(target.substr(8, target.size() - 9));
    }
    std::set<unsigned short> ports;
    for ( const char* table : { "/proc/net/udp", "/proc/net/udp6" } )
    {
        std::ifstream file(table);
        std::string line;
        std::getline(file, line); // the heading
        while ( std::getline(file, line) )
        {
            std::istringstream fields(line);
            std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
            fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
            const size_t colon = local.rfind(':');
            if ( inodes.count(inode) && colon != std::string::npos )
                ports.insert(static_cast<unsigned short>(std::stoul(local.substr(colon + 1), nullptr, 16)));
        }
    }
    return ports;
}

bool Near(const std::optional<RgbColour>& colour, const RgbColour& expected)
{
    const auto close = [](int a, int b) { return std::abs(a - b) <= 24; };
    return colour && close(colour->red, expected.red) && close(colour->green, expected.green)
           && close(colour->blue, expected.blue);
}

// The real gateway on a private server, with its owner's client taking the
// call into a TestDisplay.
class GatewayVideoTest : public ::testing::Test
{
protected:
    // Nobody answers at the STUN and TURN servers offered: calls find their
    // way on the host candidates all the same.
    GatewayVideoTest()
        : m_server({ { "gate", "gate-pw" }, { "owner", "owner-pw" } },
                   { wxString::Format("{ type='stun', transport='udp', host='%s', port=%u }, "
                                      "{ type='turn', transport='udp', host='%s', port=%u, username='vantor', "
                                      "secret='turn-key' }",
                                      OwnAddress(), m_stun.Port(), OwnAddress(), m_turn.Port()) })
    {
    }

    // Starts the gateway with more settings and signs its owner in; the call
    // then shows camera 1.
    void Start(const std::string& more)
    {
        ASSERT_TRUE(m_server.IsRunning());
        const wxString config = WriteGatewayConfig(m_server, m_dir.Path(), "owner@localhost",
                                                   "cameras_online = 15\n" + more);
        m_gateway = std::make_unique<GatewayProcess>(
            std::vector<std::string>{ "--config", config.utf8_string(), "--log", m_log.utf8_string() }, m_output);
        ASSERT_TRUE(m_gateway->Started());
        m_owner = SignInOwner(m_server, m_display);

        // The gateway greets, calls, the client answers: the video shows camera 1.
        ASSERT_TRUE(RunLoopUntil([&] { return m_display->shown; }, 30000)) << FileText(m_output);
        ASSERT_TRUE(Shows(1, 5000)) << "camera 1's picture did not come";
    }

    // The gateway records to a folder of its own; camera 2 is selected and recording.
    void StartRecordingCameraTwo()
    {
        ASSERT_TRUE(wxFileName::Mkdir(RecordingsFolder()));
        Start("[Video]\nwidth = 160\nheight = 120\n[Storage]\nfolder = " + RecordingsFolder().utf8_string() + "\n");
        Send("cam2");
        ASSERT_TRUE(Shows(2, 2000));
        Send("record");
        ASSERT_TRUE(Told("Record Sent")) << FileText(m_log);
    }

    wxString RecordingsFolder() const { return m_dir.File("recordings"); }

    bool HungUpAtTheGateway()
    {
        return RunLoopUntil([&] { return FileText(m_log).Contains("\tvideo\towner@localhost\tended: success"); },
                            10000);
    }

    void Send(const wxString& command) { m_owner->CreateChatWith("gate@localhost")->SendMessage(command); }

    bool Shows(int camera, int timeoutMs)
    {
        return RunLoopUntil([&] { return Near(m_display->Colour(), VideoSender::PatternColour(camera)); }, timeoutMs);
    }

    // The gateway's log has it telling its owner that.
    bool Told(const wxString& reply, int timeoutMs = 10000)
    {
        return RunLoopUntil([&] { return FileText(m_log).Contains("\tsent\towner@localhost\t" + reply + "\n"); },
                            timeoutMs);
    }

    StunRecorder m_stun, m_turn;
    XmppServer m_server;
    TempDir m_dir;
    const wxString m_output = m_dir.File("output");
    const wxString m_log = m_dir.File("gateway.log");
    MediaEngine m_media; // as the program has one from its start
    std::shared_ptr<TestDisplay> m_display = std::make_shared<TestDisplay>();
    std::unique_ptr<GatewayProcess> m_gateway;
    std::shared_ptr<XmppClient> m_owner;
};

TEST_F(GatewayVideoTest, TheOwnerSeesTheSelectedCameraAndHangsUp)
{
    Start("[Video]\nwidth = 320\nheight = 240\n");

    // Each end was given the servers that its XMPP server offered.
    ASSERT_TRUE(m_stun.Port() && m_turn.Port());
    const auto asked = [](StunRecorder& server, unsigned method, pid_t pid)
    {
        return RunLoopUntil([&] { return server.Heard(method, UdpPortsOf(pid)); }, 5000);
    };
    EXPECT_TRUE(asked(m_stun, StunRecorder::Binding, getpid())) << "the panel did not try the STUN server";
    EXPECT_TRUE(asked(m_turn, StunRecorder::Allocate, getpid())) << "the panel did not try the TURN server";
    EXPECT_TRUE(asked(m_stun, StunRecorder::Binding, m_gateway->Pid())) << "the gateway did not try the STUN server";
    EXPECT_TRUE(asked(m_turn, StunRecorder::Allocate, m_gateway->Pid()))
        << "the gateway did not try the TURN server";

    Send("cam3");
    EXPECT_TRUE(Shows(3, 2000)) << "camera 3's picture did not come within the time";

    // Hanging up ends the call at the gateway.
    m_display->closedByUser();
    EXPECT_TRUE(m_display->ended);
    EXPECT_TRUE(HungUpAtTheGateway()) << FileText(m_log);
    EXPECT_EQ(0, m_gateway->Terminate(std::chrono::seconds(5)));
}

// The panel hears the gateway's sound; "Mute On" silences it within a
// second, "Mute Off" brings it back, and the replies stay as they were.
TEST_F(GatewayVideoTest, ThePanelHearsTheCameraAndMuteSilencesIt)
{
    Start("[Audio]\ndevice = tone\n");
    const auto hears = [&](int camera)
    {
        return RunLoopUntil([&] { return TestingSupport::HearsToneOf(m_display->Heard(), camera); }, 3000);
    };
    const auto silent = [&]
    {
        return RunLoopUntil([&] { return TestingSupport::IsSilence(m_display->Heard()); }, 1000);
    };
    ASSERT_TRUE(hears(1)) << "camera 1's tone did not reach the panel's sound output";
    Send("cam2");
    EXPECT_TRUE(hears(2)) << "the sound did not follow the camera";

    Send("Mute On");
    EXPECT_TRUE(silent()) << "still heard a second after Mute On";
    EXPECT_TRUE(Told("Mute On Done")) << FileText(m_log);
    Send("Mute Off");
    EXPECT_TRUE(hears(2)) << "the tone did not come back";
    EXPECT_TRUE(Told("Mute Off Done")) << FileText(m_log);
}

// Camera 2 is recorded from the call; camera 1 has no recording, so "play"
// shows camera 2's, in the call, until its end, then camera 1 again.
TEST_F(GatewayVideoTest, ARecordingPlaysInTheCallInPlaceOfTheCamera)
{
    ASSERT_NO_FATAL_FAILURE(StartRecordingCameraTwo());
    const wxString folder = RecordingsFolder();
    RunLoopFor(2500);
    Send("stop");
    ASSERT_TRUE(Told("Stop Sent")) << FileText(m_log);

    wxString name;
    ASSERT_TRUE(wxDir(folder).GetFirst(&name));
    EXPECT_TRUE(name.StartsWith("cam2-") && name.EndsWith(".webm")) << name;
    const RecordingFile file = ReadRecordingFile(folder + "/" + name);
    ASSERT_TRUE(file.opens);
    EXPECT_TRUE(file.seekable);
    EXPECT_GE(file.duration.count(), 1500);
    EXPECT_TRUE(NearColour(file.corner, VideoSender::PatternColour(2)));

    Send("cam1");
    ASSERT_TRUE(Shows(1, 2000));
    Send("play");
    ASSERT_TRUE(Told("Play Sent")) << FileText(m_log);
    EXPECT_TRUE(Shows(2, 2000)) << "the recording is not shown";
    EXPECT_TRUE(Told("Video Playback Finished")) << FileText(m_log);
    EXPECT_TRUE(Shows(1, 2000)) << "the camera did not come back";
    EXPECT_FALSE(m_display->ended) << "the call went on throughout";
    EXPECT_EQ(0, m_gateway->Terminate(std::chrono::seconds(5)));
}

// The recording outlives the call: its cameras run on for it, into a file
// of its own; both files are whole.
TEST_F(GatewayVideoTest, ARecordingGoesOnAfterTheCallEnds)
{
    ASSERT_NO_FATAL_FAILURE(StartRecordingCameraTwo());
    const wxString folder = RecordingsFolder();
    RunLoopFor(1500);
    m_display->closedByUser();
    ASSERT_TRUE(HungUpAtTheGateway()) << FileText(m_log);
    RunLoopFor(1500);
    Send("stop");
    ASSERT_TRUE(Told("Stop Sent")) << FileText(m_log);

    std::vector<wxString> names;
    wxDir dir(folder);
    wxString name;
    for ( bool more = dir.GetFirst(&name); more; more = dir.GetNext(&name) )
        names.push_back(name);
    ASSERT_EQ(2u, names.size());
    for ( const wxString& recording : names )
    {
        EXPECT_TRUE(recording.StartsWith("cam2-") && recording.EndsWith(".webm")) << recording;
        const RecordingFile file = ReadRecordingFile(folder + "/" + recording);
        EXPECT_TRUE(file.opens && file.seekable) << recording;
        EXPECT_GE(file.duration.count(), 500) << recording;
        EXPECT_TRUE(NearColour(file.corner, VideoSender::PatternColour(2))) << recording;
    }
    EXPECT_EQ(0, m_gateway->Terminate(std::chrono::seconds(5)));
}

} // anonymous namespace
