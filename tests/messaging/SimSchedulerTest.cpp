// When the simulated client's actions run: from the event loop, never inside
// the call that scheduled them, in the order of their due times, on the
// program's steady clock as on a clock that a test moves.

#include "messaging/sim/SimScheduler.h"
#include "support/EventLoop.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <wx/app.h>

#include <chrono>
#include <climits>
#include <vector>

using TestingSupport::ManualClock;
using TestingSupport::RunLoopUntil;

namespace
{

TEST(SimSchedulerTest, OnTheSteadyClockActionsRunFromTheEventLoopAfterTheirDelay)
{
    SimScheduler scheduler(MakeSteadySimClock());
    std::vector<int> ran;
    const auto start = std::chrono::steady_clock::now();
    scheduler.After(40, [&] { ran.push_back(2); });
    scheduler.After(0, [&] { ran.push_back(1); });
    EXPECT_TRUE(ran.empty()) << "an action inside the call";

    ASSERT_TRUE(RunLoopUntil([&] { return ran.size() == 2; }));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(40));
    EXPECT_EQ((std::vector<int>{ 1, 2 }), ran);
}

// A console program's timers count microseconds in an int: armed for hours,
// one would go off at once, again and again.
TEST(SimSchedulerTest, AnActionHoursAwayArmsATimerTheToolkitCanCount)
{
    SimScheduler scheduler(MakeSteadySimClock());
    bool ran = false;
    scheduler.After(std::chrono::hours(3), [&] { ran = true; });
    EXPECT_TRUE(scheduler.IsRunning());
    EXPECT_LE(scheduler.GetInterval(), INT_MAX / 1000);

    // Woken on the way, it runs nothing early and waits on.
    scheduler.Notify();
    EXPECT_FALSE(ran);
    EXPECT_TRUE(scheduler.IsRunning());
    EXPECT_LE(scheduler.GetInterval(), INT_MAX / 1000);
}

TEST(SimSchedulerTest, ActionsRunInOrderOfDueTimeEachAtItsOwnTime)
{
    const auto clock = std::make_shared<ManualClock>();
    SimScheduler scheduler(clock);
    std::vector<wxString> ran;
    const auto log = [&](const char* name)
    {
        ran.push_back(wxString::Format("%s@%ld", name, static_cast<long>(clock->Elapsed().count())));
    };

    scheduler.After(10, [&]
    {
        log("a");
        // Counts from the time this action was due.
        scheduler.After(5, [&] { log("c"); });
        const size_t before = ran.size();
        scheduler.After(0, [&] { log("now"); });
        EXPECT_EQ(before, ran.size()) << "an action inside the call";
    });
    scheduler.After(12, [&] { log("d"); });
    scheduler.After(10, [&] { log("b"); });
    scheduler.After(-5, [&] { log("late"); });

    clock->Advance(9);
    EXPECT_EQ((std::vector<wxString>{ "late@0" }), ran);
    clock->Advance(11);
    EXPECT_EQ((std::vector<wxString>{ "late@0", "a@10", "b@10", "now@10", "d@12", "c@15" }), ran);
}

TEST(SimSchedulerTest, WhatFallsDueDuringAnOpenTurnRunsWhenTheTurnEnds)
{
    SimScheduler scheduler(MakeSteadySimClock());
    std::vector<int> ran;
    {
        const SimScheduler::Turn turn(scheduler);
        scheduler.After(0, [&]
        {
            ran.push_back(1);
            scheduler.After(0, [&] { ran.push_back(2); });
            EXPECT_EQ(1u, ran.size()) << "an action inside the call";
        });
        scheduler.After(30, [&] { ran.push_back(3); });
        EXPECT_TRUE(ran.empty()) << "an action inside the call";
    }
    EXPECT_EQ((std::vector<int>{ 1, 2 }), ran) << "what was due waited for another turn";
    EXPECT_FALSE(wxTheApp->HasPendingEvents()) << "the loop was woken for nothing";

    ASSERT_TRUE(RunLoopUntil([&] { return ran.size() == 3; }));
}

} // anonymous namespace
