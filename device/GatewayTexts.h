#pragma once

// The words of the gateway chat, shared by both ends: the command texts the
// panel sends and a gateway obeys, and the reply texts a gateway sends and
// the panel recognises.

#include <wx/string.h>

// The command texts.
namespace GatewayCommand
{
    wxString Camera(int camera);        // "cam1" .. "cam4"
    wxString CameraPairing(int camera); // "campairing1" .. "campairing4"
    inline constexpr char Play[] = "play";
    inline constexpr char Stop[] = "stop";
    inline constexpr char Record[] = "record";
    inline constexpr char MuteOn[] = "Mute On";
    inline constexpr char MuteOff[] = "Mute Off";
}

// The reply texts a gateway sends.
namespace GatewayReplyText
{
    inline constexpr wchar_t Camera1Selected[] = L"Cam1 is selected!!!";
    inline constexpr wchar_t Camera2Selected[] = L"Cam2 is selected!!!";
    inline constexpr wchar_t Camera3Selected[] = L"Cam3 is selected!!!";
    inline constexpr wchar_t Camera4Selected[] = L"Cam4 is selected!!!";
    inline constexpr wchar_t CameraStatus[] = L"Cam Status";    // followed by the online mask
    inline constexpr wchar_t CameraPairing[] = L"Cam Pairing";  // followed by a number
    inline constexpr wchar_t MuteOnDone[] = L"Mute On Done";
    inline constexpr wchar_t MuteOffDone[] = L"Mute Off Done";
    inline constexpr wchar_t PlaySent[] = L"Play Sent";
    inline constexpr wchar_t RecordSent[] = L"Record Sent";
    inline constexpr wchar_t RecordLimitReached[] = L"2-hour limit reach. Stop Recording...";
    inline constexpr wchar_t SdCardFull[] = L"SD Card Full or Write SD Card Error. Stop Recording...";
    inline constexpr wchar_t PlaybackFinished[] = L"Video Playback Finished";
    inline constexpr wchar_t NothingToStop[] = L"Nothing to Stop";
    inline constexpr wchar_t NoSdCard[] = L"No SD Card";
    inline constexpr wchar_t StopSent[] = L"Stop Sent";

    // Camera1Selected .. Camera4Selected for camera 1 .. 4.
    wxString CameraSelected(int camera);
}
