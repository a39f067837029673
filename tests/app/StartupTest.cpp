// Where the program finds its skins, and how it tells the user things.

#include "app/Startup.h"
#include "app/UserMessage.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>

using testing_support::MessageBoxRecorder;

TEST(Startup, MessagesHaveNoParentEvenWithAWindowOpen)
{
    MessageBoxRecorder boxes;
    wxFrame frame(nullptr, wxID_ANY, "open");
    frame.Show();
    frame.Raise();
    wxTheApp->SetTopWindow(&frame);
    ShowUserMessage("hello");
    wxTheApp->SetTopWindow(nullptr);
    ASSERT_EQ(1u, boxes.Count());
    EXPECT_FALSE(boxes.Boxes()[0].hadParent);
    EXPECT_EQ("Message", boxes.Boxes()[0].caption);
}

TEST(Startup, SkinPathIsTheExecutablesFolderPlusTheSuffixAsWritten)
{
    EXPECT_EQ("/opt/my app#1/skinfiles/MiniVantorSkin/skin.xml",
              SkinPathBeside("/opt/my app#1/vantorvideo", "/skinfiles/MiniVantorSkin/skin.xml"));
    EXPECT_EQ("/usr/bin//x", SkinPathBeside("/usr/bin/vantorvideo", "//x"));
}
