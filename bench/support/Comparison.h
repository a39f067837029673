#pragma once

// Each of our figures is measured beside the toolkit's own equivalent in the
// same run; after all benchmarks ran, the shared main prints one line per
// comparison: ours, theirs, ratio and goal.

#include <string>

namespace BenchSupport
{

// Which of a benchmark's repetitions stands for it.
enum class Statistic
{
    Best,   // load on a shared machine only ever adds time
    Median, // for figures that vary by themselves, such as a call's start
    Worst,
};

// Declares that the benchmark named `ours` is compared with the benchmark
// named `theirs` (full names as Google Benchmark reports them, e.g.
// "BM_LoadSkin/real_time"); the ratio is ours / theirs, and `goal` the
// largest ratio we accept (0: none, the figure is printed for reference).
void Compare(const std::string& title, const std::string& ours,
             const std::string& theirs, double goal,
             Statistic statistic = Statistic::Best);

// As Compare, but the goal is a limit on our own figure, in the unit the
// benchmark reports (500 for "within 500 ms" of a benchmark in
// milliseconds); theirs and the ratio are printed beside it.
void CompareWithLimit(const std::string& title, const std::string& ours,
                      const std::string& theirs, double limit, Statistic statistic);

} // namespace BenchSupport
