#pragma once

#include <wx/string.h>

// The toolkit's GTK message box leaves its window title empty when the
// caption is the toolkit's default one ("Message"), which is exactly ours.
// Called right before a box is shown, this gives the box its caption as
// title once it is up; elsewhere the toolkit shows the caption itself.
void ShowCaptionOfNextMessageBox(const wxString& caption);
