// Choosing the messaging client, and asking the user a question.

#include "app/MessagingBackend.h"
#include "app/UserMessage.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <wx/fileconf.h>
#include <wx/sstream.h>

namespace
{

// Checks how command-line words and configuration text together settle the messaging backend, and
// how a two-answer question is put to the user. Each case's text becomes an in-memory wxFileConfig
// and its words a wxArrayString, so no file or real command line is involved. Refusals arrive as
// BackendChoiceError and are compared by their whole message. The last test reads the box back
// from a recorder that was told beforehand which answer to give.
std::unique_ptr<wxFileConfig> ConfigOf(const wxString& text)
{
    // The wxFileConfig constructor parses the whole stream, so the stream may end with this
    // function.
    wxStringInputStream input(text);
    return std::make_unique<wxFileConfig>(input);
}

// The words are the arguments alone, without the program's name in front.
wxArrayString Arguments(std::initializer_list<const char*> words)
{
    wxArrayString arguments;
    for ( const char* word : words )
        arguments.Add(word);
    return arguments;
}

TEST(MessagingBackendTest, TheOptionWinsOverTheFileWhichWinsOverTheDefault)
{
    struct Case
    {
        std::initializer_list<const char*> arguments;
        const char* file;
        MessagingBackend expected;
    };
    // With neither source the simulator is chosen. The third case shows that blanks around a
    // file's value do not count, and the last two cover both spellings of the option, as two words
    // and with "=".
    const Case cases[] = {
        { {}, "", MessagingBackend::Simulated },
        { {}, "[Account]\nbackend=xmpp\n", MessagingBackend::Xmpp },
        { {}, "[Account]\nbackend = sim \n", MessagingBackend::Simulated },
        { { "--backend", "sim" }, "[Account]\nbackend=xmpp\n", MessagingBackend::Simulated },
        { { "--backend=xmpp" }, "", MessagingBackend::Xmpp },
    };
    for ( const Case& c : cases )
        EXPECT_EQ(c.expected, ChooseMessagingBackend(Arguments(c.arguments), *ConfigOf(c.file), "my.conf"))
            << c.file;
}

TEST(MessagingBackendTest, UnusableChoicesSayWhatIsWrong)
{
    struct Case
    {
        std::initializer_list<const char*> arguments;
        const char* file;
        const char* message;
    };
    const Case cases[] = {
        { { "--backend" }, "", "--backend needs a value (sim or xmpp)" },
        { { "--backend", "skype" }, "", "--backend: \"skype\" is not a backend (sim or xmpp)" },
        { { "--verbose" }, "", "Unknown argument \"--verbose\"; usage: vantorvideo [--backend sim|xmpp]" },
        { {}, "[Account]\nbackend=jabber\n", "my.conf: [Account] backend: \"jabber\" is not a backend (sim or xmpp)" },
    };
    // Choices made by option are blamed on the option, those from the file on "my.conf" with group
    // and key.
    for ( const Case& c : cases )
    {
        try
        {
            ChooseMessagingBackend(Arguments(c.arguments), *ConfigOf(c.file), "my.conf");
            ADD_FAILURE() << "accepted: " << c.message;
        }
        catch ( const BackendChoiceError& error )
        {
            EXPECT_EQ(c.message, error.Message());
        }
    }
}

TEST(MessagingBackendTest, AnUnusableAccountOrVideoSettingIsRefusedBeforeAnyConnection)
{
    const std::string account = "[Account]\nbackend=xmpp\njid=alice@example.org\n";
    const struct
    {
        std::string file;
        const char* refusal; // null: accepted
    } cases[] = {
        { "[Account]\nbackend=xmpp\njid=alice\n",
          "my.conf: [Account]: jid: \"alice\" is not a bare JID such as alice@example.org" },
        { account + "[Video]\nlatency_ms=fast\n",
          "my.conf: [Video] latency_ms: \"fast\" is not a number of milliseconds from 0 to 1000" },
        { account + "[Video]\nlatency_ms=-1\n",
          "my.conf: [Video] latency_ms: \"-1\" is not a number of milliseconds from 0 to 1000" },
        { account + "[Video]\nlatency_ms=1001\n",
          "my.conf: [Video] latency_ms: \"1001\" is not a number of milliseconds from 0 to 1000" },
        { account + "[Video]\nlatency_ms= 250 \n", nullptr },
        { account, nullptr },
    };
    for ( const auto& c : cases )
    {
        const auto config = ConfigOf(c.file);
        try
        {
            MakeMessagingFactory(MessagingBackend::Xmpp, *config, "my.conf", {}, {});
            // Getting here means the settings were accepted, which is right only where refusal is
            // null.
            EXPECT_EQ(nullptr, c.refusal) << c.file;
        }
        catch ( const BackendChoiceError& error )
        {
            // An unexpected refusal is compared with "(accepted)", so the failure shows the
            // message instead of building a string from null.
            EXPECT_EQ(c.refusal ? c.refusal : "(accepted)", error.Message()) << c.file;
        }
    }
}

TEST(MessagingBackendTest, AQuestionOffersItsTwoAnswersWithTheCautiousOneAsDefault)
{
    TestingSupport::MessageBoxRecorder boxes;
    boxes.AnswerYesNoWith(wxID_NO);
    EXPECT_FALSE(AskUser("gate@example.org asks to be added to your contacts", "Accept", "Decline"));
    // An assertion that ends the test, because the lines below index the first box.
    ASSERT_EQ(1u, boxes.Count());
    EXPECT_EQ("gate@example.org asks to be added to your contacts", boxes.Boxes()[0].message);
    EXPECT_EQ("Message", boxes.Boxes()[0].caption);
    EXPECT_TRUE(boxes.Boxes()[0].style & wxYES_NO);
    EXPECT_TRUE(boxes.Boxes()[0].style & wxNO_DEFAULT);
}

} // anonymous namespace
