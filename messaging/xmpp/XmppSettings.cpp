#include "messaging/xmpp/XmppSettings.h"

#include <wx/config.h>
#include <wx/ffile.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <libsecret/secret.h>
#include <sys/stat.h>

#include <algorithm>

namespace
{

const SecretSchema* AccountSchema()
{
    static const SecretSchema* schema = []
    {
        static SecretSchema value{};
        value.name = "org.vantorvideo.XmppAccount";
        value.flags = SECRET_SCHEMA_NONE;
        value.attributes[0] = { "jid", SECRET_SCHEMA_ATTRIBUTE_STRING };
        return &value;
    }();
    return schema;
}

wxString Problem(const wxString& where, const wxString& key, const wxString& what)
{
    return where + ": " + key + ": " + what;
}

} // anonymous namespace

XmppSettings ReadXmppSettings(const wxConfigBase& config, const wxString& group,
                              const wxString& where)
{
    auto read = [&](const wxString& key) { return config.Read(group + "/" + key, wxString()).Trim().Trim(false); };

    XmppSettings settings;
    const wxString jid = read("jid");
    if ( jid.empty() )
        throw XmppSettingsError(Problem(where, "jid", "is missing"));
    if ( !jid.Contains('@') || jid.Contains('/') || jid.StartsWith("@") || jid.EndsWith("@") )
        throw XmppSettingsError(Problem(where, "jid", "\"" + jid + "\" is not a bare JID such as alice@example.org"));
    settings.account.jid = jid.utf8_string();
    settings.account.host = read("host").utf8_string();

    const wxString port = read("port");
    if ( !port.empty() )
    {
        unsigned long value = 0;
        if ( !port.ToULong(&value) || value == 0 || value > 65535 )
            throw XmppSettingsError(Problem(where, "port", "\"" + port + "\" is not a port number (1-65535)"));
        settings.account.port = static_cast<unsigned short>(value);
    }
    settings.account.cafile = read("cafile").utf8_string();
    if ( !settings.account.cafile.empty() && !wxFileExists(read("cafile")) )
        throw XmppSettingsError(Problem(where, "cafile", "the file \"" + read("cafile") + "\" does not exist"));
    settings.passwordFile = read("password_file");
    return settings;
}

// Without a session bus there is no Secret Service, and asking for one would
// start a bus of its own.
bool KeyringAvailable()
{
    wxString address;
    return wxGetEnv("DBUS_SESSION_BUS_ADDRESS", &address) && !address.empty();
}

std::optional<std::string> PasswordFromKeyring(const std::string& jid)
{
    if ( !KeyringAvailable() )
        return std::nullopt;
    GError* error = nullptr;
    gchar* password = secret_password_lookup_sync(AccountSchema(), nullptr, &error,
                                                  "jid", jid.c_str(), nullptr);
    if ( error )
        g_error_free(error);
    if ( !password )
        return std::nullopt;
    std::string result(password);
    secret_password_free(password);
    return result;
}

bool StorePasswordInKeyring(const std::string& jid, const std::string& password)
{
    if ( !KeyringAvailable() )
        return false;
    GError* error = nullptr;
    const std::string label = "VantorVideo: " + jid;
    const gboolean stored = secret_password_store_sync(AccountSchema(), SECRET_COLLECTION_DEFAULT,
                                                       label.c_str(), password.c_str(), nullptr,
                                                       &error, "jid", jid.c_str(), nullptr);
    if ( error )
        g_error_free(error);
    return stored;
}

std::string ReadPasswordFile(const wxString& path)
{
    struct stat info;
    if ( stat(path.fn_str(), &info) != 0 )
        throw XmppSettingsError("The password file " + path + " cannot be read");
    if ( info.st_mode & (S_IRWXG | S_IRWXO) )
        throw XmppSettingsError("The password file " + path
                                + " may be read by others; make it private (chmod 600) and try again");
    wxString text;
    wxLogNull quiet;
    wxFFile file(path, "rb");
    if ( !file.IsOpened() || !file.ReadAll(&text, wxConvUTF8) )
        throw XmppSettingsError("The password file " + path + " cannot be read");
    const wxString firstLine = text.BeforeFirst('\n').BeforeFirst('\r');
    if ( firstLine.empty() )
        throw XmppSettingsError("The password file " + path + " is empty");
    return firstLine.utf8_string();
}
