#pragma once

#include <wx/string.h>

// The other party of the first active call, as last read by the control panel.
extern wxString g_callPartner;

// Shared by the pairing tick and the play and record blinking of the panel.
extern int g_blinkCounter;
