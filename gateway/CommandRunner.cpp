#include "gateway/CommandRunner.h"

#include <wx/app.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace
{

// How often a running program is looked at.
const std::chrono::milliseconds PollInterval(2);

wxString Describe(int status)
{
    if ( WIFEXITED(status) )
        return wxString::Format("exited with status %d", WEXITSTATUS(status));
    if ( WIFSIGNALED(status) )
        return wxString::Format("was ended by signal %d", WTERMSIG(status));
    return "ended in an unknown way";
}

// posix_spawn with the actions described in the header.
int Spawn(const std::vector<std::string>& words, pid_t& pid)
{
    std::vector<char*> argv;
    for ( const std::string& word : words )
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The gateway's own descriptors (the server connection) stay with it.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setpgroup(&attributes, 0);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF
                                          | POSIX_SPAWN_SETSIGMASK);

    const int error = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return error;
}

} // anonymous namespace

std::vector<wxString> WithCameraNumber(const std::vector<wxString>& words, int camera)
{
    std::vector<wxString> result;
    for ( wxString word : words )
    {
        word.Replace("%n", wxString::Format("%d", camera));
        result.push_back(word);
    }
    return result;
}

CommandOutcome RunCommand(const std::vector<wxString>& words, std::chrono::milliseconds limit,
                          const std::atomic<bool>& cancel)
{
    CommandOutcome outcome;
    if ( words.empty() || words[0].empty() )
    {
        outcome.problem = "names no program";
        return outcome;
    }
    std::vector<std::string> bytes;
    for ( const wxString& word : words )
        bytes.push_back(word.utf8_string());

    pid_t pid = 0;
    if ( const int error = Spawn(bytes, pid) )
    {
        outcome.problem = error == ENOENT ? wxString("was not found")
                                          : "could not be started (" + wxString(std::strerror(error)) + ")";
        return outcome;
    }

    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    for ( ;; )
    {
        const pid_t ended = waitpid(pid, &status, WNOHANG);
        if ( ended == pid || (ended < 0 && errno != EINTR) )
            break;
        if ( cancel || std::chrono::steady_clock::now() >= deadline )
        {
            kill(-pid, SIGKILL);
            waitpid(pid, &status, 0);
            outcome.problem = cancel ? wxString("was stopped with the gateway")
                                     : wxString::Format("took longer than %ld ms and was killed",
                                                        static_cast<long>(limit.count()));
            return outcome;
        }
        std::this_thread::sleep_for(PollInterval);
    }
    outcome.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if ( !outcome.succeeded )
        outcome.problem = Describe(status);
    return outcome;
}

CommandRunner::CommandRunner(std::chrono::milliseconds limit)
    : m_limit(limit),
      m_alive(std::make_shared<CommandRunner*>(this))
{
}

CommandRunner::~CommandRunner()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        m_jobs.clear();
    }
    m_wake.notify_all();
    if ( m_thread.joinable() )
        m_thread.join();
}

void CommandRunner::Run(std::vector<wxString> words, Done done)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.push_back(Job{ std::move(words), std::move(done) });
    }
    if ( !m_thread.joinable() )
        m_thread = std::thread(&CommandRunner::Work, this);
    m_wake.notify_all();
}

void CommandRunner::Work()
{
    for ( ;; )
    {
        Job job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if ( m_stopping )
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        const CommandOutcome outcome = RunCommand(job.words, m_limit, m_stopping);
        // Not wxTheApp: that claims a GUI application, and the gateway's is not.
        if ( m_stopping || !wxAppConsole::GetInstance() )
            return;
        std::weak_ptr<CommandRunner*> alive = m_alive;
        wxAppConsole::GetInstance()->CallAfter([alive, done = std::move(job.done), outcome]
        {
            if ( alive.lock() )
                done(outcome);
        });
    }
}
