/*
 * Plays a messaging client in-process: attachment, contacts, chats, calls and gateway replies run
 * on a clock and a scheduler instead of a network. An attach request records a due time; the
 * status changes when something next looks at the clock after it, and a scheduled action then
 * reports the change. Operations that need the attachment first bring the status up to date and
 * throw if it is not success. Status, message and call events go through one delivery routine that
 * queues them for the subscribed sinks. Text sent to a gateway's handle is also passed to that
 * gateway as a command.
 */
#include "messaging/sim/SimClient.h"

#include "messaging/sim/SimGateway.h"
#include "messaging/sim/SimObjects.h"

#include <algorithm>

std::shared_ptr<SimClient> SimClient::Create(const SimScenario& scenario,
                                           std::shared_ptr<SimFaults> faults,
                                           std::shared_ptr<SimLog> log,
                                           std::shared_ptr<SimClock> clock)
{
    if ( !faults )
        faults = SimFaults::Make(scenario.faults);
    if ( !log )
        log = std::make_shared<SimLog>(wxString());
    if ( !clock )
        clock = MakeSteadySimClock();

    // Checked before the object is built, so an exception here leaves no client behind.
    faults->Check("Create");
    std::shared_ptr<SimClient> client(new SimClient(scenario, std::move(faults), std::move(log),
                                                  std::move(clock)));
    // Done here because no shared_ptr to the object exists yet while its constructor runs.
    client->m_scheduler.SetOwner(client);
    return client;
}

SimClient::SimClient(const SimScenario& scenario, std::shared_ptr<SimFaults> faults,
                   std::shared_ptr<SimLog> log, std::shared_ptr<SimClock> clock)
    : m_scenario(scenario),
      m_faults(std::move(faults)),
      m_log(std::move(log)),
      m_scheduler(std::move(clock)),
      m_attachOutcome(scenario.attachOutcome)
{
    for ( const SimContact& contact : scenario.contacts )
        m_users.push_back(std::make_shared<SimUser>(contact, m_faults));
    for ( const SimGatewaySetup& gateway : scenario.gateways )
    {
        // A gateway is also a contact, so Friends() lists it after the plain contacts. The body
        // uses m_faults because the faults parameter has been moved from.
        m_users.push_back(std::make_shared<SimUser>(gateway.contact, m_faults));
        m_gateways.push_back(std::make_unique<SimGateway>(*this, gateway, scenario.user));
    }
}

SimClient::~SimClient()
{
    // Queued actions hold a bare this pointer, so the scheduler is stopped before the members are
    // destroyed.
    m_scheduler.Stop();
}

void SimClient::Subscribe(const std::shared_ptr<IClientEvents>& sink)
{
    m_faults->Check("IMessagingClient.Subscribe");
    if ( !sink )
        throw MessagingError("IMessagingClient.Subscribe: no sink");
    // A sink subscribed twice is kept once: it gets one copy of an event, and one Unsubscribe
    // removes it.
    if ( std::find(m_sinks.begin(), m_sinks.end(), sink) == m_sinks.end() )
        m_sinks.push_back(sink);
}

void SimClient::Unsubscribe(const std::shared_ptr<IClientEvents>& sink)
{
    m_faults->Check("IMessagingClient.Unsubscribe");
    const auto found = std::find(m_sinks.begin(), m_sinks.end(), sink);
    if ( found == m_sinks.end() )
        throw MessagingError("IMessagingClient.Unsubscribe: not subscribed");
    m_sinks.erase(found);
}

void SimClient::Attach(int protocol, bool wait)
{
    m_faults->Check("IMessagingClient.Attach");
    if ( m_gone )
        throw MessagingError("IMessagingClient.Attach: Skype is not running");
    if ( protocol < 1 )
        throw MessagingError(wxString::Format("IMessagingClient.Attach: no protocol %d", protocol));
    if ( m_status == AttachSuccess )
        return;

    // A repeated request joins the one under way and does not restart the delay: with a delay of
    // 500 ms, requests at 0 and 300 ms are both decided at 500 ms.
    if ( !m_attachRequested )
    {
        m_attachRequested = true;
        m_attachDueAt = Now() + std::chrono::milliseconds(m_scenario.attachDelayMs);
        // A status reading may have resolved the request already; then the first call does nothing
        // and the second still sends the event.
        m_scheduler.After(m_scenario.attachDelayMs, [this]
        {
            ResolveAttachment();
            ReportAttachmentStatus();
        });
    }
    if ( !wait )
        return;

    // A waiting request tells at once what the client has decided already;
    // an outcome still to come arrives as the attachment event, the caller
    // does not wait for it.
    ResolveAttachment();
    if ( m_attachRequested )
        return;
    // Reached only when the request came due during this very call, for example with a delay of 0.
    // The scheduled action still reports the status as an event after the throw.
    if ( m_status == AttachRefused )
        throw MessagingError("IMessagingClient.Attach: the attachment was refused");
    if ( m_status == AttachPendingAuthorization )
        throw MessagingError("IMessagingClient.Attach: the attachment awaits authorisation");
}

int SimClient::AttachmentStatus()
{
    m_faults->Check("IMessagingClient.AttachmentStatus");
    ResolveAttachment();
    return m_status;
}

// The status follows the clock, so that a reading is exact whenever it is
// taken; the matching event waits for the event loop.
void SimClient::ResolveAttachment()
{
    if ( !m_attachRequested || Now() < m_attachDueAt )
        return;
    // Cleared before the outcome is applied, so a nested call returns at once and a later Attach
    // can start a new request.
    m_attachRequested = false;
    // The outcome is read when the delay has passed, so changing it while a request is waiting
    // still affects that request.
    switch ( m_attachOutcome )
    {
        case SimAttachOutcome::Success:
            m_status = AttachSuccess;
            OnAttached();
            break;
        case SimAttachOutcome::Pending:
            m_status = AttachPendingAuthorization;
            break;
        case SimAttachOutcome::Refused:
            m_status = AttachRefused;
            break;
    }
}

void SimClient::OnAttached()
{
    for ( const auto& gateway : m_gateways )
        gateway->Greet();

    // The loss is planned once per client, so attaching again after it does not bring another; 0
    // means no planned loss.
    if ( m_lossPlanned || m_scenario.loseAfterMs == 0 )
        return;
    m_lossPlanned = true;
    // The return is counted from the loss: with 5000 and 2000 ms the client goes about 5 s after
    // attaching and is back about 2 s later. With a return time of 0 it stays away.
    m_scheduler.After(m_scenario.loseAfterMs, [this]
    {
        GoAway();
        if ( m_scenario.regainAfterMs > 0 )
            m_scheduler.After(m_scenario.regainAfterMs, [this] { ComeBack(); });
    });
}

void SimClient::ReportAttachmentStatus()
{
    // Only a change since the last report makes an event, so a second refusal in a row is silent.
    if ( m_status == m_reportedStatus )
        return;
    m_reportedStatus = m_status;
    m_log->Write("attach", m_scenario.user, wxString::Format("status %d", m_status));
    // Copied because m_status may have changed again by the time the queued event runs.
    const int status = m_status;
    Deliver([status](IClientEvents& sink) { sink.AttachmentStatus(status); });
}

void SimClient::GoAway()
{
    // Its calls end first, as a client that quits hangs up: whoever follows
    // them learns the call is over before the client is gone.
    const std::vector<std::shared_ptr<SimCall>> calls = m_calls;
    // Walks a copy, since ChangeCallStatus removes the finished call from m_calls. It must run
    // while the status is still success, or the call events would be dropped.
    for ( const std::shared_ptr<SimCall>& call : calls )
        ChangeCallStatus(call, CallFinished);
    m_gone = true;
    // Cancels a waiting request, so its scheduled action finds nothing to resolve.
    m_attachRequested = false;
    m_status = AttachNotAvailable;
    for ( const auto& gateway : m_gateways )
        gateway->Reset();
    ReportAttachmentStatus();
}

void SimClient::ComeBack()
{
    m_gone = false;
    // Available is not attached: the caller has to request the attachment again.
    m_status = AttachAvailable;
    ReportAttachmentStatus();
}

void SimClient::RequireAttached(const wxString& operation)
{
    // Lets an operation succeed as soon as the delay has passed, even if the attachment event has
    // not been delivered yet.
    ResolveAttachment();
    if ( m_status != AttachSuccess )
        throw MessagingError(operation + ": not attached");
}

wxString SimClient::CurrentUserHandle()
{
    m_faults->Check("IMessagingClient.CurrentUserHandle");
    RequireAttached("IMessagingClient.CurrentUserHandle");
    return m_scenario.user;
}

std::shared_ptr<ICallCollection> SimClient::ActiveCalls()
{
    m_faults->Check("IMessagingClient.ActiveCalls");
    RequireAttached("IMessagingClient.ActiveCalls");
    return std::make_shared<SimCallCollection>(m_calls, m_faults);
}

std::shared_ptr<IChat> SimClient::CreateChatWith(const wxString& handle)
{
    m_faults->Check("IMessagingClient.CreateChatWith");
    RequireAttached("IMessagingClient.CreateChatWith");
    if ( handle.empty() )
        throw MessagingError("IMessagingClient.CreateChatWith: no user");
    // One chat is kept per handle and returned on later calls, also after a loss and a new
    // attachment. It gets a weak pointer to the client, which avoids an ownership cycle.
    std::shared_ptr<SimChat>& chat = m_chats[handle];
    if ( !chat )
        chat = std::make_shared<SimChat>(weak_from_this(), handle, m_scenario.user, m_faults);
    return chat;
}

std::shared_ptr<IUserCollection> SimClient::Friends()
{
    m_faults->Check("IMessagingClient.Friends");
    RequireAttached("IMessagingClient.Friends");
    return std::make_shared<SimUserCollection>(m_users, m_faults);
}

void SimClient::ReceiveMessage(const wxString& from, const wxString& body)
{
    if ( m_gone )
        return;
    m_log->Write("received", from, body);
    // While unattached the message is logged but raises no event; once the client has gone it is
    // not even logged.
    if ( m_status != AttachSuccess )
        return;
    std::shared_ptr<IChatMessage> message = std::make_shared<SimChatMessage>(from, body, m_faults);
    Deliver([message](IClientEvents& sink) { sink.MessageStatus(message, ChatMessageReceived); });
}

void SimClient::SendMessageTo(const wxString& peer, const std::shared_ptr<IChatMessage>& message,
                             const wxString& text)
{
    m_log->Write("sent", peer, text);
    // Both status events are queued before the gateway sees the command. A peer that is not a
    // gateway gets no further handling.
    Deliver([message](IClientEvents& sink) { sink.MessageStatus(message, ChatMessageSending); });
    Deliver([message](IClientEvents& sink) { sink.MessageStatus(message, ChatMessageSent); });
    if ( SimGateway* gateway = GatewayOf(peer) )
        gateway->OnCommand(text);
}

std::shared_ptr<SimCall> SimClient::PlaceCall(const wxString& partner)
{
    auto call = std::make_shared<SimCall>(partner, m_faults);
    // Listed before the ringing event is queued, so a sink handling that event can find the call
    // among the active ones.
    m_calls.push_back(call);
    ChangeCallStatus(call, CallRinging);
    return call;
}

void SimClient::ChangeCallStatus(const std::shared_ptr<SimCall>& call, int status)
{
    call->SetStatus(status);
    // A finished call leaves the active list even when no event follows; the queued event holds
    // its own reference to the call.
    if ( status == CallFinished )
        m_calls.erase(std::remove(m_calls.begin(), m_calls.end(), call), m_calls.end());
    m_log->Write("call", call->Partner(), wxString::Format("status %d", status));
    if ( m_status != AttachSuccess )
        return;
    std::shared_ptr<ICall> shared = call;
    Deliver([shared, status](IClientEvents& sink) { sink.CallStatus(shared, status); });
}

// Events reach the sinks from the event loop, never inside the caller's call.
void SimClient::Deliver(const std::function<void(IClientEvents&)>& event)
{
    m_scheduler.After(0, [this, event]
    {
        // The sinks are copied when the event runs, not when it is queued: one that unsubscribed
        // in between is skipped, and handlers may change the subscriptions during the loop.
        const std::vector<std::shared_ptr<IClientEvents>> sinks = m_sinks;
        for ( const auto& sink : sinks )
            event(*sink);
    });
}

// Returns null for a handle that is no gateway's; the pointer stays owned by m_gateways.
SimGateway* SimClient::GatewayOf(const wxString& handle)
{
    for ( const auto& gateway : m_gateways )
        if ( gateway->Handle() == handle )
            return gateway.get();
    return nullptr;
}
