#pragma once

#include <wx/string.h>

// Every message the program shows the user goes through here: a box captioned
// "Message" with an OK button, centred on the screen, without a parent window.
void ShowUserMessage(const wxString& text);
