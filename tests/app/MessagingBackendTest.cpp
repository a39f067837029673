// Choosing the messaging client, and asking the user a question.

#include "app/MessagingBackend.h"
#include "app/UserMessage.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <wx/fileconf.h>
#include <wx/sstream.h>

namespace
{

std::unique_ptr<wxFileConfig> ConfigOf(const wxString& text)
{
    wxStringInputStream input(text);
    return std::make_unique<wxFileConfig>(input);
}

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

TEST(MessagingBackendTest, AnXmppAccountWithoutAUsableJidIsRefusedBeforeAnyConnection)
{
    const auto config = ConfigOf("[Account]\nbackend=xmpp\njid=alice\n");
    try
    {
        MakeMessagingFactory(MessagingBackend::Xmpp, *config, "my.conf", {}, {});
        ADD_FAILURE() << "accepted a JID without a domain";
    }
    catch ( const BackendChoiceError& error )
    {
        EXPECT_EQ("my.conf: [Account]: jid: \"alice\" is not a bare JID such as alice@example.org",
                  error.Message());
    }
}

TEST(MessagingBackendTest, AQuestionOffersItsTwoAnswersWithTheCautiousOneAsDefault)
{
    TestingSupport::MessageBoxRecorder boxes;
    boxes.AnswerYesNoWith(wxID_NO);
    EXPECT_FALSE(AskUser("gate@example.org asks to be added to your contacts", "Accept", "Decline"));
    ASSERT_EQ(1u, boxes.Count());
    EXPECT_EQ("gate@example.org asks to be added to your contacts", boxes.Boxes()[0].message);
    EXPECT_EQ("Message", boxes.Boxes()[0].caption);
    EXPECT_TRUE(boxes.Boxes()[0].style & wxYES_NO);
    EXPECT_TRUE(boxes.Boxes()[0].style & wxNO_DEFAULT);
}

} // anonymous namespace
