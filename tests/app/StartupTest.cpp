// Where the program finds its skins, and how it tells the user things.

#include "app/Startup.h"
#include "app/UserMessage.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>

#include <gtk/gtk.h>

using TestingSupport::MessageBoxRecorder;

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

// The toolkit leaves the title of a box captioned "Message" empty on GTK.
TEST(Startup, MessagesShowTheirCaptionAsTitle)
{
    wxString title;
    // Reads the title of the box once it is on screen, then answers it.
    g_timeout_add(50, [](gpointer data) -> gboolean
    {
        GList* windows = gtk_window_list_toplevels();
        gboolean keepLooking = G_SOURCE_CONTINUE;
        for ( GList* item = windows; item; item = item->next )
        {
            if ( GTK_IS_MESSAGE_DIALOG(item->data) && gtk_widget_get_mapped(GTK_WIDGET(item->data)) )
            {
                const gchar* shown = gtk_window_get_title(GTK_WINDOW(item->data));
                *static_cast<wxString*>(data) = wxString::FromUTF8(shown ? shown : "(none)");
                gtk_dialog_response(GTK_DIALOG(item->data), GTK_RESPONSE_OK);
                keepLooking = G_SOURCE_REMOVE;
            }
        }
        g_list_free(windows);
        return keepLooking;
    }, &title);
    ShowUserMessage("hello");
    EXPECT_EQ("Message", title);
}
