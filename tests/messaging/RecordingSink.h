/*
 * Copies what a test needs out of each event at the moment it is delivered, so later checks do not
 * depend on live call or message objects. All three kinds share one list, which keeps their order
 * relative to each other. Has() ignores that order, while AttachmentStatuses() keeps it.
 */
#pragma once

// A sink that records every event the client delivers, in order.

#include "messaging/MessagingClient.h"

#include <vector>

struct SinkEntry
{
    enum Kind { Attachment, Call, Message } kind;
    // The number has a meaning only together with the kind, so Has() compares both.
    int status;
    wxString peer; // call partner or message sender
    wxString body;
};

class RecordingSink : public IClientEvents
{
public:
    void AttachmentStatus(int status) override
    {
        entries.push_back({ SinkEntry::Attachment, status, wxString(), wxString() });
    }

    // The call must not be null. If reading the partner throws, no entry is added.
    void CallStatus(const std::shared_ptr<ICall>& call, int status) override
    {
        entries.push_back({ SinkEntry::Call, status, call->PartnerHandle(), wxString() });
    }

    void MessageStatus(const std::shared_ptr<IChatMessage>& message, int status) override
    {
        entries.push_back({ SinkEntry::Message, status, message->FromHandle(), message->Body() });
    }

    bool Has(SinkEntry::Kind kind, int status) const
    {
        for ( const SinkEntry& entry : entries )
            if ( entry.kind == kind && entry.status == status )
                return true;
        return false;
    }

    std::vector<int> AttachmentStatuses() const
    {
        std::vector<int> statuses;
        for ( const SinkEntry& entry : entries )
            if ( entry.kind == SinkEntry::Attachment )
                statuses.push_back(entry.status);
        return statuses;
    }

    std::vector<SinkEntry> entries;
};
