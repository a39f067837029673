#pragma once

// The simulated messaging client: the program's default backend on this
// platform. It behaves like a real client with real gateway devices on the
// other end of the chat: it attaches after a short delay (or stays pending,
// refuses, goes away and comes back), has a signed-in user and contacts,
// carries chats and calls, and delivers every event from the wx event loop,
// never inside the caller's own call.
//
// Tests drive it through IMessagingClient, and through the controls below where a test
// plays the part of the user or of the world (a client that goes away, a
// contact that writes).

#include "media/VideoDisplay.h"
#include "messaging/MessagingClient.h"
#include "messaging/sim/SimClock.h"
#include "messaging/sim/SimFaults.h"
#include "messaging/sim/SimLog.h"
#include "messaging/sim/SimScenario.h"
#include "messaging/sim/SimScheduler.h"

#include <map>
#include <memory>
#include <vector>

class SimCall;
class SimChat;
class SimGateway;
class SimUser;

class SimClient : public IMessagingClient, public std::enable_shared_from_this<SimClient>
{
public:
    // faults, log and clock may be shared between several clients (one
    // factory's); null gives each its own (the scenario's faults, no log, the
    // steady clock).
    static std::shared_ptr<SimClient> Create(const SimScenario& scenario,
                                            std::shared_ptr<SimFaults> faults = nullptr,
                                            std::shared_ptr<SimLog> log = nullptr,
                                            std::shared_ptr<SimClock> clock = nullptr);
    ~SimClient() override;

    // IMessagingClient
    void Subscribe(const std::shared_ptr<IClientEvents>& sink) override;
    void Unsubscribe(const std::shared_ptr<IClientEvents>& sink) override;
    void Attach(int protocol, bool wait) override;
    int AttachmentStatus() override;
    wxString CurrentUserHandle() override;
    std::shared_ptr<ICallCollection> ActiveCalls() override;
    std::shared_ptr<IChat> CreateChatWith(const wxString& handle) override;
    std::shared_ptr<IUserCollection> Friends() override;

    // Controls.
    SimFaults& Faults() { return *m_faults; }
    // Future attach requests end this way (the user decides in the client).
    void SetAttachOutcome(SimAttachOutcome outcome) { m_attachOutcome = outcome; }
    // The client goes away (status 3, attach requests fail) / comes back (status 4).
    void GoAway();
    void ComeBack();
    // A contact writes to the signed-in user.
    void ReceiveMessage(const wxString& from, const wxString& body);
    size_t SubscriberCount() const { return m_sinks.size(); }
    // Where the gateways' calls show their video; none: the calls carry none.
    void SetVideoOpener(VideoOpener openVideo) { m_openVideo = std::move(openVideo); }

    // Used by the simulated objects.
    void SendMessageTo(const wxString& peer, const std::shared_ptr<IChatMessage>& message,
                       const wxString& text);
    std::shared_ptr<SimCall> PlaceCall(const wxString& partner);
    void ChangeCallStatus(const std::shared_ptr<SimCall>& call, int status);
    void Later(int delayMs, SimScheduler::Action action) { m_scheduler.After(delayMs, std::move(action)); }
    void RequireAttached(const wxString& operation);
    // The display for a gateway's video, or none.
    std::shared_ptr<VideoDisplay> OpenVideo(const wxString& gateway) const
    {
        return m_openVideo ? m_openVideo(gateway) : nullptr;
    }
    const std::shared_ptr<SimFaults>& SharedFaults() const { return m_faults; }

private:
    SimClient(const SimScenario& scenario, std::shared_ptr<SimFaults> faults,
             std::shared_ptr<SimLog> log, std::shared_ptr<SimClock> clock);

    SimClock::Time Now() const { return m_scheduler.Clock().Now(); }
    void ResolveAttachment();
    void ReportAttachmentStatus();
    void OnAttached();
    void Deliver(const std::function<void(IClientEvents&)>& event);
    SimGateway* GatewayOf(const wxString& handle);

    SimScenario m_scenario;
    std::shared_ptr<SimFaults> m_faults;
    std::shared_ptr<SimLog> m_log;
    SimScheduler m_scheduler;
    std::vector<std::shared_ptr<IClientEvents>> m_sinks;
    VideoOpener m_openVideo;

    SimAttachOutcome m_attachOutcome;
    int m_status = AttachUnknown;
    int m_reportedStatus = AttachUnknown;
    bool m_attachRequested = false;
    SimClock::Time m_attachDueAt;
    bool m_gone = false;
    bool m_lossPlanned = false;

    std::vector<std::shared_ptr<SimUser>> m_users;
    std::map<wxString, std::shared_ptr<SimChat>> m_chats;
    std::vector<std::shared_ptr<SimCall>> m_calls;
    std::vector<std::unique_ptr<SimGateway>> m_gateways;
};
