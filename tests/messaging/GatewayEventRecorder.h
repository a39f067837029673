/*
 * Turns the gateway events it receives into plain records of type, payload and id, so a test can
 * compare whole sequences after the event objects are gone. The constructor binds one handler to
 * nine event types, and the handler appends in order of arrival. The list grows until Clear(), so
 * a test that checks step by step has to empty it in between.
 */
#pragma once

// Stands in for the control panel: records every gateway event queued to it.

#include "messaging/GatewayProtocol.h"

#include <wx/event.h>

#include <vector>

struct RecordedGatewayEvent
{
    wxEventType type;
    int payload;
    int id;

    bool operator==(const RecordedGatewayEvent& other) const
    {
        return type == other.type && payload == other.payload && id == other.id;
    }
};

class GatewayEventRecorder : public wxEvtHandler
{
public:
    GatewayEventRecorder()
    {
        // An event type must be listed here to be recorded; for an unlisted one, a check that
        // nothing arrived proves nothing.
        for ( const auto* type : { &wxEVT_CAMERA_SELECTED, &wxEVT_CAMERA_STATUS,
                                   &wxEVT_CAMERA_PAIRING, &wxEVT_MUTE_DONE, &wxEVT_PLAY_SENT,
                                   &wxEVT_RECORD_SENT, &wxEVT_MEDIA_STOPPED,
                                   &wxEVT_CALL_IN_PROGRESS, &wxEVT_CHILD_FRAME_CLOSED } )
            Bind(*type, &GatewayEventRecorder::OnEvent, this);
    }

    const std::vector<RecordedGatewayEvent>& Events() const { return m_events; }
    void Clear() { m_events.clear(); }

    bool Has(wxEventType type, int payload) const
    {
        for ( const RecordedGatewayEvent& event : m_events )
            if ( event.type == type && event.payload == payload )
                return true;
        return false;
    }

private:
    void OnEvent(wxCommandEvent& event)
    {
        m_events.push_back({ event.GetEventType(), event.GetInt(), event.GetId() });
    }

    std::vector<RecordedGatewayEvent> m_events;
};
