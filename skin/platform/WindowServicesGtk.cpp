#include "skin/platform/WindowServices.h"

#include <wx/region.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <gtk/gtk.h>

namespace SkinPlatform
{

bool SetInputShape(wxWindow& window, const wxRegion& region)
{
    GtkWidget* widget = static_cast<GtkWidget*>(window.GetHandle());
    if ( !widget )
        return false;
    // A null region removes the input shape.
    gtk_widget_input_shape_combine_region(widget, region.IsEmpty() ? nullptr : region.GetRegion());
    return true;
}

bool ShowSystemMenu(wxTopLevelWindow& frame)
{
    GtkWidget* widget = static_cast<GtkWidget*>(frame.GetHandle());
    GdkWindow* native = widget ? gtk_widget_get_window(widget) : nullptr;
    GdkEvent* event = gtk_get_current_event();
    if ( !native || !event )
    {
        if ( event )
            gdk_event_free(event);
        return false;
    }
    // False when the window manager does not offer a window menu (or there is none).
    const bool shown = gdk_window_show_window_menu(native, event);
    gdk_event_free(event);
    return shown;
}

} // namespace SkinPlatform
