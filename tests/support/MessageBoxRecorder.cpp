/*
 * Hooks into the toolkit's modal dialogs and answers from Enter(), where a result other than
 * wxID_NONE keeps the dialog from being shown.
 */
#include "support/MessageBoxRecorder.h"

#include <wx/msgdlg.h>

namespace TestingSupport
{

MessageBoxRecorder::MessageBoxRecorder()
{
    Register();
}

MessageBoxRecorder::~MessageBoxRecorder()
{
    Unregister();
}

int MessageBoxRecorder::Enter(wxDialog* dialog)
{
    auto* box = dynamic_cast<wxMessageDialogBase*>(dialog);
    // Other dialogs, such as a file chooser, are cancelled and leave no record.
    if ( !box )
        return wxID_CANCEL;

    RecordedMessageBox record;
    record.message = box->GetMessage();
    record.caption = box->GetTitle();
    record.style = box->GetMessageDialogStyle();
    record.hadParent = box->GetParent() != nullptr;
    m_boxes.push_back(record);

    return (record.style & wxYES_NO) ? m_yesNoAnswer : wxID_OK;
}

void MessageBoxRecorder::Exit(wxDialog*)
{
}

} // namespace TestingSupport
