#pragma once

// Runs the programs that the gateway's configuration names for its actions:
// directly, never through a shell, so that every argument reaches the
// program exactly as written; with nothing on its standard input, in a
// process group of its own, and for a limited time, after which the program
// and whatever it started are killed.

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

// Every "%n" in the words becomes the camera number.
std::vector<wxString> WithCameraNumber(const std::vector<wxString>& words, int camera);

// Runs the program words[0] (looked up in PATH unless it holds a slash) with
// the other words as its arguments and waits for it, at most for the limit,
// or until cancel becomes true. It succeeded when it exited with status 0.
CommandOutcome RunCommand(const std::vector<wxString>& words, std::chrono::milliseconds limit,
                          const std::atomic<bool>& cancel);

// Runs commands one after the other on a thread of its own, so that the
// event loop never waits for a program; each outcome is handed to its
// callback on the main thread, from the event loop.
class CommandRunner
{
public:
    using Done = std::function<void(const CommandOutcome&)>;

    static constexpr std::chrono::milliseconds DefaultLimit{10000};

    explicit CommandRunner(std::chrono::milliseconds limit = DefaultLimit);
    // Kills a program still running and drops those waiting; their
    // callbacks are not called.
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
    std::atomic<bool> m_stopping{false};
    // Callbacks already on their way to the main thread check it first.
    std::shared_ptr<CommandRunner*> m_alive;
    std::thread m_thread;
};
