// The programs run for the gateway's actions: outcomes, the time limit,
// camera numbers, and arguments that reach the program untouched by any
// shell.

#include "gateway/CommandRunner.h"
#include "support/EventLoop.h"
#include "support/InputBarrier.h"
#include "support/TempDir.h"

#include <wx/dir.h>
#include <wx/filename.h>

#include <gtest/gtest.h>

#include <set>

using TestingSupport::InputBarrier;
using TestingSupport::RunLoopFor;
using TestingSupport::RunLoopUntil;
using TestingSupport::TempDir;

namespace
{

const std::atomic<bool> NotCancelled{false};

CommandOutcome RunNow(const std::vector<wxString>& words, int limitMs = 5000)
{
    return RunCommand(words, std::chrono::milliseconds(limitMs), NotCancelled);
}

std::set<wxString> FilesIn(const wxString& folder)
{
    std::set<wxString> names;
    wxDir dir(folder);
    wxString name;
    for ( bool more = dir.GetFirst(&name); more; more = dir.GetNext(&name) )
        names.insert(name);
    return names;
}

TEST(CommandRunnerTest, TellsSuccessFromEachKindOfFailure)
{
    const std::pair<std::vector<wxString>, const char*> cases[] = {
        { { "true" }, "" },
        { { "/bin/true", "ignored", "arguments" }, "" },
        { { "false" }, "exited with status 1" },
        { { "sh", "-c", "exit 7" }, "exited with status 7" },
        { { "sh", "-c", "kill -9 $$" }, "was ended by signal 9" },
        { { "no-such-program-anywhere" }, "was not found" },
        { { "/no/such/folder/program" }, "was not found" },
        { { "" }, "names no program" },
    };
    for ( const auto& [words, problem] : cases )
    {
        const CommandOutcome outcome = RunNow(words);
        EXPECT_EQ(problem[0] == '\0', outcome.succeeded) << words[0];
        EXPECT_EQ(problem, outcome.problem) << words[0];
    }
}

TEST(CommandRunnerTest, AProgramOverItsTimeIsKilledWithWhatItStarted)
{
    TempDir dir;
    const wxString late = dir.File("late");
    const auto start = std::chrono::steady_clock::now();
    // The program leaves a child behind that would write the file later.
    const CommandOutcome outcome = RunNow({ "sh", "-c", "(sleep 0.5; touch \"$0\") & sleep 5", late }, 200);
    const auto took = std::chrono::steady_clock::now() - start;

    EXPECT_FALSE(outcome.succeeded);
    EXPECT_EQ("took longer than 200 ms and was killed", outcome.problem);
    EXPECT_LT(took, std::chrono::seconds(2));
    RunLoopFor(800); // past the half second after which the child would write
    EXPECT_FALSE(wxFileName::FileExists(late)) << "the program's child outlived it";
}

TEST(CommandRunnerTest, ArgumentsReachTheProgramAsWrittenWithTheCameraNumber)
{
    EXPECT_EQ((std::vector<wxString>{ "camctl", "3", "cam3-%3", "x" }),
              WithCameraNumber({ "camctl", "%n", "cam%n-%%n", "x" }, 3));

    TempDir dir;
    setenv("x", "EXPANDED", 1);
    const std::vector<wxString> names = { "a;b", "$(x)", "$x", "`x`", "*", "two words", "%n", "'q'" };
    std::vector<wxString> words = { "touch" };
    for ( const wxString& name : names )
        words.push_back(dir.File(name));
    dir.Write("existing", "");
    ASSERT_TRUE(RunNow(WithCameraNumber(words, 2)).succeeded);
    unsetenv("x");

    const std::set<wxString> expected = { "existing", "a;b", "$(x)", "$x", "`x`", "*", "two words", "2", "'q'" };
    EXPECT_EQ(expected, FilesIn(dir.Path()));
}

TEST(CommandRunnerTest, OutcomesArriveInOrderFromTheEventLoop)
{
    CommandRunner runner(std::chrono::milliseconds(2000));
    std::vector<wxString> outcomes;
    runner.Run({ "sh", "-c", "sleep 0.2; exit 3" }, [&](const CommandOutcome& o) { outcomes.push_back(o.problem); });
    runner.Run({ "true" }, [&](const CommandOutcome& o) { outcomes.push_back(o.succeeded ? "ok" : o.problem); });
    EXPECT_TRUE(outcomes.empty()) << "never inside Run";
    ASSERT_TRUE(RunLoopUntil([&] { return outcomes.size() == 2; }));
    EXPECT_EQ((std::vector<wxString>{ "exited with status 3", "ok" }), outcomes);
}

TEST(CommandRunnerTest, ARunnerThatGoesKillsItsProgramAndCallsNoOneBack)
{
    bool called = false;
    const auto start = std::chrono::steady_clock::now();
    {
        CommandRunner runner;
        runner.Run({ "sleep", "30" }, [&](const CommandOutcome&) { called = true; });
        runner.Run({ "true" }, [&](const CommandOutcome&) { called = true; });
        RunLoopFor(100); // time for the first program to start, so the runner goes while it runs
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    // The runner's thread has ended: whatever it handed to the loop is queued.
    EXPECT_TRUE(InputBarrier());
    EXPECT_FALSE(called);
}

} // anonymous namespace
