/*
 * Gives the benchmark main the list of comparisons that Compare fills.
 */
#pragma once

#include <string>
#include <vector>

namespace BenchSupport
{

struct Comparison
{
    std::string title;
    std::string ours;
    std::string theirs;
    double goal;
};

std::vector<Comparison>& Comparisons();

} // namespace BenchSupport
