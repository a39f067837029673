#pragma once

// The vocabulary of the gateway chat: the command texts the program sends,
// the reply texts it recognises, and the custom events through which replies
// and call changes reach the control panel.

#include <wx/event.h>
#include <wx/string.h>

#include <optional>

// Command events with window id 0 and the payload in the integer field
// (GetInt()). They are always queued to the receiver, never processed inside
// the call that produced them.
wxDECLARE_EVENT(wxEVT_CAMERA_SELECTED, wxCommandEvent);    // 1, 2, 4, 8: camera selected; 0: video call finished
wxDECLARE_EVENT(wxEVT_CAMERA_STATUS, wxCommandEvent);      // camera online mask
wxDECLARE_EVENT(wxEVT_CAMERA_PAIRING, wxCommandEvent);     // number after "Cam Pairing"
wxDECLARE_EVENT(wxEVT_MUTE_DONE, wxCommandEvent);          // 0 muted, 1 unmuted
wxDECLARE_EVENT(wxEVT_PLAY_SENT, wxCommandEvent);
wxDECLARE_EVENT(wxEVT_RECORD_SENT, wxCommandEvent);
wxDECLARE_EVENT(wxEVT_MEDIA_STOPPED, wxCommandEvent);
wxDECLARE_EVENT(wxEVT_CALL_IN_PROGRESS, wxCommandEvent);
wxDECLARE_EVENT(wxEVT_CHILD_FRAME_CLOSED, wxCommandEvent); // posted by the user-contact window

// Queues one of the events above, with its payload, to the receiver (nothing
// happens without a receiver).
void PostGatewayEvent(wxEvtHandler* receiver, wxEventType type, int payload = 0);

// A recognised reply: the event it produces and that event's payload.
struct GatewayReply
{
    wxEventType eventType;
    int payload;
};

// Maps a reply body to its event, testing the reply table in order (first
// match wins): the four "CamN is selected!!!" texts must be the whole body;
// every other reply text only has to begin the body. After "Cam Status" and
// "Cam Pairing" the rest is read as a decimal number (leading white space,
// optional sign, digits up to the first non-digit; none give 0). A body that
// matches nothing gives no reply.
std::optional<GatewayReply> ClassifyReply(const wxString& body);

// The command texts the program sends.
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

// The reply texts a gateway sends (the simulated gateways use them too).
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
