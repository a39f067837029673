// The gateway's configuration file: what a good one gives, and what each
// kind of fault says (the file, the key and what is wrong); the password
// file, and what makes one unfit.

#include "gateway/GatewayConfig.h"
#include "messaging/xmpp/XmppSettings.h"
#include "support/TempDir.h"
#include "support/TestCertificate.h"

#include <wx/utils.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

using TestingSupport::TempDir;
using TestingSupport::TestCertificate;

namespace
{

// Drives the gateway's configuration reader, its password lookup and its command splitter, mostly
// through real files in a temporary folder. A test writes a text, passes its path to
// ReadGatewayConfig() and compares the resulting fields or, through ErrorOf(), the whole error
// message. This smallest valid text is the base that most fault cases extend, so that each shows
// one fault. The password tests go on to GatewayPassword() and ReadPasswordFile(), where a file's
// kind, owner and mode matter as well as its contents.
const char* const Account = "[Gateway]\njid = gate@example.org\nowners = alice@example.org\n";

// GoogleTest builds a new fixture for each test, so no test sees files that another one wrote.
class GatewayConfigTest : public ::testing::Test
{
protected:
    // The name is the same for every text, so a later call in the same test replaces the earlier
    // file. A configuration already read is a value of its own and is not affected.
    wxString Write(const std::string& text) { return m_dir.Write("gateway.conf", text); }

    // The message of the error that reading the text gives, with the
    // file's path shown as FILE.
    std::string ErrorOf(const std::string& text)
    {
        const wxString path = Write(text);
        try
        {
            ReadGatewayConfig(path);
        }
        catch ( const GatewayConfigError& error )
        {
            wxString message = error.Message();
            // The folder's path is not known beforehand, so the expected messages could not spell
            // it out. Replace() changes every occurrence, wherever the message mentions the file.
            message.Replace(path, "FILE");
            return message.utf8_string();
        }
        // No expected message has this text, so a faulty file that is accepted fails the
        // comparison readably.
        return "(no error)";
    }

    TempDir m_dir;
};

TEST_F(GatewayConfigTest, AFullFileGivesEverySetting)
{
    // The reader looks into the certificate file, so this must be a real one, while the password
    // file named below is only carried over as a path.
    const wxString caFile = m_dir.Write("ca.pem", TestCertificate);
    const GatewayConfig config = ReadGatewayConfig(Write(
        "# a comment\n"
        "[Gateway]\n"
        "jid = gate@example.org\n"
        "host = 127.0.0.1\n"
        "port = 5223\n"
        "cafile = " + caFile.utf8_string() + "\n"
        "password_file = /etc/gate.password\n"
        "owners = Alice@Example.org , bob@example.org\n"
        "cameras_online = 9\n"
        "sd_card = fills_up\n"
        "pairing = never\n"
        "greeting_delay_ms = 1\n"
        "greeting_repeat_ms = 2\n"
        "reply_delay_ms = 3\n"
        "pairing_delay_ms = 4\n"
        "call_length_ms = 5\n"
        "playback_ms = 6\n"
        "sd_full_after_ms = 7\n"
        "record_limit_ms = 86400000\n"
        "[Cameras]\n"
        "2 = /dev/video1\n"
        "[Video]\n"
        "width = 320\n"
        "height = 240\n"
        "framerate = 10\n"
        "bitrate = 300\n"
        "[Audio]\n"
        "device = plughw:1,0\n"
        "[Commands]\n"
        "select = /usr/bin/camctl select %n\n"
        "record = sdctl \"start recording\" 'a;b' $(x) $HOME \\\"q\n"));

    EXPECT_EQ("gate@example.org", config.xmpp.account.jid);
    EXPECT_EQ("127.0.0.1", config.xmpp.account.host);
    EXPECT_EQ(5223, config.xmpp.account.port);
    EXPECT_EQ(caFile.utf8_string(), config.xmpp.account.cafile);
    EXPECT_EQ("/etc/gate.password", config.xmpp.passwordFile);
    EXPECT_EQ((std::vector<wxString>{ "alice@example.org", "bob@example.org" }), config.owners);

    const DeviceSettings& device = config.device;
    // A bit mask: 9 is 1 + 8, which puts cameras 1 and 4 online.
    EXPECT_EQ(9, device.camerasOnline);
    EXPECT_EQ(DeviceSdCard::FillsUp, device.sdCard);
    EXPECT_FALSE(device.pairingAnswers);
    // The eight values all differ, so two settings stored in each other's fields would show. The
    // last is also the largest value the reader takes for a delay, one day in milliseconds.
    EXPECT_EQ((std::vector<int>{ 1, 2, 3, 4, 5, 6, 7, 86400000 }),
              (std::vector<int>{ device.greetingDelayMs, device.greetingRepeatMs, device.replyDelayMs,
                                 device.pairingDelayMs, device.callLengthMs, device.playbackMs,
                                 device.sdFullAfterMs, device.recordLimitMs }));

    // The keys count cameras from 1 and the array from 0, so key "2" fills index 1. The cameras
    // left out keep an empty device.
    EXPECT_EQ((std::array<wxString, 4>{ "", "/dev/video1", "", "" }), config.video.devices);
    EXPECT_EQ((std::vector<int>{ 320, 240, 10, 300 }), (std::vector<int>{ config.video.width, config.video.height,
                                                                         config.video.framerate,
                                                                         config.video.bitrateKbps }));
    EXPECT_EQ("plughw:1,0", config.audio.device);
    // Only the keys present in the file get an entry. The assertion comes first because at()
    // throws for a missing action.
    ASSERT_EQ(2u, config.commands.size());
    EXPECT_EQ("select", config.commands.at(DeviceAction::SelectCamera).key);
    EXPECT_EQ((std::vector<wxString>{ "/usr/bin/camctl", "select", "%n" }),
              config.commands.at(DeviceAction::SelectCamera).words);
    // wxFileConfig by default expands $HOME and treats backslashes as escapes when it reads a
    // value. Here the splitter must get the raw text: it removes the quotes around "start
    // recording" and 'a;b', turns \" into a plain quote, and leaves $(x) and $HOME alone.
    EXPECT_EQ((std::vector<wxString>{ "sdctl", "start recording", "a;b", "$(x)", "$HOME", "\"q" }),
              config.commands.at(DeviceAction::Record).words)
        << "values are taken as written: no escapes, no environment variables";
}

TEST_F(GatewayConfigTest, LeftOutSettingsKeepTheDevicesDefaults)
{
    const GatewayConfig config = ReadGatewayConfig(Write(Account));
    // Compared with a default-constructed object instead of written numbers, so a changed device
    // default needs no change here.
    const DeviceSettings defaults;
    EXPECT_EQ(defaults.camerasOnline, config.device.camerasOnline);
    EXPECT_EQ(defaults.sdCard, config.device.sdCard);
    EXPECT_EQ(defaults.pairingAnswers, config.device.pairingAnswers);
    // Each entry pairs a name with a pointer to a DeviceSettings member, and the same pointer is
    // applied to both objects. A delay added to the table is checked without a new line here.
    for ( const DeviceSettingNames::Delay& delay : DeviceSettingNames::Delays )
        EXPECT_EQ(defaults.*delay.field, config.device.*delay.field) << delay.name;
    EXPECT_TRUE(config.commands.empty());
    EXPECT_TRUE(config.storage.folder.empty()) << "the SD card is simulated";
    EXPECT_TRUE(config.xmpp.passwordFile.empty());
    // Every camera its test pattern, 640x480 at 15 frames a second and 500 kbit/s.
    EXPECT_EQ((std::array<wxString, 4>{}), config.video.devices);
    // Unlike the device settings, these defaults are spelled out and must be changed here together
    // with the code.
    EXPECT_EQ((std::vector<int>{ 640, 480, 15, 500 }), (std::vector<int>{ config.video.width, config.video.height,
                                                                         config.video.framerate,
                                                                         config.video.bitrateKbps }));
}

TEST_F(GatewayConfigTest, RealStorageGivesItsFolderAndLimits)
{
    // The text ends inside [Storage], so the keys appended below fall into that group.
    const std::string storage = std::string(Account) + "[Storage]\nfolder = /srv/recordings\n";
    const GatewayConfig withLimits = ReadGatewayConfig(Write(storage + "limit_mb = 2048\nrecord_limit_minutes = 30\n"));
    EXPECT_EQ("/srv/recordings", withLimits.storage.folder);
    EXPECT_EQ(2048, withLimits.storage.limitMb);
    EXPECT_EQ(30, withLimits.storage.recordLimitMinutes);
    const GatewayConfig defaults = ReadGatewayConfig(Write(storage));
    // A file cannot say 0 itself, as the smallest limit_mb accepted is 1, so 0 stands only for a
    // limit that was left out.
    EXPECT_EQ(0, defaults.storage.limitMb) << "only the disk's free space";
    // 120 minutes are 7200000 ms, the same length as recordLimitMs in SimGatewaySetup.
    EXPECT_EQ(120, defaults.storage.recordLimitMinutes);
}

TEST_F(GatewayConfigTest, TheShippedExampleIsValid)
{
    // The macro must be a string literal, since it is joined to the path at compile time. The
    // example is read from the source tree, so changing its account or owners means changing this
    // test.
    const GatewayConfig config = ReadGatewayConfig(VANTOR_SOURCE_DIR "/gateway/vantor-gateway.conf.example");
    EXPECT_EQ("frontdoor@example.org", config.xmpp.account.jid);
    EXPECT_EQ((std::vector<wxString>{ "alice@example.org", "bob@example.org" }), config.owners);
    EXPECT_TRUE(config.commands.empty());
}

TEST_F(GatewayConfigTest, EachFaultNamesTheFileTheKeyAndWhatIsWrong)
{
    const std::string account = Account;
    // File() only gives the path here; nothing is created, which is what the case needs.
    const std::string noCaFile = m_dir.File("none.pem").utf8_string();
    const std::string notPem = m_dir.Write("ca.txt", "trust me\n").utf8_string();
    // Eight characters from offset 80 on become asterisks, which Base64 does not use. That is past
    // the opening marker line, so looking for the marker is not enough to refuse this file.
    const std::string brokenPem = m_dir.Write("broken.pem", std::string(TestCertificate).replace(80, 8, "********"))
                                      .utf8_string();
    const std::pair<std::string, std::string> cases[] = {
        { account + "colour = red\n", "FILE: colour: unknown key in [Gateway]" },
        { account + "[Camera]\nzoom = 2\n",
          "FILE: [Camera]: unknown group (the groups are [Gateway], [Commands], [Cameras], [Video], [Audio] and [Storage])" },
        { account + "[Gateway/extra]\na = b\n",
          "FILE: [Gateway/extra]: unknown group (the groups are [Gateway], [Commands], [Cameras], [Video], [Audio] and [Storage])" },
        { "stray = 1\n" + account,
          "FILE: stray: a setting outside the groups (the groups are [Gateway], [Commands], [Cameras], [Video], [Audio] and [Storage])" },
        { account + "[Cameras]\n5 = /dev/video4\n", "FILE: [Cameras] 5: unknown key in [Cameras]" },
        { account + "[Cameras]\n2 =\n", "FILE: [Cameras] 2: is empty (leave the key out for the test pattern)" },
        { account + "[Video]\nlatency_ms = 50\n", "FILE: [Video] latency_ms: unknown key in [Video]" },
        { account + "[Video]\nframerate = 0\n", "FILE: [Video] framerate: \"0\" is not a whole number from 1 to 60" },
        { account + "[Audio]\ndevice =\n", "FILE: [Audio] device: is empty (leave the key out for silence)" },
        { account + "[Audio]\nvolume = 3\n", "FILE: [Audio] volume: unknown key in [Audio]" },
        { account + "[Storage]\nfolder = /srv/rec\nquota = 5\n", "FILE: [Storage] quota: unknown key in [Storage]" },
        { account + "[Storage]\nfolder = recordings\n", "FILE: [Storage] folder: \"recordings\" is not an absolute path" },
        { account + "[Storage]\nlimit_mb = 100\n", "FILE: [Storage] limit_mb: needs [Storage] folder" },
        { account + "[Storage]\nfolder = /srv/rec\nlimit_mb = 0\n",
          "FILE: [Storage] limit_mb: \"0\" is not a whole number from 1 to 100000000" },
        { account + "[Storage]\nfolder = /srv/rec\nrecord_limit_minutes = 1441\n",
          "FILE: [Storage] record_limit_minutes: \"1441\" is not a whole number from 1 to 1440" },
        { account + "sd_card = present\n[Storage]\nfolder = /srv/rec\n",
          "FILE: sd_card: is for a simulated SD card; leave it out with [Storage] folder" },
        { account + "record_limit_ms = 1000\n[Storage]\nfolder = /srv/rec\n",
          "FILE: record_limit_ms: is for a simulated SD card; leave it out with [Storage] folder" },
        { account + "[Commands]\nzoom = camctl zoom\n", "FILE: [Commands] zoom: unknown key in [Commands]" },
        { account + "[Commands]\nrecord = sdctl \"start\n", "FILE: [Commands] record: the quote \" is not closed" },
        { account + "[Commands]\nplay =\n",
          "FILE: [Commands] play: is empty (leave the key out when there is nothing to run)" },
        { account + "cameras_online = 16\n", "FILE: cameras_online: \"16\" is not a whole number from 0 to 15" },
        { account + "reply_delay_ms = soon\n",
          "FILE: reply_delay_ms: \"soon\" is not a whole number from 0 to 86400000" },
        { account + "call_length_ms = -1\n",
          "FILE: call_length_ms: \"-1\" is not a whole number from 0 to 86400000" },
        { account + "sd_card = full\n", "FILE: sd_card: \"full\" is not one of absent, fills_up, present" },
        { account + "pairing = maybe\n", "FILE: pairing: \"maybe\" is not one of answers, never" },
        { "[Gateway]\njid = gate@example.org\n",
          "FILE: owners: is missing (the bare JIDs the gateway obeys, separated by commas)" },
        { "[Gateway]\njid = gate@example.org\nowners = alice@example.org, bob\n",
          "FILE: owners: \"bob\" is not a bare JID such as alice@example.org" },
        { "[Gateway]\njid = gate@example.org\nowners = alice@example.org/desk\n",
          "FILE: owners: \"alice@example.org/desk\" is not a bare JID such as alice@example.org" },
        { "[Gateway]\nowners = alice@example.org\n", "FILE: jid: is missing" },
        { account + "port = 70000\n", "FILE: port: \"70000\" is not a port number (1-65535)" },
        { account + "cafile = " + noCaFile + "\n", "FILE: cafile: the file \"" + noCaFile + "\" does not exist" },
        { account + "cafile = " + notPem + "\n",
          "FILE: cafile: the file \"" + notPem + "\" is not a PEM file of certificates" },
        { account + "cafile = " + brokenPem + "\n",
          "FILE: cafile: the file \"" + brokenPem + "\" is not a PEM file of certificates" },
        { account + "jid = other@example.org\n",
          "file 'FILE', line 4: key 'jid' was first found at line 2." },
        { account + "just words\n", "file 'FILE', line 4: '=' expected." },
    };
    for ( const auto& [text, expected] : cases )
        EXPECT_EQ(expected, ErrorOf(text)) << text;
}

TEST_F(GatewayConfigTest, AFileThatCannotBeReadIsNamed)
{
    // The second path is the folder itself: it exists, and on Linux can even be opened, but
    // reading it fails. A test for existence alone would not catch it.
    for ( const wxString& path : { m_dir.File("missing.conf"), m_dir.Path() } )
    {
        try
        {
            ReadGatewayConfig(path);
            ADD_FAILURE() << "no error for " << path;
        }
        catch ( const GatewayConfigError& error )
        {
            EXPECT_EQ(path + ": the file cannot be read", error.Message());
        }
    }
}

TEST_F(GatewayConfigTest, ThePasswordComesFromAPrivateFileOrTheKeyring)
{
    const wxString path = Write(Account);
    // Not const, because the steps below change passwordFile directly instead of writing a new
    // configuration. The path is still passed along, since GatewayPassword() names it in its
    // error.
    GatewayConfig config = ReadGatewayConfig(path);

    config.xmpp.passwordFile = m_dir.Write("password", "secret\nignored\n");
    // The mode is set explicitly, as that of a new file depends on the umask.
    chmod(config.xmpp.passwordFile.fn_str(), 0600);
    EXPECT_EQ("secret", GatewayPassword(config, path));

    // The contents stay the same, so the refusal can only come from the mode, which now lets group
    // and others read.
    chmod(config.xmpp.passwordFile.fn_str(), 0644);
    EXPECT_THROW(GatewayPassword(config, path), GatewayConfigError);

    // Without a session bus there is no keyring to ask.
    wxString bus;
    // The result tells an unset variable from an empty one, which the string alone could not.
    const bool hadBus = wxGetEnv("DBUS_SESSION_BUS_ADDRESS", &bus);
    wxUnsetEnv("DBUS_SESSION_BUS_ADDRESS");
    // With no password file named, the lookup turns to the keyring.
    config.xmpp.passwordFile.clear();
    try
    {
        GatewayPassword(config, path);
        ADD_FAILURE() << "no error";
    }
    catch ( const GatewayConfigError& error )
    {
        EXPECT_EQ(path + ": password_file: is missing, and the keyring holds no password for gate@example.org",
                  error.Message());
    }
    // The environment belongs to the whole process, so later tests would miss the variable. This
    // line is reached whether or not the call threw, because ADD_FAILURE only records the failure.
    if ( hadBus )
        wxSetEnv("DBUS_SESSION_BUS_ADDRESS", bus);
}

// Each file is made by its case under its own name; the message shows that
// name as FILE.
TEST_F(GatewayConfigTest, OnlyAPrivateRegularFileOfTheUserGivesAPassword)
{
    // Gives a maker that a case runs later under its own name. The inner lambda copies text and
    // mode, because the outer call's parameters are gone by then.
    const auto file = [this](const std::string& text, mode_t mode)
    {
        return [this, text, mode](const wxString& name)
        {
            // chmod follows the writing because the umask could strip group or other bits, and the
            // cases depend on exact modes.
            chmod(m_dir.Write(name, text).fn_str(), mode);
        };
    };
    // A private file with a good password, so the symlink case can fail only for being a link.
    const wxString target = m_dir.Write("target", "secret\n");
    chmod(target.fn_str(), 0600);

    // One text serves the modes 0640, 0604 and 0620, so a file that the group may only write is
    // refused with the same words.
    const std::string readByOthers = "may be read by others; make it private (chmod 600) and try again";
    const std::string notRegular = "is not a regular file; name a file that holds the password and try again";
    struct Case
    {
        const char* name;
        std::function<void(const wxString&)> make;
        std::string result; // the password, or the message after "The password file FILE "
    };
    // Only the first line counts: "crlf" loses its line ending but keeps the inner blank,
    // "unended" needs no newline, and "empty-first-line" does not fall through to the second line.
    // Mode 0400 is enough, since the file is only read. The directory and the fifo are private, so
    // their kind alone is refused; a plain blocking open of a fifo would wait for a writer and
    // hang the test. "long" has 1024 bytes, one more than allowed.
    std::vector<Case> cases = {
        { "good", file("secret\nignored\n", 0600), "secret" },
        { "crlf", file("se cret\r\nignored\r\n", 0400), "se cret" },
        { "unended", file("secret", 0600), "secret" },
        { "symlink", [&](const wxString& name) { symlink(target.fn_str(), m_dir.File(name).fn_str()); },
          "is a symbolic link; name the file itself and try again" },
        { "group-readable", file("secret\n", 0640), readByOthers },
        { "other-readable", file("secret\n", 0604), readByOthers },
        { "group-writable", file("secret\n", 0620), readByOthers },
        { "directory", [&](const wxString& name) { mkdir(m_dir.File(name).fn_str(), 0700); }, notRegular },
        { "fifo", [&](const wxString& name) { mkfifo(m_dir.File(name).fn_str(), 0600); }, notRegular },
        { "missing", [](const wxString&) {}, "cannot be read: No such file or directory" },
        { "empty", file("", 0600), "is empty" },
        { "empty-first-line", file("\nsecret\n", 0600), "is empty" },
        { "long", file(std::string(1024, 'x') + "\n", 0600), "has a first line longer than 1023 bytes" },
    };
    // Only root can give a file away.
    if ( geteuid() == 0 )
    {
        cases.push_back({ "foreign", [&](const wxString& name)
                          {
                              // The maker is called at once, leaving a private file, so that after
                              // the chown the owner is the only thing wrong.
                              file("secret\n", 0600)(name);
                              chown(m_dir.File(name).fn_str(), 65534, 65534);
                          },
                          "belongs to another user; make it the program's own (chown) and try again" });
    }
    for ( const Case& test : cases )
    {
        // The maker gets the bare name and the reader the full path; both lead to the same file
        // through m_dir.
        const wxString path = m_dir.File(test.name);
        test.make(test.name);
        std::string result;
        try
        {
            result = ReadPasswordFile(path);
        }
        catch ( const XmppSettingsError& error )
        {
            wxString message = error.Message();
            // StartsWith() also stores what follows the prefix, here back into message, so "is
            // empty" is left to compare. Without the prefix message stays whole and is printed.
            EXPECT_TRUE(message.StartsWith("The password file " + path + " ", &message)) << message;
            result = message.utf8_string();
        }
        EXPECT_EQ(test.result, result) << test.name;
    }
}

TEST(SplitCommandWordsTest, SplitsLikeAShellWithoutExpandingAnything)
{
    const std::pair<const char*, std::vector<wxString>> cases[] = {
        { "  camctl   select\t%n ", { "camctl", "select", "%n" } },
        { "a;b $(x) `y` * ~ $HOME", { "a;b", "$(x)", "`y`", "*", "~", "$HOME" } },
        { "'two words' \"and \\\"three\\\\\" ''", { "two words", "and \"three\\", "" } },
        { "it\\'s back\\ slash", { "it's", "back slash" } },
        { "'a \\ b'", { "a \\ b" } },
        { "", {} },
    };
    for ( const auto& [text, words] : cases )
        EXPECT_EQ(words, SplitCommandWords(text)) << text;
    // A single quote left open is refused like the double one in the fault table, instead of
    // running to the end of the text.
    EXPECT_THROW(SplitCommandWords("'open"), GatewayConfigError);
}

} // anonymous namespace
