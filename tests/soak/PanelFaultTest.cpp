// Fault runs of the control panel against the simulated client: the client
// lost and regained again and again, every automation operation failing in
// turn, sends failing, the contact list failing half-way and a configuration
// file that is damaged or cannot be written. The panel keeps working, shows no automation error and
// loses no stored gateway.

#include "PanelFixture.h"

#include "app/GatewayStore.h"
#include "skin/SkinButton.h"
#include "messaging/sim/SimObjects.h"
#include "messaging/sim/SimClient.h"
#include "support/EventCounter.h"
#include "support/EventLoop.h"
#include "windows/UserContactSkinFrame.h"

#include <wx/config.h>
#include <wx/ffile.h>
#include <wx/utils.h>

#include <string>

using TestingSupport::RunLoopUntil;

namespace
{

const char* const Operations[] =
{
    "IMessagingClient.Subscribe", "IMessagingClient.Unsubscribe", "IMessagingClient.Attach", "IMessagingClient.AttachmentStatus",
    "IMessagingClient.CurrentUserHandle", "IMessagingClient.ActiveCalls", "IMessagingClient.CreateChatWith", "IMessagingClient.Friends",
    "ICallCollection.Count", "ICallCollection.Item", "ICall.PartnerHandle", "IChat.SendMessage",
    "IChat.OpenWindow", "IChatMessage.FromHandle", "IChatMessage.Body", "IUserCollection.Count",
    "IUserCollection.Item", "IUser.Handle", "IUser.FullName", "IUser.DisplayName",
    "IUser.OnlineStatus",
};

class PanelFaults : public PanelTest
{
protected:
    // The panel still follows the gateway: a new status reaches it and a
    // click on an online camera that is not the selected one goes out as a
    // command.
    void ExpectPanelWorks(int onlineMask)
    {
        ASSERT_TRUE(m_panel);
        ASSERT_TRUE(WaitUntilAttached());
        ASSERT_NE(onlineMask, m_panel->GetLooks().GetOnlineMask()) << "the status would not show";
        m_sim->ReceiveMessage("gw", wxString::Format("Cam Status %d", onlineMask));
        ASSERT_TRUE(RunLoopUntil([&] { return m_panel->GetLooks().GetOnlineMask() == onlineMask; }))
            << "status " << onlineMask;

        int camera = 1;
        while ( !(onlineMask & (1 << (camera - 1))) || m_panel->GetLooks().GetSelectedCamera() == 1 << (camera - 1) )
            ++camera;
        ASSERT_LE(camera, 4);
        const wxString command = wxString::Format("cam%d", camera);
        const size_t sentBefore = Sent().size();
        Dispatch(m_panel->GetCameraButton(camera));
        EXPECT_TRUE(RunLoopUntil([&] { return Sent().size() > sentBefore && Sent().back() == command; }))
            << "after status " << onlineMask;
    }

    void ExpectGatewaysKept()
    {
        ASSERT_EQ(1u, m_gateways->GetGateways().size());
        EXPECT_EQ("gw", m_gateways->GetGateways()[0]);
        GatewayStore stored;
        stored.SetUser(m_gateways->GetUser());
        stored.Load();
        EXPECT_EQ(m_gateways->GetGateways(), stored.GetGateways()) << "the stored list";
    }

    // Opens the contact window from the add button and closes it again.
    void OpenAndCloseContactWindow()
    {
        m_panel->OpenUserContactFrame();
        ASSERT_TRUE(RunLoopUntil([&]
        {
            return m_panel->GetUserContactFrame() && m_panel->GetUserContactFrame()->IsShownOnScreen();
        }));
        m_panel->GetUserContactFrame()->Close();
        ASSERT_TRUE(RunLoopUntil([&] { return m_panel->GetUserContactFrame() == nullptr; }));
    }
};

} // anonymous namespace

TEST_F(PanelFaults, ClientLostAndRegainedRepeatedly)
{
    Open();
    ASSERT_TRUE(WaitUntilGreeted());
    for ( int round = 0; round < 20; ++round )
    {
        m_sim->GoAway();
        ASSERT_TRUE(RunLoopUntil([&]
        {
            return m_panel->GetTaskBarIconConnecting() != nullptr
                   && !m_panel->GetCameraButton(1).GetCurrentButton()->IsEnabled();
        })) << "round " << round;
        m_sim->ComeBack();
        ASSERT_TRUE(WaitUntilAttached()) << "round " << round;
    }
    ExpectPanelWorks(0x9);
    ExpectGatewaysKept();
    EXPECT_EQ(0u, m_boxes.Count());
}

TEST_F(PanelFaults, EveryOperationFailingInTurn)
{
    Open();
    ASSERT_TRUE(WaitUntilGreeted());
    int mask = 1;
    for ( const char* operation : Operations )
    {
        SCOPED_TRACE(operation);
        m_sim->Faults().Fail(operation);
        // Everything the panel does with the client while the operation fails.
        m_sim->ReceiveMessage("gw", "Cam Status 3");
        Dispatch(m_panel->GetCameraButton(1));
        Dispatch(m_panel->GetMuteButton());
        const std::shared_ptr<SimCall> call = m_sim->PlaceCall("gw");
        m_sim->ChangeCallStatus(call, CallInProgress);
        m_sim->ChangeCallStatus(call, CallFinished);
        m_sim->GoAway();
        ASSERT_TRUE(RunLoopUntil([&] { return m_panel->GetTaskBarIconConnecting() != nullptr; }));
        m_sim->ComeBack();
        // The watchdog asks again while the operation fails.
        TestingSupport::EventCounter ticks(*m_panel, wxEVT_TIMER);
        ASSERT_TRUE(RunLoopUntil([&] { return ticks.Count() >= 3; }));
        OpenAndCloseContactWindow();

        m_sim->Faults().Clear();
        mask = mask % 15 + 1;
        if ( mask == m_panel->GetLooks().GetOnlineMask() )
            mask = mask % 15 + 1;
        ExpectPanelWorks(mask);
        ExpectGatewaysKept();
    }
    EXPECT_EQ(0u, m_boxes.Count());
}

TEST_F(PanelFaults, SendsFailing)
{
    Open();
    ASSERT_TRUE(WaitUntilGreeted());
    m_sim->Faults().Fail("IChat.SendMessage");
    // A command goes out at once or not at all.
    for ( int camera = 1; camera <= 4; ++camera )
        Dispatch(m_panel->GetCameraButton(camera));
    Dispatch(m_panel->GetMuteButton());
    EXPECT_TRUE(Sent().empty());

    m_sim->Faults().Clear();
    ExpectPanelWorks(0x7);
    EXPECT_EQ(0u, m_boxes.Count());
}

TEST_F(PanelFaults, ContactListFailingHalfWay)
{
    m_scenario.contacts = { { "a", "A", "A", 1 }, { "b", "B", "B", 1 }, { "c", "C", "C", 0 },
                            { "d", "D", "D", 2 } };
    Open();
    ASSERT_TRUE(WaitUntilGreeted());
    m_sim->Faults().Fail("IUserCollection.Item", -1, 2);
    OpenAndCloseContactWindow();
    m_sim->Faults().Clear();
    ExpectGatewaysKept();
    ExpectPanelWorks(0x3);
    EXPECT_EQ(0u, m_boxes.Count());
}

TEST_F(PanelFaults, DamagedConfigurationFile)
{
    Open();
    ASSERT_TRUE(WaitUntilGreeted());
    // Lines that are not configuration at all, around the stored list.
    const wxString file = m_config.ConfigFile("Corvane");
    wxString text;
    {
        wxFFile in(file);
        ASSERT_TRUE(in.IsOpened() && in.ReadAll(&text));
    }
    {
        const std::string damaged = "\x01\x02 garbage = = \n[broken\n" + text.utf8_string()
                                    + "\n]]]\n=novalue\n\xff\xfe\n";
        wxFFile out(file, "wb");
        ASSERT_EQ(damaged.size(), out.Write(damaged.data(), damaged.size()));
    }
    // The file is read afresh, as at start-up.
    delete wxConfigBase::Set(nullptr);
    OpenAndCloseContactWindow();
    ExpectGatewaysKept();
    ExpectPanelWorks(0x3);
}

TEST_F(PanelFaults, UnwritableConfigurationFile)
{
    Open();
    ASSERT_TRUE(WaitUntilGreeted());
    // The configuration folder is a plain file: nothing can be saved there.
    const wxString notAFolder = m_config.Path() + "/plain-file";
    ASSERT_TRUE(wxFFile(notAFolder, "w").IsOpened());
    wxSetEnv("XDG_CONFIG_HOME", notAFolder);

    m_panel->OpenUserContactFrame();
    ASSERT_TRUE(RunLoopUntil([&] { return m_panel->GetUserContactFrame() != nullptr; }));
    auto* contacts = dynamic_cast<UserContactSkinFrame*>(m_panel->GetUserContactFrame());
    ASSERT_TRUE(contacts);
    // OK tells the user at once and would close the window at once.
    Dispatch(contacts->GetOkButton());
    ASSERT_EQ(1u, m_boxes.Count());
    EXPECT_EQ("The gateway list could not be saved in " + notAFolder + "/Corvane.conf...",
              m_boxes.Boxes()[0].message);
    ASSERT_TRUE(m_panel->GetUserContactFrame() && contacts->IsShown())
        << "the window stays open with the choice";

    // Once the file can be written again, OK saves the list whole.
    wxSetEnv("XDG_CONFIG_HOME", m_config.Path());
    Dispatch(contacts->GetOkButton());
    ASSERT_TRUE(RunLoopUntil([&] { return m_panel->GetUserContactFrame() == nullptr; }));
    EXPECT_EQ(1u, m_boxes.Count());
    ExpectGatewaysKept();
    ExpectPanelWorks(0x3);
}
