#pragma once

#include <wx/log.h>

#include <vector>

namespace TestingSupport
{

// Installs itself as the active log target for its lifetime and records the
// text of every error, and apart every warning, logged, in order. The
// previous target comes back after.
class ErrorLogRecorder : public wxLog
{
public:
    ErrorLogRecorder();
    ~ErrorLogRecorder() override;

    const std::vector<wxString>& Errors() const { return m_errors; }
    const std::vector<wxString>& Warnings() const { return m_warnings; }
    void Reset() { m_errors.clear(); }

protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& info) override;

private:
    std::vector<wxString> m_errors;
    std::vector<wxString> m_warnings;
    wxLog* m_previous = nullptr;
};

} // namespace TestingSupport
