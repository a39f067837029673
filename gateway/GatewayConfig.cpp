#include "gateway/GatewayConfig.h"

#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/tokenzr.h>

#include <memory>
#include <optional>
#include <set>

namespace
{

const char* const GatewayGroup = "Gateway";
const char* const CommandsGroup = "Commands";
const char* const CamerasGroup = "Cameras";
const char* const VideoGroup = "Video";
const char* const AudioGroup = "Audio";
const char* const StorageGroup = "Storage";
const char* const GroupNames = "the groups are [Gateway], [Commands], [Cameras], [Video], [Audio] and [Storage]";

// Both KnownKeys() and ReadCommands() go through this map, so a key added here is accepted and
// read without further change in either.
const std::map<wxString, DeviceAction>& CommandKeys()
{
    static const std::map<wxString, DeviceAction> keys =
    {
        { "select", DeviceAction::SelectCamera }, { "pairing", DeviceAction::PairCamera },
        { "record", DeviceAction::Record }, { "play", DeviceAction::Play },
        { "stop", DeviceAction::Stop }, { "mute_on", DeviceAction::MuteOn },
        { "mute_off", DeviceAction::MuteOff },
    };
    return keys;
}

std::set<wxString> GatewayKeys();

// The keys each group may hold.
std::map<wxString, std::set<wxString>> KnownKeys()
{
    std::set<wxString> commands;
    for ( const auto& command : CommandKeys() )
        commands.insert(command.first);
    return { { GatewayGroup, GatewayKeys() },
             { CommandsGroup, commands },
             { CamerasGroup, { "1", "2", "3", "4" } },
             { VideoGroup, { "width", "height", "framerate", "bitrate" } },
             { AudioGroup, { "device" } },
             { StorageGroup, { "folder", "limit_mb", "record_limit_minutes" } } };
}

std::set<wxString> GatewayKeys()
{
    // Whatever ReadXmppSettings() takes from this group has to be listed too, since
    // RejectUnknownNames() runs before it.
    std::set<wxString> keys = { "jid", "host", "port", "cafile", "password_file", "owners",
                                DeviceSettingNames::CamerasOnline, DeviceSettingNames::SdCard,
                                DeviceSettingNames::Pairing };
    for ( const DeviceSettingNames::Delay& delay : DeviceSettingNames::Delays )
        keys.insert(delay.name);
    return keys;
}

// wxFileConfig reports lines it cannot use (and keys given twice) to the log
// while it reads; they are faults of the file like any other.
class ParseProblems : public wxLog
{
public:
    // Takes over as log target on construction and hands back on destruction, so it must live only
    // as long as the parsing whose messages it is to catch.
    ParseProblems() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~ParseProblems() override { wxLog::SetActiveTarget(m_previous); }

    const std::vector<wxString>& Problems() const { return m_problems; }

protected:
    void DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo&) override
    {
        // Lower wxLog levels are more severe, so this keeps warnings and errors. Nothing is passed
        // on to the previous target; lesser messages are dropped.
        if ( level <= wxLOG_Warning )
            m_problems.push_back(WithTrueLineNumber(message));
    }

private:
    // wxFileConfig counts the line of a key's first place from 0 (and every
    // other line from 1).
    static wxString WithTrueLineNumber(const wxString& message)
    {
        const wxString firstFound = "was first found at line ";
        const size_t at = message.find(firstFound);
        unsigned long line = 0;
        if ( at == wxString::npos || !message.Mid(at + firstFound.length()).BeforeFirst('.').ToULong(&line) )
            return message;
        return message.Left(at) + firstFound + wxString::Format("%lu.", line + 1);
    }

    wxLog* m_previous;
    std::vector<wxString> m_problems;
};

// Holds the configuration by reference, so it must not outlive it. Faults are thrown in the form
// "path: key: what is wrong".
class Reader
{
public:
    Reader(wxFileConfig& config, const wxString& path) : m_config(config), m_path(path) {}

    // Being noreturn, it may end a function that has a value to return, as in Choice().
    [[noreturn]] void Fail(const wxString& key, const wxString& what) const
    {
        throw GatewayConfigError(m_path + ": " + key + ": " + what);
    }

    // The trimmed value of a key of the group, or nothing.
    std::optional<wxString> Value(const wxString& key, const char* group = GatewayGroup) const
    {
        wxString value;
        // The absolute path makes the result independent of the current group set by SetPath(). A
        // missing key gives nothing, while a key with no text gives an empty string; callers rely
        // on the difference.
        if ( !m_config.Read(wxString("/") + group + "/" + key, &value) )
            return std::nullopt;
        return value.Trim().Trim(false);
    }

    // Both bounds are allowed. Only a missing key gives the fallback, which is not checked against
    // them; an empty value or one with trailing text such as "15x" fails.
    int Integer(const char* key, int fallback, int min, int max, const char* group = GatewayGroup) const
    {
        const std::optional<wxString> text = Value(key, group);
        if ( !text )
            return fallback;
        long value = 0;
        // The range is checked on the long, before the cast, so a number too large for an int is
        // refused instead of being cut down.
        if ( !text->ToLong(&value) || value < min || value > max )
            Fail(KeyName(group, key), wxString::Format("\"%s\" is not a whole number from %d to %d", *text, min, max));
        return static_cast<int>(value);
    }

    // Looks only in the Gateway group and compares exactly, including case. An unknown value fails
    // with the list of choices, in the map's order.
    template <typename T>
    T Choice(const char* key, T fallback, const std::map<std::string, T>& choices) const
    {
        const std::optional<wxString> text = Value(key);
        if ( !text )
            return fallback;
        const auto found = choices.find(text->utf8_string());
        if ( found != choices.end() )
            return found->second;
        wxString names;
        for ( const auto& choice : choices )
            names += (names.empty() ? "" : ", ") + wxString::FromUTF8(choice.first);
        Fail(key, "\"" + *text + "\" is not one of " + names);
    }

    // Without this pass a misspelt key would go unnoticed and its default would be used.
    // Enumeration works on the current group, hence the SetPath() calls; the root is restored at
    // the end.
    void RejectUnknownNames()
    {
        wxFileConfig& config = m_config;
        config.SetPath("/");
        ForEachEntry(config, [this](const wxString& key) { Fail(key, wxString("a setting outside the groups (") + GroupNames + ")"); });
        const std::map<wxString, std::set<wxString>> groups = KnownKeys();
        ForEachGroup(config, [&](const wxString& group)
        {
            if ( !groups.count(group) )
                Fail("[" + group + "]", wxString("unknown group (") + GroupNames + ")");
        });

        for ( const auto& [group, keys] : groups )
        {
            config.SetPath("/" + group);
            // A header such as [Video/x] makes a group inside a known one, which the check at the
            // root does not see. The name is copied by "group = group" because C++17 lambdas
            // cannot capture a structured binding directly.
            ForEachGroup(config, [this, group = group](const wxString& inner)
            {
                Fail("[" + group + "/" + inner + "]", wxString("unknown group (") + GroupNames + ")");
            });
            ForEachEntry(config, [&, group = group](const wxString& key)
            {
                if ( !keys.count(key) )
                    Fail(KeyName(group, key), "unknown key in [" + group + "]");
            });
        }
        config.SetPath("/");
    }

    // Gives "width" of the Video group as "[Video] width", but leaves keys of the Gateway group
    // bare.
    static wxString KeyName(const wxString& group, const wxString& key)
    {
        return group == GatewayGroup ? key : "[" + group + "] " + key;
    }

private:
    // The cookie holds the position in the enumeration, so visit must not add or remove entries.
    // It may throw, which ends the walk.
    template <typename Visit>
    static void ForEachEntry(wxFileConfig& config, Visit visit)
    {
        wxString name;
        long cookie = 0;
        for ( bool more = config.GetFirstEntry(name, cookie); more; more = config.GetNextEntry(name, cookie) )
            visit(name);
    }

    template <typename Visit>
    static void ForEachGroup(wxFileConfig& config, Visit visit)
    {
        wxString name;
        long cookie = 0;
        for ( bool more = config.GetFirstGroup(name, cookie); more; more = config.GetNextGroup(name, cookie) )
            visit(name);
    }

    wxFileConfig& m_config;
    wxString m_path;
};

bool IsBareJid(const wxString& jid)
{
    if ( jid.empty() || jid.StartsWith("@") || jid.EndsWith("@") || !jid.Contains('@') )
        return false;
    for ( const wxUniChar c : jid )
        if ( c == '/' || c == ' ' || c == '\t' )
            return false;
    return true;
}

std::vector<wxString> ReadOwners(const Reader& reader)
{
    const std::optional<wxString> text = reader.Value("owners");
    if ( !text || text->empty() )
        reader.Fail("owners", "is missing (the bare JIDs the gateway obeys, separated by commas)");
    std::vector<wxString> owners;
    wxStringTokenizer items(*text, ",", wxTOKEN_RET_EMPTY_ALL);
    while ( items.HasMoreTokens() )
    {
        const wxString owner = items.GetNextToken().Trim().Trim(false);
        if ( !IsBareJid(owner) )
            reader.Fail("owners", "\"" + owner + "\" is not a bare JID such as alice@example.org");
        // Stored in lower case; an address compared with these has to be lowered as well.
        owners.push_back(owner.Lower());
    }
    return owners;
}

DeviceSettings ReadDevice(const Reader& reader)
{
    // The members' initial values serve as the fallbacks for keys left out.
    DeviceSettings device;
    device.camerasOnline = reader.Integer(DeviceSettingNames::CamerasOnline, device.camerasOnline, 0, 15);
    device.sdCard = reader.Choice(DeviceSettingNames::SdCard, device.sdCard, DeviceSettingNames::SdCardChoices());
    device.pairingAnswers = reader.Choice(DeviceSettingNames::Pairing, device.pairingAnswers,
                                          DeviceSettingNames::PairingChoices());
    // Each delay carries a pointer to the member it sets, so this loop and GatewayKeys() follow
    // the same table.
    for ( const DeviceSettingNames::Delay& delay : DeviceSettingNames::Delays )
        device.*delay.field = reader.Integer(delay.name, device.*delay.field, 0, DeviceSettingNames::MaxDelayMs);
    return device;
}

VideoConfig ReadVideo(const Reader& reader)
{
    VideoConfig video;
    for ( size_t i = 0; i < video.devices.size(); ++i )
    {
        const wxString key = wxString::Format("%zu", i + 1);
        const std::optional<wxString> device = reader.Value(key, CamerasGroup);
        if ( device && device->empty() )
            reader.Fail(Reader::KeyName(CamerasGroup, key), "is empty (leave the key out for the test pattern)");
        // An empty string stands for a key left out, which is why a key present but empty has to
        // fail above.
        video.devices[i] = device.value_or(wxString());
    }
    video.width = reader.Integer("width", video.width, 16, 4096, VideoGroup);
    video.height = reader.Integer("height", video.height, 16, 4096, VideoGroup);
    video.framerate = reader.Integer("framerate", video.framerate, 1, 60, VideoGroup);
    video.bitrateKbps = reader.Integer("bitrate", video.bitrateKbps, 50, 20000, VideoGroup);
    return video;
}

AudioConfig ReadAudio(const Reader& reader)
{
    AudioConfig audio;
    const std::optional<wxString> device = reader.Value("device", AudioGroup);
    if ( device && device->empty() )
        reader.Fail(Reader::KeyName(AudioGroup, "device"), "is empty (leave the key out for silence)");
    audio.device = device.value_or(wxString());
    return audio;
}

// The simulated card's keys would do nothing beside real storage.
const char* const SimulatedStorageKeys[] = { DeviceSettingNames::SdCard, "sd_full_after_ms", "record_limit_ms",
                                             "playback_ms" };

StorageConfig ReadStorage(const Reader& reader)
{
    StorageConfig storage;
    const std::optional<wxString> folder = reader.Value("folder", StorageGroup);
    if ( !folder )
    {
        for ( const char* key : { "limit_mb", "record_limit_minutes" } )
            if ( reader.Value(key, StorageGroup) )
                reader.Fail(Reader::KeyName(StorageGroup, key), "needs [Storage] folder");
        return storage;
    }
    if ( !wxFileName(*folder).IsAbsolute() )
        reader.Fail(Reader::KeyName(StorageGroup, "folder"), "\"" + *folder + "\" is not an absolute path");
    for ( const char* key : SimulatedStorageKeys )
        if ( reader.Value(key) )
            reader.Fail(key, "is for a simulated SD card; leave it out with [Storage] folder");
    storage.folder = *folder;
    storage.limitMb = reader.Integer("limit_mb", storage.limitMb, 1, 100000000, StorageGroup);
    storage.recordLimitMinutes = reader.Integer("record_limit_minutes", storage.recordLimitMinutes, 1, 24 * 60,
                                                StorageGroup);
    return storage;
}

std::map<DeviceAction, ActionCommand> ReadCommands(const wxFileConfig& config, const Reader& reader)
{
    std::map<DeviceAction, ActionCommand> commands;
    for ( const auto& [key, action] : CommandKeys() )
    {
        wxString text;
        // Read untrimmed, unlike Value(): SplitCommandWords() drops plain blanks itself, and
        // trimming would cut a final blank escaped by a backslash. An action without a key gets no
        // entry in the map.
        if ( !config.Read(wxString("/") + CommandsGroup + "/" + key, &text) )
            continue;
        const wxString name = Reader::KeyName(CommandsGroup, key);
        ActionCommand& command = commands[action];
        command.key = key;
        try
        {
            command.words = SplitCommandWords(text);
        }
        catch ( const GatewayConfigError& error )
        {
            // Adds the file and key to an error that knows only the text, giving "[Commands] play:
            // the quote ' is not closed" after the path.
            reader.Fail(name, error.Message());
        }
        if ( command.words.empty() )
            reader.Fail(name, "is empty (leave the key out when there is nothing to run)");
    }
    return commands;
}

} // anonymous namespace

// Quoted and unquoted pieces that touch form one word: play "a b"c '' gives the three words play,
// a bc and an empty one. Empty or blank text gives no words.
std::vector<wxString> SplitCommandWords(const wxString& text)
{
    std::vector<wxString> words;
    wxString word;
    // Tells an empty word, written as '' or "", from no word at all; testing word.empty() would
    // lose such arguments.
    bool inWord = false;
    for ( auto c = text.begin(); c != text.end(); ++c )
    {
        if ( *c == ' ' || *c == '\t' )
        {
            if ( inWord )
                words.push_back(word);
            word.clear();
            inWord = false;
            continue;
        }
        inWord = true;
        if ( *c == '\'' || *c == '"' )
        {
            const wxUniChar quote = *c;
            for ( ++c; c != text.end() && *c != quote; ++c )
            {
                const auto next = c + 1;
                // Within double quotes a backslash escapes only a double quote or another
                // backslash and otherwise stays as text. Within single quotes it is always text.
                if ( quote == '"' && *c == '\\' && next != text.end() && (*next == '"' || *next == '\\') )
                    ++c;
                word += *c;
            }
            // Must be checked before the outer loop advances: c is on the closing quote, to be
            // stepped over, or already at the end.
            if ( c == text.end() )
                throw GatewayConfigError(wxString::Format("the quote %c is not closed", quote));
        }
        else if ( *c == '\\' && c + 1 != text.end() )
        {
            word += *++c;
        }
        else
        {
            word += *c;
        }
    }
    if ( inWord )
        words.push_back(word);
    return words;
}

GatewayConfig ReadGatewayConfig(const wxString& path)
{
    if ( !wxFileName::IsFileReadable(path) || wxFileName::DirExists(path) )
        throw GatewayConfigError(path + ": the file cannot be read");

    // Values are taken as written: no escapes, no environment variables, so
    // that command arguments reach the programs unchanged.
    std::unique_ptr<wxFileConfig> config;
    {
        ParseProblems problems;
        config = std::make_unique<wxFileConfig>(wxString(), wxString(), wxFileName(path).GetAbsolutePath(), wxString(),
                                                wxCONFIG_USE_LOCAL_FILE | wxCONFIG_USE_NO_ESCAPE_CHARACTERS);
        if ( !problems.Problems().empty() ) // they name the file and the line
            throw GatewayConfigError(problems.Problems().front());
    }
    config->SetExpandEnvVars(false);

    Reader reader(*config, path);
    reader.RejectUnknownNames();

    GatewayConfig result;
    try
    {
        result.xmpp = ReadXmppSettings(*config, wxString("/") + GatewayGroup, path);
    }
    catch ( const XmppSettingsError& error )
    {
        throw GatewayConfigError(error.Message());
    }
    result.owners = ReadOwners(reader);
    result.device = ReadDevice(reader);
    result.commands = ReadCommands(*config, reader);
    result.video = ReadVideo(reader);
    result.audio = ReadAudio(reader);
    result.storage = ReadStorage(reader);
    return result;
}

// A password file named in the configuration takes precedence, and failing to read it is an error,
// not a reason to try the keyring. The path is used only in messages.
std::string GatewayPassword(const GatewayConfig& config, const wxString& path)
{
    if ( !config.xmpp.passwordFile.empty() )
    {
        try
        {
            return ReadPasswordFile(config.xmpp.passwordFile);
        }
        catch ( const XmppSettingsError& error )
        {
            throw GatewayConfigError(path + ": password_file: " + error.Message());
        }
    }
    if ( std::optional<std::string> password = PasswordFromKeyring(config.xmpp.account.jid) )
        return *password;
    throw GatewayConfigError(path + ": password_file: is missing, and the keyring holds no password for "
                             + wxString::FromUTF8(config.xmpp.account.jid));
}
