#pragma once

#include <wx/string.h>

#include <utility>
#include <vector>

namespace TestingSupport
{

// A private XMPP server (Prosody, started by scripts/xmpp-server.sh) on
// 127.0.0.1 and a free port, with accounts user@localhost, a certificate for
// "localhost" from a CA of its own (CaFile()), in a temporary folder that
// goes with it; with the behaviours of tests/xmpp/prosody/ (the account
// "busy" is always turned away for now).
class XmppServer
{
public:
    // The STUN and TURN services the server offers (XEP-0215): entries of
    // Prosody's external_services list, in Lua with single-quoted strings
    // ("{ type='stun', host='127.0.0.1', port=3478 }"); empty: none.
    struct ExternalServiceList
    {
        wxString entries;
    };

    explicit XmppServer(const std::vector<std::pair<wxString, wxString>>& accounts,
                        const ExternalServiceList& externalServices = {});
    ~XmppServer();

    XmppServer(const XmppServer&) = delete;
    XmppServer& operator=(const XmppServer&) = delete;

    bool IsRunning() const { return m_running; }
    unsigned short Port() const { return m_port; }
    wxString CaFile() const { return m_folder + "/ca.pem"; }
    wxString Folder() const { return m_folder; }
    // The server's process id; 0 when it is not known.
    long Pid() const;

    // Kills the server at once, as a crash or a pulled cable would.
    void Kill();
    // Stops it where it stands, its connections open, as a hung server;
    // Resume lets it go on.
    void Pause();
    void Resume();
    // Starts it again on the same port with the same accounts.
    bool Restart();

private:
    bool Start(const std::vector<std::pair<wxString, wxString>>& accounts);

    wxString m_folder;
    wxString m_externalServices;
    unsigned short m_port = 0;
    bool m_running = false;
};

// A TCP port on 127.0.0.1 that nobody listens on right now.
unsigned short FreeLocalPort();

// A TCP port on 127.0.0.1 that takes connections into its backlog and never
// says a word: a server that stalls after the handshake.
class SilentServer
{
public:
    SilentServer();
    ~SilentServer();

    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    // 0 when no port could be had.
    unsigned short Port() const { return m_port; }

private:
    int m_socket = -1;
    unsigned short m_port = 0;
};

} // namespace TestingSupport
