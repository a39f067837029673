#pragma once

#include <wx/string.h>

class wxSkinDocument;

// Loads the skin at path into document; when that fails the user is told
// "Missing skin file or skin file is broken..." and false comes back.
bool LoadSkinOrTellUser(wxSkinDocument& document, const wxString& path);
