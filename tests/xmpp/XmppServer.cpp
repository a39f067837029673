#include "XmppServer.h"

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <arpa/inet.h>
#include <cstdlib>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

namespace TestingSupport
{

namespace
{

wxString Script()
{
    return VANTOR_SOURCE_DIR "/scripts/xmpp-server.sh";
}

// Through the C library rather than the toolkit: a server kept for a whole
// program run is stopped after the application object has gone. Every word
// of the command is ours (the script and a folder made here), quoted.
bool RunQuietly(const wxString& command)
{
    return std::system((command + " >/dev/null 2>&1").utf8_str()) == 0;
}

} // anonymous namespace

unsigned short FreeLocalPort()
{
    // sin_port stays 0, so bind lets the system choose an unused port and getsockname reads it
    // back. If either call fails, the result is 0.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    unsigned short port = 0;
    if ( bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0
         && getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0 )
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}

SilentServer::SilentServer()
{
    m_socket = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    // Nothing calls accept: the system completes handshakes for the backlog by itself, so clients
    // connect and then wait.
    if ( bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) == 0 && listen(m_socket, 4) == 0
         && getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0 )
        m_port = ntohs(address.sin_port);
}

SilentServer::~SilentServer()
{
    close(m_socket);
}

XmppServer::XmppServer(const std::vector<std::pair<wxString, wxString>>& accounts,
                       const ExternalServiceList& externalServices)
    : m_externalServices(externalServices.entries)
{
    m_folder = wxFileName::CreateTempFileName("vantor-xmpp");
    wxRemoveFile(m_folder);
    wxMkdir(m_folder, 0700);
    m_port = FreeLocalPort();
    m_running = Start(accounts);
}

XmppServer::~XmppServer()
{
    // Stop comes before the folder's removal, because the pid file lies in it.
    RunQuietly("\"" + Script() + "\" stop \"" + m_folder + "\"");
    wxFileName::Rmdir(m_folder, wxPATH_RMDIR_RECURSIVE);
}

bool XmppServer::Start(const std::vector<std::pair<wxString, wxString>>& accounts)
{
    wxString command = wxString::Format("VANTOR_PROSODY_PLUGINS=\"%s\" VANTOR_PROSODY_EXTERNAL_SERVICES=\"%s\" "
                                        "\"%s\" start \"%s\" %u",
                                        VANTOR_SOURCE_DIR "/tests/xmpp/prosody", m_externalServices, Script(),
                                        m_folder, m_port);
    for ( const auto& [user, password] : accounts )
        command += " " + user + " " + password;
    return RunQuietly(command);
}

long XmppServer::Pid() const
{
    wxString text;
    wxFFile file(m_folder + "/prosody.pid");
    long pid = 0;
    // A missing, unreadable or non-positive pid gives 0, which callers skip: kill() with 0 or a
    // negative number would signal whole process groups.
    if ( file.IsOpened() && file.ReadAll(&text) && text.Trim().ToLong(&pid) && pid > 0 )
        return pid;
    return 0;
}

void XmppServer::Kill()
{
    if ( const long pid = Pid() )
        kill(static_cast<pid_t>(pid), SIGKILL);
    m_running = false;
}

void XmppServer::Pause()
{
    if ( const long pid = Pid() )
        kill(static_cast<pid_t>(pid), SIGSTOP);
}

void XmppServer::Resume()
{
    if ( const long pid = Pid() )
        kill(static_cast<pid_t>(pid), SIGCONT);
}

bool XmppServer::Restart()
{
    // The folder and port are those of the first start, and no accounts are passed again.
    m_running = Start({});
    return m_running;
}

} // namespace TestingSupport
