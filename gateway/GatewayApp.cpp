// vantor-gateway --config FILE [--log FILE]
//
// A camera gateway on an XMPP account, without a display: it runs until it
// is sent SIGTERM (or SIGINT), then signs out and exits with status 0. A
// configuration that cannot be used, or a bad command line, exits with
// status 2 and says why on stderr; a sign-in that the server refuses exits
// with status 1. What it has to say goes to stderr, which the service hands
// to the journal; --log FILE is the record of every chat message and call.

#include "gateway/GatewayConfig.h"
#include "gateway/XmppGateway.h"
#include "media/MediaEngine.h"
#include "messaging/xmpp/XmppSignIn.h"

#include <wx/app.h>
#include <wx/ffile.h>
#include <wx/log.h>

#include <sys/stat.h>
#include <syslog.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace
{

const int ExitRefused = 1;
const int ExitUnusable = 2;

// Under systemd, stderr may be a stream to the journal, which JOURNAL_STREAM
// names by device and inode. There a line starts with its priority ("<4>")
// and goes without a clock: the journal keeps both (sd-daemon(3)).
bool StderrIsJournal()
{
    const char* stream = std::getenv("JOURNAL_STREAM");
    unsigned long long device = 0;
    unsigned long long inode = 0;
    struct stat status;
    return stream && std::sscanf(stream, "%llu:%llu", &device, &inode) == 2
        && fstat(STDERR_FILENO, &status) == 0
        && status.st_dev == device && status.st_ino == inode;
}

class JournalLogFormatter : public wxLogFormatter
{
public:
    wxString Format(wxLogLevel level, const wxString& message, const wxLogRecordInfo&) const override
    {
        return wxString::Format("<%d>%s", Priority(level), message);
    }

private:
    static int Priority(wxLogLevel level)
    {
        if ( level <= wxLOG_Error )
            return LOG_ERR;
        if ( level == wxLOG_Warning )
            return LOG_WARNING;
        return level <= wxLOG_Info ? LOG_INFO : LOG_DEBUG;
    }
};

// The log goes to stderr, at its levels when that is the journal.
void LogToStderr()
{
    auto* log = new wxLogStderr;
    if ( StderrIsJournal() )
        delete log->SetFormatter(new JournalLogFormatter);
    delete wxLog::SetActiveTarget(log);
}

// What precedes a line that says why the program stops.
const char* ErrorPriority()
{
    return StderrIsJournal() ? "<3>" : "";
}

void PrintError(const wxString& text)
{
    std::fprintf(stderr, "%svantor-gateway: %s\n", ErrorPriority(), text.utf8_string().c_str());
}

struct CommandLine
{
    wxString config;
    wxString log;
};

// --config FILE and --log FILE, also as --config=FILE; nothing else.
std::optional<CommandLine> ParseCommandLine(int argc, const wxCmdLineArgsArray& argv)
{
    CommandLine line;
    for ( int i = 1; i < argc; ++i )
    {
        wxString argument = argv[i];
        wxString* target = nullptr;
        for ( const auto& [name, field] : { std::make_pair("--config", &line.config),
                                            std::make_pair("--log", &line.log) } )
        {
            if ( argument == name && i + 1 < argc )
                argument = argv[++i];
            else if ( !argument.StartsWith(wxString(name) + "=", &argument) )
                continue;
            target = field;
            break;
        }
        if ( !target || argument.empty() )
            return std::nullopt;
        *target = argument;
    }
    if ( line.config.empty() )
        return std::nullopt;
    return line;
}

} // anonymous namespace

class GatewayApp : public wxAppConsole
{
public:
    bool OnInit() override;
    int OnRun() override;
    int OnExit() override;

private:
    static void OnStopSignal(int) { GetInstance()->ExitMainLoop(); }

    int m_exitCode = 0;
    std::unique_ptr<MediaEngine> m_media;
    std::shared_ptr<XmppGateway> m_gateway;
};

wxIMPLEMENT_APP_CONSOLE(GatewayApp);

bool GatewayApp::OnInit()
{
    LogToStderr();
    const std::optional<CommandLine> line = ParseCommandLine(argc, argv);
    if ( !line )
    {
        std::fprintf(stderr, "%susage: vantor-gateway --config FILE [--log FILE]\n", ErrorPriority());
        m_exitCode = ExitUnusable;
        return true;
    }

    try
    {
        const GatewayConfig config = ReadGatewayConfig(line->config);
        std::string password = GatewayPassword(config, line->config);
        if ( !line->log.empty() )
        {
            wxLogNull quiet;
            if ( !wxFFile(line->log, "ab").IsOpened() )
                throw GatewayConfigError("the log " + line->log + " cannot be written");
        }

        const std::vector<std::string> missing = MediaEngine::MissingElements();
        if ( !missing.empty() )
        {
            wxString names;
            for ( const std::string& name : missing )
                names += (names.empty() ? "" : ", ") + wxString::FromUTF8(name);
            throw GatewayConfigError("the video call needs GStreamer elements that are not installed: " + names);
        }
        // Warms up now, so that the first call does not wait for it.
        m_media = std::make_unique<MediaEngine>();

        XmppGateway::Options options;
        options.logPath = line->log;
        options.giveUp = [this](const wxString& reason)
        {
            PrintError(reason);
            m_exitCode = ExitRefused;
            ExitMainLoop();
        };
        m_gateway = XmppGateway::Create(config, std::move(password), options);
    }
    catch ( const GatewayConfigError& error )
    {
        PrintError(error.Message());
        m_exitCode = ExitUnusable;
    }
    return true;
}

int GatewayApp::OnRun()
{
    if ( m_exitCode != 0 )
        return m_exitCode;
    SetSignalHandler(SIGTERM, &GatewayApp::OnStopSignal);
    SetSignalHandler(SIGINT, &GatewayApp::OnStopSignal);
    m_gateway->Start();
    const int loopResult = wxAppConsole::OnRun();
    return m_exitCode != 0 ? m_exitCode : loopResult;
}

int GatewayApp::OnExit()
{
    m_gateway.reset();
    m_media.reset();
    // A sign-in abandoned on the way may still be inside the XMPP library.
    XmppSignIn::WaitForAbandonedAttempts(std::chrono::milliseconds(500));
    return wxAppConsole::OnExit();
}
