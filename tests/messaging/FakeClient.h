#pragma once

// A scriptable client object for the connection tests: attachment readings
// in a given order (some of them failing), failing operations on demand, and
// a record of every call that matters.

#include "messaging/MessagingClient.h"

#include <deque>
#include <map>
#include <vector>

class FakeChatMessage : public IChatMessage
{
public:
    FakeChatMessage(const wxString& from, const wxString& body) : m_from(from), m_body(body) {}

    wxString FromHandle() override { return m_from; }
    wxString Body() override
    {
        if ( failBody )
            throw MessagingError("Body");
        return m_body;
    }

    bool failBody = false;

private:
    wxString m_from;
    wxString m_body;
};

class FakeChat : public IChat
{
public:
    std::shared_ptr<IChatMessage> SendMessage(const wxString& text) override
    {
        if ( failSends )
            throw MessagingError("SendMessage");
        sent.push_back(text);
        return std::make_shared<FakeChatMessage>("me", text);
    }

    void OpenWindow() override
    {
        ++openWindowCalls;
        if ( failOpenWindow )
            throw MessagingError("OpenWindow");
    }

    std::vector<wxString> sent;
    bool failSends = false;
    bool failOpenWindow = false;
    int openWindowCalls = 0;
};

class FakeClient : public IMessagingClient
{
public:
    // A reading of AttachmentStatus() that throws.
    static const int Throws = 1000;

    void Subscribe(const std::shared_ptr<IClientEvents>& events) override
    {
        if ( failSubscribe )
            throw MessagingError("Subscribe");
        sink = events;
    }

    void Unsubscribe(const std::shared_ptr<IClientEvents>&) override
    {
        ++unsubscribeCalls;
        if ( failUnsubscribe )
            throw MessagingError("Unsubscribe");
    }

    void Attach(int protocol, bool wait) override
    {
        attachCalls.push_back({ protocol, wait });
        if ( wait ? failWaitingAttach : failedAttachesLeft-- > 0 )
            throw MessagingError("Attach");
    }

    // Takes the readings in order; the last one repeats.
    int AttachmentStatus() override
    {
        ++statusReads;
        const int reading = readings.empty() ? AttachSuccess : readings.front();
        if ( readings.size() > 1 )
            readings.pop_front();
        if ( reading == Throws )
            throw MessagingError("AttachmentStatus");
        return reading;
    }

    wxString CurrentUserHandle() override { return "me"; }
    std::shared_ptr<ICallCollection> ActiveCalls() override { throw MessagingError("ActiveCalls"); }
    std::shared_ptr<IUserCollection> Friends() override { throw MessagingError("Friends"); }

    std::shared_ptr<IChat> CreateChatWith(const wxString& handle) override
    {
        if ( failCreateChat )
            throw MessagingError("CreateChatWith");
        std::shared_ptr<FakeChat>& chat = chats[handle];
        if ( !chat )
            chat = std::make_shared<FakeChat>();
        return chat;
    }

    // Plays the client: an event as the sink would get it from the event loop.
    void Receive(const wxString& from, const wxString& body)
    {
        sink->MessageStatus(std::make_shared<FakeChatMessage>(from, body), ChatMessageReceived);
    }

    struct AttachCall
    {
        int protocol;
        bool wait;
    };

    std::deque<int> readings;
    int failedAttachesLeft = 0;
    bool failWaitingAttach = false;
    bool failSubscribe = false;
    bool failUnsubscribe = false;
    bool failCreateChat = false;

    std::shared_ptr<IClientEvents> sink;
    std::vector<AttachCall> attachCalls;
    int statusReads = 0;
    int unsubscribeCalls = 0;
    std::map<wxString, std::shared_ptr<FakeChat>> chats;
};

#include "messaging/ConnectionTiming.h"

// Waits short enough for tests; the bounded retries give up after 100 ms.
inline ConnectionTiming FastTiming()
{
    ConnectionTiming timing;
    timing.settleRead = std::chrono::milliseconds(0);
    timing.keepAlivePoll = std::chrono::milliseconds(1);
    timing.createRetryPause = std::chrono::milliseconds(1);
    timing.giveUpAfter = std::chrono::milliseconds(100);
    return timing;
}

#include "messaging/MessagingConnection.h"

#include <algorithm>

// The connection's owner in a test: the handles it calls gateways, and what
// the connection asked it to tell the user.
struct TestOwner
{
    ConnectionHooks Hooks()
    {
        return { [this](const wxString& handle)
                 { return std::find(gateways.begin(), gateways.end(), handle) != gateways.end(); },
                 [this](const wxString& text) { told.push_back(text); },
                 nullptr };
    }

    std::vector<wxString> gateways;
    std::vector<wxString> told;
};

inline ClientFactory FactoryOf(const std::shared_ptr<IMessagingClient>& client)
{
    return [client] { return client; };
}
