/*
 * Passes a skin load's result on to the caller and tells the user of a failure.
 */
#include "panel/SkinLoading.h"

#include "app/UserMessage.h"
#include "skin/SkinDocument.h"

bool LoadSkinOrTellUser(wxSkinDocument& document, const wxString& path)
{
    if ( document.LoadSkin(path) )
        return true;
    ShowUserMessage("Missing skin file or skin file is broken...");
    return false;
}
