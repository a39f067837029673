#include "app/ProgramLog.h"

ProgramLog::ProgramLog(std::unique_ptr<wxLog> forTheUser, std::unique_ptr<wxLog> forTheRecord)
    : m_forTheUser(std::move(forTheUser)),
      m_forTheRecord(std::move(forTheRecord))
{
}

void ProgramLog::Flush()
{
    m_forTheRecord->Flush();
    m_forTheUser->Flush();
}

void ProgramLog::DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo& info)
{
    wxLog& target = level <= wxLOG_Error ? *m_forTheUser : *m_forTheRecord;
    target.LogRecord(level, message, info);
}
