#pragma once

// The simulated client's history, as a real client keeps one: one line per
// chat message sent or received, call status and attachment status, appended
// to a file. Each line holds four fields separated by tabs:
//   2026-12-15 07:30:01.123<TAB>sent<TAB>gateway.frontdoor<TAB>cam1
// Directions: "sent", "received", "call" and "attach"; the last field is the
// message text or "status N". Tabs, line breaks and backslashes in a text are
// written as \t, \n, \r and \\ so that every event stays on one line.

#include <wx/string.h>

class SimLog
{
public:
    // An empty path logs nothing.
    explicit SimLog(const wxString& path) : m_path(path) {}

    void Write(const wxString& direction, const wxString& peer, const wxString& text);

    const wxString& Path() const { return m_path; }

private:
    wxString m_path;
    bool m_reportedFailure = false;
};
