/*
 * Writes the password and configuration files that a gateway program reads, and builds the client
 * of the owner it talks to. Both functions take the port and CA file from the same XmppServer, so
 * gateway and owner meet on one server at 127.0.0.1.
 */
#include "xmpp/GatewaySetup.h"

#include <wx/ffile.h>
#include <wx/filefn.h>

namespace TestingSupport
{

namespace
{

// Gives back the path so that a call can stand where the path is needed. The file closes when this
// returns, so its text is written out before anyone reads it. An existing file is overwritten.
wxString WriteFile(const wxString& path, const wxString& text)
{
    wxFFile file(path, "w");
    file.Write(text);
    return path;
}

} // anonymous namespace

wxString WriteGatewayConfig(const XmppServer& server, const wxString& folder, const std::string& owner,
                            const std::string& more, const std::string& account)
{
    const wxString password = WriteFile(folder + "/" + account + ".password", account + "-pw\n");
    wxChmod(password, 0600);
    // With account "gate" the jid becomes gate@localhost, the one handle that SignInOwner's
    // isGateway hook accepts.
    return WriteFile(folder + "/" + account + ".conf",
                     wxString::Format("[Gateway]\njid = %s@localhost\nhost = 127.0.0.1\nport = %u\ncafile = %s\n"
                                      "password_file = %s\nowners = %s\ngreeting_delay_ms = 0\n"
                                      "greeting_repeat_ms = 0\nreply_delay_ms = 0\n",
                                      account, server.Port(), server.CaFile(), password, owner)
                         + wxString::FromUTF8(more));
}

std::shared_ptr<XmppClient> SignInOwner(const XmppServer& server, std::shared_ptr<VideoDisplay> display)
{
    XmppAccount account;
    account.jid = "owner@localhost";
    account.host = "127.0.0.1";
    account.port = server.Port();
    account.cafile = server.CaFile().utf8_string();
    XmppClientHooks hooks;
    hooks.askUser = [](const wxString&) { return true; };
    hooks.isGateway = [](const wxString& handle) { return handle == "gate@localhost"; };
    // The hook holds its own share of the display, and every video opened goes to that same one.
    hooks.openVideo = [display](const wxString&) { return display; };
    std::shared_ptr<XmppClient> owner = XmppClient::Create(account, "owner-pw", hooks);
    owner->Attach(ClientProtocolVersion, false);
    return owner;
}

} // namespace TestingSupport
