/*
 * Drives a real wxThumbnailCtrl with simulated mouse and keyboard input and records the thumbnail
 * events that reach its parent frame and the draw calls of its items. Build() must run first,
 * since the other methods use the control it makes. Each input method notes a release counter,
 * sends the input, then waits until the counter has grown and the queue is empty, so a test can
 * check the recorded events as soon as the call returns.
 */
#include "ThumbnailFixture.h"

#include "support/EventLoop.h"
#include "support/InputBarrier.h"

#include <wx/sizer.h>
#include <wx/uiaction.h>

#include <algorithm>

using TestingSupport::InputBarrier;
using TestingSupport::RunLoopUntil;

const wxSize ListPicture(249, 3);

// Lets a failed comparison print events in words, such as "selected(3, flags 0)"; a type outside
// the table prints as "other".
std::ostream& operator<<(std::ostream& out, const RecordedEvent& event)
{
    static const std::pair<wxEventType, const char*> names[] =
    {
        { wxEVT_THUMBNAIL_ITEM_SELECTED, "selected" },
        { wxEVT_THUMBNAIL_ITEM_DESELECTED, "deselected" },
        { wxEVT_THUMBNAIL_LEFT_CLICK, "left click" },
        { wxEVT_THUMBNAIL_MIDDLE_CLICK, "middle click" },
        { wxEVT_THUMBNAIL_RIGHT_CLICK, "right click" },
        { wxEVT_THUMBNAIL_LEFT_DCLICK, "double click" },
        { wxEVT_THUMBNAIL_RETURN, "return" },
    };
    const char* name = "other";
    for ( const auto& entry : names )
    {
        if ( entry.first == event.type )
            name = entry.second;
    }
    return out << name << "(" << event.index << ", flags " << event.flags << ")";
}

RecordedEvent Selected(int index)
{
    return { wxEVT_THUMBNAIL_ITEM_SELECTED, index, 0 };
}

RecordedEvent Deselected(int index)
{
    return { wxEVT_THUMBNAIL_ITEM_DESELECTED, index, 0 };
}

RecordedEvent LeftClick(int index, int flags)
{
    return { wxEVT_THUMBNAIL_LEFT_CLICK, index, flags };
}

ThumbnailFixture::~ThumbnailFixture()
{
    // The frame takes its child windows with it, so the list and the text field need no delete of
    // their own.
    delete m_frame;
}

void ThumbnailFixture::Build(int count, long style, const wxSize& pictureSize,
                             const wxSize& ctrlSize)
{
    m_frame = new wxFrame(nullptr, wxID_ANY, "thumbnails", wxPoint(10, 10));
    m_other = new wxTextCtrl(m_frame, wxID_ANY);
    m_ctrl = new wxThumbnailCtrl(m_frame, 20020, wxDefaultPosition, ctrlSize, style, pictureSize);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_other, wxSizerFlags().Expand());
    sizer->Add(m_ctrl);
    m_frame->SetSizerAndFit(sizer);

    for ( int i = 0; i < count; ++i )
        m_ctrl->Append(new CountingItem(m_draws, i));

    // The events travel up to the parent as command events, as they would
    // reach the window that owns the list.
    for ( const auto& type : { wxEVT_THUMBNAIL_ITEM_SELECTED, wxEVT_THUMBNAIL_ITEM_DESELECTED,
                               wxEVT_THUMBNAIL_LEFT_CLICK, wxEVT_THUMBNAIL_MIDDLE_CLICK,
                               wxEVT_THUMBNAIL_RIGHT_CLICK, wxEVT_THUMBNAIL_LEFT_DCLICK,
                               wxEVT_THUMBNAIL_RETURN } )
    {
        m_frame->Bind(type, [this](wxThumbnailEvent& event)
        {
            EXPECT_EQ(m_ctrl, event.GetEventObject());
            EXPECT_EQ(m_ctrl->GetId(), event.GetId());
            m_events.push_back({ event.GetEventType(), event.GetIndex(), event.GetFlags() });
        }, m_ctrl->GetId());
    }
    for ( const auto& type : { wxEVT_LEFT_UP, wxEVT_RIGHT_UP, wxEVT_MIDDLE_UP } )
    {
        // Skip() passes the release on; without it the control's own handlers would not see it,
        // and the counting would change what is tested.
        m_ctrl->Bind(type, [this](wxMouseEvent& event) { ++m_buttonReleases; event.Skip(); });
    }
    m_ctrl->Bind(wxEVT_KEY_UP, [this](wxKeyEvent& event) { ++m_keyReleases; event.Skip(); });

    m_frame->Show();
    m_frame->Raise();
    // The focus starts on the text field, so the list begins without it, and PressKey() moves it
    // there when needed.
    m_other->SetFocus();
    ASSERT_TRUE(RunLoopUntil([this] { return m_ctrl->IsShownOnScreen() && m_other->HasFocus(); }));
    // The first picture is drawn before the draw log starts.
    ASSERT_TRUE(InputBarrier());
    // The barrier does not cover painting, so Update() forces what is still waiting before the log
    // is cleared.
    m_ctrl->Update();
    m_draws.clear();
}

// The counter is a reference because the handlers raise it while the loop runs. The caller must
// read the old value before sending the input, or the release could already be in it and the wait
// would run into its limit.
void ThumbnailFixture::WaitForRelease(int& counter, int before, const char* what)
{
    EXPECT_TRUE(RunLoopUntil([&] { return counter > before; }, 3000)) << what << " never arrived";
    // What the release queued (events, the rest of the input) is handled too.
    EXPECT_TRUE(InputBarrier());
}

void ThumbnailFixture::Click(const wxPoint& clientPoint, int button, int modifiers)
{
    wxUIActionSimulator sim;
    const int before = m_buttonReleases;
    sim.MouseMove(m_ctrl->ClientToScreen(clientPoint));
    // The control sees the pointer arrive before any modifier or button goes down.
    EXPECT_TRUE(InputBarrier());
    if ( modifiers & wxMOD_CONTROL )
        sim.KeyDown(WXK_CONTROL);
    if ( modifiers & wxMOD_SHIFT )
        sim.KeyDown(WXK_SHIFT);
    sim.MouseClick(button);
    // The modifiers stay down until the button is up, so that the click carries them, and are then
    // released, or they would carry over into the next input.
    if ( modifiers & wxMOD_SHIFT )
        sim.KeyUp(WXK_SHIFT);
    if ( modifiers & wxMOD_CONTROL )
        sim.KeyUp(WXK_CONTROL);
    WaitForRelease(m_buttonReleases, before, "the button release");
}

wxPoint ThumbnailFixture::PointInItem(int n)
{
    wxRect rect;
    EXPECT_TRUE(m_ctrl->ItemRect(n, rect, true));
    // Alternate sides, so that two clicks in a row never make a double click.
    m_leftSide = !m_leftSide;
    // An item at x 10 and 80 wide is clicked at 10 + 20 = 30 and at 10 + 60 = 70 in turn.
    const int x = rect.x + (m_leftSide ? rect.width / 4 : rect.width * 3 / 4);
    // The height is the middle of the part that shows: an item from y -20 to 59 in a client area
    // 100 high gives (0 + 59) / 2 = 29.
    const int visibleBottom = std::min(rect.GetBottom(), m_ctrl->GetClientSize().y - 1);
    const wxPoint point(x, (std::max(rect.y, 0) + visibleBottom) / 2);
    EXPECT_TRUE(wxRect(m_ctrl->GetClientSize()).Contains(point)) << "item " << n << " is not shown";
    return point;
}

void ThumbnailFixture::ClickItem(int n, int button, int modifiers)
{
    Click(PointInItem(n), button, modifiers);
}

void ThumbnailFixture::DoubleClickItem(int n)
{
    wxUIActionSimulator sim;
    const int before = m_buttonReleases;
    sim.MouseMove(m_ctrl->ClientToScreen(PointInItem(n)));
    EXPECT_TRUE(InputBarrier());
    sim.MouseDblClick();
    // A double click holds two releases; waiting for just one could return with the second still
    // on its way.
    EXPECT_TRUE(RunLoopUntil([&] { return m_buttonReleases >= before + 2; }, 3000));
    EXPECT_TRUE(InputBarrier());
}

void ThumbnailFixture::PressKey(int keyCode, int modifiers)
{
    if ( !m_ctrl->HasFocus() )
    {
        m_ctrl->SetFocus();
        // Keys go to the window that has the focus, so the key is sent only once the change has
        // taken place.
        ASSERT_TRUE(RunLoopUntil([this] { return m_ctrl->HasFocus(); }));
    }
    wxUIActionSimulator sim;
    const int before = m_keyReleases;
    sim.Char(keyCode, modifiers);
    // With modifiers, the key's own release can end the wait, and the barrier inside takes in the
    // releases of the modifiers after it.
    WaitForRelease(m_keyReleases, before, "the key release");
}

std::vector<DrawCall> ThumbnailFixture::Repaint(const wxRect& area)
{
    m_draws.clear();
    m_ctrl->RefreshRect(area, false);
    // Update() paints at once instead of leaving it to the event loop, so the log is filled by the
    // time it is copied.
    m_ctrl->Update();
    return m_draws;
}

// An item whose rectangle cannot be had counts as not visible, and a single pixel outside the
// client area is enough for false.
bool ThumbnailFixture::ItemWhollyVisible(int n) const
{
    wxRect rect;
    return m_ctrl->ItemRect(n, rect, true) &&
           wxRect(m_ctrl->GetClientSize()).Contains(rect);
}

std::vector<int> ThumbnailFixture::SortedSelection() const
{
    // Sorting a copy lets tests compare the selection without depending on the order the control
    // reports.
    std::vector<int> selection = m_ctrl->GetSelections();
    std::sort(selection.begin(), selection.end());
    return selection;
}
