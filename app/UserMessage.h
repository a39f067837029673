#pragma once

#include <wx/string.h>

// Every message the program shows the user goes through here: a box captioned
// "Message" with an OK button, centred on the screen, without a parent window.
void ShowUserMessage(const wxString& text);

// Asks the user a question in the same kind of box, with two answers; the
// second, the cautious one, is the default (Enter does not say yes). True
// when the user chose the first.
bool AskUser(const wxString& question, const wxString& yes, const wxString& no);
