#pragma once

#include "support/Comparison.h"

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
    Statistic statistic;
    bool goalIsOurFigure; // else the goal is the largest ratio
};

std::vector<Comparison>& Comparisons();

} // namespace BenchSupport
