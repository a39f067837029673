// One gateway command and its reply over a real server on loopback: the
// panel's connection object sends "cam1" through its XMPP client, the gateway
// program answers "Cam1 is selected!!!", and the reply comes back as the
// panel's event. Beside it, the least any two clients can do with the same
// server: two accounts of bare libstrophe, one echoing the other's message.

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

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>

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

// Two bare libstrophe clients: pong echoes every message, ping counts the
// echoes. In one loop, both connections share one context served by the
// benchmark's thread, which no two programs can do; in two loops, pong has a
// context and a thread of its own, as the gateway program has beside the
// panel.
class BarePingPong
{
public:
    enum Shape { OneLoop, TwoLoops };

    explicit BarePingPong(Shape shape)
    {
        xmpp_initialize();
        m_pingCtx = xmpp_ctx_new(nullptr, nullptr);
        m_pongCtx = shape == OneLoop ? m_pingCtx : xmpp_ctx_new(nullptr, nullptr);
        m_pong = Connect(m_pongCtx, "pong@localhost", "pong-pw", &BarePingPong::OnPing);
        if ( shape == TwoLoops )
        {
            m_pongLoop = std::thread([this] { while ( !m_stopping ) xmpp_run_once(m_pongCtx, 1); });
            // libstrophe signs in one client at a time per process (see XmppLink).
            RunUntil([this] { return m_connected == 1; });
        }
        m_ping = Connect(m_pingCtx, "ping@localhost", "ping-pw", &BarePingPong::OnEcho);
    }
    ~BarePingPong()
    {
        m_stopping = true;
        if ( m_pongLoop.joinable() )
            m_pongLoop.join();
        for ( xmpp_conn_t* conn : { m_ping, m_pong } )
            xmpp_disconnect(conn);
        for ( int i = 0; i < 20; ++i )
        {
            xmpp_run_once(m_pingCtx, 5);
            if ( m_pongCtx != m_pingCtx )
                xmpp_run_once(m_pongCtx, 0);
        }
        xmpp_conn_release(m_ping);
        xmpp_conn_release(m_pong);
        if ( m_pongCtx != m_pingCtx )
            xmpp_ctx_free(m_pongCtx);
        xmpp_ctx_free(m_pingCtx);
    }

    bool Online()
    {
        return RunUntil([this] { return m_connected == 2; });
    }

    bool RoundTrip()
    {
        const int before = m_echoes;
        xmpp_stanza_t* message = xmpp_message_new(m_pingCtx, "chat", "pong@localhost", nullptr);
        xmpp_message_set_body(message, "cam1");
        xmpp_send(m_ping, message);
        xmpp_stanza_release(message);
        return RunUntil([&] { return m_echoes > before; });
    }

private:
    xmpp_conn_t* Connect(xmpp_ctx_t* ctx, const char* jid, const char* password, xmpp_handler onMessage)
    {
        xmpp_conn_t* conn = xmpp_conn_new(ctx);
        // As the program's own link: no stream management.
        xmpp_conn_set_flags(conn, XMPP_CONN_FLAG_MANDATORY_TLS | XMPP_CONN_FLAG_DISABLE_SM);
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
            xmpp_run_once(m_pingCtx, 1);
        return condition();
    }

    static void OnConnection(xmpp_conn_t* conn, xmpp_conn_event_t event, int, xmpp_stream_error_t*,
                             void* userdata)
    {
        if ( event != XMPP_CONN_CONNECT )
            return;
        xmpp_stanza_t* presence = xmpp_presence_new(xmpp_conn_get_context(conn));
        xmpp_send(conn, presence);
        xmpp_stanza_release(presence);
        ++static_cast<BarePingPong*>(userdata)->m_connected;
    }

    static int OnPing(xmpp_conn_t* conn, xmpp_stanza_t* stanza, void*)
    {
        if ( !xmpp_stanza_get_child_by_name(stanza, "body") )
            return 1;
        xmpp_stanza_t* reply = xmpp_message_new(xmpp_conn_get_context(conn), "chat", "ping@localhost", nullptr);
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

    xmpp_ctx_t* m_pingCtx = nullptr;
    xmpp_ctx_t* m_pongCtx = nullptr;
    xmpp_conn_t* m_ping = nullptr;
    xmpp_conn_t* m_pong = nullptr;
    std::thread m_pongLoop;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_connected{0};
    int m_echoes = 0;
};

void RunBarePingPong(benchmark::State& state, BarePingPong::Shape shape)
{
    if ( !Server().IsRunning() )
    {
        state.SkipWithError("the XMPP server did not start");
        return;
    }
    BarePingPong pingPong(shape);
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

void BM_BarePingPongInOneLoop(benchmark::State& state)
{
    RunBarePingPong(state, BarePingPong::OneLoop);
}
BENCHMARK(BM_BarePingPongInOneLoop)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_BarePingPongInTwoLoops(benchmark::State& state)
{
    RunBarePingPong(state, BarePingPong::TwoLoops);
}
BENCHMARK(BM_BarePingPongInTwoLoops)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The goal holds against two clients, each in its own loop, as the panel and
// the gateway are; the one-loop figure is printed beside it for reference.
const bool Compared = (BenchSupport::Compare("gateway command round trip over XMPP",
                                              "BM_PanelToGatewayRoundTrip/real_time",
                                              "BM_BarePingPongInTwoLoops/real_time", 1.5),
                       BenchSupport::Compare("  the same against one loop serving both bare clients",
                                             "BM_PanelToGatewayRoundTrip/real_time",
                                             "BM_BarePingPongInOneLoop/real_time", 0),
                       true);

} // anonymous namespace
