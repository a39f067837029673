#include "gateway/CommandRunner.h"

#include <wx/app.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

using Clock = std::chrono::steady_clock;

// Without a process descriptor (before Linux 5.3) or a cancel descriptor,
// the waiting looks this often.
const std::chrono::milliseconds FallbackInterval(50);
// How long a killed program is given to go; one stuck in the kernel is left.
const std::chrono::milliseconds KillWait(200);
// The PATH of a program run by a gateway that has none.
const char* const DefaultPath = "/usr/local/bin:/usr/bin:/bin";

wxString Describe(int status)
{
    if ( WIFEXITED(status) )
        return wxString::Format("exited with status %d", WEXITSTATUS(status));
    if ( WIFSIGNALED(status) )
        return wxString::Format("was ended by signal %d", WTERMSIG(status));
    return "ended in an unknown way";
}

wxString CannotWait(int error)
{
    return "could not be waited for (" + wxString(std::strerror(error)) + ")";
}

// The program finds others by the gateway's PATH and speaks the user's
// language; nothing else of the gateway's environment reaches it.
std::vector<std::string> ProgramEnvironment()
{
    const char* const path = std::getenv("PATH");
    std::vector<std::string> variables = { std::string("PATH=") + (path ? path : DefaultPath) };
    for ( const char* name : { "LANG", "HOME" } )
    {
        if ( const char* const value = std::getenv(name) )
            variables.push_back(std::string(name) + "=" + value);
    }
    return variables;
}

std::vector<char*> Pointers(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for ( std::string& text : strings )
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// posix_spawn with the actions described in the header.
int Spawn(std::vector<std::string> words, pid_t& pid)
{
    std::vector<std::string> environment = ProgramEnvironment();
    const std::vector<char*> argv = Pointers(words);
    const std::vector<char*> envp = Pointers(environment);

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

    const int error = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return error;
}

// A started program, watched until it ends without being reaped: until it
// is, its process group keeps its number, so that signalling the group never
// reaches another's.
class Child
{
public:
    enum Wake
    {
        Ended,
        Cancelled,
        TimeUp,
        Lost // waiting failed: Error() says why
    };

    explicit Child(pid_t pid)
        : m_pid(pid),
          m_descriptor(static_cast<int>(syscall(SYS_pidfd_open, pid, 0)))
    {
    }
    ~Child()
    {
        if ( m_descriptor >= 0 )
            close(m_descriptor);
    }

    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // Until the program ends, the time is up or the cancel (if any) comes.
    Wake WaitUntil(Clock::time_point until, const CommandCancel* cancel);
    // The program and whatever it started.
    void Signal(int signal) const { kill(-m_pid, signal); }
    // Collects the status of the ended program; false when that failed.
    bool Reap(int& status);
    int Error() const { return m_error; }

private:
    const pid_t m_pid;
    const int m_descriptor; // readable when the program has ended; -1: none
    int m_error = 0;
};

Child::Wake Child::WaitUntil(Clock::time_point until, const CommandCancel* cancel)
{
    const int cancelDescriptor = cancel ? cancel->Descriptor() : -1;
    // With both descriptors, poll wakes for whatever happens; without, it
    // only sleeps a little between looks.
    const bool descriptorsWake = m_descriptor >= 0 && (!cancel || cancelDescriptor >= 0);
    for ( ;; )
    {
        siginfo_t info{};
        if ( waitid(P_PID, m_pid, &info, WEXITED | WNOHANG | WNOWAIT) != 0 )
        {
            if ( errno == EINTR )
                continue;
            m_error = errno;
            return Lost;
        }
        if ( info.si_pid == m_pid )
            return Ended;
        if ( cancel && cancel->IsCancelled() )
            return Cancelled;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now());
        if ( left.count() <= 0 )
            return TimeUp;
        // Whatever woke it (or failed it: a signal), the loop looks again.
        pollfd watched[] = { { m_descriptor, POLLIN, 0 }, { cancelDescriptor, POLLIN, 0 } };
        poll(watched, 2, static_cast<int>((descriptorsWake ? left : std::min(left, FallbackInterval)).count()));
    }
}

bool Child::Reap(int& status)
{
    while ( waitpid(m_pid, &status, 0) < 0 )
    {
        if ( errno != EINTR )
        {
            m_error = errno;
            return false;
        }
    }
    return true;
}

CommandOutcome EndedOutcome(Child& child)
{
    CommandOutcome outcome;
    int status = 0;
    if ( !child.Reap(status) )
    {
        outcome.problem = CannotWait(child.Error());
        return outcome;
    }
    outcome.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if ( !outcome.succeeded )
        outcome.problem = Describe(status);
    return outcome;
}

// Asks the program and whatever it started to stop, kills them when the
// program is still there after the grace, and kills what it leaves behind.
// why says why it had to stop.
CommandOutcome Stop(Child& child, std::chrono::milliseconds grace, const wxString& why)
{
    child.Signal(SIGTERM);
    Child::Wake wake = child.WaitUntil(Clock::now() + grace, nullptr);
    const bool ignoredTerm = wake == Child::TimeUp;
    // Not reaped yet, the group still holds its number.
    if ( wake != Child::Lost )
        child.Signal(SIGKILL);
    if ( ignoredTerm )
        wake = child.WaitUntil(Clock::now() + KillWait, nullptr);

    CommandOutcome outcome;
    int status = 0;
    if ( wake == Child::TimeUp )
        outcome.problem = why + " and was not stopped even by SIGKILL";
    else if ( wake == Child::Lost || !child.Reap(status) )
        outcome.problem = CannotWait(child.Error());
    else if ( ignoredTerm )
        outcome.problem = wxString::Format("%s and was killed with SIGKILL, as SIGTERM did not stop it within %ld ms",
                                           why, static_cast<long>(grace.count()));
    else
        outcome.problem = why + " and was stopped with SIGTERM";
    return outcome;
}

} // anonymous namespace

CommandCancel::CommandCancel()
    : m_descriptor(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
}

CommandCancel::~CommandCancel()
{
    if ( m_descriptor >= 0 )
        close(m_descriptor);
}

void CommandCancel::Cancel()
{
    m_cancelled = true;
    if ( m_descriptor >= 0 )
    {
        // Readable from now on; a write that fails finds it readable already.
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(m_descriptor, &one, sizeof one);
    }
}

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
                          const CommandCancel& cancel)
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
    if ( const int error = Spawn(std::move(bytes), pid) )
    {
        outcome.problem = error == ENOENT ? wxString("was not found")
                                          : "could not be started (" + wxString(std::strerror(error)) + ")";
        return outcome;
    }

    Child child(pid);
    switch ( child.WaitUntil(Clock::now() + limit, &cancel) )
    {
        case Child::Ended:
            return EndedOutcome(child);
        case Child::Cancelled:
            return Stop(child, CommandCancelGrace, "was cancelled");
        case Child::TimeUp:
            return Stop(child, CommandTermGrace,
                        wxString::Format("took longer than %ld ms", static_cast<long>(limit.count())));
        case Child::Lost:
            break;
    }
    outcome.problem = CannotWait(child.Error());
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
        // Under the lock, so that the thread cannot miss it between looking
        // and waiting.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping.Cancel();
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
            m_wake.wait(lock, [this] { return m_stopping.IsCancelled() || !m_jobs.empty(); });
            if ( m_stopping.IsCancelled() )
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        const CommandOutcome outcome = RunCommand(job.words, m_limit, m_stopping);
        // Not wxTheApp: that claims a GUI application, and the gateway's is not.
        if ( m_stopping.IsCancelled() || !wxAppConsole::GetInstance() )
            return;
        std::weak_ptr<CommandRunner*> alive = m_alive;
        wxAppConsole::GetInstance()->CallAfter([alive, done = std::move(job.done), outcome]
        {
            if ( alive.lock() )
                done(outcome);
        });
    }
}
