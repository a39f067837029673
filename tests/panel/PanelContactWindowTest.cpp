// The user-contact window's session in the panel: opening from the add
// button with a skin of its own, the missing skin, and a window that is
// deleted exactly once however it closes. A stand-in window plays the contact window's part: it posts
// wxEVT_CHILD_FRAME_CLOSED to the panel whenever it closes.

#include "PanelFixture.h"

#include "app/GatewayStore.h"
#include "panel/TaskBarIcons.h"
#include "skin/SkinDocument.h"
#include "messaging/GatewayProtocol.h"
#include "support/EventLoop.h"

#include <wx/app.h>
#include <wx/frame.h>

#include <array>
#include <memory>

using TestingSupport::RunLoopUntil;

namespace
{

// Kept outside the window, because the counts are read after the window has been deleted. Created
// minus deleted is the number of windows still alive.
struct ContactWindowCounts
{
    int created = 0;
    int deleted = 0;
    // The skin the last window was made with.
    std::weak_ptr<wxSkinDocument> skin;
};

// Covers both ways a contact window may close: it destroys itself, or it only hides and leaves the
// deletion to the panel. In both cases the panel is told first.
class StandInContactFrame : public wxFrame
{
public:
    // Below the panel, so that clicks on the panel reach it.
    StandInContactFrame(wxWindow* panel, const wxString& title, bool destroysItself,
                        ContactWindowCounts& counts)
        : wxFrame(panel, wxID_ANY, title,
                  panel->GetScreenRect().GetBottomLeft() + wxPoint(0, 40), wxSize(200, 100)),
          m_destroysItself(destroysItself),
          m_counts(counts)
    {
        ++m_counts.created;
        Bind(wxEVT_CLOSE_WINDOW, &StandInContactFrame::OnClose, this);
    }

    ~StandInContactFrame() override { ++m_counts.deleted; }

private:
    // The event is not skipped, so the default handling, which would destroy the frame, does not
    // run. Without that the hiding variant would be deleted as well.
    void OnClose(wxCloseEvent& WXUNUSED(event))
    {
        // Posted, so the panel handles it after this method has returned. Destroy() on a top-level
        // window only queues the deletion, so the panel may meet a window that is still there but
        // already on its way out.
        PostGatewayEvent(GetParent(), wxEVT_CHILD_FRAME_CLOSED);
        if ( m_destroysItself )
            Destroy();
        else
            Hide();
    }

    bool m_destroysItself;
    // A reference to the fixture's member, which must outlive the window, since the destructor
    // writes to it.
    ContactWindowCounts& m_counts;
};

// Replaces only the making of the contact window. Opening, closing and the skins run through the
// real panel code.
class PanelWithStandIn : public MySkinFrame
{
public:
    PanelWithStandIn(const MySkinFrameSetup& setup, bool destroysItself,
                     ContactWindowCounts& counts)
        : MySkinFrame(nullptr, wxID_ANY, "VantorVideo", wxNullImage, wxDefaultPosition,
                      wxDefaultSize, wxDEFAULT_FRAME_STYLE | wxSTAY_ON_TOP, "wxSkinFrame", setup),
          m_destroysItself(destroysItself),
          m_counts(counts)
    {
    }

protected:
    wxTopLevelWindow* CreateUserContactFrame(const std::shared_ptr<wxSkinDocument>& skin) override
    {
        // Kept as a weak pointer, so that the test does not prolong the life of the skin it wants
        // to see released.
        m_counts.skin = skin;
        // The panel is the parent, so wxWidgets deletes the window with it. The title is the
        // skin's name, which lets a test see which skin was loaded.
        return new StandInContactFrame(this, skin->GetSkinName(), m_destroysItself, m_counts);
    }

private:
    bool m_destroysItself;
    ContactWindowCounts& m_counts;
};

class PanelContactTest : public PanelTest
{
protected:
    MySkinFrame* OpenWithStandIn(bool destroysItself)
    {
        return Open(FastSetup(), [&](const MySkinFrameSetup& setup)
        {
            return new PanelWithStandIn(setup, destroysItself, m_counts);
        });
    }

    // The panel is styled by its own skin still.
    void ExpectThePanelsSkin(const MySkinFrame& panel) const
    {
        // The same document as at the start, with its content intact. A contact skin read into it
        // would show up as another name or a missing PlayerFrame.
        EXPECT_EQ(m_skin, panel.GetSkinDocument());
        EXPECT_EQ("VantorVideo", m_skin->GetSkinName());
        EXPECT_EQ(1u, m_skin->GetSimpleFrames().count("PlayerFrame"));
    }

    ContactWindowCounts m_counts;
};

} // anonymous namespace

TEST_F(PanelContactTest, MissingContactSkinTellsTheUserAndKeepsTheAddButtonActive)
{
    MySkinFrameSetup setup = FastSetup();
    // No contact skin is found under this directory, so the loading fails before a window is made.
    setup.programDirectory = m_dir.Path();
    MySkinFrame* panel = Open(setup);
    ASSERT_TRUE(WaitUntilAttached());

    Click(panel->GetAddButton());
    ASSERT_EQ(1u, m_boxes.Count());
    EXPECT_EQ("Missing skin file or skin file is broken...", m_boxes.Boxes()[0].message);
    EXPECT_EQ("Message", m_boxes.Boxes()[0].caption);
    // The button takes its active look even though no window was opened, which is why the second
    // click below brings no second message.
    EXPECT_EQ(2, panel->GetAddButton().GetState());
    ExpectThePanelsSkin(*panel);
    EXPECT_EQ(nullptr, panel->GetUserContactFrame());

    // The active look has no action.
    Click(panel->GetAddButton());
    EXPECT_EQ(1u, m_boxes.Count());
}

TEST_F(PanelContactTest, ClosingTheContactWindowDeletesItOnceAndReloadsTheGateways)
{
    // Each way of closing gets a full round with a panel of its own.
    for ( const bool destroysItself : { true, false } )
    {
        SCOPED_TRACE(destroysItself ? "the window destroys itself" : "the panel destroys it");
        // Assigned in place, so that references to the member stay valid. The windows of the round
        // before are gone by now and cannot add to the new counts.
        m_counts = ContactWindowCounts();
        MySkinFrame* panel = OpenWithStandIn(destroysItself);
        ASSERT_TRUE(WaitUntilAttached());

        Click(panel->GetAddButton());
        ASSERT_EQ(1, m_counts.created);
        EXPECT_EQ(0u, m_boxes.Count());
        EXPECT_EQ(2, panel->GetAddButton().GetState());
        wxTopLevelWindow* contact = panel->GetUserContactFrame();
        ASSERT_TRUE(contact);
        EXPECT_TRUE(contact->IsShown());
        EXPECT_EQ(panel, contact->GetParent());
        // The contact skin, in a document of its own.
        {
            // Locking holds the skin alive, so this pointer lives in a block of its own. If it
            // lasted longer, the check for the released skin below would fail.
            const std::shared_ptr<wxSkinDocument> contactSkin = m_counts.skin.lock();
            ASSERT_TRUE(contactSkin);
            EXPECT_NE(m_skin, contactSkin);
            EXPECT_EQ(1u, contactSkin->GetSimpleFrames().count("popup"));
        }
        EXPECT_EQ("VantorVideo Gateways", contact->GetTitle());

        // Open already: the add button does nothing.
        Click(panel->GetAddButton());
        EXPECT_EQ(1, m_counts.created);

        // The window saved a new list while it was open.
        StoreGateways("me", wxArrayString(2, std::array<wxString, 2>{ "gw", "gw2" }.data()));
        // The list is stored before the closing, because the panel reads it again when it hears
        // that the window has closed.
        contact->Close();
        ASSERT_TRUE(RunLoopUntil([&] { return m_counts.deleted == 1; }));
        EXPECT_EQ(nullptr, panel->GetUserContactFrame());
        EXPECT_EQ(0, panel->GetAddButton().GetState());
        ExpectThePanelsSkin(*panel);
        EXPECT_EQ(2u, m_gateways->GetGateways().size());
        // A second deletion might still be queued when the first is counted. Emptying the queue
        // first makes the next check mean exactly once.
        ASSERT_TRUE(RunLoopUntil([] { return wxPendingDelete.IsEmpty(); }));
        EXPECT_EQ(1, m_counts.deleted);
        // Nobody holds the contact skin once its window is gone.
        EXPECT_TRUE(m_counts.skin.expired());

        // And it opens again.
        Click(panel->GetAddButton());
        EXPECT_EQ(2, m_counts.created);
        ASSERT_TRUE(panel->GetUserContactFrame());
        panel->GetUserContactFrame()->Close();
        ASSERT_TRUE(RunLoopUntil([&] { return m_counts.deleted == 2; }));

        m_panel->Destroy();
        ASSERT_TRUE(RunLoopUntil([&] { return !m_panel; }));
        // The stored list outlives the panel. With two gateways left in it, the next round would
        // find two even if the panel never reloaded them.
        StoreGateways("me", wxArrayString(1, "gw"));
    }
}

TEST_F(PanelContactTest, QuitWhileTheContactWindowIsOpenDeletesItWithThePanel)
{
    for ( const bool contactClosingToo : { false, true } )
    {
        SCOPED_TRACE(contactClosingToo ? "closing at the same time" : "open");
        m_counts = ContactWindowCounts();
        MySkinFrame* panel = OpenWithStandIn(true);
        ASSERT_TRUE(WaitUntilAttached());
        Click(panel->GetAddButton());
        ASSERT_TRUE(panel->GetUserContactFrame());

        // The loop does not run between this and the quit, so the closed event and the window's
        // own deletion are still pending when the panel starts to close.
        if ( contactClosingToo )
            panel->GetUserContactFrame()->Close();
        wxCommandEvent quit(wxEVT_MENU, MyTaskBarIcon::ID_QUIT);
        panel->GetTaskBarIcon()->ProcessEvent(quit);
        // The panel can be gone while a window is still queued for deletion, so the counts are
        // read only when the queue and the window list are empty too.
        ASSERT_TRUE(RunLoopUntil([&]
        {
            return !m_panel && wxPendingDelete.IsEmpty() && wxTopLevelWindows.IsEmpty();
        }));
        EXPECT_EQ(1, m_counts.created);
        // The window could be deleted by itself or with its parent. The count shows that just one
        // of them did it.
        EXPECT_EQ(1, m_counts.deleted);
        EXPECT_TRUE(wxTopLevelWindows.IsEmpty());
    }
}

TEST_F(PanelContactTest, AStrayClosedEventLeavesThePanelsSkinAlone)
{
    MySkinFrame* panel = OpenWithStandIn(true);
    ASSERT_TRUE(WaitUntilAttached());
    wxCommandEvent closed(wxEVT_CHILD_FRAME_CLOSED);
    // Handled at once, with no contact window ever opened: the panel must cope with having nothing
    // to delete and no skin to give up.
    panel->ProcessWindowEvent(closed);
    ExpectThePanelsSkin(*panel);
}
