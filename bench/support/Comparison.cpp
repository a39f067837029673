/*
 * Keeps the declared comparisons in one list, in order of declaration, ready for use even during
 * static initialisation.
 */
#include "support/Comparison.h"
#include "support/ComparisonRegistry.h"

namespace BenchSupport
{

std::vector<Comparison>& Comparisons()
{
    // Created on first call, whichever file declares first.
    static std::vector<Comparison> comparisons;
    return comparisons;
}

void Compare(const std::string& title, const std::string& ours,
             const std::string& theirs, double goal)
{
    Comparisons().push_back({title, ours, theirs, goal});
}

} // namespace BenchSupport
