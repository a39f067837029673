#include "app/UserMessage.h"

#include <wx/msgdlg.h>

void ShowUserMessage(const wxString& text)
{
    wxMessageBox(text, "Message", wxOK | wxCENTRE, nullptr);
}
