#pragma once

#include <wx/string.h>

// What the program keeps in each slot of the skin documents.
enum class SkinSlot
{
    Main = 0,           // the control panel and its tray pictures
    ContactWindow = 1,  // the user-contact window, while it is open
    Spare = 2
};

// Makes the slot's document the current one (wxSkinDocument::Get()).
void SelectSkinSlot(SkinSlot slot);

// Loads the skin at path into the current skin document; when that fails the
// user is told "Missing skin file or skin file is broken..." and false comes back.
bool LoadSkinOrTellUser(const wxString& path);
