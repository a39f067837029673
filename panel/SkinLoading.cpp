#include "panel/SkinLoading.h"

#include "app/UserMessage.h"
#include "skin/SkinDocument.h"

void SelectSkinSlot(SkinSlot slot)
{
    wxSkinDocument::SelectSlot(static_cast<int>(slot));
}

bool LoadSkinOrTellUser(const wxString& path)
{
    wxSkinDocument* document = wxSkinDocument::Get();
    if ( document && document->LoadSkin(path) )
        return true;
    ShowUserMessage("Missing skin file or skin file is broken...");
    return false;
}
