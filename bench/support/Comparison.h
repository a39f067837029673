#pragma once

// Each of our figures is measured beside the toolkit's own equivalent in the
// same run; after all benchmarks ran, the shared main prints one line per
// comparison: ours, theirs, ratio and goal.

#include <string>

namespace BenchSupport
{

// Declares that the benchmark named `ours` is compared with the benchmark
// named `theirs` (full names as Google Benchmark reports them, e.g.
// "BM_LoadSkin/real_time"); the ratio is ours / theirs, and `goal` the
// largest ratio we accept (0: none, the figure is printed for reference).
void Compare(const std::string& title, const std::string& ours,
             const std::string& theirs, double goal);

} // namespace BenchSupport
