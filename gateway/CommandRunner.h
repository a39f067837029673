#pragma once

// Runs the programs that the gateway's configuration names for its actions:
// directly, never through a shell, so that every argument reaches the
// program exactly as written; with nothing on its standard input, only PATH,
// LANG and HOME in its environment, in a process group of its own, and for
// a limited time, after which the program and whatever it started are asked
// to stop (SIGTERM) and then killed.

#include <wx/string.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

struct CommandOutcome
{
    bool succeeded = false;
    wxString problem; // when it failed: "exited with status 3", "was not found" ...
};

// Stops the commands that wait on it, from any thread: a running command
// wakes at once, for the waiting watches its descriptor.
class CommandCancel
{
public:
    CommandCancel();
    ~CommandCancel();

    CommandCancel(const CommandCancel&) = delete;
    CommandCancel& operator=(const CommandCancel&) = delete;

    void Cancel();
    bool IsCancelled() const { return m_cancelled; }
    // Readable once cancelled; -1 when none could be made (the waiting then
    // looks at IsCancelled() now and then).
    int Descriptor() const { return m_descriptor; }

private:
    std::atomic<bool> m_cancelled{false};
    int m_descriptor;
};

// A program over its time limit gets SIGTERM, and SIGKILL this long after
// if it is still there.
constexpr std::chrono::milliseconds CommandTermGrace{2000};
// A cancelled program gets SIGTERM, and SIGKILL this long after: the
// gateway is quitting and must not wait.
constexpr std::chrono::milliseconds CommandCancelGrace{300};

// Every "%n" in the words becomes the camera number.
std::vector<wxString> WithCameraNumber(const std::vector<wxString>& words, int camera);

// Runs the program words[0] (looked up in PATH unless it holds a slash) with
// the other words as its arguments and waits for it, at most for the limit,
// or until it is cancelled. It succeeded when it exited with status 0.
CommandOutcome RunCommand(const std::vector<wxString>& words, std::chrono::milliseconds limit,
                          const CommandCancel& cancel);

// Runs commands one after the other on a thread of its own, so that the
// event loop never waits for a program; each outcome is handed to its
// callback on the main thread, from the event loop.
class CommandRunner
{
public:
    using Done = std::function<void(const CommandOutcome&)>;

    static constexpr std::chrono::milliseconds DefaultLimit{10000};

    explicit CommandRunner(std::chrono::milliseconds limit = DefaultLimit);
    // Stops a program still running (within CommandCancelGrace and a little)
    // and drops those waiting; their callbacks are not called.
    ~CommandRunner();

    CommandRunner(const CommandRunner&) = delete;
    CommandRunner& operator=(const CommandRunner&) = delete;

    void Run(std::vector<wxString> words, Done done);

private:
    struct Job
    {
        std::vector<wxString> words;
        Done done;
    };

    void Work();

    std::chrono::milliseconds m_limit;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    CommandCancel m_stopping;
    // Callbacks already on their way to the main thread check it first.
    std::shared_ptr<CommandRunner*> m_alive;
    std::thread m_thread;
};
