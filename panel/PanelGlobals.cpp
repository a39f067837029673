/*
 * Gives the globals that the header declares extern their single definition.
 */
#include "panel/PanelGlobals.h"

wxString g_callPartner;
int g_blinkCounter = 0;
