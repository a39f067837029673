/*
 * Opens the contact window on a simulated or absent messaging client and reads back what its list
 * holds and what the screen shows. The test fixture owns the gateway store and the connection,
 * while an owner frame holds the session that builds the window and takes it back on the closing
 * notification. Connecting, showing and deleting all need the event loop, so the helpers run it
 * until a condition holds. The row helpers need an open window.
 */
#include "ContactWindowFixture.h"

#include "app/GatewayStore.h"
#include "app/UserMessage.h"
#include "skin/SkinDocument.h"
#include "messaging/GatewayProtocol.h"
#include "messaging/sim/SimClient.h"
#include "support/EventLoop.h"
#include "support/InputBarrier.h"
#include "support/Scenarios.h"
#include "thumbnail/ThumbnailCtrl.h"
#include "thumbnail/UsercontactThumbnailItem.h"
#include "windows/UserContactSkinFrame.h"
#include "windows/UsercontactSkinPanel.h"


#include <wx/app.h>

#include <gdk/gdk.h>

using TestingSupport::InputBarrier;
using TestingSupport::RunLoopUntil;

namespace ContactFixture
{

namespace
{

// Short waits keep the tests quick: a client that can't be created is tried again after 1 ms and
// given up after 50 ms. Other timings keep their defaults.
ConnectionTiming FastTiming()
{
    ConnectionTiming timing;
    timing.settleRead = std::chrono::milliseconds(0);
    timing.createRetryPause = std::chrono::milliseconds(1);
    timing.giveUpAfter = std::chrono::milliseconds(50);
    return timing;
}

const long PanelStyle = wxDEFAULT_FRAME_STYLE | wxBORDER_SIMPLE | wxSTAY_ON_TOP | wxFRAME_NO_TASKBAR;

// The hooks the control panel hands its connection.
ConnectionHooks ProgramHooks(const GatewayStore& gateways)
{
    // The store is captured by reference and asked at each call, so a list changed later counts at
    // once. The store must outlive the connection.
    return { [&gateways](const wxString& handle) { return gateways.IsGateway(handle); },
             ShowUserMessage, nullptr };
}

} // anonymous namespace

const wxString ContactSkinFile = VANTOR_SOURCE_DIR "/skinfiles/MiniVantorUserContactSkin/skin.xml";

SimScenario ContactsScenario(const std::vector<SimContact>& contacts)
{
    return TestingSupport::ContactsScenario(contacts);
}

SimulatedConnection::SimulatedConnection(wxEvtHandler* receiver, const SimScenario& scenario,
                                         const GatewayStore& gateways)
    : m_client(SimClient::Create(scenario))
{
    // The factory holds its own share of the client and returns the same one at each call, so
    // Client() stays the client that the connection talks to even if creation is repeated.
    std::shared_ptr<IMessagingClient> client = m_client;
    m_connection = std::make_unique<MessagingConnection>(receiver, [client] { return client; },
                                                     ProgramHooks(gateways), FastTiming());
    EXPECT_TRUE(RunLoopUntil([&] { return m_connection->IsAttached(); }));
}

SimulatedConnection::~SimulatedConnection() = default;

std::unique_ptr<MessagingConnection> ConnectionWithoutClient(wxEvtHandler* receiver)
{
    // Nothing is heard without a client.
    const ConnectionHooks hooks{ [](const wxString&) { return false; }, ShowUserMessage, nullptr };
    // An empty pointer from the factory counts as a failed creation.
    auto connection = std::make_unique<MessagingConnection>(
        receiver, [] { return std::shared_ptr<IMessagingClient>(); }, hooks, FastTiming());
    // Until it has given up creating the client and said so.
    EXPECT_TRUE(RunLoopUntil([&] { return !connection->IsStartingUp(); }));
    return connection;
}

// The owner has the control panel's window style, which the window takes.
OwnerFrame::OwnerFrame(GatewayStore& gateways)
    : wxFrame(nullptr, wxID_ANY, "owner", wxPoint(900, 10), wxSize(60, 60), PanelStyle),
      m_session(ContactSkinFile, gateways,
                [this, &gateways](const std::shared_ptr<wxSkinDocument>& skin)
                { return NewUserContactWindow(m_connection, gateways, skin, this); }),
      m_notifications(*this, wxEVT_CHILD_FRAME_CLOSED)
{
    Bind(wxEVT_CHILD_FRAME_CLOSED, &OwnerFrame::OnChildFrameClosed, this);
}

OwnerFrame::~OwnerFrame()
{
    // This has to run in the body, where the session and the wxFrame base are still whole; both
    // are taken down afterwards.
    m_session.EndWithOwner();
}

UserContactSkinFrame* OwnerFrame::Open(MessagingConnection* connection)
{
    // The session's factory reads m_connection when it builds the window. Set later, it would give
    // the window null or the connection of an earlier one.
    m_connection = connection;
    EXPECT_TRUE(m_session.Open());
    return GetContactFrame();
}

UserContactSkinFrame* OwnerFrame::GetContactFrame() const
{
    // Null when the session has no window, and also when its window is of another class.
    return dynamic_cast<UserContactSkinFrame*>(m_session.GetWindow());
}

void OwnerFrame::OnChildFrameClosed(wxCommandEvent& event)
{
    m_session.OnWindowClosed();
    event.Skip(); // the notification counter sees it too, whichever runs first
}

wxPoint CentreOfRow(const UserContactSkinFrame& frame, int row)
{
    const wxThumbnailCtrl* list = frame.GetPanel()->GetThumbnails();
    wxRect rect;
    EXPECT_TRUE(list->ItemRect(row, rect));
    return list->ClientToScreen(wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2));
}

void ShowAndWait(wxWindow& window)
{
    window.Show();
    window.Raise();
    RunLoopUntil([&] { return window.IsShownOnScreen(); }, 3000);
    // What the window system said about the new window is handled, and it is painted.
    EXPECT_TRUE(InputBarrier());
    window.Update();
}

wxImage ScreenOfMark(const UserContactSkinFrame& frame, int row)
{
    const wxThumbnailCtrl* list = frame.GetPanel()->GetThumbnails();
    wxRect rect;
    EXPECT_TRUE(list->ItemRect(row, rect));
    // The strip is 40 pixels wide. For a row with x 0 and width 200, GetRight() is 199, so it
    // covers columns 159 to 198.
    const wxPoint corner = list->ClientToScreen(wxPoint(rect.GetRight() - 40, rect.y));
    // Read from the X server itself, not through the toolkit's screen context.
    GdkPixbuf* pixels = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), corner.x,
                                                   corner.y, 40, rect.height);
    if ( !pixels )
        return wxImage();
    wxImage image(40, rect.height, false);
    const int channels = gdk_pixbuf_get_n_channels(pixels);
    // Rows may be padded and pixels may carry alpha, so offsets use stride and channels. With
    // stride 120 and 3 channels, pixel (2, 1) starts at byte 126.
    const int stride = gdk_pixbuf_get_rowstride(pixels);
    const guchar* data = gdk_pixbuf_get_pixels(pixels);
    for ( int y = 0; y < rect.height; ++y )
        for ( int x = 0; x < 40; ++x )
        {
            const guchar* rgb = data + y * stride + x * channels;
            image.SetRGB(x, y, rgb[0], rgb[1], rgb[2]);
        }
    // The caller owns the pixbuf and data points into it, so it is released only after the last
    // pixel is copied.
    g_object_unref(pixels);
    return image;
}

// Null if the item is of another class; RowNames and MarkedHandles use the result unchecked, so
// their lists must hold contact items only.
wxUsercontactThumbnailItem* Row(const UserContactSkinFrame& frame, int row)
{
    return wxDynamicCast(frame.GetPanel()->GetThumbnails()->GetItem(row),
                         wxUsercontactThumbnailItem);
}

std::vector<wxString> RowNames(const UserContactSkinFrame& frame)
{
    std::vector<wxString> names;
    for ( int row = 0; row < frame.GetPanel()->GetThumbnails()->GetCount(); ++row )
        names.push_back(Row(frame, row)->GetName());
    return names;
}

std::vector<wxString> MarkedHandles(const UserContactSkinFrame& frame)
{
    std::vector<wxString> handles;
    for ( int row = 0; row < frame.GetPanel()->GetThumbnails()->GetCount(); ++row )
        if ( Row(frame, row)->IsGateway() )
            handles.push_back(Row(frame, row)->GetHandle());
    return handles;
}

wxArrayString List(std::initializer_list<const char*> items)
{
    wxArrayString list;
    for ( const char* item : items )
        list.Add(wxString::FromUTF8(item));
    return list;
}

wxArrayString StoredGateways()
{
    // A fresh store sees what was saved, not what m_gateways holds in memory. The user is set
    // before Load because the list belongs to a user.
    GatewayStore reader;
    reader.SetUser("me");
    reader.Load();
    return reader.GetGateways();
}

ContactWindowTest::ContactWindowTest()
{
    m_gateways.SetUser("me");
    m_owner = new OwnerFrame(m_gateways);
}

ContactWindowTest::~ContactWindowTest()
{
    if ( UserContactSkinFrame* frame = m_owner->GetContactFrame() )
        frame->Destroy();
    // Destroy only queues the window. The loop must delete it before the connection it was opened
    // on goes away.
    RunLoopUntil([] { return wxPendingDelete.IsEmpty(); });
    m_connection.reset();
    m_owner->Destroy();
    // The owner refers to m_gateways, so it must be really deleted before the fixture's members
    // are.
    RunLoopUntil([] { return wxPendingDelete.IsEmpty(); });
}

void ContactWindowTest::StoreGateways(std::initializer_list<const char*> handles)
{
    m_gateways.SetGateways(List(handles));
    ASSERT_TRUE(m_gateways.Save());
    m_gateways.Load();
}

UserContactSkinFrame* ContactWindowTest::OpenWith(const std::vector<SimContact>& contacts)
{
    // A second call destroys the previous connection, so a window opened on that one must be
    // closed first.
    m_connection = std::make_unique<SimulatedConnection>(m_owner, ContactsScenario(contacts),
                                                         m_gateways);
    return OpenOn(m_connection->Get());
}

UserContactSkinFrame* ContactWindowTest::OpenOn(MessagingConnection* connection)
{
    UserContactSkinFrame* frame = m_owner->Open(connection);
    m_opened = frame;
    ShowAndWait(*frame);
    return frame;
}

bool ContactWindowTest::WaitUntilClosed()
{
    // Both are needed: m_opened turns null when the window is deleted, the owner's pointer when
    // the session lets go. False means that the wait ran out.
    return RunLoopUntil([&] { return !m_opened && !m_owner->GetContactFrame(); });
}

} // namespace ContactFixture
