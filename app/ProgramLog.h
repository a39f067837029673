#pragma once

// Where the panel's log goes. Errors are the user's to see, as the toolkit
// shows them (a message box); notes and warnings, which the network and the
// media write (a refused contact request, a dropped stanza, a call that
// ended), go to the program's record instead: what a server or a peer sends
// must not stack message boxes over the panel.

#include <wx/log.h>

#include <memory>

class ProgramLog : public wxLog
{
public:
    ProgramLog(std::unique_ptr<wxLog> forTheUser, std::unique_ptr<wxLog> forTheRecord);

    void Flush() override;

protected:
    void DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo& info) override;

private:
    std::unique_ptr<wxLog> m_forTheUser;
    std::unique_ptr<wxLog> m_forTheRecord;
};
