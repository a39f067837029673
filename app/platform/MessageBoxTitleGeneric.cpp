/*
 * Does nothing, so that callers need no platform check of their own.
 */
#include "app/platform/MessageBoxTitle.h"

void ShowCaptionOfNextMessageBox(const wxString&)
{
}
