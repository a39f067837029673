#include "app/platform/MessageBoxTitle.h"

#include <gtk/gtk.h>

#include <string>

namespace
{

// Looks for the box a few times a second, in the box's own modal loop, for a
// second at the most: a box that a test answers before it is shown never comes.
const guint LookEveryMs = 10;
const int LooksAtMost = 100;

struct PendingTitle
{
    std::string caption;
    int looksLeft = LooksAtMost;
};

gboolean TitleUntitledMessageBox(gpointer data)
{
    auto* pending = static_cast<PendingTitle*>(data);
    bool titled = false;
    GList* windows = gtk_window_list_toplevels();
    for ( GList* item = windows; item; item = item->next )
    {
        GtkWindow* window = GTK_WINDOW(item->data);
        const gchar* title = gtk_window_get_title(window);
        if ( GTK_IS_MESSAGE_DIALOG(window) && gtk_widget_get_visible(GTK_WIDGET(window))
             && (!title || !*title) )
        {
            gtk_window_set_title(window, pending->caption.c_str());
            titled = true;
        }
    }
    g_list_free(windows);
    return titled || --pending->looksLeft <= 0 ? G_SOURCE_REMOVE : G_SOURCE_CONTINUE;
}

void DeletePendingTitle(gpointer data)
{
    delete static_cast<PendingTitle*>(data);
}

} // anonymous namespace

void ShowCaptionOfNextMessageBox(const wxString& caption)
{
    g_timeout_add_full(G_PRIORITY_HIGH, LookEveryMs, &TitleUntitledMessageBox,
                       new PendingTitle{ caption.utf8_string() }, &DeletePendingTitle);
}
