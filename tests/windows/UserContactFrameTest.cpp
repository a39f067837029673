// The user-contact window against the simulated messaging client, with real
// clicks on its rows and buttons: what the list shows, how clicks edit the
// gateway list, and what each way of closing keeps.

#include "ContactWindowFixture.h"

#include "app/GatewayStore.h"
#include "panel/ContactWindowSession.h"
#include "skin/SkinButton.h"
#include "skin/SkinDocument.h"
#include "messaging/sim/SimClient.h"
#include "support/Clicks.h"
#include "support/EventCounter.h"
#include "support/EventLoop.h"
#include "thumbnail/ThumbnailCtrl.h"
#include "thumbnail/UsercontactThumbnailItem.h"
#include "windows/UserContactSkinFrame.h"
#include "windows/UsercontactSkinPanel.h"

#include <wx/weakref.h>

#include <wx/ffile.h>
#include <wx/utils.h>

#include <algorithm>
#include <map>
#include <memory>

using namespace ContactFixture;
using TestingSupport::CentreOf;
using TestingSupport::ClickAt;
using TestingSupport::RunLoopUntil;

namespace
{

// Compared in full with the recorded message box, so a new wording in the window has to be
// repeated here.
const char* const TooManyGateways = "It only supports four Gateway Skype accounts";

// Two contacts more than the limit of four gateways, so there is one to refuse and one to spare.
// Names and handles sort alike, which makes rows 0 to 5 the handles a to f. The tests address
// contacts by row number, so a contact added here must keep that order.
std::vector<SimContact> SixContacts()
{
    return { { "a", "Ann", "", 1 }, { "b", "Ben", "", 1 }, { "c", "Cid", "", 2 },
             { "d", "Dan", "", 0 }, { "e", "Eve", "", 4 }, { "f", "Fay", "", 1 } };
}

bool SameImage(const wxImage& a, const wxImage& b)
{
    // The sizes are compared first because std::equal reads as many bytes from b as a has, three
    // for each pixel. An image that is not valid equals nothing, not even another invalid one.
    return a.IsOk() && b.IsOk() && a.GetSize() == b.GetSize()
        && std::equal(a.GetData(), a.GetData() + a.GetWidth() * a.GetHeight() * 3, b.GetData());
}

std::vector<wxString> Handles(std::initializer_list<const char*> handles)
{
    // Built from the iterators, because the elements are C strings and each has to be converted to
    // a wxString. The result is compared in row order with the marked rows, while List gives the
    // array type of the gateway lists.
    return std::vector<wxString>(handles.begin(), handles.end());
}

// The gateways as the window's marks have made them so far.
const wxArrayString& Edited(const UserContactSkinFrame& frame)
{
    // A reference and not a copy: read it only while the window is open, and read it again after
    // each click.
    return frame.GetEditedGateways().GetGateways();
}

} // anonymous namespace

// The shown name is the display name, else the full name, else the handle: "carol" has no display
// name and is listed as "Carol Full", "no.names" under its handle. Ordering by code units puts
// capitals before small letters, so "Carol Full" comes before "alice".
TEST_F(ContactWindowTest, ListsEveryContactByItsShownNameInUtf16Order)
{
    // One contact has the handle "alice.k" and another is shown as "Alice", so a mark that went by
    // name instead of by handle would be noticed.
    StoreGateways({ "alice.k" });
    UserContactSkinFrame* frame = OpenWith({
        { "bob.b", "bob", "Bob Brown", 1 },
        { "alice.k", "alice", "", 2 },
        { "alice.a", "Alice", "Alice A", 4 },
        { "carol", "", "Carol Full", 5 },
        { "no.names", "", "", 1 },
        { "ali", "Ali", "", 1 },
        // Above U+FFFF a name starts with a surrogate, below U+FF21.
        { "smile", wxString::FromUTF8("\xF0\x9F\x98\x80"), "", 1 },
        { "wide.a", wxString::FromUTF8("\xEF\xBC\xA1"), "", 1 },
    });

    // U+1F600 starts with the unit D83D in UTF-16 and so comes before U+FF21, although its code
    // point is the larger one. Comparing whole code points would swap the last two names.
    const std::vector<wxString> expected = { "Ali", "Alice", "Carol Full", "alice", "bob",
                                             "no.names", wxString::FromUTF8("\xF0\x9F\x98\x80"),
                                             wxString::FromUTF8("\xEF\xBC\xA1") };
    EXPECT_EQ(expected, RowNames(*frame));
    EXPECT_EQ(Handles({ "alice.k" }), MarkedHandles(*frame));
    EXPECT_EQ(List({ "alice.k" }), Edited(*frame));

    // The records follow the rows and hold each contact.
    const std::vector<ContactRecord>& contacts = frame->GetPanel()->GetContacts();
    // An assertion, since the loop uses one index for the expected names, the records and the
    // rows.
    ASSERT_EQ(expected.size(), contacts.size());
    for ( size_t row = 0; row < contacts.size(); ++row )
    {
        EXPECT_EQ(expected[row], contacts[row].m_name);
        EXPECT_EQ(Row(*frame, static_cast<int>(row))->GetHandle(), contacts[row].m_handle);
        // Stops the test before the next line would follow a null pointer.
        ASSERT_TRUE(contacts[row].m_user);
        EXPECT_EQ(contacts[row].m_handle, contacts[row].m_user->Handle());
    }
    EXPECT_EQ(0u, m_boxes.Count());
}

TEST_F(ContactWindowTest, StatusNumbersChooseTheStatusPicture)
{
    // The numbers 1 to 5 have pictures of their own. 0 and the numbers just outside the range, -1
    // and 6, share picture 0.
    const std::map<int, int> pictureOfStatus = { { -1, 0 }, { 0, 0 }, { 1, 1 }, { 2, 2 },
                                                 { 3, 3 }, { 4, 4 }, { 5, 5 }, { 6, 0 } };
    std::vector<SimContact> contacts;
    // The status number also serves as the handle, and both names are empty. The loop below can
    // therefore tell which status a row stands for, in whatever order the list sorts them.
    for ( const auto& [status, picture] : pictureOfStatus )
        contacts.push_back({ wxString::Format("%d", status), "", "", status });
    UserContactSkinFrame* frame = OpenWith(contacts);

    // Without this check a contact missing from the list would go unnoticed, as the loop visits
    // only the rows that are there.
    ASSERT_EQ(static_cast<int>(pictureOfStatus.size()),
              frame->GetPanel()->GetThumbnails()->GetCount());
    for ( int row = 0; row < frame->GetPanel()->GetThumbnails()->GetCount(); ++row )
    {
        long status = 0;
        ASSERT_TRUE(Row(*frame, row)->GetHandle().ToLong(&status));
        EXPECT_EQ(pictureOfStatus.at(static_cast<int>(status)), Row(*frame, row)->GetStatusIndex())
            << "status " << status;
    }
}

TEST_F(ContactWindowTest, ClicksMarkAtMostFourGateways)
{
    UserContactSkinFrame* frame = OpenWith(SixContacts());
    for ( int row = 0; row < 4; ++row )
    {
        ClickAt(CentreOfRow(*frame, row));
        // The click takes effect only when the event loop handles it, so each mark is awaited
        // before the next row is clicked.
        ASSERT_TRUE(RunLoopUntil([&] { return Row(*frame, row)->IsGateway(); }));
    }
    EXPECT_EQ(List({ "a", "b", "c", "d" }), Edited(*frame));

    // A fifth is refused with the message and stays unmarked.
    ClickAt(CentreOfRow(*frame, 4));
    // The box is the sign that the click was handled. Checking the marks without waiting for it
    // would pass even if the click had not arrived yet.
    ASSERT_TRUE(RunLoopUntil([&] { return m_boxes.Count() == 1; }));
    EXPECT_EQ(TooManyGateways, m_boxes.Boxes()[0].message);
    EXPECT_EQ("Message", m_boxes.Boxes()[0].caption);
    EXPECT_EQ(Handles({ "a", "b", "c", "d" }), MarkedHandles(*frame));
    EXPECT_EQ(List({ "a", "b", "c", "d" }), Edited(*frame));

    // Unmarking one makes room for another.
    ClickAt(CentreOfRow(*frame, 1));
    ASSERT_TRUE(RunLoopUntil([&] { return !Row(*frame, 1)->IsGateway(); }));
    EXPECT_EQ(List({ "a", "c", "d" }), Edited(*frame));
    ClickAt(CentreOfRow(*frame, 4));
    ASSERT_TRUE(RunLoopUntil([&] { return Row(*frame, 4)->IsGateway(); }));
    // With b gone three gateways are left, so e is the fourth and is accepted. It goes to the end
    // of the list.
    EXPECT_EQ(List({ "a", "c", "d", "e" }), Edited(*frame));
    EXPECT_EQ(Handles({ "a", "c", "d", "e" }), MarkedHandles(*frame));
    // Still the one box of the refused click: neither unmarking b nor marking e brought another.
    EXPECT_EQ(1u, m_boxes.Count());

    // Nothing is stored or committed before OK.
    EXPECT_TRUE(StoredGateways().empty());
    EXPECT_TRUE(m_gateways.GetGateways().empty());
}

// A list stored twice over (the store does not reject that) must not keep an
// unmarked contact as a gateway.
TEST_F(ContactWindowTest, UnmarkingRemovesEveryCopyOfTheHandle)
{
    // Two entries but one contact, so one row is marked.
    StoreGateways({ "b", "b" });
    UserContactSkinFrame* frame = OpenWith(SixContacts());
    ASSERT_EQ(Handles({ "b" }), MarkedHandles(*frame));
    ClickAt(CentreOfRow(*frame, 1));
    ASSERT_TRUE(RunLoopUntil([&] { return !Row(*frame, 1)->IsGateway(); }));
    // Removing just the first match would leave { "b" } here while the row shows no mark.
    EXPECT_TRUE(Edited(*frame).empty());
}

TEST_F(ContactWindowTest, TheScreenShowsEveryChangeOfAMarkAndNoRefusedOne)
{
    StoreGateways({ "a", "b", "c", "d" });
    UserContactSkinFrame* frame = OpenWith(SixContacts());
    // Row 0 is a stored gateway and row 5 is not, so these two pictures serve as the patterns for
    // the rest of the test. The comparisons are exact to the pixel and rely on a mark looking the
    // same in whichever row it is.
    const wxImage marked = ScreenOfMark(*frame, 0);
    const wxImage unmarked = ScreenOfMark(*frame, 5);
    // If the two patterns were equal, the comparisons below would prove nothing.
    ASSERT_FALSE(SameImage(marked, unmarked));

    // The list repaints after the click, and shows no mark then.
    TestingSupport::EventCounter paints(*frame->GetPanel()->GetThumbnails(), wxEVT_PAINT);
    ClickAt(CentreOfRow(*frame, 4));
    // The box alone is not enough: until the list has painted again, the screen still shows the
    // row as it was before the click, and a mark drawn by mistake would be missed.
    ASSERT_TRUE(RunLoopUntil([&] { return m_boxes.Count() == 1 && paints.Count() > 0; }));
    EXPECT_TRUE(SameImage(unmarked, ScreenOfMark(*frame, 4)));

    // Unmarking row 0 also makes the room that row 5 needs, since four gateways are stored.
    ClickAt(CentreOfRow(*frame, 0));
    EXPECT_TRUE(RunLoopUntil([&] { return SameImage(unmarked, ScreenOfMark(*frame, 0)); }));
    ClickAt(CentreOfRow(*frame, 5));
    EXPECT_TRUE(RunLoopUntil([&] { return SameImage(marked, ScreenOfMark(*frame, 5)); }));
    // Again on the row that is selected already: only the mark changes.
    ClickAt(CentreOfRow(*frame, 5));
    EXPECT_TRUE(RunLoopUntil([&] { return SameImage(unmarked, ScreenOfMark(*frame, 5)); }));
    // a was unmarked, and f was marked and unmarked again, which leaves the other three in their
    // stored order.
    EXPECT_EQ(List({ "b", "c", "d" }), Edited(*frame));
}

TEST_F(ContactWindowTest, OkStoresTheMarkedContactsAndClosesOnce)
{
    StoreGateways({ "a", "gone.gateway" });
    UserContactSkinFrame* frame = OpenWith(SixContacts());
    // A gateway that is no longer a contact leaves the window's list only.
    EXPECT_EQ(List({ "a" }), Edited(*frame));
    EXPECT_EQ(List({ "a", "gone.gateway" }), m_gateways.GetGateways());
    EXPECT_EQ(List({ "a", "gone.gateway" }), StoredGateways());

    ClickAt(CentreOfRow(*frame, 2));
    ASSERT_TRUE(RunLoopUntil([&] { return Row(*frame, 2)->IsGateway(); }));
    // Button 0 belongs to state 0, the state the group opens in, and it is the one that carries
    // the command id.
    ClickAt(CentreOf(*frame->GetOkButton().GetButton(0)));

    // The window can notify only while it exists.
    ASSERT_TRUE(WaitUntilClosed());
    EXPECT_EQ(1, m_owner->Notifications());
    // OK writes the window's own list, so "gone.gateway", dropped when the window opened, now
    // leaves the store too.
    EXPECT_EQ(List({ "a", "c" }), StoredGateways());
    EXPECT_EQ(List({ "a", "c" }), m_gateways.GetGateways());
    EXPECT_EQ(0u, m_boxes.Count());
}

TEST_F(ContactWindowTest, CancelTheCloseBoxAndTheWindowMenuKeepTheStoredList)
{
    enum Way { CancelButton, CloseBox, WindowMenu };
    for ( Way way : { CancelButton, CloseBox, WindowMenu } )
    {
        SCOPED_TRACE(way);
        StoreGateways({ "a", "gone.gateway" });
        // The owner counts on through the three passes, so each pass expects one more than it
        // found.
        const int notifications = m_owner->Notifications();
        UserContactSkinFrame* frame = OpenWith(SixContacts());
        EXPECT_EQ(List({ "a" }), Edited(*frame));
        ClickAt(CentreOfRow(*frame, 5));
        ASSERT_TRUE(RunLoopUntil([&] { return Row(*frame, 5)->IsGateway(); }));
        EXPECT_EQ(List({ "a", "f" }), Edited(*frame));
        // The mark on f is in the window's list only. The shared list still has the gateway that
        // the window has dropped.
        EXPECT_EQ(List({ "a", "gone.gateway" }), m_gateways.GetGateways());

        if ( way == CancelButton )
        {
            ClickAt(CentreOf(*frame->GetCancelButton().GetButton(0)));
        }
        else if ( way == CloseBox )
        {
            ASSERT_TRUE(frame->GetCloseBox());
            ClickAt(CentreOf(*frame->GetCloseBox()));
        }
        else
        {
            // Hands the window the command its menu would send, without a click. ProcessEvent runs
            // the handlers before it returns.
            wxCommandEvent close(wxEVT_MENU, wxID_CLOSE_FRAME);
            frame->GetEventHandler()->ProcessEvent(close);
        }

        ASSERT_TRUE(WaitUntilClosed());
        EXPECT_EQ(notifications + 1, m_owner->Notifications());
        // Both differences must be gone: the mark on f is not stored, and "gone.gateway", missing
        // from the window's list, is not lost.
        EXPECT_EQ(List({ "a", "gone.gateway" }), StoredGateways());
        EXPECT_EQ(List({ "a", "gone.gateway" }), m_gateways.GetGateways());
    }
    EXPECT_EQ(0u, m_boxes.Count());
}

// The window alone, without the panel's session, which reloads the store
// after every close: only OK changes the store.
TEST_F(ContactWindowTest, CancelLeavesTheStoreUntouchedWhileOkCommitsTheEdit)
{
    for ( const bool ok : { false, true } )
    {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        // Stored again in each pass, so that both ways of closing start from the same single
        // gateway.
        StoreGateways({ "a" });
        m_connection = std::make_unique<SimulatedConnection>(m_owner, ContactsScenario(SixContacts()),
                                                             m_gateways);
        auto skin = std::make_shared<wxSkinDocument>();
        ASSERT_TRUE(skin->LoadSkin(ContactSkinFile));
        // The weak reference turns null when the window is destroyed, which is what the wait after
        // the click looks for. A plain pointer would be left dangling. It is also null if the cast
        // fails, which the next assertion catches.
        wxWeakRef<UserContactSkinFrame> frame = dynamic_cast<UserContactSkinFrame*>(
            NewUserContactWindow(m_connection->Get(), m_gateways, skin, m_owner));
        ASSERT_TRUE(frame);
        ShowAndWait(*frame);

        ClickAt(CentreOfRow(*frame, 2));
        ASSERT_TRUE(RunLoopUntil([&] { return Row(*frame, 2)->IsGateway(); }));
        EXPECT_EQ(List({ "a", "c" }), Edited(*frame));
        // The window edits a list of its own, so the mark on c does not reach the shared one
        // before OK.
        EXPECT_EQ(List({ "a" }), m_gateways.GetGateways());

        const MyStateButton& button = ok ? frame->GetOkButton() : frame->GetCancelButton();
        ClickAt(CentreOf(*button.GetButton(0)));
        ASSERT_TRUE(RunLoopUntil([&] { return !frame; }));
        const wxArrayString expected = ok ? List({ "a", "c" }) : List({ "a" });
        // The list in memory and the one in the store are both checked, so a commit that reached
        // only one of them would fail.
        EXPECT_EQ(expected, m_gateways.GetGateways());
        EXPECT_EQ(expected, StoredGateways());
    }
    EXPECT_EQ(0u, m_boxes.Count());
}

// Stored in other letters than the contacts sign in with, gateways are
// those contacts: marked, kept, unmarked and counted as such.
TEST_F(ContactWindowTest, HandlesDifferingOnlyInCaseAreOneGateway)
{
    StoreGateways({ "A", "B", "c", "D" });
    UserContactSkinFrame* frame = OpenWith(SixContacts());
    EXPECT_EQ(Handles({ "a", "b", "c", "d" }), MarkedHandles(*frame));
    // Handles are matched without regard to case, but the list keeps the spelling that was stored
    // and does not take over the contact's.
    EXPECT_EQ(List({ "A", "B", "c", "D" }), Edited(*frame));

    // Four are chosen already: a fifth is refused.
    ClickAt(CentreOfRow(*frame, 4));
    ASSERT_TRUE(RunLoopUntil([&] { return m_boxes.Count() == 1; }));
    EXPECT_EQ(TooManyGateways, m_boxes.Boxes()[0].message);
    EXPECT_FALSE(Row(*frame, 4)->IsGateway());

    ClickAt(CentreOfRow(*frame, 0));
    ASSERT_TRUE(RunLoopUntil([&] { return !Row(*frame, 0)->IsGateway(); }));
    // The row's handle is "a" and the stored entry "A". Removing by exact comparison would leave
    // the entry in the list.
    EXPECT_EQ(List({ "B", "c", "D" }), Edited(*frame));
    ClickAt(CentreOf(*frame->GetOkButton().GetButton(0)));
    ASSERT_TRUE(WaitUntilClosed());
    EXPECT_EQ(List({ "B", "c", "D" }), StoredGateways());
    EXPECT_EQ(List({ "B", "c", "D" }), m_gateways.GetGateways());
}

TEST_F(ContactWindowTest, AUserWithoutContactsGetsAnEmptyListAndNoGateways)
{
    // Here the contact list was read and is empty, so neither gateway is a contact any more and
    // both are dropped. The next test has no client to ask and keeps them.
    StoreGateways({ "a", "b" });
    UserContactSkinFrame* frame = OpenWith({});
    EXPECT_EQ(0, frame->GetPanel()->GetThumbnails()->GetCount());
    EXPECT_TRUE(Edited(*frame).empty());

    ClickAt(CentreOf(*frame->GetOkButton().GetButton(0)));
    ASSERT_TRUE(WaitUntilClosed());
    EXPECT_TRUE(StoredGateways().empty());
}

TEST_F(ContactWindowTest, WithoutAClientTheListIsEmptyAndOkKeepsTheGateways)
{
    StoreGateways({ "a", "b" });
    std::unique_ptr<MessagingConnection> connection = ConnectionWithoutClient(m_owner);
    ASSERT_FALSE(connection->GetClient());
    // Forgets the boxes recorded while the connection was made, so that the count at the end
    // covers the window alone.
    m_boxes.Reset();

    UserContactSkinFrame* frame = OpenOn(connection.get());
    EXPECT_EQ(0, frame->GetPanel()->GetThumbnails()->GetCount());
    // An empty list says nothing about the gateways when there was no client to read it from, so
    // none is dropped and OK writes back the same two.
    EXPECT_EQ(List({ "a", "b" }), Edited(*frame));

    ClickAt(CentreOf(*frame->GetOkButton().GetButton(0)));
    ASSERT_TRUE(WaitUntilClosed());
    EXPECT_EQ(List({ "a", "b" }), StoredGateways());
    EXPECT_EQ(0u, m_boxes.Count());
}

// A client that fails in the middle of the contact list: the contacts read
// so far are listed and usable, nothing is said, and the gateways stay as
// they were, since the missing contacts may well include them.
TEST_F(ContactWindowTest, AFillThatFailsHalfWayKeepsWhatWasRead)
{
    // The simulated operation that fails, the number of its calls that succeed first, and the rows
    // expected in the window.
    struct Case
    {
        const char* operation;
        int after;
        std::vector<wxString> rows;
    };
    // The client gives the contacts in the order zed, amy, kim, bob. With two successful Item
    // calls zed and amy are read, and sorted they become "Amy", "Zed". With three successful
    // DisplayName calls kim is added and only bob is missing.
    const Case cases[] = {
        { "IMessagingClient.Friends", 0, {} },
        { "IUserCollection.Count", 0, {} },
        { "IUserCollection.Item", 2, { "Amy", "Zed" } },
        { "IUser.DisplayName", 3, { "Amy", "Kim", "Zed" } },
        { "IUser.Handle", 1, { "Zed" } },
        // Contacts whose status cannot be read are all there, shown offline.
        { "IUser.OnlineStatus", 0, { "Amy", "Bob", "Kim", "Zed" } },
    };
    for ( const Case& test : cases )
    {
        SCOPED_TRACE(test.operation);
        // Stored in another order than the rows have, so a list rebuilt from the rows would show
        // as a difference.
        StoreGateways({ "bob", "amy" });
        SimScenario scenario = ContactsScenario({ { "zed", "Zed", "", 1 }, { "amy", "Amy", "", 2 },
                                                  { "kim", "Kim", "", 1 }, { "bob", "Bob", "", 1 } });
        scenario.faults = { { test.operation, test.after, -1 } };
        m_connection = std::make_unique<SimulatedConnection>(m_owner, scenario, m_gateways);
        UserContactSkinFrame* frame = OpenOn(m_connection->Get());

        EXPECT_EQ(test.rows, RowNames(*frame));
        // Holds even where bob or amy was not read: a list that broke off cannot prove that a
        // gateway is no longer a contact.
        EXPECT_EQ(List({ "bob", "amy" }), Edited(*frame));
        for ( int row = 0; row < static_cast<int>(test.rows.size()); ++row )
        {
            // A row is marked exactly when its handle is one of the two stored gateways.
            EXPECT_EQ(Row(*frame, row)->GetHandle() == "amy" || Row(*frame, row)->GetHandle() == "bob",
                      Row(*frame, row)->IsGateway());
        }
        if ( !test.rows.empty() )
        {
            // The last row is "Zed" in each case that has rows. It is not a stored gateway, and
            // with two stored there is room for it, so one click must mark it.
            const int last = static_cast<int>(test.rows.size()) - 1;
            ClickAt(CentreOfRow(*frame, last));
            EXPECT_TRUE(RunLoopUntil([&] { return Row(*frame, last)->IsGateway(); }));
        }
        // Cancel, so the mark just made does not reach the store that is checked next.
        ClickAt(CentreOf(*frame->GetCancelButton().GetButton(0)));
        ASSERT_TRUE(WaitUntilClosed());
        EXPECT_EQ(List({ "bob", "amy" }), StoredGateways());
    }
    EXPECT_EQ(0u, m_boxes.Count());
}

TEST_F(ContactWindowTest, OkThatCannotStoreTheListKeepsTheWindowOpen)
{
    UserContactSkinFrame* frame = OpenWith(SixContacts());
    ClickAt(CentreOfRow(*frame, 0));
    ASSERT_TRUE(RunLoopUntil([&] { return Row(*frame, 0)->IsGateway(); }));

    // A plain file stands where the configuration folder should be, so no file can be created
    // below it and saving fails.
    const wxString notAFolder = m_config.Path() + "/plain-file";
    // The temporary object creates the file and closes it again at the end of the statement.
    ASSERT_TRUE(wxFFile(notAFolder, "w").IsOpened());
    wxSetEnv("XDG_CONFIG_HOME", notAFolder);
    ClickAt(CentreOf(*frame->GetOkButton().GetButton(0)));
    ASSERT_TRUE(RunLoopUntil([&] { return m_boxes.Count() == 1; }));
    EXPECT_EQ("The gateway list could not be saved in " + notAFolder + "/Corvane.conf...",
              m_boxes.Boxes()[0].message);
    // A close would have hidden the window at once.
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(0, m_owner->Notifications());
    // The failed save loses nothing: the edit is still in the window for another try, and the
    // shared list has not taken it over.
    EXPECT_EQ(List({ "a" }), Edited(*frame));
    EXPECT_TRUE(m_gateways.GetGateways().empty());

    // With the folder back in place, the same window must be able to save with a second click on
    // OK.
    wxSetEnv("XDG_CONFIG_HOME", m_config.Path());
    ClickAt(CentreOf(*frame->GetOkButton().GetButton(0)));
    ASSERT_TRUE(WaitUntilClosed());
    EXPECT_EQ(List({ "a" }), StoredGateways());
}

TEST_F(ContactWindowTest, TheSkinPlacesTheListAndTheButtons)
{
    UserContactSkinFrame* frame = OpenWith(SixContacts());
    EXPECT_EQ("VantorVideo Gateways", frame->GetTitle());
    // The list leaves 10 pixels on either side (10 + 276 + 10 = 296). It ends at 50 + 370 = 420,
    // 10 pixels above the buttons.
    EXPECT_EQ(wxSize(296, 468), frame->GetClientSize());

    UsercontactSkinPanel* panel = frame->GetPanel();
    EXPECT_EQ(wxRect(10, 50, 276, 370), panel->GetRect());
    wxThumbnailCtrl* list = panel->GetThumbnails();
    EXPECT_EQ(20020, list->GetId());
    EXPECT_EQ(wxSize(276, 370), list->GetSize());
    EXPECT_EQ(wxSize(249, 3), list->GetPictureSize());
    // Only the low byte is compared, because the other bits of the flags hold general window
    // styles such as the border checked next.
    EXPECT_EQ(0xF0, list->GetWindowStyleFlag() & 0xFF);
    EXPECT_TRUE(list->HasFlag(wxBORDER_SUNKEN));

    struct Expected
    {
        // A reference into the window, so the entries are good only while the frame is open, as it
        // is throughout this test.
        const MyStateButton& group;
        wxWindowID id;
        wxPoint position;
        const char* tooltip;
    };
    for ( const Expected& button : { Expected{ frame->GetOkButton(), 20021, wxPoint(110, 430), "OK" },
                                     Expected{ frame->GetCancelButton(), 20022, wxPoint(202, 430), "Cancel" } } )
    {
        EXPECT_EQ(0, button.group.GetState());
        EXPECT_EQ(button.id, button.group.GetButton(0)->GetId());
        // Each state has a button window of its own. They share the position and the tooltip, so a
        // change of state does not move the button.
        for ( int state = 0; state < MyStateButton::StateCount; ++state )
        {
            wxSkinButton* skinned = button.group.GetButton(state);
            EXPECT_EQ(frame, skinned->GetParent());
            EXPECT_EQ(button.position, skinned->GetPosition());
            EXPECT_EQ(button.tooltip, skinned->GetToolTipText());
            EXPECT_TRUE(skinned->GetNormalImage().IsOk());
            if ( state > 0 )
            {
                // Only the button of state 0 has the command id, so looking up a window by that id
                // cannot find one of the other states.
                EXPECT_NE(button.id, skinned->GetId());
            }
        }
    }
}
