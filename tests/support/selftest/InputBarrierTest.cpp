// The barrier must come after the input sent before it: if it did not, every
// check built on it that some input had no effect would pass for nothing.
// Each case sends real input whose handler counts it, and its later handler
// the effect queued in turn; right after the barrier, with no more waiting,
// both must be there.

#include <gtest/gtest.h>

#include "support/EventLoop.h"
#include "support/InputBarrier.h"

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <functional>
#include <map>

using namespace TestingSupport;

namespace
{

struct Case
{
    const char* name;
    wxEventType seen;
    std::function<void(wxUIActionSimulator&, const wxPoint& centre)> send;
};

TEST(InputBarrier, ComesAfterTheInputAndWhatItsHandlersQueued)
{
    wxFrame frame(nullptr, wxID_ANY, "barrier", wxPoint(60, 60), wxSize(200, 120));
    wxPanel* target = new wxPanel(&frame, wxID_ANY);
    frame.Show();
    frame.Raise();
    ASSERT_TRUE(RunLoopUntil([&] { return target->IsShownOnScreen(); }));
    target->SetFocus();
    ASSERT_TRUE(RunLoopUntil([&] { return target->HasFocus(); }));
    const wxPoint centre = target->ClientToScreen(wxPoint(100, 60));

    const Case cases[] = {
        { "move", wxEVT_MOTION,
          [](wxUIActionSimulator& sim, const wxPoint& at) { sim.MouseMove(at); } },
        { "press", wxEVT_LEFT_DOWN,
          [](wxUIActionSimulator& sim, const wxPoint&) { sim.MouseDown(); } },
        { "release", wxEVT_LEFT_UP,
          [](wxUIActionSimulator& sim, const wxPoint&) { sim.MouseUp(); } },
        { "key", wxEVT_KEY_UP,
          [](wxUIActionSimulator& sim, const wxPoint&) { sim.Char('q'); } },
    };
    // Per event type: handled, and what the handler queued so far.
    std::map<wxEventType, int> handled;
    std::map<wxEventType, int> queued;
    for ( const Case& c : cases )
        target->Bind(wxEventTypeTag<wxEvent>(c.seen), [&](wxEvent& event)
        {
            const wxEventType type = event.GetEventType();
            ++handled[type];
            target->CallAfter([&queued, type] { ++queued[type]; });
            event.Skip();
        });

    for ( int round = 0; round < 3; ++round )
    {
        for ( const Case& c : cases )
        {
            SCOPED_TRACE(c.name);
            const int before = handled[c.seen];
            wxUIActionSimulator sim;
            // Each round at a new place: a new motion, and no double click.
            c.send(sim, centre + wxPoint(40 * round - 40, 0));
            EXPECT_TRUE(InputBarrier());
            EXPECT_GT(handled[c.seen], before);
            EXPECT_EQ(handled[c.seen], queued[c.seen]);
        }
    }
}

} // anonymous namespace
