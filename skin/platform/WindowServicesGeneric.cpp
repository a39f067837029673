/*
 * Reports both services as unavailable, so callers get false every time.
 */
#include "skin/platform/WindowServices.h"

namespace SkinPlatform
{

bool SetInputShape(wxWindow&, const wxRegion&)
{
    return false;
}

bool ShowSystemMenu(wxTopLevelWindow&)
{
    return false;
}

} // namespace SkinPlatform
