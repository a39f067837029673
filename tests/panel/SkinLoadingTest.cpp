// Loading the panel's skin at start-up.

#include "app/Startup.h"
#include "panel/SkinLoading.h"
#include "skin/SkinDocument.h"
#include "support/ErrorLogRecorder.h"
#include "support/MessageBoxRecorder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace TestingSupport;

// Points the start-up loading at a skin path inside an empty temporary folder, so the load has to
// fail. It must return false and raise exactly one parentless message box with an OK button.
TEST(Startup, MissingSkinTellsTheUserOnce)
{
    TempDir dir;
    MessageBoxRecorder boxes;
    ErrorLogRecorder log;
    wxSkinDocument document;
    EXPECT_FALSE(LoadSkinOrTellUser(document, SkinPathBeside(dir.File("vantorvideo"),
                                                             "/skinfiles/MiniVantorSkin/skin.xml")));

    // A fatal check, because the lines below index the first box.
    ASSERT_EQ(1u, boxes.Count());
    EXPECT_EQ("Missing skin file or skin file is broken...", boxes.Boxes()[0].message);
    EXPECT_EQ("Message", boxes.Boxes()[0].caption);
    EXPECT_TRUE(boxes.Boxes()[0].style & wxOK);
    EXPECT_FALSE(boxes.Boxes()[0].hadParent);
}
