/*
 * Appends one escaped line per event, opening and closing the file for each. The direction is
 * written as it stands, so callers must pass one without tabs or line breaks.
 */
#include "messaging/sim/SimLog.h"

#include <wx/datetime.h>
#include <wx/ffile.h>
#include <wx/log.h>

namespace
{

wxString OneLine(const wxString& text)
{
    wxString line;
    for ( const wxUniChar c : text )
    {
        // Escaped too, so that a typed backslash and n differs from a real line break.
        if ( c == '\\' )
            line += "\\\\";
        else if ( c == '\t' )
            line += "\\t";
        else if ( c == '\n' )
            line += "\\n";
        else if ( c == '\r' )
            line += "\\r";
        else
            line += c;
    }
    return line;
}

} // anonymous namespace

void SimLog::Write(const wxString& direction, const wxString& peer, const wxString& text)
{
    if ( m_path.empty() )
        return;

    const wxString line = wxDateTime::UNow().Format("%Y-%m-%d %H:%M:%S.%l") + "\t" + direction
                          + "\t" + OneLine(peer) + "\t" + OneLine(text) + "\n";
    bool written;
    {
        // Mutes wxWidgets' own file errors; its scope must end before the warning below, or that
        // would be muted as well.
        wxLogNull quiet;
        wxFFile file;
        written = file.Open(m_path, "ab") && file.Write(line, wxConvUTF8) && file.Close();
    }
    if ( !written && !m_reportedFailure )
    {
        m_reportedFailure = true;
        wxLogWarning("The simulator log \"%s\" cannot be written.", m_path);
    }
}
