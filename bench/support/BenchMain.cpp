// Shared main of the benchmarks: a real wxApp (so windows, bitmaps and images
// work), Google Benchmark's own console output, then one line per declared
// comparison with the ratio of our time to the toolkit's. With repetitions
// (bench/run.sh interleaves them), each side counts with its best time: load
// on a shared machine only ever adds time, and on this kind of machine it
// comes in bursts that can cover a whole repetition. A comparison may ask for
// the median or the worst instead, for figures that vary by themselves.

#include "support/ComparisonRegistry.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace
{

class BenchApp : public wxApp
{
public:
    bool OnInit() override
    {
        // A message box would stop the run until someone closes it.
        delete wxLog::SetActiveTarget(new wxLogStderr);
        wxInitAllImageHandlers();
        return true;
    }
};

using TimesByName = std::map<std::string, std::vector<double>>;

// Keeps the console output and remembers each run's real time per iteration.
class RecordingReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for ( const Run& run : runs )
            if ( run.run_type == Run::RT_Iteration && !run.error_occurred )
                m_times[run.benchmark_name()].push_back(run.GetAdjustedRealTime());
    }

    const TimesByName& Times() const { return m_times; }

private:
    TimesByName m_times;
};

double Pick(std::vector<double> times, BenchSupport::Statistic statistic)
{
    std::sort(times.begin(), times.end());
    switch ( statistic )
    {
        case BenchSupport::Statistic::Median:
            return times.size() % 2 ? times[times.size() / 2]
                                    : (times[times.size() / 2 - 1] + times[times.size() / 2]) / 2;
        case BenchSupport::Statistic::Worst:
            return times.back();
        case BenchSupport::Statistic::Best:
            break;
    }
    return times.front();
}

const char* NameOf(BenchSupport::Statistic statistic)
{
    switch ( statistic )
    {
        case BenchSupport::Statistic::Median:
            return "median";
        case BenchSupport::Statistic::Worst:
            return "worst";
        case BenchSupport::Statistic::Best:
            break;
    }
    return "best";
}

int PrintComparisons(const TimesByName& times)
{
    int missing = 0;
    for ( const auto& c : BenchSupport::Comparisons() )
    {
        auto ours = times.find(c.ours);
        auto theirs = times.find(c.theirs);
        if ( ours == times.end() || theirs == times.end() || Pick(theirs->second, c.statistic) <= 0 )
        {
            std::printf("RATIO %-55s not measured (%s / %s)\n",
                        c.title.c_str(), c.ours.c_str(), c.theirs.c_str());
            ++missing;
            continue;
        }
        const double oursTime = Pick(ours->second, c.statistic);
        const double theirsTime = Pick(theirs->second, c.statistic);
        const double ratio = oursTime / theirsTime;
        char goal[64] = "(for reference)";
        if ( c.goalIsOurFigure )
            std::snprintf(goal, sizeof(goal), "goal ours <= %.0f  %s", c.goal,
                          oursTime <= c.goal ? "met" : "NOT MET");
        else if ( c.goal > 0 )
            std::snprintf(goal, sizeof(goal), "goal <= %.2f  %s", c.goal,
                          ratio <= c.goal ? "met" : "NOT MET");
        char statistic[48] = "";
        if ( c.statistic != BenchSupport::Statistic::Best )
            std::snprintf(statistic, sizeof(statistic), "  (%s of %zu)", NameOf(c.statistic),
                          ours->second.size());
        std::printf("RATIO %-55s ours %12.1f  toolkit %12.1f  ratio %6.3f  %s%s\n",
                    c.title.c_str(), oursTime, theirsTime, ratio, goal, statistic);
    }
    return missing;
}

} // anonymous namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if ( !wxEntryStart(argc, argv) || !wxTheApp->CallOnInit() )
    {
        std::fprintf(stderr, "cannot start the GUI toolkit (is DISPLAY set?)\n");
        return 1;
    }

    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const int missing = PrintComparisons(reporter.Times());

    wxTheApp->OnExit();
    wxEntryCleanup();
    return missing == 0 ? 0 : 1;
}
