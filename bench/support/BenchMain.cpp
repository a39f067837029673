// Shared main of the benchmarks: a real wxApp (so windows, bitmaps and images
// work), Google Benchmark's own console output, then one line per declared
// comparison with the ratio of our time to the toolkit's.

#include "support/ComparisonRegistry.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

#include <cstdio>
#include <map>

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

// Keeps the console output and remembers each run's real time per iteration.
class RecordingReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for ( const Run& run : runs )
            if ( run.run_type == Run::RT_Iteration && !run.error_occurred )
                m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }

    const std::map<std::string, double>& Times() const { return m_times; }

private:
    std::map<std::string, double> m_times;
};

int PrintComparisons(const std::map<std::string, double>& times)
{
    int missing = 0;
    for ( const auto& c : bench_support::Comparisons() )
    {
        auto ours = times.find(c.ours);
        auto theirs = times.find(c.theirs);
        if ( ours == times.end() || theirs == times.end() || theirs->second <= 0 )
        {
            std::printf("RATIO %-55s not measured (%s / %s)\n",
                        c.title.c_str(), c.ours.c_str(), c.theirs.c_str());
            ++missing;
            continue;
        }
        const double ratio = ours->second / theirs->second;
        std::printf("RATIO %-55s ours %12.1f  toolkit %12.1f  ratio %6.3f  goal <= %.2f  %s\n",
                    c.title.c_str(), ours->second, theirs->second, ratio, c.goal,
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
