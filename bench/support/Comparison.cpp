/*
 * Keeps one process-wide list of comparisons, which benchmark files append to during static
 * initialization.
 */
#include "support/Comparison.h"
#include "support/ComparisonRegistry.h"

namespace BenchSupport
{

std::vector<Comparison>& Comparisons()
{
    // Created on first use, so a static initializer in another source file can add to it whatever
    // the initialization order.
    static std::vector<Comparison> comparisons;
    return comparisons;
}

void Compare(const std::string& title, const std::string& ours,
             const std::string& theirs, double goal, Statistic statistic)
{
    Comparisons().push_back({title, ours, theirs, goal, statistic, false});
}

void CompareWithLimit(const std::string& title, const std::string& ours,
                      const std::string& theirs, double limit, Statistic statistic)
{
    Comparisons().push_back({title, ours, theirs, limit, statistic, true});
}

} // namespace BenchSupport
