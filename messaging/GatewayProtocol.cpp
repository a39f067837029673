/*
 * Turns the text of a gateway's reply into an event type with an integer payload, and queues such
 * events to a wx handler. ClassifyReply walks a constant table and returns what it finds without
 * sending anything. MessagingConnection hands that result to PostGatewayEvent, which it also calls
 * directly for call changes that have no reply text. No state is kept between calls, so each body
 * is judged alone.
 */
#include "messaging/GatewayProtocol.h"

#include "base/Digits.h"

#include <string_view>

wxDEFINE_EVENT(wxEVT_CAMERA_SELECTED, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_CAMERA_STATUS, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_CAMERA_PAIRING, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_MUTE_DONE, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_PLAY_SENT, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_RECORD_SENT, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_MEDIA_STOPPED, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_CALL_IN_PROGRESS, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_CHILD_FRAME_CLOSED, wxCommandEvent);

void PostGatewayEvent(wxEvtHandler* receiver, wxEventType type, int payload)
{
    if ( !receiver )
        return;
    // The event must be on the heap: QueueEvent takes ownership and the event loop deletes it
    // after handling, so it must not be used once queued.
    wxCommandEvent* event = new wxCommandEvent(type, 0);
    event->SetInt(payload);
    receiver->QueueEvent(event);
}

namespace
{

enum class ReplyMatch
{
    WholeBody,      // the body is the text, nothing more
    Prefix,         // the body begins with the text
    PrefixNumber    // begins with it; the rest is the payload
};

struct ReplyRow
{
    // Must not be empty, because Matches reads its first character unchecked.
    std::wstring_view text;
    ReplyMatch match;
    // Pointers: the event types are allocated at start-up, after this table.
    const wxEventTypeTag<wxCommandEvent>* eventType;
    // Ignored for PrefixNumber rows, whose payload is read from the body. The camera rows hold one
    // bit per camera, so camera 3 gives 4.
    int payload;
};

// The reply table, in the order in which it is tested.
constexpr ReplyRow ReplyTable[] =
{
    { GatewayReplyText::Camera1Selected, ReplyMatch::WholeBody, &wxEVT_CAMERA_SELECTED, 1 },
    { GatewayReplyText::Camera2Selected, ReplyMatch::WholeBody, &wxEVT_CAMERA_SELECTED, 2 },
    { GatewayReplyText::Camera3Selected, ReplyMatch::WholeBody, &wxEVT_CAMERA_SELECTED, 4 },
    { GatewayReplyText::Camera4Selected, ReplyMatch::WholeBody, &wxEVT_CAMERA_SELECTED, 8 },
    { GatewayReplyText::CameraStatus, ReplyMatch::PrefixNumber, &wxEVT_CAMERA_STATUS, 0 },
    { GatewayReplyText::CameraPairing, ReplyMatch::PrefixNumber, &wxEVT_CAMERA_PAIRING, 0 },
    { GatewayReplyText::MuteOnDone, ReplyMatch::Prefix, &wxEVT_MUTE_DONE, 0 },
    { GatewayReplyText::MuteOffDone, ReplyMatch::Prefix, &wxEVT_MUTE_DONE, 1 },
    { GatewayReplyText::PlaySent, ReplyMatch::Prefix, &wxEVT_PLAY_SENT, 0 },
    { GatewayReplyText::RecordSent, ReplyMatch::Prefix, &wxEVT_RECORD_SENT, 0 },
    { GatewayReplyText::RecordLimitReached, ReplyMatch::Prefix, &wxEVT_MEDIA_STOPPED, 0 },
    { GatewayReplyText::SdCardFull, ReplyMatch::Prefix, &wxEVT_MEDIA_STOPPED, 0 },
    { GatewayReplyText::PlaybackFinished, ReplyMatch::Prefix, &wxEVT_MEDIA_STOPPED, 0 },
    { GatewayReplyText::NothingToStop, ReplyMatch::Prefix, &wxEVT_MEDIA_STOPPED, 0 },
    { GatewayReplyText::NoSdCard, ReplyMatch::Prefix, &wxEVT_MEDIA_STOPPED, 0 },
    { GatewayReplyText::StopSent, ReplyMatch::Prefix, &wxEVT_MEDIA_STOPPED, 0 },
};

bool Matches(const ReplyRow& row, std::wstring_view body)
{
    // Most rows differ in their first character: spare the full comparison.
    if ( body.empty() || body[0] != row.text[0] )
        return false;
    if ( row.match == ReplyMatch::WholeBody )
        return body == row.text;
    // PrefixNumber rows end up here too. substr shortens the count to what is there, so a body
    // shorter than the row's text compares unequal instead of throwing.
    return body.substr(0, row.text.size()) == row.text;
}

} // anonymous namespace

std::optional<GatewayReply> ClassifyReply(const wxString& body)
{
    const std::wstring_view text(body.wc_str(), body.length());
    for ( const ReplyRow& row : ReplyTable )
    {
        if ( !Matches(row, text) )
            continue;
        // The scan starts just behind the matched text: with a text of 10 characters it begins at
        // index 10.
        const int payload = row.match == ReplyMatch::PrefixNumber
                                ? SaturatedInt(ScanDecimal(text, row.text.size(), text.size()))
                                : row.payload;
        // The event type is read through the pointer only now, at the call, when start-up has
        // given it its value.
        return GatewayReply{ *row.eventType, payload };
    }
    return std::nullopt;
}
