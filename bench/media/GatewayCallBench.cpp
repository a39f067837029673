// From the owner's "proceed" to the first frame on the owner's display, over
// the real path: a private XMPP server, the vantor-gateway program with its
// test patterns calling its owner, and the panel's XMPP client answering
// with a display of the benchmark's. Beside it, the bare pipeline from its
// start to its first frame. Each repetition is a gateway program of its own
// and its first call to an owner who just signed in.

#include "FrameWatch.h"
#include "VideoPaths.h"
#include "support/Comparison.h"
#include "support/EventLoop.h"
#include "xmpp/GatewayProcess.h"
#include "xmpp/GatewaySetup.h"
#include "xmpp/XmppServer.h"

#include "messaging/xmpp/XmppClient.h"

#include <benchmark/benchmark.h>

#include <wx/ffile.h>
#include <wx/filefn.h>


namespace
{

using TestingSupport::RunLoopUntil;
using TestingSupport::XmppServer;

XmppServer& Server()
{
    static XmppServer server({ { "gate", "gate-pw" }, { "owner", "owner-pw" } });
    return server;
}

// Empty until the program writes it.
wxString TextOf(const wxString& path)
{
    if ( !wxFileExists(path) )
        return wxString();
    wxFFile file(path);
    wxString text;
    return file.IsOpened() && file.ReadAll(&text) ? text : wxString();
}

// The gateway program, calling owner@localhost as soon as it sees it online.
class CallingGateway
{
public:
    CallingGateway()
        : m_log(Server().Folder() + "/gateway.log")
    {
        if ( wxFileExists(m_log) )
            wxRemoveFile(m_log); // the program before this one's
        const wxString config = TestingSupport::WriteGatewayConfig(Server(), Server().Folder(), "owner@localhost",
                                                                   "cameras_online = 15\n");
        m_process = std::make_unique<GatewayProcess>(
            std::vector<std::string>{ "--config", config.utf8_string(), "--log", m_log.utf8_string() },
            Server().Folder() + "/gateway.output");
    }

    bool SignedIn() const
    {
        return m_process->Started()
            && RunLoopUntil([this] { return TextOf(m_log).Contains("\tattach\t"); }, 10000);
    }

private:
    wxString m_log;
    std::unique_ptr<GatewayProcess> m_process;
};

// The owner's display: when the first frame is there.
class TimedDisplay : public VideoDisplay
{
public:
    GstElement* TakeSink() override { return MakeDisplaySink(); }
    void FirstFrame() override
    {
        if ( !shown )
            shown = BenchClock::now();
    }
    void CallEnded() override {}

    std::optional<BenchClock::time_point> shown;
};

// The client proceeds with a call proposed to it and tells its sinks the
// call is in progress in the same turn of the stream.
class ProceedWatch : public IClientEvents
{
public:
    void AttachmentStatus(int) override {}
    void CallStatus(const std::shared_ptr<ICall>&, int status) override
    {
        if ( status == CallInProgress && !proceeded )
            proceeded = BenchClock::now();
    }
    void MessageStatus(const std::shared_ptr<IChatMessage>&, int) override {}

    std::optional<BenchClock::time_point> proceeded;
};

void BM_ProceedToFirstFrame(benchmark::State& state)
{
    if ( !Server().IsRunning() )
    {
        state.SkipWithError("the XMPP server did not start");
        return;
    }
    WarmMediaEngine();
    CallingGateway gateway;
    if ( !gateway.SignedIn() )
    {
        state.SkipWithError("the gateway program did not sign in");
        return;
    }
    auto display = std::make_shared<TimedDisplay>();
    auto proceed = std::make_shared<ProceedWatch>();
    XmppAccount account;
    account.jid = "owner@localhost";
    account.host = "127.0.0.1";
    account.port = Server().Port();
    account.cafile = Server().CaFile().utf8_string();
    XmppClientHooks hooks;
    hooks.askUser = [](const wxString&) { return true; };
    hooks.isGateway = [](const wxString& handle) { return handle == "gate@localhost"; };
    hooks.openVideo = [display](const wxString&) { return display; };
    std::shared_ptr<XmppClient> owner = XmppClient::Create(account, "owner-pw", hooks);
    owner->Subscribe(proceed);
    for ( auto _ : state )
    {
        owner->Attach(ClientProtocolVersion, false);
        if ( !RunLoopUntil([&] { return display->shown.has_value(); }, 20000) || !proceed->proceeded )
        {
            state.SkipWithError("the call's first frame did not come");
            return;
        }
        state.SetIterationTime(Seconds(*display->shown - *proceed->proceeded));
    }
}

// From nothing to the first frame at the sink's input, where the call's
// receiver tells of its first frame.
void BM_BareStartToFirstFrame(benchmark::State& state)
{
    WarmMediaEngine();
    for ( auto _ : state )
    {
        FrameWatch arriving;
        GstElement* sink = MakeDisplaySink();
        GstPad* input = gst_element_get_static_pad(sink, "sink");
        arriving.WatchPad(input);
        gst_object_unref(input);
        const BenchClock::time_point start = BenchClock::now();
        BarePath path(sink);
        if ( !path.Start() || !RunLoopUntil([&] { return arriving.FirstFrame().has_value(); }, 10000) )
        {
            state.SkipWithError(path.Failure().c_str());
            return;
        }
        state.SetIterationTime(Seconds(*arriving.FirstFrame() - start));
    }
}

BENCHMARK(BM_ProceedToFirstFrame)->Apply(OnePerCall);
BENCHMARK(BM_BareStartToFirstFrame)->Apply(OnePerCall);

using BenchSupport::Statistic;

const bool Compared = (BenchSupport::CompareWithLimit("video proceed to first frame, real gateway (ms)",
                                                      ReportedName("BM_ProceedToFirstFrame"),
                                                      ReportedName("BM_BareStartToFirstFrame"), 500,
                                                      Statistic::Median),
                       BenchSupport::CompareWithLimit("  the same, worst",
                                                      ReportedName("BM_ProceedToFirstFrame"),
                                                      ReportedName("BM_BareStartToFirstFrame"), 500,
                                                      Statistic::Worst),
                       true);

} // anonymous namespace
