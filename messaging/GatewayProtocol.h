#pragma once

// The gateway chat as the program hears it: how reply texts are recognised,
// and the custom events through which replies and call changes reach the
// control panel. The words themselves are shared with the gateway devices.

#include "device/GatewayTexts.h"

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
