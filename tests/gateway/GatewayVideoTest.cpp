// Live video end to end on one machine: the real vantor-gateway program with
// its test patterns calls its owner, whose XMPP client (the panel's) takes
// the call's video into a sink of the test's; a camera switch shows at once,
// and hanging up ends the call at the gateway. Both ends try the STUN and
// TURN servers that their XMPP server offers.

#include "support/EventLoop.h"
#include "support/TempDir.h"
#include "xmpp/GatewayProcess.h"
#include "xmpp/XmppServer.h"

#include "media/FramePixels.h"
#include "media/MediaEngine.h"
#include "media/VideoSender.h"
#include "messaging/xmpp/XmppClient.h"


#include <gst/gst.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

using TestingSupport::RunLoopUntil;
using TestingSupport::FileText;
using TestingSupport::TempDir;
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
    void FirstFrame() override { shown = true; }
    void CallEnded() override { ended = true; }

    // Near a corner of the frame, away from the camera's number.
    std::optional<RgbColour> Colour() const { return m_sink ? LastFramePixel(m_sink, 8, 8) : std::nullopt; }

    bool shown = false;
    bool ended = false;

private:
    GstElement* m_sink = nullptr;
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

TEST(GatewayVideoTest, TheOwnerSeesTheSelectedCameraAndHangsUp)
{
    // Nobody answers at the servers offered: the call finds its way on the
    // host candidates all the same.
    StunRecorder stun, turn;
    ASSERT_TRUE(stun.Port() && turn.Port());
    XmppServer server({ { "gate", "gate-pw" }, { "owner", "owner-pw" } },
                      { wxString::Format("{ type='stun', transport='udp', host='%s', port=%u }, "
                                         "{ type='turn', transport='udp', host='%s', port=%u, username='vantor', "
                                         "secret='turn-key' }",
                                         OwnAddress(), stun.Port(), OwnAddress(), turn.Port()) });
    ASSERT_TRUE(server.IsRunning());
    TempDir dir;
    const wxString password = dir.Write("password", "gate-pw\n");
    chmod(password.utf8_str(), 0600);
    const wxString config = dir.Write("gateway.conf",
        "[Gateway]\njid = gate@localhost\nhost = 127.0.0.1\nport = " + std::to_string(server.Port()) + "\n"
        "cafile = " + server.CaFile().utf8_string() + "\npassword_file = " + password.utf8_string() + "\n"
        "owners = owner@localhost\ncameras_online = 15\ngreeting_delay_ms = 0\ngreeting_repeat_ms = 0\n"
        "reply_delay_ms = 0\n[Video]\nwidth = 320\nheight = 240\n");
    const wxString output = dir.File("output");
    const wxString log = dir.File("gateway.log");
    GatewayProcess gateway({ "--config", config.utf8_string(), "--log", log.utf8_string() }, output);
    ASSERT_TRUE(gateway.Started());

    MediaEngine media; // as the program has one from its start
    auto display = std::make_shared<TestDisplay>();
    XmppAccount account;
    account.jid = "owner@localhost";
    account.host = "127.0.0.1";
    account.port = server.Port();
    account.cafile = server.CaFile().utf8_string();
    XmppClientHooks hooks;
    hooks.askUser = [](const wxString&) { return true; };
    hooks.isGateway = [](const wxString& handle) { return handle == "gate@localhost"; };
    hooks.openVideo = [display](const wxString&) { return display; };
    auto owner = XmppClient::Create(account, "owner-pw", hooks);
    owner->Attach(ClientProtocolVersion, false);

    // The gateway greets, calls, the client answers: the video shows camera 1.
    ASSERT_TRUE(RunLoopUntil([&] { return display->shown; }, 30000)) << FileText(output);
    EXPECT_TRUE(RunLoopUntil([&] { return Near(display->Colour(), VideoSender::PatternColour(1)); }, 5000))
        << "camera 1's picture did not come";

    // Each end was given the servers that its XMPP server offered.
    const auto asked = [](StunRecorder& server, unsigned method, pid_t pid)
    {
        return RunLoopUntil([&] { return server.Heard(method, UdpPortsOf(pid)); }, 5000);
    };
    EXPECT_TRUE(asked(stun, StunRecorder::Binding, getpid())) << "the panel did not try the STUN server";
    EXPECT_TRUE(asked(turn, StunRecorder::Allocate, getpid())) << "the panel did not try the TURN server";
    EXPECT_TRUE(asked(stun, StunRecorder::Binding, gateway.Pid())) << "the gateway did not try the STUN server";
    EXPECT_TRUE(asked(turn, StunRecorder::Allocate, gateway.Pid())) << "the gateway did not try the TURN server";

    owner->CreateChatWith("gate@localhost")->SendMessage("cam3");
    EXPECT_TRUE(RunLoopUntil([&] { return Near(display->Colour(), VideoSender::PatternColour(3)); }, 2000))
        << "camera 3's picture did not come within the time";

    // Hanging up ends the call at the gateway.
    display->closedByUser();
    EXPECT_TRUE(display->ended);
    EXPECT_TRUE(RunLoopUntil([&] { return FileText(log).Contains("\tvideo\towner@localhost\tended: success"); },
                             10000)) << FileText(log);
    EXPECT_EQ(0, gateway.Terminate(std::chrono::seconds(5)));
}

} // anonymous namespace
