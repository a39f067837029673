// One gateway command and its reply over a real server on loopback: the
// panel's connection object sends "cam1" through its XMPP client, the gateway
// program answers "Cam1 is selected!!!", and the reply comes back as the
// panel's event. Beside it, the least any two clients can do with the same
// server: two accounts of bare libstrophe, one echoing the other's message.

#include "BareClient.h"
#include "support/Comparison.h"
#include "xmpp/XmppServer.h"

#include "messaging/GatewayProtocol.h"
#include "messaging/MessagingConnection.h"
#include "messaging/xmpp/XmppClient.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/ffile.h>
#include <wx/process.h>

#include <atomic>
#include <chrono>
#include <fstream>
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

// Time a process's main thread has spent on a CPU so far, in microseconds.
double CpuMicroseconds(long pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/schedstat");
    unsigned long long nanoseconds = 0;
    return pid > 0 && file >> nanoseconds ? nanoseconds / 1000.0 : 0;
}

// Counts the CPU time the server and the answering program spend per round
// trip, beside the benchmark's own CPU time.
class CpuCounters
{
public:
    explicit CpuCounters(long peerPid)
        : m_peerPid(peerPid), m_serverPid(Server().Pid()),
          m_peerStart(CpuMicroseconds(m_peerPid)), m_serverStart(CpuMicroseconds(m_serverPid))
    {
    }

    void Report(benchmark::State& state) const
    {
        state.counters["server_us"] = benchmark::Counter(CpuMicroseconds(m_serverPid) - m_serverStart,
                                                         benchmark::Counter::kAvgIterations);
        if ( m_peerPid > 0 )
            state.counters["peer_us"] = benchmark::Counter(CpuMicroseconds(m_peerPid) - m_peerStart,
                                                           benchmark::Counter::kAvgIterations);
    }

private:
    long m_peerPid;
    long m_serverPid;
    double m_peerStart;
    double m_serverStart;
};

// Round trips for a while before the measured ones. Each run starts the
// programs afresh, and their first round trips are the slowest (the first
// 100 ms of the gateway's run take up to twice as long as the rest): symbols
// are bound on first use, pages copied after the fork are touched, and the
// presence and greetings of the sign-in are still on their way.
bool WarmUp(const std::function<bool()>& roundTrip)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while ( std::chrono::steady_clock::now() < until )
    {
        if ( !roundTrip() )
            return false;
    }
    return true;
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

    long Pid() const { return m_pid; }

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
        std::shared_ptr<IMessagingClient> client = XmppClient::Create(account, "panel-pw", hooks);
        ConnectionHooks owner;
        owner.isGateway = [](const wxString& handle) { return handle == "gate@localhost"; };
        m_connection = std::make_unique<MessagingConnection>(this, [client] { return client; }, owner);
    }

    // The gateway has greeted the panel, so commands have a chat to go to.
    bool Ready() { return RunLoopUntil([this] { return m_connection->IsChatReady(); }, 30000); }

    bool RoundTrip()
    {
        const int before = m_selected;
        return m_connection->SendCamera(1) && RunLoopUntil([&] { return m_selected > before; });
    }

private:
    std::unique_ptr<MessagingConnection> m_connection;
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
    if ( !WarmUp([&panel] { return panel.RoundTrip(); }) )
    {
        state.SkipWithError("a reply did not come back");
        return;
    }
    const CpuCounters cpu(gateway.Pid());
    for ( auto _ : state )
    {
        if ( !panel.RoundTrip() )
        {
            state.SkipWithError("a reply did not come back");
            return;
        }
    }
    cpu.Report(state);
}
BENCHMARK(BM_PanelToGatewayRoundTrip)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Two bare libstrophe clients: pong answers every message, ping counts the
// answers. As two programs, pong runs in a process of its own, as the gateway
// program does beside the panel. In two loops, pong has a context and a
// thread of its own in this process; in one loop, both connections share one
// context served by the benchmark's thread, which no two programs can do.
class BarePingPong
{
public:
    enum Shape { TwoPrograms, TwoLoops, OneLoop };

    explicit BarePingPong(Shape shape)
        : m_shape(shape)
    {
        xmpp_initialize();
        m_pingCtx = xmpp_ctx_new(nullptr, nullptr);
        if ( shape == TwoLoops )
        {
            m_pongCtx = xmpp_ctx_new(nullptr, nullptr);
            m_pong = Connect(m_pongCtx, BareClient::PongJid, BareClient::PongPassword,
                             &BareClient::AnswerPing);
            m_pongLoop = std::thread([this] { while ( !m_stopping ) xmpp_run_once(m_pongCtx, 1); });
            // libstrophe signs in one client at a time per process (see XmppLink).
            RunUntil([this] { return m_connected == 1; });
        }
        if ( shape == OneLoop )
        {
            m_pongCtx = m_pingCtx;
            m_pong = Connect(m_pongCtx, BareClient::PongJid, BareClient::PongPassword,
                             &BareClient::AnswerPing);
        }
        m_ping = Connect(m_pingCtx, BareClient::PingJid, BareClient::PingPassword, &BarePingPong::OnAnswer);
        if ( shape == TwoPrograms && RunUntil([this] { return m_connected == 1; }) )
            m_pongPid = wxExecute(wxString::Format("\"%s\" %u \"%s\"", VANTOR_BARE_PONG_PROGRAM,
                                                   Server().Port(), Server().CaFile()),
                                  wxEXEC_ASYNC);
    }
    ~BarePingPong()
    {
        m_stopping = true;
        if ( m_pongLoop.joinable() )
            m_pongLoop.join();
        if ( m_pongPid > 0 )
            wxProcess::Kill(m_pongPid, wxSIGTERM);
        for ( xmpp_conn_t* conn : { m_ping, m_pong } )
            if ( conn )
                xmpp_disconnect(conn);
        for ( int i = 0; i < 20; ++i )
        {
            xmpp_run_once(m_pingCtx, 5);
            if ( m_pongCtx && m_pongCtx != m_pingCtx )
                xmpp_run_once(m_pongCtx, 0);
        }
        for ( xmpp_conn_t* conn : { m_ping, m_pong } )
            if ( conn )
                xmpp_conn_release(conn);
        if ( m_pongCtx && m_pongCtx != m_pingCtx )
            xmpp_ctx_free(m_pongCtx);
        xmpp_ctx_free(m_pingCtx);
    }

    // Pong's process when it is a program of its own, else 0.
    long PongPid() const { return m_pongPid; }

    // Both signed in; pong in a program of its own has said it is there.
    bool Online()
    {
        if ( m_shape == TwoPrograms )
            return RunUntil([this] { return m_answers > 0; });
        return RunUntil([this] { return m_connected == 2; });
    }

    bool RoundTrip()
    {
        const int before = m_answers;
        BareClient::SendChat(m_ping, BareClient::PongJid, "cam1");
        return RunUntil([&] { return m_answers > before; });
    }

private:
    xmpp_conn_t* Connect(xmpp_ctx_t* ctx, const char* jid, const char* password, xmpp_handler onMessage)
    {
        return BareClient::Connect(ctx, jid, password, Server().Port(), Server().CaFile().utf8_str(),
                                   &BarePingPong::OnConnection, onMessage, this);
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
        BareClient::SendPresence(conn);
        ++static_cast<BarePingPong*>(userdata)->m_connected;
    }

    static int OnAnswer(xmpp_conn_t*, xmpp_stanza_t* stanza, void* userdata)
    {
        if ( BareClient::HasBody(stanza) )
            ++static_cast<BarePingPong*>(userdata)->m_answers;
        return 1;
    }

    const Shape m_shape;
    xmpp_ctx_t* m_pingCtx = nullptr;
    xmpp_ctx_t* m_pongCtx = nullptr;
    xmpp_conn_t* m_ping = nullptr;
    xmpp_conn_t* m_pong = nullptr;
    long m_pongPid = 0;
    std::thread m_pongLoop;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_connected{0};
    int m_answers = 0;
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
    if ( !WarmUp([&pingPong] { return pingPong.RoundTrip(); }) )
    {
        state.SkipWithError("an echo did not come back");
        return;
    }
    const CpuCounters cpu(pingPong.PongPid());
    for ( auto _ : state )
    {
        if ( !pingPong.RoundTrip() )
        {
            state.SkipWithError("an echo did not come back");
            return;
        }
    }
    cpu.Report(state);
}

void BM_BarePingPongBetweenTwoPrograms(benchmark::State& state)
{
    RunBarePingPong(state, BarePingPong::TwoPrograms);
}
BENCHMARK(BM_BarePingPongBetweenTwoPrograms)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_BarePingPongInTwoLoops(benchmark::State& state)
{
    RunBarePingPong(state, BarePingPong::TwoLoops);
}
BENCHMARK(BM_BarePingPongInTwoLoops)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_BarePingPongInOneLoop(benchmark::State& state)
{
    RunBarePingPong(state, BarePingPong::OneLoop);
}
BENCHMARK(BM_BarePingPongInOneLoop)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The goal holds against two bare programs, as the panel and the gateway are
// two programs; the figures against clients sharing this process are printed
// beside it for reference.
const bool Compared = (BenchSupport::Compare("gateway command round trip over XMPP",
                                              "BM_PanelToGatewayRoundTrip/real_time",
                                              "BM_BarePingPongBetweenTwoPrograms/real_time", 1.5),
                       BenchSupport::Compare("  the same against bare clients in two threads of one process",
                                             "BM_PanelToGatewayRoundTrip/real_time",
                                             "BM_BarePingPongInTwoLoops/real_time", 0),
                       BenchSupport::Compare("  the same against one loop serving both bare clients",
                                             "BM_PanelToGatewayRoundTrip/real_time",
                                             "BM_BarePingPongInOneLoop/real_time", 0),
                       true);

} // anonymous namespace
