#pragma once

// The XMPP account of the panel or of a gateway, as a configuration group
// holds it, and the places its password may come from: the user's keyring
// (Secret Service), a private password file, or the user.

#include "messaging/xmpp/XmppLink.h"

#include <wx/string.h>

#include <optional>
#include <stdexcept>
#include <string>

class wxConfigBase;

// A setting that cannot be used; the text names the file, the key and the fault.
class XmppSettingsError : public std::runtime_error
{
public:
    explicit XmppSettingsError(const wxString& what) : std::runtime_error(what.utf8_string()) {}
    wxString Message() const { return wxString::FromUTF8(what()); }
};

struct XmppSettings
{
    XmppAccount account;
    wxString passwordFile;
};

// Reads jid, host, port, cafile and password_file from the group ("/Account").
// where names the configuration file in error messages.
XmppSettings ReadXmppSettings(const wxConfigBase& config, const wxString& group,
                              const wxString& where);

// True when a session bus is there to reach the Secret Service on.
bool KeyringAvailable();
// The password stored in the keyring for the account, when a keyring runs
// and holds one.
std::optional<std::string> PasswordFromKeyring(const std::string& jid);
// Stores it there; false when there is no keyring to store it in.
bool StorePasswordInKeyring(const std::string& jid, const std::string& password);
// The first line of a password file: a regular file (not a link to one) of
// the user the program runs as, which nobody else may read or change.
std::string ReadPasswordFile(const wxString& path);
