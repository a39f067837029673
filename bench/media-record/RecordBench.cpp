// What recording costs the gateway: the CPU time of the whole gateway
// program (every thread) over a few seconds of a call while it records the
// call's encoded stream, beside the same while it only streams; and what a
// switch to a recording's playback and back does to the call's video: the
// longest wait between two frames at the owner's sink, beside the same at a
// camera switch. The figures are the benchmarks' times: CPU seconds, and the
// longest wait in seconds.

#include "support/Comparison.h"
#include "xmpp/GatewaySetup.h"
#include "xmpp/XmppServer.h"

#include "media/MediaEngine.h"
#include "media/VideoDisplay.h"
#include "messaging/xmpp/XmppClient.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/dir.h>
#include <wx/evtloop.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/process.h>

#include <gst/gst.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <vector>

namespace
{

using TestingSupport::XmppServer;
using Clock = std::chrono::steady_clock;

XmppServer& Server()
{
    static XmppServer server({ { "owner", "owner-pw" }, { "gate", "gate-pw" } });
    return server;
}

bool RunLoopUntil(const std::function<bool()>& condition, int timeoutMs = 10000)
{
    wxGUIEventLoop loop;
    wxEventLoopActivator active(&loop);
    const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while ( !condition() )
    {
        if ( Clock::now() > until )
            return false;
        loop.DispatchTimeout(1);
        wxTheApp->ProcessPendingEvents();
    }
    return true;
}

void RunLoopFor(int milliseconds)
{
    RunLoopUntil([] { return false; }, milliseconds);
}

// The CPU time all threads of a process have spent so far, in seconds (the
// threads' scheduler figures, in nanoseconds).
double ProcessCpuSeconds(long pid)
{
    double seconds = 0;
    wxDir tasks(wxString::Format("/proc/%ld/task", pid));
    wxString task;
    for ( bool more = tasks.IsOpened() && tasks.GetFirst(&task); more; more = tasks.GetNext(&task) )
    {
        std::ifstream file(wxString::Format("/proc/%ld/task/%s/schedstat", pid, task).ToStdString());
        unsigned long long nanoseconds = 0;
        if ( file >> nanoseconds )
            seconds += nanoseconds / 1e9;
    }
    return seconds;
}

// The owner's picture: a sink that notes when each frame arrives.
class FrameClock : public VideoDisplay
{
public:
    GstElement* TakeSink() override
    {
        GstElement* sink = gst_element_factory_make("fakesink", nullptr);
        g_object_set(sink, "signal-handoffs", TRUE, "sync", TRUE, nullptr);
        g_signal_connect(sink, "handoff", G_CALLBACK(OnFrame), this);
        return sink;
    }
    void FirstFrame() override { shown = true; }
    void CallEnded() override {}

    // The longest wait between two frames that arrived after `from`.
    double LongestGapSince(Clock::time_point from)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        double longest = 0;
        for ( size_t i = 1; i < m_arrivals.size(); ++i )
            if ( m_arrivals[i - 1] >= from )
                longest = std::max(longest, std::chrono::duration<double>(m_arrivals[i] - m_arrivals[i - 1]).count());
        return longest;
    }

    bool shown = false;

private:
    static void OnFrame(GstElement*, GstBuffer*, GstPad*, gpointer self)
    {
        auto* clock = static_cast<FrameClock*>(self);
        const std::lock_guard<std::mutex> lock(clock->m_mutex);
        clock->m_arrivals.push_back(Clock::now());
    }

    std::mutex m_mutex;
    std::vector<Clock::time_point> m_arrivals;
};

// The gateway program with its recordings in a folder of the server's, in a
// call with its owner's client; the 640x480 test patterns at 15 frames a
// second, as configured by default.
class Call
{
public:
    Call()
    {
        const wxString folder = Server().Folder();
        m_log = folder + "/gateway.log";
        wxFileName::Mkdir(folder + "/recordings");
        const wxString config = TestingSupport::WriteGatewayConfig(Server(), folder, "owner@localhost",
            "cameras_online = 3\n[Storage]\nfolder = " + (folder + "/recordings").utf8_string() + "\n");
        m_pid = wxExecute(wxString::Format("\"%s\" --config \"%s\" --log \"%s\"", VANTOR_GATEWAY_PROGRAM, config,
                                           m_log), wxEXEC_ASYNC);
        m_owner = TestingSupport::SignInOwner(Server(), m_display);
        m_ready = RunLoopUntil([this] { return m_display->shown; }, 30000);
        // Something to play.
        m_ready = m_ready && Obeyed("record", "Record Sent");
        RunLoopFor(3000);
        m_ready = m_ready && Obeyed("stop", "Stop Sent");
    }
    ~Call()
    {
        if ( m_pid > 0 )
            wxProcess::Kill(m_pid, wxSIGTERM);
    }

    bool Ready() const { return m_ready; }
    double CpuSeconds() const { return ProcessCpuSeconds(m_pid); }
    FrameClock& Display() { return *m_display; }

    // Sends the command and waits until the gateway has told its owner the reply once more.
    bool Obeyed(const wxString& command, const wxString& reply, int timeoutMs = 20000)
    {
        const size_t before = Told(reply);
        m_owner->CreateChatWith("gate@localhost")->SendMessage(command);
        return WaitUntilTold(reply, before, timeoutMs);
    }

    size_t Told(const wxString& reply) const
    {
        std::ifstream file(m_log.ToStdString());
        wxString text = wxString::FromUTF8(std::string(std::istreambuf_iterator<char>(file), {}));
        return text.Replace("\tsent\towner@localhost\t" + reply + "\n", "");
    }

    bool WaitUntilTold(const wxString& reply, size_t before, int timeoutMs = 20000)
    {
        return RunLoopUntil([&] { return Told(reply) > before; }, timeoutMs);
    }

private:
    MediaEngine m_media;
    long m_pid = 0;
    wxString m_log;
    std::shared_ptr<FrameClock> m_display = std::make_shared<FrameClock>();
    std::shared_ptr<XmppClient> m_owner;
    bool m_ready = false;
};

Call& TheCall()
{
    static Call call;
    return call;
}

bool Usable(benchmark::State& state)
{
    if ( !Server().IsRunning() )
        state.SkipWithError("the XMPP server did not start");
    else if ( !TheCall().Ready() )
        state.SkipWithError("the gateway's call or its first recording did not come");
    else
        return true;
    return false;
}

constexpr int CpuWindowMs = 4000;

double CpuOverWindow()
{
    const double before = TheCall().CpuSeconds();
    RunLoopFor(CpuWindowMs);
    return TheCall().CpuSeconds() - before;
}

void BM_GatewayCpuStreaming(benchmark::State& state)
{
    if ( !Usable(state) )
        return;
    for ( auto _ : state )
        state.SetIterationTime(CpuOverWindow());
}

// The window starts once the recording runs and ends before it stops.
void BM_GatewayCpuRecording(benchmark::State& state)
{
    if ( !Usable(state) )
        return;
    for ( auto _ : state )
    {
        if ( !TheCall().Obeyed("record", "Record Sent") )
            return state.SkipWithError("the recording did not start");
        RunLoopFor(300);
        state.SetIterationTime(CpuOverWindow());
        if ( !TheCall().Obeyed("stop", "Stop Sent") )
            return state.SkipWithError("the recording did not stop");
    }
}

void BM_CameraSwitchGap(benchmark::State& state)
{
    if ( !Usable(state) )
        return;
    int camera = 1;
    for ( auto _ : state )
    {
        camera = 3 - camera;
        const Clock::time_point sent = Clock::now();
        if ( !TheCall().Obeyed(wxString::Format("cam%d", camera), wxString::Format("Cam%d is selected!!!", camera)) )
            return state.SkipWithError("the camera was not selected");
        RunLoopFor(1000);
        state.SetIterationTime(TheCall().Display().LongestGapSince(sent));
    }
}

// From "play" until a second after the camera came back.
void BM_PlaybackSwitchGap(benchmark::State& state)
{
    if ( !Usable(state) )
        return;
    for ( auto _ : state )
    {
        const size_t finished = TheCall().Told("Video Playback Finished");
        const Clock::time_point sent = Clock::now();
        if ( !TheCall().Obeyed("play", "Play Sent")
             || !TheCall().WaitUntilTold("Video Playback Finished", finished) )
            return state.SkipWithError("the playback did not run to its end");
        RunLoopFor(1000);
        const double gap = TheCall().Display().LongestGapSince(sent);
        state.SetIterationTime(gap);
        state.counters["gap_ms"] = gap * 1000;
        state.counters["goal_ms"] = 150;
    }
}

BENCHMARK(BM_GatewayCpuStreaming)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GatewayCpuRecording)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CameraSwitchGap)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlaybackSwitchGap)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

const bool registered = []
{
    BenchSupport::Compare("gateway CPU: recording the call / streaming only",
                          "BM_GatewayCpuRecording/iterations:1/manual_time",
                          "BM_GatewayCpuStreaming/iterations:1/manual_time", 1.1);
    BenchSupport::Compare("call video's longest gap: playback switch / camera switch",
                          "BM_PlaybackSwitchGap/iterations:1/manual_time",
                          "BM_CameraSwitchGap/iterations:1/manual_time", 0);
    return true;
}();

} // anonymous namespace
