#pragma once

#include <wx/string.h>

// Loads the skin at path into the current skin document; when that fails the
// user is told "Missing skin file or skin file is broken..." and false comes back.
bool LoadSkinOrTellUser(const wxString& path);
