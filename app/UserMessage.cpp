#include "app/UserMessage.h"

#include <wx/dialog.h>
#include <wx/msgdlg.h>

void ShowUserMessage(const wxString& text)
{
    // Without the no-parent flag the toolkit would make the active or the top
    // window the box's parent anyway.
    wxMessageBox(text, "Message", wxOK | wxCENTRE | wxDIALOG_NO_PARENT, nullptr);
}
