#include "GatewayProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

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

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.utf8_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if ( posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0 )
        m_pid = 0;
    posix_spawn_file_actions_destroy(&actions);
}

GatewayProcess::~GatewayProcess()
{
    if ( m_pid > 0 )
    {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
}

int GatewayProcess::Terminate(std::chrono::milliseconds within)
{
    kill(m_pid, SIGTERM);
    return Wait(within);
}

void GatewayProcess::Kill()
{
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
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
}
