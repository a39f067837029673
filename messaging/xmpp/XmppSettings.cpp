#include "messaging/xmpp/XmppSettings.h"

#include <wx/config.h>
#include <wx/utils.h>

#include <libsecret/secret.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <array>
#include <cerrno>
#include <cstring>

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

struct DescriptorCloser
{
    int fd;
    ~DescriptorCloser() { close(fd); }
};

// Where a password file is read into: of a fixed size, so that no growing
// copy is left behind unwiped, and wiped when it goes.
struct PasswordBuffer
{
    std::array<char, 1024> bytes;
    ~PasswordBuffer() { explicit_bzero(bytes.data(), bytes.size()); }
};

// Reads until the end of the first line (\n or \r), of the file or of the
// buffer; the length of the line, or -1 when reading failed.
ssize_t ReadFirstLine(int fd, PasswordBuffer& buffer)
{
    char* const begin = buffer.bytes.data();
    size_t filled = 0;
    while ( filled < buffer.bytes.size() )
    {
        const ssize_t got = read(fd, begin + filled, buffer.bytes.size() - filled);
        if ( got < 0 && errno == EINTR )
            continue;
        if ( got <= 0 )
            return got < 0 ? -1 : static_cast<ssize_t>(filled);
        char* const end = begin + filled + got;
        char* const lineEnd = std::find_if(begin + filled, end, [](char c) { return c == '\n' || c == '\r'; });
        if ( lineEnd != end )
            return lineEnd - begin;
        filled += static_cast<size_t>(got);
    }
    return static_cast<ssize_t>(filled);
}

wxString Problem(const wxString& where, const wxString& key, const wxString& what)
{
    return where + ": " + key + ": " + what;
}

// What is wrong with a file of trusted certificates, or nothing: it must be
// readable and hold PEM certificates, each of which OpenSSL can parse, as
// the TLS handshake will read it.
wxString CertificateFileProblem(const wxString& path)
{
    const wxString named = "the file \"" + path + "\" ";
    if ( !wxFileExists(path) )
        return named + "does not exist";
    std::unique_ptr<BIO, decltype(&BIO_free)> file(BIO_new_file(path.utf8_str(), "r"), &BIO_free);
    if ( !file )
        return named + "cannot be read";
    int certificates = 0;
    while ( X509* certificate = PEM_read_bio_X509(file.get(), nullptr, nullptr, nullptr) )
    {
        X509_free(certificate);
        ++certificates;
    }
    // The end of the file ends the loop with "no start line"; anything else is a broken certificate.
    const unsigned long error = ERR_peek_last_error();
    const bool atEnd = ERR_GET_LIB(error) == ERR_LIB_PEM && ERR_GET_REASON(error) == PEM_R_NO_START_LINE;
    ERR_clear_error();
    if ( certificates == 0 || !atEnd )
        return named + "is not a PEM file of certificates";
    return wxString();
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
    const wxString cafile = read("cafile");
    if ( !cafile.empty() )
    {
        const wxString problem = CertificateFileProblem(cafile);
        if ( !problem.empty() )
            throw XmppSettingsError(Problem(where, "cafile", problem));
        settings.account.cafile = cafile.utf8_string();
    }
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
    const wxString file = "The password file " + path;
    const auto cannotRead = [&file](int error)
    {
        return XmppSettingsError(file + " cannot be read: " + wxString(std::strerror(error)));
    };
    // Not following a link, so that what is checked is the file itself; not
    // waiting for a writer, should the name be a pipe.
    const int fd = open(path.fn_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if ( fd < 0 )
    {
        if ( errno == ELOOP )
            throw XmppSettingsError(file + " is a symbolic link; name the file itself and try again");
        throw cannotRead(errno);
    }
    const DescriptorCloser closer{ fd };

    // The descriptor, not the name: what is checked is what is read.
    struct stat info;
    if ( fstat(fd, &info) != 0 )
        throw cannotRead(errno);
    if ( !S_ISREG(info.st_mode) )
        throw XmppSettingsError(file + " is not a regular file; name a file that holds the password and try again");
    if ( info.st_uid != geteuid() )
        throw XmppSettingsError(file + " belongs to another user; make it the program's own (chown) and try again");
    if ( info.st_mode & (S_IRWXG | S_IRWXO) )
        throw XmppSettingsError(file + " may be read by others; make it private (chmod 600) and try again");

    PasswordBuffer buffer;
    const ssize_t length = ReadFirstLine(fd, buffer);
    if ( length < 0 )
        throw cannotRead(errno);
    if ( static_cast<size_t>(length) == buffer.bytes.size() )
        throw XmppSettingsError(wxString::Format("%s has a first line longer than %zu bytes", file,
                                                 buffer.bytes.size() - 1));
    if ( length == 0 )
        throw XmppSettingsError(file + " is empty");
    return std::string(buffer.bytes.data(), static_cast<size_t>(length));
}
