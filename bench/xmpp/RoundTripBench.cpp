// One gateway command and its reply over a real server on loopback: the
// panel's connection object sends "cam1" through its XMPP client, the gateway
// program answers "Cam1 is selected!!!", and the reply comes back as the
// panel's event. Beside it, the least any client can do with the same server:
// two accounts of bare libstrophe in one loop, one echoing the other's message.

#include "support/Comparison.h"
#include "xmpp/XmppServer.h"

#include "skype/GatewayProtocol.h"
#include "skype/SkypeCOMThread.h"
#include "skype/xmpp/XmppSkype.h"

#include <benchmark/benchmark.h>
#include <strophe.h>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/ffile.h>
#include <wx/process.h>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>

namespace
{

using TestingSupport::XmppServer;

XmppServer& Server()
{
    static XmppServer server({ { "panel", "panel-pw" }, { "gate", "gate-pw" },
                               { "ping", "ping-pw" }, { "pong", "pong-pw" } });
    return server;
}

// Runs the GUI event loop until the condition holds; false after the timeout.
bool RunLoopUntil(const std::function<bool()>& condition, int timeoutMs = 10000)
{
    wxGUIEventLoop loop;
    wxEventLoopActivator active(&loop);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while ( !condition() )
    {
        if ( std::chrono::steady_clock::now() > until )
            return false;
        loop.DispatchTimeout(1);
        wxTheApp->ProcessPendingEvents();
    }
    return true;
}

// The gateway program signed in as gate@localhost, obeying panel@localhost.
class GatewayProgram
{
public:
    GatewayProgram()
    {
        const wxString folder = Server().Folder();
        wxFFile password(folder + "/gate.password", "w");
        password.Write("gate-pw\n");
        password.Close();
        wxChmod(folder + "/gate.password", 0600);
        const wxString config = folder + "/gateway.conf";
        wxFFile file(config, "w");
        file.Write(wxString::Format("[Gateway]\njid=gate@localhost\nhost=127.0.0.1\nport=%u\n"
                                    "cafile=%s\npassword_file=%s/gate.password\n"
                                    "owners=panel@localhost\ncameras_online=3\nreply_delay_ms=0\n",
                                    Server().Port(), Server().CaFile(), folder));
        file.Close();
        m_pid = wxExecute(wxString::Format("\"%s\" --config \"%s\"", VANTOR_GATEWAY_PROGRAM, config),
                          wxEXEC_ASYNC);
    }
    ~GatewayProgram()
    {
        if ( m_pid > 0 )
            wxProcess::Kill(m_pid, wxSIGTERM);
    }

private:
    long m_pid = 0;
};

// The panel's side: its connection object on the XMPP client, counting the
// camera-selected events that reach it.
class PanelSide : public wxEvtHandler
{
public:
    PanelSide()
    {
        Bind(wxEVT_CAMERA_SELECTED, [this](wxCommandEvent&) { ++m_selected; });
        XmppAccount account;
        account.jid = "panel@localhost";
        account.host = "127.0.0.1";
        account.port = Server().Port();
        account.cafile = Server().CaFile().utf8_string();
        XmppClientHooks hooks;
        hooks.askUser = [](const wxString&) { return true; };
        std::shared_ptr<ISkype> client = XmppSkype::Create(account, "panel-pw", hooks);
        ConnectionHooks owner;
        owner.isGateway = [](const wxString& handle) { return handle == "gate@localhost"; };
        m_connection = std::make_unique<CSkypeCOMThread>(this, [client] { return client; }, owner);
    }

    // The gateway has greeted the panel, so commands have a chat to go to.
    bool Ready() { return RunLoopUntil([this] { return m_connection->IsChatReady(); }, 30000); }

    bool RoundTrip()
    {
        const int before = m_selected;
        return m_connection->SendCamera(1) && RunLoopUntil([&] { return m_selected > before; });
    }

private:
    std::unique_ptr<CSkypeCOMThread> m_connection;
    int m_selected = 0;
};

void BM_PanelToGatewayRoundTrip(benchmark::State& state)
{
    if ( !Server().IsRunning() )
    {
        state.SkipWithError("the XMPP server did not start");
        return;
    }
    GatewayProgram gateway;
    PanelSide panel;
    if ( !panel.Ready() )
    {
        state.SkipWithError("the gateway never spoke to the panel");
        return;
    }
    for ( auto _ : state )
    {
        if ( !panel.RoundTrip() )
        {
            state.SkipWithError("a reply did not come back");
            return;
        }
    }
}
BENCHMARK(BM_PanelToGatewayRoundTrip)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Two bare libstrophe connections in one context: pong echoes every message,
// ping counts the echoes.
class BarePingPong
{
public:
    BarePingPong()
    {
        xmpp_initialize();
        m_ctx = xmpp_ctx_new(nullptr, nullptr);
        m_ping = Connect("ping@localhost", "ping-pw", &BarePingPong::OnEcho);
        m_pong = Connect("pong@localhost", "pong-pw", &BarePingPong::OnPing);
    }
    ~BarePingPong()
    {
        for ( xmpp_conn_t* conn : { m_ping, m_pong } )
            xmpp_disconnect(conn);
        for ( int i = 0; i < 20; ++i )
            xmpp_run_once(m_ctx, 5);
        xmpp_conn_release(m_ping);
        xmpp_conn_release(m_pong);
        xmpp_ctx_free(m_ctx);
    }

    bool Online()
    {
        return RunUntil([this] { return m_connected == 2; });
    }

    bool RoundTrip()
    {
        const int before = m_echoes;
        xmpp_stanza_t* message = xmpp_message_new(m_ctx, "chat", "pong@localhost", nullptr);
        xmpp_message_set_body(message, "cam1");
        xmpp_send(m_ping, message);
        xmpp_stanza_release(message);
        return RunUntil([&] { return m_echoes > before; });
    }

private:
    xmpp_conn_t* Connect(const char* jid, const char* password, xmpp_handler onMessage)
    {
        xmpp_conn_t* conn = xmpp_conn_new(m_ctx);
        xmpp_conn_set_flags(conn, XMPP_CONN_FLAG_MANDATORY_TLS);
        xmpp_conn_set_jid(conn, jid);
        xmpp_conn_set_pass(conn, password);
        xmpp_conn_set_cafile(conn, Server().CaFile().utf8_str());
        xmpp_conn_set_sockopt_callback(conn, &BarePingPong::OnSocket);
        xmpp_handler_add(conn, onMessage, nullptr, "message", nullptr, this);
        xmpp_connect_client(conn, "127.0.0.1", Server().Port(), &BarePingPong::OnConnection, this);
        return conn;
    }

    // Like the program's own link: small messages leave at once.
    static int OnSocket(xmpp_conn_t* conn, void* socket)
    {
        const int on = 1;
        setsockopt(*static_cast<int*>(socket), IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
        return xmpp_sockopt_cb_keepalive(conn, socket);
    }

    bool RunUntil(const std::function<bool()>& condition)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while ( !condition() && std::chrono::steady_clock::now() < until )
            xmpp_run_once(m_ctx, 1);
        return condition();
    }

    static void OnConnection(xmpp_conn_t* conn, xmpp_conn_event_t event, int, xmpp_stream_error_t*,
                             void* userdata)
    {
        auto* self = static_cast<BarePingPong*>(userdata);
        if ( event != XMPP_CONN_CONNECT )
            return;
        xmpp_stanza_t* presence = xmpp_presence_new(self->m_ctx);
        xmpp_send(conn, presence);
        xmpp_stanza_release(presence);
        ++self->m_connected;
    }

    static int OnPing(xmpp_conn_t* conn, xmpp_stanza_t* stanza, void* userdata)
    {
        auto* self = static_cast<BarePingPong*>(userdata);
        if ( !xmpp_stanza_get_child_by_name(stanza, "body") )
            return 1;
        xmpp_stanza_t* reply = xmpp_message_new(self->m_ctx, "chat", "ping@localhost", nullptr);
        xmpp_message_set_body(reply, "Cam1 is selected!!!");
        xmpp_send(conn, reply);
        xmpp_stanza_release(reply);
        return 1;
    }

    static int OnEcho(xmpp_conn_t*, xmpp_stanza_t* stanza, void* userdata)
    {
        if ( xmpp_stanza_get_child_by_name(stanza, "body") )
            ++static_cast<BarePingPong*>(userdata)->m_echoes;
        return 1;
    }

    xmpp_ctx_t* m_ctx = nullptr;
    xmpp_conn_t* m_ping = nullptr;
    xmpp_conn_t* m_pong = nullptr;
    int m_connected = 0;
    int m_echoes = 0;
};

void BM_BareLibstrophePingPong(benchmark::State& state)
{
    if ( !Server().IsRunning() )
    {
        state.SkipWithError("the XMPP server did not start");
        return;
    }
    BarePingPong pingPong;
    if ( !pingPong.Online() )
    {
        state.SkipWithError("the two accounts did not sign in");
        return;
    }
    for ( auto _ : state )
    {
        if ( !pingPong.RoundTrip() )
        {
            state.SkipWithError("an echo did not come back");
            return;
        }
    }
}
BENCHMARK(BM_BareLibstrophePingPong)->UseRealTime()->Unit(benchmark::kMicrosecond);

const bool Compared = (BenchSupport::Compare("gateway command round trip over XMPP",
                                              "BM_PanelToGatewayRoundTrip/real_time",
                                              "BM_BareLibstrophePingPong/real_time", 1.5),
                       true);

} // anonymous namespace
