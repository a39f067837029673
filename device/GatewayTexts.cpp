/*
 * Builds the chat texts that depend on a camera number.
 */
#include "device/GatewayTexts.h"

#include <wx/debug.h>

namespace GatewayCommand
{
    wxString Camera(int camera) { return wxString::Format("cam%d", camera); }
    wxString CameraPairing(int camera) { return wxString::Format("campairing%d", camera); }
}

namespace GatewayReplyText
{
    wxString CameraSelected(int camera)
    {
        static const wchar_t* const texts[] =
            { Camera1Selected, Camera2Selected, Camera3Selected, Camera4Selected };
        // The texts stand in camera order, so camera 3 reads texts[2]; a number outside 1 to 4
        // yields an empty string instead of reading past the array.
        wxCHECK_MSG( camera >= 1 && camera <= 4, wxString(), "no such camera" );
        return texts[camera - 1];
    }
}
