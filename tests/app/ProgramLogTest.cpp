// Which of the panel's log records the user sees, and which go to the record.

#include "app/ProgramLog.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Sorts log records by level: with a ProgramLog active, the error lands in its first log and the
// warning and the message in its second. KeptLog plays both parts, appending to vectors that
// belong to the test and must outlive it.
class KeptLog : public wxLog
{
public:
    explicit KeptLog(std::vector<wxString>& kept) : m_kept(kept) {}

protected:
    void DoLogRecord(wxLogLevel, const wxString& message, const wxLogRecordInfo&) override
    {
        m_kept.push_back(message);
    }

private:
    std::vector<wxString>& m_kept;
};

} // anonymous namespace

TEST(ProgramLogTest, OnlyErrorsReachTheUser)
{
    std::vector<wxString> seen, recorded;
    ProgramLog* log = new ProgramLog(std::make_unique<KeptLog>(seen), std::make_unique<KeptLog>(recorded));
    wxLog* previous = wxLog::SetActiveTarget(log);
    wxLogError("broken skin");
    wxLogWarning("stanzas dropped");
    wxLogMessage("request refused");
    // Restored before the delete, so that wxLog never points at a destroyed target.
    wxLog::SetActiveTarget(previous);
    delete log;

    EXPECT_EQ(std::vector<wxString>{ "broken skin" }, seen);
    EXPECT_EQ((std::vector<wxString>{ "stanzas dropped", "request refused" }), recorded);
}
