// The harness must answer dialogs, record errors and run timers, or every GUI
// test built on it would hang or pass vacuously.

#include <gtest/gtest.h>

#include "support/ErrorLogRecorder.h"
#include "support/EventLoop.h"
#include "support/MessageBoxRecorder.h"
#include "support/TempDir.h"

#include <wx/config.h>
#include <wx/filename.h>
#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/stdpaths.h>
#include <wx/timer.h>

using namespace testing_support;

TEST(Harness, MessageBoxesAreRecordedAndAnswered)
{
    MessageBoxRecorder boxes;
    EXPECT_EQ(wxOK, wxMessageBox("first", "Message", wxOK | wxCENTRE));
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
    EXPECT_TRUE(RunLoopUntil([&] { return ticks >= 3; }, 2000));
    timer.Stop();
    EXPECT_FALSE(RunLoopUntil([] { return false; }, 50));
}

TEST(Harness, ConfigurationGoesToTheTemporaryFolder)
{
    TempConfigDir config;
    {
        wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG);
        wxFileConfig store("HarnessTest", "", "", "", wxCONFIG_USE_LOCAL_FILE);
        store.Write("/a/b", "c");
        ASSERT_TRUE(store.Flush());
    }
    EXPECT_TRUE(wxFileName::FileExists(config.ConfigFile("HarnessTest")));
}
