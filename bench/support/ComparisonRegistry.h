#pragma once

#include <string>
#include <vector>

namespace bench_support
{

struct Comparison
{
    std::string title;
    std::string ours;
    std::string theirs;
    double goal;
};

std::vector<Comparison>& Comparisons();

} // namespace bench_support
