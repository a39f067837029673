// Shared main of the benchmarks: a real wxApp (so windows, bitmaps and images
// work), Google Benchmark's own console output, then one line per declared
// comparison with the ratio of our time to the toolkit's. With repetitions
// (bench/run.sh interleaves them), each side counts with its best time: load
// on a shared machine only ever adds time, and on this kind of machine it
// comes in bursts that can cover a whole repetition.

#include "support/ComparisonRegistry.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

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

double Best(const std::vector<double>& times)
{
    return *std::min_element(times.begin(), times.end());
}

int PrintComparisons(const TimesByName& times)
{
    int missing = 0;
    for ( const auto& c : BenchSupport::Comparisons() )
    {
        auto ours = times.find(c.ours);
        auto theirs = times.find(c.theirs);
        if ( ours == times.end() || theirs == times.end() || Best(theirs->second) <= 0 )
        {
            std::printf("RATIO %-55s not measured (%s / %s)\n",
                        c.title.c_str(), c.ours.c_str(), c.theirs.c_str());
            ++missing;
            continue;
        }
        const double oursTime = Best(ours->second);
        const double theirsTime = Best(theirs->second);
        const double ratio = oursTime / theirsTime;
        if ( c.goal <= 0 )
        {
            std::printf("RATIO %-55s ours %12.1f  toolkit %12.1f  ratio %6.3f  (for reference)\n",
                        c.title.c_str(), oursTime, theirsTime, ratio);
            continue;
        }
        std::printf("RATIO %-55s ours %12.1f  toolkit %12.1f  ratio %6.3f  goal <= %.2f  %s\n",
                    c.title.c_str(), oursTime, theirsTime, ratio, c.goal,
                    ratio <= c.goal ? "met" : "NOT MET");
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
