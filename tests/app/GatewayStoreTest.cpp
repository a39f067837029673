// The per-user gateway list in the configuration file.

#include "app/GatewayStore.h"
#include "support/MessageBoxRecorder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/fileconf.h>
#include <wx/filefn.h>
#include <wx/utils.h>

#include <memory>
#include <set>
#include <string>

namespace
{

wxArrayString List(std::initializer_list<const char*> items)
{
    wxArrayString list;
    for ( const char* item : items )
        list.Add(wxString::FromUTF8(item));
    return list;
}

// Gives each test its own store and temporary configuration folder, with helpers that save and
// load for a named user.
class GatewayStoreTest : public ::testing::Test
{
protected:
    // A failed ASSERT_TRUE leaves only this helper; the test that called it records the failure
    // and runs on.
    void SaveFor(const wxString& user, const wxArrayString& gateways)
    {
        m_store.SetUser(user);
        m_store.SetGateways(gateways);
        ASSERT_TRUE(m_store.Save());
    }

    // Loads before reading the list, so a test compares what was stored and not what SetGateways
    // last left in memory.
    wxArrayString LoadFor(const wxString& user)
    {
        m_store.SetUser(user);
        m_store.Load();
        return m_store.GetGateways();
    }

    // The file as the toolkit reads it, bypassing the store.
    std::unique_ptr<wxFileConfig> OpenFile() const
    {
        return std::make_unique<wxFileConfig>("Corvane", wxString(), m_config.ConfigFile("Corvane"),
                                              wxString(), wxCONFIG_USE_LOCAL_FILE);
    }

    // Declared before the store, so it is constructed first and destroyed last.
    TestingSupport::TempConfigDir m_config;
    GatewayStore m_store;
};

TEST_F(GatewayStoreTest, WritesFourKeysUnderTheUsersGroup)
{
    SaveFor("alice", List({ "gw.one", "gw.two", "gw.three" }));

    const auto file = OpenFile();
    EXPECT_EQ("gw.one", file->Read("/Controls/alice/gateway1", "missing"));
    EXPECT_EQ("gw.two", file->Read("/Controls/alice/gateway2", "missing"));
    EXPECT_EQ("gw.three", file->Read("/Controls/alice/gateway3", "missing"));
    // The unused fourth key is written as an empty entry: an absent key would read as "missing",
    // and the count below would be 3.
    EXPECT_EQ("", file->Read("/Controls/alice/gateway4", "missing"));
    file->SetPath("/Controls/alice");
    EXPECT_EQ(4u, file->GetNumberOfEntries());
}

TEST_F(GatewayStoreTest, FiveEntriesStoreFour)
{
    // The fifth name is dropped without making the save fail, since SaveFor asserts success.
    SaveFor("alice", List({ "a", "b", "c", "d", "e" }));
    EXPECT_EQ(List({ "a", "b", "c", "d" }), LoadFor("alice"));
}

TEST_F(GatewayStoreTest, AnEmptyListReplacesAStoredOne)
{
    SaveFor("alice", List({ "a", "b", "c" }));
    SaveFor("alice", wxArrayString());
    const auto file = OpenFile();
    // The three old names must be overwritten with empty entries; if the keys were merely left
    // alone, the next load would bring them back.
    for ( int n = 1; n <= 4; ++n )
        EXPECT_EQ("", file->Read(wxString::Format("/Controls/alice/gateway%d", n), "missing"));
    EXPECT_TRUE(LoadFor("alice").empty());
}

TEST_F(GatewayStoreTest, LoadingFollowsTheKeysWithoutGapsAndReplacesTheList)
{
    {
        // Only gateway1 and gateway3 exist, written in reverse. The result must follow the key
        // numbers, with "third" moving up to second place. The block closes this file object
        // before the store reads.
        const auto file = OpenFile();
        file->Write("/Controls/alice/gateway3", "third");
        file->Write("/Controls/alice/gateway1", "first");
        ASSERT_TRUE(file->Flush());
    }
    m_store.SetGateways(List({ "stale" }));
    EXPECT_EQ(List({ "first", "third" }), LoadFor("alice"));
    // A second load must give the same two names, which would be four if loading appended to the
    // list.
    EXPECT_EQ(List({ "first", "third" }), LoadFor("alice"));
}

TEST_F(GatewayStoreTest, AnotherUserSeesNothing)
{
    SaveFor("alice", List({ "a" }));
    EXPECT_TRUE(LoadFor("bob").empty());
    // Loading for bob leaves the store with an empty list, so this also shows that alice's entries
    // are still in the file.
    EXPECT_EQ(List({ "a" }), LoadFor("alice"));
}

TEST_F(GatewayStoreTest, AnEmptyUserUsesTheControlsGroupItself)
{
    // Without a user there is no group level for one, and the keys lie directly below /Controls.
    SaveFor("", List({ "x" }));
    EXPECT_EQ("x", OpenFile()->Read("/Controls/gateway1", "missing"));
    EXPECT_EQ(List({ "x" }), LoadFor(""));
}

TEST_F(GatewayStoreTest, NamesOfAnyLengthAreKeptWhole)
{
    const wxString user(wxUniChar('u'), 1000);
    // The final "!" differs from the 5000 characters before it, so a name cut short anywhere is
    // noticed.
    const wxString gateway = wxString(wxUniChar('g'), 5000) + "!";
    wxArrayString gateways;
    gateways.Add(gateway);
    SaveFor(user, gateways);
    EXPECT_EQ(gateways, LoadFor(user));
}

TEST_F(GatewayStoreTest, OrdinaryHandlesKeepTheirKey)
{
    // Punctuation, a non-ASCII letter and dots within a name need no escaping, so the group name
    // is the handle itself. Three dots are an ordinary name too, unlike the "." and ".." among the
    // hostile handles below.
    for ( const char* handle : { "alice", "live:john.smith_1-2,x", "j\xc3\xb6rg@example.com", "...",
                                 "a.b" } )
    {
        const wxString user = wxString::FromUTF8(handle);
        EXPECT_EQ("/Controls/" + user, GatewayGroupOf(user));
        SaveFor(user, List({ "gw" }));
        EXPECT_EQ("gw", OpenFile()->Read("/Controls/" + user + "/gateway1", "missing")) << handle;
    }
}

TEST_F(GatewayStoreTest, CreatesTheFolderOfTheFile)
{
    // None of the three nested folders exists, so saving has to create the whole chain.
    const wxString nested = m_config.Path() + "/not/there/yet";
    wxSetEnv("XDG_CONFIG_HOME", nested);
    SaveFor("alice", List({ "a" }));
    EXPECT_TRUE(wxFileExists(nested + "/Corvane.conf"));
    EXPECT_EQ(List({ "a" }), LoadFor("alice"));
    // The variable applies to the whole process, so it is pointed back at the folder of the
    // fixture.
    wxSetEnv("XDG_CONFIG_HOME", m_config.Path());
}

TEST_F(GatewayStoreTest, AFileThatCannotBeWrittenIsReported)
{
    TestingSupport::MessageBoxRecorder boxes;
    // A plain file where the folder should be makes saving fail whatever rights the user running
    // the test has.
    const wxString notAFolder = m_config.Path() + "/plain-file";
    ASSERT_TRUE(wxFFile(notAFolder, "w").IsOpened());
    wxSetEnv("XDG_CONFIG_HOME", notAFolder);

    m_store.SetUser("alice");
    m_store.SetGateways(List({ "a" }));
    EXPECT_FALSE(m_store.Save());
    ASSERT_EQ(1u, boxes.Count());
    EXPECT_EQ("The gateway list could not be saved in " + notAFolder + "/Corvane.conf...",
              boxes.Boxes()[0].message);
    EXPECT_EQ("Message", boxes.Boxes()[0].caption);

    // A commit that cannot be saved is told the same way and keeps the list.
    EXPECT_FALSE(m_store.Commit(List({ "b" })));
    ASSERT_EQ(2u, boxes.Count());
    EXPECT_EQ(boxes.Boxes()[0].message, boxes.Boxes()[1].message);
    // "a" was set with SetGateways and stays although its save failed; "b" came through Commit,
    // which takes over a list only once it is saved.
    EXPECT_EQ(List({ "a" }), m_store.GetGateways());
    wxSetEnv("XDG_CONFIG_HOME", m_config.Path());
}

TEST_F(GatewayStoreTest, ADamagedFileStillGivesItsGateways)
{
    SaveFor("alice", List({ "a", "b" }));
    wxString text;
    ASSERT_TRUE(wxFFile(m_config.ConfigFile("Corvane")).ReadAll(&text));
    // Lines that are no configuration, one of them an entry without a name.
    const std::string damaged = "\x01\x02 garbage = = \n[broken\n" + text.utf8_string()
                                + "\n]]]\n=novalue\n\xff\xfe\n";
    {
        // Written in binary mode as raw bytes, because the last line is not valid UTF-8 and must
        // reach the file unchanged.
        wxFFile out(m_config.ConfigFile("Corvane"), "wb");
        ASSERT_EQ(damaged.size(), out.Write(damaged.data(), damaged.size()));
    }

    TestingSupport::MessageBoxRecorder boxes;
    EXPECT_EQ(List({ "a", "b" }), LoadFor("alice"));
    // Saving over the damaged file has to work as well, and the new list must win over the two old
    // names.
    SaveFor("alice", List({ "c" }));
    EXPECT_EQ(List({ "c" }), LoadFor("alice"));

    // One notice for the whole run, however often the list is read again.
    ASSERT_EQ(1u, boxes.Count());
    EXPECT_TRUE(boxes.Boxes()[0].message.StartsWith(
        "Some lines of the configuration file " + m_config.ConfigFile("Corvane")
        + " cannot be read and were skipped")) << boxes.Boxes()[0].message;
}

TEST_F(GatewayStoreTest, TheNoticeNamesTheSkippedLines)
{
    SaveFor("alice", List({ "a" }));
    wxString text;
    ASSERT_TRUE(wxFFile(m_config.ConfigFile("Corvane")).ReadAll(&text));
    const size_t lines = text.Trim().Freq('\n') + 1;
    {
        wxFFile out(m_config.ConfigFile("Corvane"), "w");
        ASSERT_TRUE(out.Write("no entry here\n" + text + "\nnor here\n"));
    }
    TestingSupport::MessageBoxRecorder boxes;
    EXPECT_EQ(List({ "a" }), LoadFor("alice"));
    ASSERT_EQ(1u, boxes.Count());
    EXPECT_EQ(wxString::Format("Some lines of the configuration file %s cannot be read and were "
                               "skipped (lines 1, %zu); the rest of the file is used.",
                               m_config.ConfigFile("Corvane"), lines + 2),
              boxes.Boxes()[0].message);
}

TEST_F(GatewayStoreTest, ACommitIsSavedAndHeld)
{
    SaveFor("alice", List({ "a" }));
    EXPECT_TRUE(m_store.Commit(List({ "b", "c" })));
    EXPECT_EQ(List({ "b", "c" }), m_store.GetGateways());
    // A separate store has nothing in memory, so its list can only come from the saved file.
    GatewayStore reader;
    reader.SetUser("alice");
    reader.Load();
    EXPECT_EQ(List({ "b", "c" }), reader.GetGateways());
}

// Handles name contacts whatever the case of their local part and domain, and
// whatever the resource.
TEST_F(GatewayStoreTest, HandlesDifferingOnlyInCaseAreOneGateway)
{
    m_store.SetGateways(List({ "Gw", "cam@Example.ORG" }));
    struct Case
    {
        const char* handle;
        bool gateway;
    };
    // Case and the resource "/box" are ignored, but the rest must match in full: "g" and "gw2" are
    // no match for "Gw", nor is another domain, and an empty handle matches nothing.
    for ( const Case& c : { Case{ "Gw", true }, Case{ "gw", true }, Case{ "GW", true },
                            Case{ "cam@example.org", true }, Case{ "CAM@example.org/box", true },
                            Case{ "gw2", false }, Case{ "g", false }, Case{ "", false },
                            Case{ "cam@example.net", false } } )
        EXPECT_EQ(c.gateway, m_store.IsGateway(c.handle)) << c.handle;

    // Already present in another case, so nothing is added and the stored spelling stays.
    m_store.Add("gW");
    EXPECT_EQ(List({ "Gw", "cam@Example.ORG" }), m_store.GetGateways());
    m_store.SetGateways(List({ "Gw", "x", "gw" }));
    // Removes each entry that matches, here both "Gw" and "gw".
    m_store.Remove("GW");
    EXPECT_EQ(List({ "x" }), m_store.GetGateways());
    m_store.Add("Y");
    EXPECT_EQ(List({ "x", "Y" }), m_store.GetGateways());
}

// Adds a handle as the test parameter to the store and helpers of the base fixture.
class HostileHandleTest : public GatewayStoreTest, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(HostileHandleTest, StaysInsideItsOwnGroup)
{
    const wxString hostile = wxString::FromUTF8(GetParam());
    // Saved first, so a hostile handle such as "../bob" that was followed as a path would
    // overwrite this entry and show up below.
    SaveFor("bob", List({ "bob.gw" }));
    SaveFor(hostile, List({ "evil" }));

    EXPECT_EQ(List({ "evil" }), LoadFor(hostile));
    EXPECT_EQ(List({ "bob.gw" }), LoadFor("bob"));

    // One group per user directly below /Controls, nothing anywhere else.
    const wxString component = GatewayGroupOf(hostile).Mid(wxStrlen("/Controls/"));
    // Without a slash the name is a single level, so the group lies directly below /Controls.
    EXPECT_EQ(wxNOT_FOUND, component.Find('/'));
    const auto file = OpenFile();
    // The argument false counts the top level only: there must be one group, /Controls, and no
    // loose entries.
    EXPECT_EQ(1u, file->GetNumberOfGroups(false));
    EXPECT_EQ(0u, file->GetNumberOfEntries(false));
    file->SetPath("/Controls");
    EXPECT_EQ(0u, file->GetNumberOfEntries(false));
    std::set<wxString> groups;
    wxString group;
    long cookie = 0;
    for ( bool more = file->GetFirstGroup(group, cookie); more; more = file->GetNextGroup(group, cookie) )
        groups.insert(group);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ((std::set<wxString>{ "bob", component }), groups);
}

// Covers relative and absolute paths, characters with a meaning in the file format, text that
// already looks escaped, and spaces, tabs and quotes that a reader might strip or change.
INSTANTIATE_TEST_SUITE_P(Handles, HostileHandleTest, ::testing::Values(
    "..", ".", "../bob", "bob/../bob", "/bob", "bob/", "a/b", "x/../../y", "[Controls]",
    "a]\n[b", "a\nb=c", "a=b", "%2F", "#x;y", " padded ", "\\", "a\tb", "\"q\""));

TEST_F(GatewayStoreTest, EscapedHandlesDoNotCollide)
{
    // If a slash were stored as "%2F" and the percent sign left as it is, the first two users
    // would share a group. All three are saved before the first is loaded, so a shared group would
    // show the wrong list.
    SaveFor("/", List({ "slash" }));
    SaveFor("%2F", List({ "percent" }));
    SaveFor("%252F", List({ "double" }));
    EXPECT_EQ(List({ "slash" }), LoadFor("/"));
    EXPECT_EQ(List({ "percent" }), LoadFor("%2F"));
    EXPECT_EQ(List({ "double" }), LoadFor("%252F"));
}

} // anonymous namespace
