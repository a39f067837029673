// The harness must answer dialogs, record errors and run timers, or every GUI
// test built on it would hang or pass vacuously.

#include <gtest/gtest.h>

#include "messaging/sim/SimScheduler.h"
#include "support/Clicks.h"
#include "support/ErrorLogRecorder.h"
#include "support/EventCounter.h"
#include "support/EventLoop.h"
#include "support/InputBarrier.h"
#include "support/ManualClock.h"
#include "support/MessageBoxRecorder.h"
#include "support/TempDir.h"

#include <wx/config.h>
#include <wx/frame.h>
#include <wx/filename.h>
#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/stdpaths.h>
#include <wx/timer.h>

using namespace TestingSupport;

TEST(Harness, MessageBoxesAreRecordedAndAnswered)
{
    MessageBoxRecorder boxes;
    // The recorder answers with wxID_OK or wxID_YES, and wxMessageBox() turns these into wxOK and
    // wxYES, which are what the checks compare.
    EXPECT_EQ(wxOK, wxMessageBox("first", "Message", wxOK | wxCENTRE));
    // The default answer is No, so getting Yes back shows that the setting was used.
    boxes.AnswerYesNoWith(wxID_YES);
    EXPECT_EQ(wxYES, wxMessageBox("second?", "Question", wxYES_NO));

    ASSERT_EQ(2u, boxes.Count());
    EXPECT_EQ("first", boxes.Boxes()[0].message);
    EXPECT_EQ("Message", boxes.Boxes()[0].caption);
    EXPECT_EQ("second?", boxes.Boxes()[1].message);
    EXPECT_TRUE(boxes.Boxes()[1].style & wxYES_NO);
}

TEST(Harness, ErrorsAreRecordedInOrderAndLogNullHidesThem)
{
    ErrorLogRecorder log;
    wxLogError("one");
    wxLogMessage("not an error");
    {
        // wxLogNull turns logging off for its scope, so the recorder stays installed but hears
        // nothing until the block ends.
        wxLogNull quiet;
        wxLogError("hidden");
    }
    wxLogError("two");
    EXPECT_EQ((std::vector<wxString>{"one", "two"}), log.Errors());
}

TEST(Harness, RunLoopUntilLetsTimersFireAndGivesUp)
{
    int ticks = 0;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { ++ticks; });
    timer.Start(10);
    // Three ticks of 10 ms take about 30 ms, far below the limit of 2000 ms.
    EXPECT_TRUE(RunLoopUntil([&] { return ticks >= 3; }, 2000));
    timer.Stop();
    // This condition can never hold, so only the time limit can end the loop.
    EXPECT_FALSE(RunLoopUntil([] { return false; }, 50));
}

// Tests of the simulated client that see "nothing came" over a simulated hour
// rely on the clock stopping at every due time and letting through what the
// actions queue before it returns.
TEST(Harness, ManualClockStopsAtEachDueTimeAndLetsQueuedEventsThrough)
{
    const auto clock = std::make_shared<ManualClock>();
    SimScheduler scheduler(clock);
    wxEvtHandler receiver;
    std::vector<wxString> heard;
    for ( int dueMs : { 10, 20, 30 } )
        scheduler.After(dueMs, [&, dueMs]
        {
            // The recording runs one step after the action, through the queue. If the clock moved
            // on before draining it, the first entry would read "10@20" and not "10@10".
            receiver.CallAfter([&, dueMs]
            {
                const long nowMs = static_cast<long>(clock->Elapsed().count());
                heard.push_back(wxString::Format("%d@%ld", dueMs, nowMs));
            });
        });

    // The condition holds at 20 ms, so the clock stays there although the span allows an hour.
    EXPECT_TRUE(clock->AdvanceUntil([&] { return heard.size() == 2; }, std::chrono::hours(1)));
    EXPECT_EQ((std::vector<wxString>{ "10@10", "20@20" }), heard);
    // While the GUI thread sleeps, what falls due waits.
    clock->SleepFor(std::chrono::milliseconds(15));
    // The sleep took the clock from 20 to 35 ms, past the third due time, but the event queue has
    // not run since.
    EXPECT_EQ(2u, heard.size());
    // A span of 0 moves no time but still runs what is overdue, so the third entry shows 35 and
    // not its due time of 30.
    clock->Advance(0);
    EXPECT_EQ((std::vector<wxString>{ "10@10", "20@20", "30@35" }), heard);
    clock->Advance(std::chrono::hours(1));
    EXPECT_EQ(3u, heard.size());
    // With nothing left due, the clock goes straight to the end of the span: 35 ms plus one hour.
    EXPECT_EQ(35 + 3600000, clock->Elapsed().count());
}

TEST(Harness, ConfigurationGoesToTheTemporaryFolder)
{
    TempConfigDir config;
    {
        // In the XDG layout wxFileConfig puts its local file under XDG_CONFIG_HOME, which
        // TempConfigDir has just redirected; another layout would place it elsewhere.
        wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG);
        wxFileConfig store("HarnessTest", "", "", "", wxCONFIG_USE_LOCAL_FILE);
        store.Write("/a/b", "c");
        ASSERT_TRUE(store.Flush());
    }
    EXPECT_TRUE(wxFileName::FileExists(config.ConfigFile("HarnessTest")));
}

TEST(Harness, TwoQuickClicksAtOnePlaceStaySingleAndAreCounted)
{
    wxFrame frame(nullptr, wxID_ANY, "clicks", wxPoint(50, 50), wxSize(120, 80));
    wxPanel* target = new wxPanel(&frame, wxID_ANY, wxPoint(10, 10), wxSize(90, 40));
    frame.Show();
    ASSERT_TRUE(RunLoopUntil([&] { return target->IsShownOnScreen(); }));
    // Events left over from showing the window are handled before the counters are bound.
    ASSERT_TRUE(InputBarrier());

    EventCounter presses(*target, wxEVT_LEFT_DOWN);
    EventCounter doubleClicks(*target, wxEVT_LEFT_DCLICK);
    int releases = 0;
    target->Bind(wxEVT_LEFT_UP, [&](wxMouseEvent&) { ++releases; });

    ClickAt(CentreOf(*target));
    ClickAt(CentreOf(*target));
    // The release is the last event of a click, so once there are two, both presses have been
    // counted as well.
    EXPECT_TRUE(RunLoopUntil([&] { return releases == 2; }));
    EXPECT_EQ(2, presses.Count());
    // A merged pair would show up here as a double click.
    EXPECT_EQ(0, doubleClicks.Count());
}
