#pragma once

// What the contact window tests share: a simulated messaging client with a
// given contact list, an owner window that opens the window with the shipped
// contact skin and takes it back through the control panel's own session, and
// real pointer input.

#include "app/GatewayStore.h"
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

// The shipped contact skin.
extern const wxString ContactSkinFile;

// A scenario of plain contacts (no gateway devices), attached at once.
SimScenario ContactsScenario(const std::vector<SimContact>& contacts);

// A connection object to a simulated client, attached, that hears the
// gateways of gateways as the panel's does; faults can be injected through
// Client().
class SimulatedConnection
{
public:
    SimulatedConnection(wxEvtHandler* receiver, const SimScenario& scenario,
                        const GatewayStore& gateways);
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
// session: on the closing notification the session lets go of the contact
// skin, destroys the window and reloads the stored gateway list into gateways.
class OwnerFrame : public wxFrame
{
public:
    explicit OwnerFrame(GatewayStore& gateways);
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
// The list stored for the user "me".
wxArrayString StoredGateways();

// The common set-up: an empty configuration store, recorded message boxes,
// a gateway store of the signed-in user "me" and an owner window.
class ContactWindowTest : public ::testing::Test
{
protected:
    ContactWindowTest();
    ~ContactWindowTest() override;

    // Stores the list for "me" and loads it into m_gateways.
    void StoreGateways(std::initializer_list<const char*> handles);
    // Connects to a client with these contacts and opens the window, shown.
    UserContactSkinFrame* OpenWith(const std::vector<SimContact>& contacts);
    UserContactSkinFrame* OpenOn(MessagingConnection* connection);
    // Waits until the window has been destroyed and its owner let go of it.
    bool WaitUntilClosed();

    TestingSupport::TempConfigDir m_config;
    TestingSupport::MessageBoxRecorder m_boxes;
    // The store the window commits to.
    GatewayStore m_gateways;
    OwnerFrame* m_owner = nullptr;
    std::unique_ptr<SimulatedConnection> m_connection;
    // The window last opened, null once it is destroyed.
    wxWeakRef<UserContactSkinFrame> m_opened;
};

} // namespace ContactFixture
