#include "app/UserMessage.h"

#include "app/platform/MessageBoxTitle.h"

#include <wx/dialog.h>
#include <wx/msgdlg.h>

void ShowUserMessage(const wxString& text)
{
    // Without the no-parent flag the toolkit would make the active or the top
    // window the box's parent anyway.
    ShowCaptionOfNextMessageBox("Message");
    wxMessageBox(text, "Message", wxOK | wxCENTRE | wxDIALOG_NO_PARENT, nullptr);
}

bool AskUser(const wxString& question, const wxString& yes, const wxString& no)
{
    wxMessageDialog box(nullptr, question, "Message",
                        wxYES_NO | wxNO_DEFAULT | wxCENTRE | wxDIALOG_NO_PARENT);
    box.SetYesNoLabels(yes, no);
    ShowCaptionOfNextMessageBox("Message");
    return box.ShowModal() == wxID_YES;
}
