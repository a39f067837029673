/*
 * Acts as the messaging client the program attaches to, following the scenario and the planned
 * faults. Attach sets a due time, ResolveAttachment applies the outcome once that time has passed,
 * and success makes the gateways greet and may plan a loss through GoAway and ComeBack. Gateways
 * send messages and calls through here to the subscribed sinks, and texts sent by the user go to
 * the gateway with that handle. State changes at once, while the matching events follow from the
 * event loop.
 */
#include "skype/sim/SimSkype.h"

#include "skype/sim/SimGateway.h"
#include "skype/sim/SimObjects.h"

#include <algorithm>

namespace
{

// The longest time a waiting Attach blocks its thread, whatever delay the scenario sets.
const std::chrono::seconds MaxAttachWait(5);

} // anonymous namespace

std::shared_ptr<SimSkype> SimSkype::Create(const SimScenario& scenario,
                                           std::shared_ptr<SimFaults> faults,
                                           std::shared_ptr<SimLog> log,
                                           std::shared_ptr<SimClock> clock)
{
    // Null arguments get defaults here, so the members can be used without checks.
    if ( !faults )
        faults = SimFaults::Make(scenario.faults);
    if ( !log )
        log = std::make_shared<SimLog>(wxString());
    if ( !clock )
        clock = MakeSteadySimClock();

    faults->Check("Create");
    std::shared_ptr<SimSkype> client(new SimSkype(scenario, std::move(faults), std::move(log),
                                                  std::move(clock)));
    // Needs the finished shared_ptr, so the constructor cannot do it. The scheduler holds the
    // owner weakly, which avoids a cycle that would keep the client alive.
    client->m_scheduler.SetOwner(client);
    return client;
}

SimSkype::SimSkype(const SimScenario& scenario, std::shared_ptr<SimFaults> faults,
                   std::shared_ptr<SimLog> log, std::shared_ptr<SimClock> clock)
    : m_scenario(scenario),
      m_faults(std::move(faults)),
      m_log(std::move(log)),
      m_scheduler(std::move(clock)),
      m_attachOutcome(scenario.attachOutcome)
{
    // The gateways join the same user list after the contacts, so Friends offers both.
    for ( const SimContact& contact : scenario.contacts )
        m_users.push_back(std::make_shared<SimUser>(contact, m_faults));
    for ( const SimGatewaySetup& gateway : scenario.gateways )
    {
        m_users.push_back(std::make_shared<SimUser>(gateway.contact, m_faults));
        m_gateways.push_back(std::make_unique<SimGateway>(*this, gateway, scenario.user));
    }
}

SimSkype::~SimSkype()
{
    // The queued actions hold a bare this, so none may run once destruction has begun.
    m_scheduler.Stop();
}

void SimSkype::Subscribe(const std::shared_ptr<ISkypeEvents>& sink)
{
    m_faults->Check("ISkype.Subscribe");
    if ( !sink )
        throw SkypeError("ISkype.Subscribe: no sink");
    // A sink subscribed twice is held once: it gets each event once, and a single Unsubscribe
    // removes it.
    if ( std::find(m_sinks.begin(), m_sinks.end(), sink) == m_sinks.end() )
        m_sinks.push_back(sink);
}

void SimSkype::Unsubscribe(const std::shared_ptr<ISkypeEvents>& sink)
{
    m_faults->Check("ISkype.Unsubscribe");
    const auto found = std::find(m_sinks.begin(), m_sinks.end(), sink);
    if ( found == m_sinks.end() )
        throw SkypeError("ISkype.Unsubscribe: not subscribed");
    m_sinks.erase(found);
}

void SimSkype::Attach(int protocol, bool wait)
{
    m_faults->Check("ISkype.Attach");
    if ( m_gone )
        throw SkypeError("ISkype.Attach: Skype is not running");
    if ( protocol < 1 )
        throw SkypeError(wxString::Format("ISkype.Attach: no protocol %d", protocol));
    if ( m_status == SkypeAttachSuccess )
        return;

    // A request still under way keeps its due time, so a second call joins it instead of starting
    // the delay again. After a refusal or a pending answer the flag is clear, and a new call makes
    // a new request.
    if ( !m_attachRequested )
    {
        m_attachRequested = true;
        m_attachDueAt = Now() + std::chrono::milliseconds(m_scenario.attachDelayMs);
        m_scheduler.After(m_scenario.attachDelayMs, [this]
        {
            // Does nothing if a waiting Attach or a status query has already applied the outcome;
            // the event is then all that is left to send.
            ResolveAttachment();
            ReportAttachmentStatus();
        });
    }
    if ( !wait )
        return;

    // Like the real library: block until the client has decided, but give
    // up waiting after a while.
    m_scheduler.Clock().SleepUntil(std::min(m_attachDueAt, Now() + MaxAttachWait));
    ResolveAttachment();
    // Still set when the delay is longer than the wait: with 8000 ms the call gives up after 5 s,
    // but the request stays and the scheduled action settles it later.
    if ( m_attachRequested )
        throw SkypeError("ISkype.Attach: no answer from the client in time");
    if ( m_status == SkypeAttachRefused )
        throw SkypeError("ISkype.Attach: the attachment was refused");
    if ( m_status == SkypeAttachPendingAuthorization )
        throw SkypeError("ISkype.Attach: the attachment awaits authorisation");
}

int SimSkype::AttachmentStatus()
{
    m_faults->Check("ISkype.AttachmentStatus");
    ResolveAttachment();
    return m_status;
}

// The status follows the clock, so that it can be read while the GUI thread
// blocks; the matching event waits for the event loop.
void SimSkype::ResolveAttachment()
{
    if ( !m_attachRequested || Now() < m_attachDueAt )
        return;
    // Cleared before the outcome is applied, so one request takes effect once, however many
    // callers ask for the status.
    m_attachRequested = false;
    switch ( m_attachOutcome )
    {
        case SimAttachOutcome::Success:
            m_status = SkypeAttachSuccess;
            OnAttached();
            break;
        case SimAttachOutcome::Pending:
            m_status = SkypeAttachPendingAuthorization;
            break;
        case SimAttachOutcome::Refused:
            m_status = SkypeAttachRefused;
            break;
    }
}

void SimSkype::OnAttached()
{
    for ( const auto& gateway : m_gateways )
        gateway->Greet();

    // The loss is planned once per client, so an attachment made after ComeBack is not lost again.
    if ( m_lossPlanned || m_scenario.loseAfterMs == 0 )
        return;
    m_lossPlanned = true;
    // Counted from the moment the success is applied: with a loss after 1000 ms and a return after
    // 500 ms, the client is back about 1500 ms after attaching.
    m_scheduler.After(m_scenario.loseAfterMs, [this]
    {
        GoAway();
        if ( m_scenario.regainAfterMs > 0 )
            m_scheduler.After(m_scenario.regainAfterMs, [this] { ComeBack(); });
    });
}

void SimSkype::ReportAttachmentStatus()
{
    // Compares with the last status reported, so a status that has not changed since then raises
    // no second event.
    if ( m_status == m_reportedStatus )
        return;
    m_reportedStatus = m_status;
    m_log->Write("attach", m_scenario.user, wxString::Format("status %d", m_status));
    // Copied, because m_status may change again before the event is delivered.
    const int status = m_status;
    Deliver([status](ISkypeEvents& sink) { sink.AttachmentStatus(status); });
}

void SimSkype::GoAway()
{
    // Its calls end first, as a client that quits hangs up: whoever follows
    // them learns the call is over before the client is gone.
    const std::vector<std::shared_ptr<SimCall>> calls = m_calls;
    // Walks a copy, because ChangeCallStatus erases each finished call from m_calls. It has to run
    // while m_status is still SkypeAttachSuccess, or the sinks would not be told.
    for ( const std::shared_ptr<SimCall>& call : calls )
        ChangeCallStatus(call, SkypeCallFinished);
    m_gone = true;
    m_attachRequested = false;
    m_status = SkypeAttachNotAvailable;
    // Makes the delayed actions of the gateways void, so that no reply or call from the lost
    // session turns up after a return.
    for ( const auto& gateway : m_gateways )
        gateway->Reset();
    ReportAttachmentStatus();
}

void SimSkype::ComeBack()
{
    m_gone = false;
    // Only available, not attached: the program has to call Attach again, and the gateways stay
    // quiet until that succeeds.
    m_status = SkypeAttachAvailable;
    ReportAttachmentStatus();
}

void SimSkype::RequireAttached(const wxString& operation)
{
    // Applies an outcome that is already due, so an operation works even if the event loop has not
    // run since.
    ResolveAttachment();
    if ( m_status != SkypeAttachSuccess )
        throw SkypeError(operation + ": not attached");
}

wxString SimSkype::CurrentUserHandle()
{
    m_faults->Check("ISkype.CurrentUserHandle");
    RequireAttached("ISkype.CurrentUserHandle");
    return m_scenario.user;
}

std::shared_ptr<ICallCollection> SimSkype::ActiveCalls()
{
    m_faults->Check("ISkype.ActiveCalls");
    RequireAttached("ISkype.ActiveCalls");
    return std::make_shared<SimCallCollection>(m_calls, m_faults);
}

std::shared_ptr<IChat> SimSkype::CreateChatWith(const wxString& handle)
{
    m_faults->Check("ISkype.CreateChatWith");
    RequireAttached("ISkype.CreateChatWith");
    if ( handle.empty() )
        throw SkypeError("ISkype.CreateChatWith: no user");
    // One chat per handle: the lookup adds an empty slot for a new handle, which is filled below,
    // and later calls get the same object. The chat is given a weak reference to the client,
    // because the client itself holds the chat.
    std::shared_ptr<SimChat>& chat = m_chats[handle];
    if ( !chat )
        chat = std::make_shared<SimChat>(weak_from_this(), handle, m_scenario.user, m_faults);
    return chat;
}

std::shared_ptr<IUserCollection> SimSkype::Friends()
{
    m_faults->Check("ISkype.Friends");
    RequireAttached("ISkype.Friends");
    return std::make_shared<SimUserCollection>(m_users, m_faults);
}

void SimSkype::ReceiveMessage(const wxString& from, const wxString& body)
{
    if ( m_gone )
        return;
    m_log->Write("received", from, body);
    // A client that is running but not attached logs the message without passing it on; one that
    // has gone away does not even log it.
    if ( m_status != SkypeAttachSuccess )
        return;
    std::shared_ptr<IChatMessage> message = std::make_shared<SimChatMessage>(from, body, m_faults);
    Deliver([message](ISkypeEvents& sink) { sink.MessageStatus(message, SkypeMessageReceived); });
}

void SimSkype::SendMessageTo(const wxString& peer, const std::shared_ptr<IChatMessage>& message,
                             const wxString& text)
{
    m_log->Write("sent", peer, text);
    Deliver([message](ISkypeEvents& sink) { sink.MessageStatus(message, SkypeMessageSending); });
    Deliver([message](ISkypeEvents& sink) { sink.MessageStatus(message, SkypeMessageSent); });
    // Comes after both events are queued, so the gateway's answer follows them even with a reply
    // delay of 0. Other contacts have no gateway and do not answer.
    if ( SimGateway* gateway = GatewayOf(peer) )
        gateway->OnCommand(text);
}

std::shared_ptr<SimCall> SimSkype::PlaceCall(const wxString& partner)
{
    auto call = std::make_shared<SimCall>(partner, m_faults);
    // Added before the ringing event is queued, so a sink that asks for the active calls on
    // hearing it finds the call.
    m_calls.push_back(call);
    ChangeCallStatus(call, SkypeCallRinging);
    return call;
}

void SimSkype::ChangeCallStatus(const std::shared_ptr<SimCall>& call, int status)
{
    call->SetStatus(status);
    // Only the list lets go of a finished call; whoever still holds it can go on reading it.
    if ( status == SkypeCallFinished )
        m_calls.erase(std::remove(m_calls.begin(), m_calls.end(), call), m_calls.end());
    m_log->Write("call", call->Partner(), wxString::Format("status %d", status));
    if ( m_status != SkypeAttachSuccess )
        return;
    // The event shares ownership, so a call already erased from m_calls lives until the sinks have
    // seen it.
    std::shared_ptr<ICall> shared = call;
    Deliver([shared, status](ISkypeEvents& sink) { sink.CallStatus(shared, status); });
}

// Events reach the sinks from the event loop, never inside the caller's call.
void SimSkype::Deliver(const std::function<void(ISkypeEvents&)>& event)
{
    m_scheduler.After(0, [this, event]
    {
        // Taken at delivery, so a sink added after the event was raised still gets it. The copy
        // lets a sink subscribe or unsubscribe from within the event; one removed that way still
        // gets the current event.
        const std::vector<std::shared_ptr<ISkypeEvents>> sinks = m_sinks;
        for ( const auto& sink : sinks )
            event(*sink);
    });
}

SimGateway* SimSkype::GatewayOf(const wxString& handle)
{
    for ( const auto& gateway : m_gateways )
        if ( gateway->Handle() == handle )
            return gateway.get();
    return nullptr;
}
