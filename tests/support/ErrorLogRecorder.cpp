/*
 * Sorts each record by its level into errors or warnings and drops the rest; recorders that
 * overlap must end in reverse order, as each restores the target it found.
 */
#include "support/ErrorLogRecorder.h"

namespace TestingSupport
{

ErrorLogRecorder::ErrorLogRecorder()
{
    m_previous = wxLog::SetActiveTarget(this);
}

ErrorLogRecorder::~ErrorLogRecorder()
{
    wxLog::SetActiveTarget(m_previous);
}

void ErrorLogRecorder::DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&)
{
    if ( level == wxLOG_Error || level == wxLOG_FatalError )
        m_errors.push_back(msg);
    else if ( level == wxLOG_Warning )
        m_warnings.push_back(msg);
}

} // namespace TestingSupport
