#pragma once

// The real vantor-gateway program running in the background, its output
// going to a file; killed when this goes, or when the test process dies.

#include <wx/string.h>

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

class GatewayProcess
{
public:
    GatewayProcess(const std::vector<std::string>& arguments, const wxString& output);
    ~GatewayProcess();

    GatewayProcess(const GatewayProcess&) = delete;
    GatewayProcess& operator=(const GatewayProcess&) = delete;

    bool Started() const { return m_pid > 0; }
    pid_t Pid() const { return m_pid; }
    // Sends SIGTERM, then waits.
    int Terminate(std::chrono::milliseconds within);
    // SIGKILL, as a crash or a power cut would end it: nothing is finished.
    void Kill();
    // The exit status, or -1 when the program did not end by itself within the time.
    int Wait(std::chrono::milliseconds within);

private:
    pid_t m_pid = 0;
};
