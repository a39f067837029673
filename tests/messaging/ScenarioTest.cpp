// Scenarios of the simulated client: the built-in one, the file format, its
// faults, and the default factory that reads VANTOR_SIMULATOR.

#include "messaging/sim/SimFactory.h"
#include "messaging/sim/SimScenario.h"
#include "support/EventLoop.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/utils.h>

#include <set>

namespace
{

// Sets an environment variable for the object's lifetime.
class ScopedEnv
{
public:
    // Saves the old value before setting the new one. The result of wxGetEnv tells a variable that
    // was unset from one that was empty, so the destructor can remove the first and restore the
    // second.
    ScopedEnv(const wxString& name, const wxString& value) : m_name(name)
    {
        m_hadValue = wxGetEnv(name, &m_previous);
        wxSetEnv(name, value);
    }

    ~ScopedEnv()
    {
        if ( m_hadValue )
            wxSetEnv(m_name, m_previous);
        else
            wxUnsetEnv(m_name);
    }

private:
    wxString m_name;
    wxString m_previous;
    bool m_hadValue;
};

TEST(ScenarioTest, BuiltInHasAUserMixedContactsAndTwoGateways)
{
    const SimScenario scenario = SimScenario::BuiltIn();
    EXPECT_FALSE(scenario.user.empty());
    EXPECT_GE(scenario.contacts.size(), 8u);
    EXPECT_EQ(2u, scenario.gateways.size());
    for ( const SimGatewaySetup& gateway : scenario.gateways )
        EXPECT_EQ(4000, gateway.greetingRepeatMs) << gateway.contact.handle;
    // A set, so that repeated statuses count once: the check below asks for five different ones
    // and not merely five contacts.
    std::set<int> statuses;
    for ( const SimContact& contact : scenario.contacts )
    {
        statuses.insert(contact.onlineStatus);
        EXPECT_FALSE(contact.displayName.empty()) << contact.handle;
        EXPECT_FALSE(contact.fullName.empty()) << contact.handle;
    }
    EXPECT_GE(statuses.size(), 5u);
}

TEST(ScenarioTest, ReadsEveryField)
{
    // The gateway's times and camera count are the different numbers 1 to 9, and the attach times
    // are 10, 20 and 30, so two fields read into each other's place would show up in the checks
    // below.
    const SimScenario scenario = ParseScenario(R"({
        "user": "tester",
        "attach": { "result": "pending", "delay_ms": 10, "lose_after_ms": 20, "regain_after_ms": 30 },
        "contacts": [ { "handle": "ann", "display_name": "Ann", "full_name": "Ann Lee", "status": 4 },
                      { "handle": "bob" } ],
        "gateways": [ { "handle": "gw", "cameras_online": 9, "sd_card": "fills_up",
                        "pairing": "never", "greeting_delay_ms": 1, "greeting_repeat_ms": 8,
                        "reply_delay_ms": 2, "pairing_delay_ms": 3, "call_length_ms": 4, "playback_ms": 5,
                        "sd_full_after_ms": 6, "record_limit_ms": 7, "status": 0 } ],
        "faults": [ { "operation": "IUserCollection.Item", "after": 3, "times": 2 } ]
    })", "test.json");

    EXPECT_EQ("tester", scenario.user);
    EXPECT_EQ(SimAttachOutcome::Pending, scenario.attachOutcome);
    EXPECT_EQ(10, scenario.attachDelayMs);
    EXPECT_EQ(20, scenario.loseAfterMs);
    EXPECT_EQ(30, scenario.regainAfterMs);
    ASSERT_EQ(2u, scenario.contacts.size());
    EXPECT_EQ("Ann Lee", scenario.contacts[0].fullName);
    EXPECT_EQ(4, scenario.contacts[0].onlineStatus);
    // Bob has nothing but a handle: both names fall back to it, and the status falls back to 1.
    EXPECT_EQ("bob", scenario.contacts[1].displayName);
    EXPECT_EQ("bob", scenario.contacts[1].fullName);
    EXPECT_EQ(1, scenario.contacts[1].onlineStatus);
    ASSERT_EQ(1u, scenario.gateways.size());
    const SimGatewaySetup& gateway = scenario.gateways[0];
    // Zero is a real status and must survive as given, not be taken for a missing value and
    // replaced by the contact default of 1.
    EXPECT_EQ(0, gateway.contact.onlineStatus);
    EXPECT_EQ(9, gateway.camerasOnline);
    EXPECT_EQ(SimSdCard::FillsUp, gateway.sdCard);
    EXPECT_FALSE(gateway.pairingAnswers);
    EXPECT_EQ(1, gateway.greetingDelayMs);
    EXPECT_EQ(8, gateway.greetingRepeatMs);
    EXPECT_EQ(2, gateway.replyDelayMs);
    EXPECT_EQ(3, gateway.pairingDelayMs);
    EXPECT_EQ(4, gateway.callLengthMs);
    EXPECT_EQ(5, gateway.playbackMs);
    EXPECT_EQ(6, gateway.sdFullAfterMs);
    EXPECT_EQ(7, gateway.recordLimitMs);
    ASSERT_EQ(1u, scenario.faults.size());
    EXPECT_EQ("IUserCollection.Item", scenario.faults[0].operation);
    EXPECT_EQ(3, scenario.faults[0].after);
    EXPECT_EQ(2, scenario.faults[0].times);
}

TEST(ScenarioTest, AnEmptyObjectIsTheDefaults)
{
    const SimScenario scenario = ParseScenario("{}", "empty.json");
    // Compared with a default-constructed scenario rather than a literal, so the default name can
    // change without touching this test. An empty object is not the built-in scenario, which has
    // contacts and gateways.
    EXPECT_EQ(SimScenario().user, scenario.user);
    EXPECT_TRUE(scenario.contacts.empty());
    EXPECT_TRUE(scenario.gateways.empty());
}

struct MalformedCase
{
    const char* json;
    // Matched anywhere in the message, so a row can name just the telling part, such as "parse
    // error", without fixing the rest of the wording.
    const char* what; // part of the message after the source name
};

class MalformedScenarioTest : public ::testing::TestWithParam<MalformedCase>
{
};

TEST_P(MalformedScenarioTest, IsRejectedWithTheSourceAndTheFault)
{
    try
    {
        ParseScenario(GetParam().json, "bad.json");
        // FAIL() records the failure and returns from the test, so it does not end up in the
        // handler below. An exception of another type is not caught here and fails the test too.
        FAIL() << "accepted";
    }
    catch ( const SimScenarioError& error )
    {
        const wxString message = error.Message();
        EXPECT_TRUE(message.StartsWith("bad.json: ")) << message;
        EXPECT_NE(wxNOT_FOUND, message.Find(GetParam().what)) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, MalformedScenarioTest, ::testing::Values(
    MalformedCase{ "{ \"user\": \"a\",\n  \"contacts\": [ }", "line 2" },
    MalformedCase{ "", "parse error" },
    MalformedCase{ "[]", "scenario: expected an object" },
    MalformedCase{ "{ \"usr\": \"a\" }", "unknown key \"usr\"" },
    MalformedCase{ "{ \"user\": 5 }", "user: expected a text" },
    MalformedCase{ "{ \"user\": \"\" }", "user: must not be empty" },
    MalformedCase{ "{ \"attach\": { \"result\": \"maybe\" } }", "attach.result: expected one of" },
    MalformedCase{ "{ \"attach\": 3 }", "attach: expected an object" },
    MalformedCase{ "{ \"attach\": { \"delay_ms\": -1 } }", "attach.delay_ms: expected a whole number" },
    MalformedCase{ "{ \"contacts\": {} }", "contacts: expected a list" },
    MalformedCase{ "{ \"contacts\": [ { \"display_name\": \"x\" } ] }", "contacts[0]: \"handle\" is missing" },
    MalformedCase{ "{ \"contacts\": [ { \"handle\": \"x\", \"status\": 7 } ] }",
                   "contacts[0].status: expected a whole number from 0 to 6" },
    MalformedCase{ "{ \"contacts\": [ { \"handle\": \"x\", \"status\": 1.5 } ] }", "contacts[0].status" },
    MalformedCase{ "{ \"gateways\": [ { \"handle\": \"g\", \"cameras_online\": 16 } ] }",
                   "gateways[0].cameras_online" },
    MalformedCase{ "{ \"gateways\": [ { \"handle\": \"g\", \"greeting_repeat_ms\": -1 } ] }",
                   "gateways[0].greeting_repeat_ms: expected a whole number from 0 to 86400000" },
    MalformedCase{ "{ \"gateways\": [ { \"handle\": \"g\", \"sd\": \"absent\" } ] }",
                   "gateways[0]: unknown key \"sd\"" },
    MalformedCase{ "{ \"contacts\": [ { \"handle\": \"x\" } ], \"gateways\": [ { \"handle\": \"x\" } ] }",
                   "\"x\" is used twice" },
    MalformedCase{ "{ \"faults\": [ { \"operation\": \"IChat.Explode\" } ] }",
                   "faults[0].operation: unknown operation" },
    MalformedCase{ "{ \"user\": \"\xff\" }", "parse error" },
    MalformedCase{ "{ \"attach\": { \"delay_ms\": 1e3028 } }", "number overflow" }));

TEST(ScenarioTest, AFileThatCannotBeReadIsNamed)
{
    TestingSupport::TempDir dir;
    const wxString path = dir.File("missing.json");
    try
    {
        LoadScenarioFile(path);
        FAIL() << "accepted";
    }
    catch ( const SimScenarioError& error )
    {
        // The whole message is compared here, so the path must be reported exactly as it was
        // passed in.
        EXPECT_EQ(path + ": the file cannot be read", error.Message());
    }
}

TEST(DefaultFactoryTest, PlaysTheScenarioFileAndWritesTheLogNamedByTheEnvironment)
{
    TestingSupport::TempDir dir;
    const wxString path = dir.Write("scenario.json",
        R"({ "user": "from.file", "attach": { "delay_ms": 0 } })");
    const wxString logPath = dir.File("history.log");
    // Both variables must be set before the factory is made. They are declared after the
    // directory, so they are restored before it is destroyed and never name paths in a directory
    // that is gone.
    ScopedEnv scenario("VANTOR_SIMULATOR", path);
    ScopedEnv log("VANTOR_SIMULATOR_LOG", logPath);
    std::vector<wxString> told;

    const std::shared_ptr<IMessagingClient> client =
        MakeDefaultClientFactory([&](const wxString& text) { told.push_back(text); })();
    client->Attach(ClientProtocolVersion, true);
    EXPECT_EQ("from.file", client->CurrentUserHandle());
    EXPECT_TRUE(told.empty());

    // The log need not exist when Attach() returns, so the event loop runs until it does. The
    // assertion stops the test before it would open a missing file.
    ASSERT_TRUE(TestingSupport::RunLoopUntil([&] { return wxFileExists(logPath); }));
    wxString text;
    ASSERT_TRUE(wxFFile(logPath).ReadAll(&text));
    // Only the end is compared, which leaves open what the line holds before its first tab.
    EXPECT_TRUE(text.EndsWith("\tattach\tfrom.file\tstatus 0\n")) << text;
}

TEST(DefaultFactoryTest, ReportsAMalformedScenarioAndUsesNoneOfIt)
{
    TestingSupport::TempDir dir;
    // The user is valid and only the contact lacks its handle. One fault refuses the whole
    // scenario, so "half" must not be used either.
    const wxString path = dir.Write("broken.json", R"({ "user": "half", "contacts": [ { } ] })");
    ScopedEnv scenario("VANTOR_SIMULATOR", path);
    std::vector<wxString> told;

    const ClientFactory factory =
        MakeDefaultClientFactory([&](const wxString& text) { told.push_back(text); });
    // The message comes while the factory is being made, before anyone asks it for a client. The
    // factory that results is still callable, but throws when used.
    ASSERT_EQ(1u, told.size());
    EXPECT_EQ("The simulator scenario cannot be used: " + path + ": contacts[0]: \"handle\" is missing",
              told[0]);
    EXPECT_THROW(factory(), MessagingError);
}

TEST(DefaultFactoryTest, WithoutAScenarioFileUsesTheBuiltInOne)
{
    // Replaces a scenario path that may be set in the environment the tests run in, which would
    // otherwise decide the result.
    ScopedEnv scenario("VANTOR_SIMULATOR", "");
    const std::shared_ptr<IMessagingClient> client = MakeDefaultClientFactory(nullptr)();
    client->Attach(ClientProtocolVersion, true);
    // The built-in scenario may take time to attach, so the loop runs until the status says
    // success; the user and the friends are read only after that.
    ASSERT_TRUE(TestingSupport::RunLoopUntil([&] { return client->AttachmentStatus() == AttachSuccess; }));
    EXPECT_EQ(SimScenario::BuiltIn().user, client->CurrentUserHandle());
    // Gateways appear among the friends like other contacts, so the expected count is the sum of
    // both lists.
    const int contacts = static_cast<int>(SimScenario::BuiltIn().contacts.size()
                                          + SimScenario::BuiltIn().gateways.size());
    EXPECT_EQ(contacts, client->Friends()->Count());
}

} // anonymous namespace
