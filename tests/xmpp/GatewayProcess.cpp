#include "GatewayProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

extern char** environ;

GatewayProcess::GatewayProcess(const std::vector<std::string>& arguments, const wxString& output)
{
    std::vector<std::string> words = { VANTOR_GATEWAY_PROGRAM };
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for ( std::string& word : words )
        argv.push_back(word.data());
    argv.push_back(nullptr);

    // Everything the child needs is made before the fork: between fork and
    // exec it may only make system calls.
    if ( access(argv[0], X_OK) != 0 )
        return;
    const int outputFile = open(output.utf8_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if ( outputFile < 0 )
        return;
    const pid_t test = getpid();
    const pid_t child = fork();
    if ( child == 0 )
    {
        // A test that is stopped short (a sanitizer ending it) takes its
        // gateway with it rather than leaving it to stream on.
        if ( prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != test )
            _exit(127);
        dup2(outputFile, 1);
        dup2(outputFile, 2);
        execve(argv[0], argv.data(), environ);
        _exit(127);
    }
    close(outputFile);
    m_pid = child > 0 ? child : 0;
}

GatewayProcess::~GatewayProcess()
{
    Kill();
}

int GatewayProcess::Terminate(std::chrono::milliseconds within)
{
    kill(m_pid, SIGTERM);
    return Wait(within);
}

void GatewayProcess::Kill()
{
    if ( m_pid <= 0 )
        return;
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
    m_pid = 0;
}

int GatewayProcess::Wait(std::chrono::milliseconds within)
{
    const auto until = std::chrono::steady_clock::now() + within;
    int status = 0;
    while ( std::chrono::steady_clock::now() < until )
    {
        if ( waitpid(m_pid, &status, WNOHANG) == m_pid )
        {
            m_pid = 0;
            // A child ended by a signal gives -1, as a timeout does.
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
}
