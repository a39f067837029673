#pragma once

#include <wx/string.h>

// Where the program finds a skin: the executable's folder (with its volume)
// followed by the given suffix exactly as written, e.g.
// "/skinfiles/MiniVantorSkin/skin.xml".
wxString SkinPathBeside(const wxString& executablePath, const wxString& suffix);

// The same, beside the running executable.
wxString SkinPathBesideProgram(const wxString& suffix);
