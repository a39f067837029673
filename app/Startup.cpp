#include "app/Startup.h"

#include "app/UserMessage.h"
#include "skin/SkinDocument.h"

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

bool LoadSkinOrTellUser(const wxString& path)
{
    wxSkinDocument* document = wxSkinDocument::Get();
    if ( document && document->LoadSkin(path) )
        return true;
    ShowUserMessage("Missing skin file or skin file is broken...");
    return false;
}
