#pragma once

// What the contact window tests share: a simulated messaging client with a
// given contact list, an owner window that opens the window with the shipped
// contact skin and takes it back through the control panel's own session, and
// real pointer input.

#include "panel/ContactWindowSession.h"
#include "messaging/MessagingConnection.h"
#include "messaging/sim/SimScenario.h"
#include "support/EventCounter.h"
#include "support/MessageBoxRecorder.h"
#include "support/TempDir.h"

#include <wx/frame.h>
#include <wx/image.h>
#include <wx/weakref.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class SimClient;
class UserContactSkinFrame;
class wxUsercontactThumbnailItem;
class wxWindow;

namespace ContactFixture
{

// A scenario of plain contacts (no gateway devices), attached at once.
SimScenario ContactsScenario(const std::vector<SimContact>& contacts);

// A connection object to a simulated client, attached; faults can be
// injected through Client().
class SimulatedConnection
{
public:
    SimulatedConnection(wxEvtHandler* receiver, const SimScenario& scenario);
    ~SimulatedConnection();

    MessagingConnection* Get() const { return m_connection.get(); }
    SimClient& Client() const { return *m_client; }

private:
    std::shared_ptr<SimClient> m_client;
    std::unique_ptr<MessagingConnection> m_connection;
};

// A connection object for which no client could be created.
std::unique_ptr<MessagingConnection> ConnectionWithoutClient(wxEvtHandler* receiver);

// Plays the control panel's part around the window with the panel's
// session: on the closing notification the session drops the slot-1 skin,
// returns to slot 0, destroys the window and reloads the stored gateway list.
class OwnerFrame : public wxFrame
{
public:
    OwnerFrame();
    ~OwnerFrame() override;

    // Opens the window on connection, shown.
    UserContactSkinFrame* Open(MessagingConnection* connection);
    UserContactSkinFrame* GetContactFrame() const;
    // The closing notifications received.
    int Notifications() const { return m_notifications.Count(); }

private:
    void OnChildFrameClosed(wxCommandEvent& event);

    MessagingConnection* m_connection = nullptr;
    ContactWindowSession m_session;
    TestingSupport::EventCounter m_notifications;
};

// The middle of a row of the contact list, on the screen.
wxPoint CentreOfRow(const UserContactSkinFrame& frame, int row);
void ShowAndWait(wxWindow& window);

// What the screen shows of a row's right end, where its mark is.
wxImage ScreenOfMark(const UserContactSkinFrame& frame, int row);

// The contact list's rows, and the shown names and marks of all of them.
wxUsercontactThumbnailItem* Row(const UserContactSkinFrame& frame, int row);
std::vector<wxString> RowNames(const UserContactSkinFrame& frame);
std::vector<wxString> MarkedHandles(const UserContactSkinFrame& frame);

wxArrayString List(std::initializer_list<const char*> items);
// The stored list of the signed-in user, leaving g_gateways as it was.
wxArrayString StoredGateways();

// The common set-up: an empty configuration store, recorded message boxes,
// the signed-in user "me" and an owner window.
class ContactWindowTest : public ::testing::Test
{
protected:
    ContactWindowTest();
    ~ContactWindowTest() override;

    // Stores the list for "me" and loads it into g_gateways.
    void StoreGateways(std::initializer_list<const char*> handles);
    // Connects to a client with these contacts and opens the window, shown.
    UserContactSkinFrame* OpenWith(const std::vector<SimContact>& contacts);
    UserContactSkinFrame* OpenOn(MessagingConnection* connection);
    // Waits until the window has been destroyed and its owner let go of it.
    bool WaitUntilClosed();

    TestingSupport::TempConfigDir m_config;
    TestingSupport::MessageBoxRecorder m_boxes;
    OwnerFrame* m_owner = nullptr;
    std::unique_ptr<SimulatedConnection> m_connection;
    // The window last opened, null once it is destroyed.
    wxWeakRef<UserContactSkinFrame> m_opened;
};

} // namespace ContactFixture
