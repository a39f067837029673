#pragma once

#include <wx/modalhook.h>
#include <wx/string.h>

#include <vector>

namespace TestingSupport
{

struct RecordedMessageBox
{
    wxString message;
    wxString caption;
    long style = 0;
    bool hadParent = false;
};

// Answers every modal dialog the program shows, so no test ever blocks on one,
// and records the message boxes among them in the order they came.
class MessageBoxRecorder : public wxModalDialogHook
{
public:
    MessageBoxRecorder();
    ~MessageBoxRecorder() override;

    // The answer given to Yes/No boxes (wxID_YES or wxID_NO); OK boxes get wxID_OK.
    void AnswerYesNoWith(int id) { m_yesNoAnswer = id; }

    const std::vector<RecordedMessageBox>& Boxes() const { return m_boxes; }
    size_t Count() const { return m_boxes.size(); }
    void Reset() { m_boxes.clear(); }

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

private:
    std::vector<RecordedMessageBox> m_boxes;
    int m_yesNoAnswer = wxID_NO;
};

} // namespace TestingSupport
