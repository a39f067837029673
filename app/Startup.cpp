/*
 * Builds skin paths from an executable's folder; the folder comes without a trailing separator, so
 * the suffix must start with one.
 */
#include "app/Startup.h"

#include <wx/filename.h>
#include <wx/stdpaths.h>

wxString SkinPathBeside(const wxString& executablePath, const wxString& suffix)
{
    return wxFileName(executablePath).GetPath(wxPATH_GET_VOLUME) + suffix;
}

wxString SkinPathBesideProgram(const wxString& suffix)
{
    return SkinPathBeside(wxStandardPaths::Get().GetExecutablePath(), suffix);
}
