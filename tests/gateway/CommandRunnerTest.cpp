// The programs run for the gateway's actions: outcomes, the time limit
// (SIGTERM first, SIGKILL later), cancelling, camera numbers, arguments that
// reach the program untouched by any shell, and the little of the
// environment that reaches it.

#include "gateway/CommandRunner.h"
#include "support/EventLoop.h"
#include "support/InputBarrier.h"
#include "support/TempDir.h"

#include <wx/dir.h>
#include <wx/filename.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <signal.h>
#include <thread>

using TestingSupport::InputBarrier;
using TestingSupport::RunLoopFor;
using TestingSupport::RunLoopUntil;
using TestingSupport::FileText;
using TestingSupport::TempDir;

namespace
{

// Runs real programs, mostly small shell scripts, and checks the outcome text, the timing and the
// files they leave behind. The direct tests go through RunCommand, which blocks until the program
// has ended or been stopped; the last two go through CommandRunner, which reports from the event
// loop. Scripts receive a path as the argument after the script text, which sh offers them as $0,
// and a file at that path shows how far they got. Two guard classes change process-wide state,
// environment variables and SIGCHLD handling, and put it back when their scope ends.
CommandOutcome RunNow(const std::vector<wxString>& words, int limitMs = 5000)
{
    const CommandCancel notCancelled;
    return RunCommand(words, std::chrono::milliseconds(limitMs), notCancelled);
}

// Sets (or, given nullptr, unsets) variables of the test's own environment
// for as long as it lives.
class EnvironmentChange
{
public:
    // Saves each old value before changing it. The value is copied into a std::string because the
    // pointer from getenv may no longer hold once setenv or unsetenv has run.
    explicit EnvironmentChange(const std::map<std::string, const char*>& changes)
    {
        for ( const auto& [name, value] : changes )
        {
            const char* const previous = std::getenv(name.c_str());
            m_previous[name] = previous ? std::optional<std::string>(previous) : std::nullopt;
            Set(name, value);
        }
    }
    // An empty optional stands for a variable that was not set, so it is unset again instead of
    // being left as an empty string.
    ~EnvironmentChange()
    {
        for ( const auto& [name, value] : m_previous )
            Set(name, value ? value->c_str() : nullptr);
    }

private:
    static void Set(const std::string& name, const char* value)
    {
        if ( value )
            setenv(name.c_str(), value, 1);
        else
            unsetenv(name.c_str());
    }

    std::map<std::string, std::optional<std::string>> m_previous;
};

// Ignoring SIGCHLD has the system reap every child by itself.
class ChildrenReapedBySystem
{
public:
    // With SIGCHLD ignored, a wait for a child finds none left and fails with ECHILD. The old
    // action is kept for the destructor, since the setting holds for the whole process.
    ChildrenReapedBySystem()
    {
        struct sigaction ignore{};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGCHLD, &ignore, &m_previous);
    }
    ~ChildrenReapedBySystem() { sigaction(SIGCHLD, &m_previous, nullptr); }

private:
    struct sigaction m_previous{};
};

std::chrono::milliseconds Since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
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
    // An empty problem text means the program must succeed. The fifth script has the shell send
    // signal 9 to itself, as $$ is its own process number, so the outcome names a signal and not
    // an exit status.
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

TEST(CommandRunnerTest, AProgramThatCannotBeWaitedForHasFailed)
{
    // Has to be in place before the program starts. "true" itself would succeed; what fails is
    // learning how it ended.
    const ChildrenReapedBySystem reaped;
    const CommandOutcome outcome = RunNow({ "true" });
    EXPECT_FALSE(outcome.succeeded);
    EXPECT_EQ("could not be waited for (No child processes)", outcome.problem);
}

TEST(CommandRunnerTest, AProgramOverItsTimeIsKilledWithWhatItStarted)
{
    TempDir dir;
    const wxString late = dir.File("late");
    // Read before the run, so the measured time includes the 200 ms limit and the stopping.
    // Staying under two seconds shows that the limit ended the run and not the script's own "sleep
    // 5".
    const auto start = std::chrono::steady_clock::now();
    // The program leaves a child behind that would write the file later.
    const CommandOutcome outcome = RunNow({ "sh", "-c", "(sleep 0.5; touch \"$0\") & sleep 5", late }, 200);
    const auto took = std::chrono::steady_clock::now() - start;

    EXPECT_FALSE(outcome.succeeded);
    EXPECT_EQ("took longer than 200 ms and was stopped with SIGTERM", outcome.problem);
    EXPECT_LT(took, std::chrono::seconds(2));
    // The run returns no sooner than 200 ms after its start, so 800 ms more reaches at least 1000
    // ms, well after the 500 ms at which a surviving child would create the file.
    RunLoopFor(800); // past the half second after which the child would write
    EXPECT_FALSE(wxFileName::FileExists(late)) << "the program's child outlived it";
}

TEST(CommandRunnerTest, AProgramOverItsTimeIsAskedToStopAndKilledWhenItDoesNot)
{
    TempDir dir;
    const wxString mark = dir.File("mark");
    // "wait" gives way to the trap; "sleep" would hold it back.
    const wxString stopsOnTerm = "trap 'echo stopping > \"$0\"; exit 3' TERM; sleep 5 & wait";
    // Ignored by the shell, TERM is ignored by its sleep too.
    const wxString ignoresTerm = "trap '' TERM; sleep 5 & wait";

    auto start = std::chrono::steady_clock::now();
    // The script exits with status 3 from its trap, yet the outcome must name the time limit and
    // SIGTERM, not the status. The mark file proves that the trap had time to run.
    CommandOutcome outcome = RunNow({ "sh", "-c", stopsOnTerm, mark }, 200);
    EXPECT_EQ("took longer than 200 ms and was stopped with SIGTERM", outcome.problem);
    EXPECT_LT(Since(start), CommandTermGrace);
    EXPECT_EQ("stopping\n", FileText(mark));

    start = std::chrono::steady_clock::now();
    outcome = RunNow({ "sh", "-c", ignoresTerm }, 200);
    EXPECT_EQ("took longer than 200 ms and was killed with SIGKILL, as SIGTERM did not stop it within 2000 ms",
              outcome.problem);
    // The limit comes first and the whole grace period after it: with the 2000 ms named in the
    // message, the run takes at least 2200 ms. The upper bound allows two seconds for a slow
    // machine.
    EXPECT_GE(Since(start), std::chrono::milliseconds(200) + CommandTermGrace);
    EXPECT_LT(Since(start), std::chrono::milliseconds(200) + CommandTermGrace + std::chrono::seconds(2));
}

TEST(CommandRunnerTest, ACancelledProgramStopsAtOnce)
{
    TempDir dir;
    const wxString started = dir.File("started");
    CommandCancel cancel;
    CommandOutcome outcome;
    // RunCommand blocks, so it gets a thread of its own while this one cancels. The thread writes
    // outcome through a reference, and it is read only after join().
    std::thread running([&]
    {
        outcome = RunCommand({ "sh", "-c", "touch \"$0\"; exec sleep 30", started }, std::chrono::seconds(30), cancel);
    });
    // Cancelling waits for the file, so that it meets a program that is already running and not
    // one still being started.
    const bool didStart = RunLoopUntil([&] { return wxFileName::FileExists(started); });
    const auto start = std::chrono::steady_clock::now();
    cancel.Cancel();
    running.join();
    // Checked after join() on purpose: a failed ASSERT returns from the test, and destroying a
    // thread that is still joinable would end the whole test program.
    ASSERT_TRUE(didStart);
    EXPECT_LT(Since(start), CommandCancelGrace);
    EXPECT_EQ("was cancelled and was stopped with SIGTERM", outcome.problem);
}

TEST(CommandRunnerTest, TheProgramGetsOnlyPathLanguageAndHome)
{
    TempDir dir;
    const wxString output = dir.File("env");
    // The shell adds PWD of its own; env then shows what it was given.
    const auto environmentSeen = [&]
    {
        // Both programs are given by absolute path, so they start whatever PATH the case sets. The
        // shell's redirection empties the output file on each call, so the second case does not
        // see lines of the first.
        EXPECT_TRUE(RunNow({ "/bin/sh", "-c", "exec /usr/bin/env > \"$0\"", output }).succeeded);
        // Trimming removes the last newline, which would otherwise give an empty extra line.
        // Sorting makes the comparison independent of the order in which env prints.
        wxArrayString lines = wxSplit(FileText(output).Trim(), '\n');
        lines.Sort();
        std::vector<wxString> seen;
        for ( const wxString& line : lines )
        {
            if ( !line.StartsWith("PWD=") )
                seen.push_back(line);
        }
        return seen;
    };

    {
        // GATEWAY_TOKEN is set here and absent from the expected list: variables reach the program
        // by name, not by default.
        const EnvironmentChange change({ { "PATH", "/usr/bin:/bin:/opt/camera/bin" }, { "LANG", "de_DE.UTF-8" },
                                         { "HOME", "/home/gate" }, { "GATEWAY_TOKEN", "secret" } });
        EXPECT_EQ((std::vector<wxString>{ "HOME=/home/gate", "LANG=de_DE.UTF-8", "PATH=/usr/bin:/bin:/opt/camera/bin" }),
                  environmentSeen());
    }
    {
        // An unset PATH is replaced by a fixed one, while unset LANG and HOME are left out
        // altogether and not passed as empty.
        const EnvironmentChange change({ { "PATH", nullptr }, { "LANG", nullptr }, { "HOME", nullptr } });
        EXPECT_EQ((std::vector<wxString>{ "PATH=/usr/local/bin:/usr/bin:/bin" }), environmentSeen());
    }
}

TEST(CommandRunnerTest, ArgumentsReachTheProgramAsWrittenWithTheCameraNumber)
{
    // A doubled percent sign is no escape: in "%%n" the first % stays and the following "%n"
    // becomes 3, which gives "%3".
    EXPECT_EQ((std::vector<wxString>{ "camctl", "3", "cam3-%3", "x" }),
              WithCameraNumber({ "camctl", "%n", "cam%n-%%n", "x" }, 3));

    TempDir dir;
    // Gives $x a value in this process, so an expansion made here would show up as a file named
    // EXPANDED.
    setenv("x", "EXPANDED", 1);
    const std::vector<wxString> names = { "a;b", "$(x)", "$x", "`x`", "*", "two words", "%n", "'q'" };
    std::vector<wxString> words = { "touch" };
    for ( const wxString& name : names )
        words.push_back(dir.File(name));
    // Gives the * something to match. A shell would turn the pattern into this existing file and
    // never create one named "*".
    dir.Write("existing", "");
    ASSERT_TRUE(RunNow(WithCameraNumber(words, 2)).succeeded);
    unsetenv("x");

    // The name "%n" appears as "2" because the words went through WithCameraNumber with camera 2.
    // The other names must appear letter for letter.
    const std::set<wxString> expected = { "existing", "a;b", "$(x)", "$x", "`x`", "*", "two words", "2", "'q'" };
    EXPECT_EQ(expected, FilesIn(dir.Path()));
}

TEST(CommandRunnerTest, OutcomesArriveInOrderFromTheEventLoop)
{
    CommandRunner runner(std::chrono::milliseconds(2000));
    std::vector<wxString> outcomes;
    // The first program takes 200 ms and the second ends at once, so the expected order holds only
    // if outcomes follow the order of the Run calls and not of the endings.
    runner.Run({ "sh", "-c", "sleep 0.2; exit 3" }, [&](const CommandOutcome& o) { outcomes.push_back(o.problem); });
    runner.Run({ "true" }, [&](const CommandOutcome& o) { outcomes.push_back(o.succeeded ? "ok" : o.problem); });
    EXPECT_TRUE(outcomes.empty()) << "never inside Run";
    ASSERT_TRUE(RunLoopUntil([&] { return outcomes.size() == 2; }));
    EXPECT_EQ((std::vector<wxString>{ "exited with status 3", "ok" }), outcomes);
}

// The gateway quits within a second, even with a program that ignores SIGTERM.
TEST(CommandRunnerTest, ARunnerThatGoesKillsItsProgramAndCallsNoOneBack)
{
    TempDir dir;
    const wxString started = dir.File("started");
    bool called = false;
    std::chrono::steady_clock::time_point start;
    {
        // The inner block sets the runner's lifetime: its destructor runs at the closing brace,
        // with the first program still asleep and the second one queued. The flag and the start
        // time are declared outside so that they outlive it.
        CommandRunner runner;
        runner.Run({ "sh", "-c", "trap '' TERM; touch \"$0\"; sleep 30 & wait", started },
                   [&](const CommandOutcome&) { called = true; });
        runner.Run({ "true" }, [&](const CommandOutcome&) { called = true; });
        // The runner goes while its first program runs.
        ASSERT_TRUE(RunLoopUntil([&] { return wxFileName::FileExists(started); }));
        start = std::chrono::steady_clock::now();
    }
    // The script ignores SIGTERM and would sleep for 30 seconds, so ending this soon takes a
    // SIGKILL without the full grace period of a timeout.
    EXPECT_LT(Since(start), std::chrono::seconds(1));
    // The runner's thread has ended: whatever it handed to the loop is queued.
    EXPECT_TRUE(InputBarrier());
    EXPECT_FALSE(called);
}

} // anonymous namespace
