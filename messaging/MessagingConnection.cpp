#include "messaging/MessagingConnection.h"

#include "messaging/GatewayProtocol.h"

#include <algorithm>
#include <deque>
#include <iterator>
#include <system_error>

const char* const ClientUnavailableMessage =
    "Skype is not running or cannot be started...";
const char* const AttachFailedMessage =
    "Skype does not answer the connection request...";

// The sink the client holds. The client keeps it alive as long as it likes,
// so it forwards to the connection object only while that still exists.
// While the start-up runs, the events are held and handed on once it is
// over, as a GUI thread blocked in the start-up would have seen them.
class ClientEventForwarder : public IClientEvents
{
public:
    explicit ClientEventForwarder(MessagingConnection* connection) : m_connection(connection) {}

    void Disconnect()
    {
        m_connection = nullptr;
        m_held.clear();
    }
    bool IsConnected() const { return m_connection != nullptr; }

    // Hands on the events held so far, and every later one at once.
    void Release()
    {
        m_holding = false;
        while ( !m_held.empty() && m_connection )
        {
            const std::function<void(MessagingConnection&)> event = std::move(m_held.front());
            m_held.pop_front();
            event(*m_connection);
        }
    }

    void AttachmentStatus(int status) override
    {
        Forward([status](MessagingConnection& connection) { connection.OnAttachmentStatus(status); });
    }

    void CallStatus(const std::shared_ptr<ICall>& call, int status) override
    {
        Forward([call, status](MessagingConnection& connection) { connection.OnCallStatus(call, status); });
    }

    void MessageStatus(const std::shared_ptr<IChatMessage>& message, int status) override
    {
        Forward([message, status](MessagingConnection& connection)
        {
            connection.OnMessageStatus(message, status);
        });
    }

private:
    void Forward(std::function<void(MessagingConnection&)> event)
    {
        if ( !m_connection )
            return;
        if ( m_holding )
            m_held.push_back(std::move(event));
        else
            event(*m_connection);
    }

    MessagingConnection* m_connection;
    bool m_holding = true;
    std::deque<std::function<void(MessagingConnection&)>> m_held;
};

MessagingConnection::MessagingConnection(wxEvtHandler* owner, ClientFactory factory,
                                         ConnectionHooks hooks, const ConnectionTiming& timing,
                                         std::shared_ptr<ConnectionClock> clock)
    : m_timing(timing),
      m_hooks(std::move(hooks)),
      m_factory(std::move(factory)),
      m_owner(owner),
      m_sink(std::make_shared<ClientEventForwarder>(this)),
      m_createPause(timing.createRetryPause),
      m_clock(clock ? std::move(clock) : MakeSteadyConnectionClock())
{
    m_giveUpAt = m_clock->Now() + m_timing.giveUpAfter;
    CreationStep();
}

MessagingConnection::~MessagingConnection()
{
    m_clock->Cancel();
    StopKeepAlive();
    m_sink->Disconnect();
    Detach();
    m_client.reset();
    m_chat.reset();
}

// Tries again after a pause, but not for ever: a client that never comes
// ends the start-up with a message. A factory that can never succeed is not
// asked again.
void MessagingConnection::CreationStep()
{
    TryCreatingClient();
    if ( m_client )
    {
        OnClientCreated();
        return;
    }
    if ( !m_clientUnusable && m_clock->Now() < m_giveUpAt )
    {
        m_clock->After(m_timing.createRetryPause, [this] { CreationStep(); });
        return;
    }
    if ( !m_clientUnusable )
        TellUser(ClientUnavailableMessage);
    m_nextCreateAttempt = m_clock->Now() + m_createPause;
    EndStartup();
}

void MessagingConnection::TryCreatingClient()
{
    try
    {
        m_client = m_factory ? m_factory() : nullptr;
    }
    catch ( const ClientUnusable& )
    {
        m_client.reset();
        m_clientUnusable = true;
    }
    catch ( const MessagingError& )
    {
        m_client.reset();
    }
}

void MessagingConnection::OnClientCreated()
{
    if ( !SubscribeToClient() )
    {
        EndStartup(); // without events there is nothing to attach for
        return;
    }
    m_attached = false;
    m_giveUpAt = m_clock->Now() + m_timing.giveUpAfter;
    AttachStep();
}

bool MessagingConnection::SubscribeToClient()
{
    try
    {
        m_client->Subscribe(m_sink);
        return true;
    }
    catch ( const MessagingError& )
    {
        return false;
    }
}

// A client that could not be made at start-up (a network that is not up yet,
// a client started later) is tried again, a little less often each time.
void MessagingConnection::CreateClientAgain()
{
    if ( m_clientUnusable || m_clock->Now() < m_nextCreateAttempt )
        return;
    TryCreatingClient();
    if ( !m_client )
    {
        m_createPause = std::min(m_createPause * 2, m_timing.longestCreatePause);
        m_nextCreateAttempt = m_clock->Now() + m_createPause;
        return;
    }
    if ( !SubscribeToClient() )
        return;
    try
    {
        m_client->Attach(ClientProtocolVersion, false);
    }
    catch ( const MessagingError& )
    {
        // the next tick asks again
    }
}

// Requests the attachment without waiting, then settles its status; a
// request that failed is repeated, each time after a full settling pass,
// until the time to give up has come.
void MessagingConnection::AttachStep()
{
    m_attachFailed = false;
    try
    {
        m_client->Attach(ClientProtocolVersion, false);
    }
    catch ( const MessagingError& )
    {
        m_attachFailed = true;
    }
    std::fill(std::begin(m_readings), std::end(m_readings), AttachUnknown);
    m_nextReading = 0;
    ScheduleReading();
}

void MessagingConnection::ScheduleReading()
{
    m_clock->After(m_timing.settleRead, [this] { ReadingStep(); });
}

// Three readings a pass until all three agree. A client whose status keeps
// changing is not waited for past the time to give up.
void MessagingConnection::ReadingStep()
{
    try
    {
        m_readings[m_nextReading] = m_client->AttachmentStatus();
    }
    catch ( const MessagingError& )
    {
        // the reading keeps its previous value
    }
    if ( ++m_nextReading < 3 )
    {
        ScheduleReading();
        return;
    }
    m_nextReading = 0;
    const bool settled = m_readings[0] == m_readings[1] && m_readings[1] == m_readings[2];
    const bool givingUp = m_clock->Now() >= m_giveUpAt;
    if ( !settled && !givingUp )
    {
        ScheduleReading();
        return;
    }

    ActOnSettledStatus(m_readings[2]);
    if ( m_attachFailed && !givingUp )
    {
        AttachStep();
        return;
    }
    if ( m_attachFailed )
        TellUser(AttachFailedMessage);
    EndStartup();
}

// The owner hears of it from the event loop as a step of its own, never
// inside the constructor that it is still waiting for.
void MessagingConnection::EndStartup()
{
    m_clock->After(std::chrono::milliseconds(0), [this] { FinishStartup(); });
}

// The owner may close itself in its handler; the events held meanwhile then
// go nowhere.
void MessagingConnection::FinishStartup()
{
    m_startingUp = false;
    const std::shared_ptr<ClientEventForwarder> sink = m_sink;
    if ( m_hooks.settled )
        m_hooks.settled(m_settledStatus);
    if ( sink->IsConnected() )
        sink->Release();
}

void MessagingConnection::ActOnSettledStatus(int status)
{
    switch ( status )
    {
        case AttachUnknown:
            m_settledStatus = 0;
            break;
        case AttachPendingAuthorization:
            m_settledStatus = 1;
            break;
        case AttachRefused:
            m_settledStatus = 2;
            break;
        default:
            return;
    }
    m_attached = false;
}

void MessagingConnection::OnAttachmentStatus(int status)
{
    m_chatReady = false;
    switch ( status )
    {
        case AttachSuccess:
            m_attached = true;
            break;
        case AttachPendingAuthorization:
        case AttachRefused:
            m_attached = false;
            break;
        case AttachNotAvailable:
            m_attached = false;
            AttachWaiting();
            break;
        default:
            break;
    }
}

bool MessagingConnection::IsRefusedForGood() const
{
    try
    {
        return m_client && m_client->IsRefusedForGood();
    }
    catch ( const MessagingError& )
    {
        return false;
    }
}

void MessagingConnection::Reattach()
{
    if ( !m_client )
        CreateClientAgain();
    else
        AttachWaiting();
}

void MessagingConnection::AttachWaiting()
{
    if ( !m_client )
        return;
    try
    {
        m_client->Attach(ClientProtocolVersion, true);
    }
    catch ( const MessagingError& )
    {
        // the control panel asks again at its next tick
    }
}

void MessagingConnection::StartKeepAlive()
{
    if ( m_keepAliveThread.joinable() )
        return;
    m_keepAliveRunning = true;
    try
    {
        m_keepAliveThread = std::thread(&MessagingConnection::KeepAliveLoop, this,
                                        m_timing.keepAlivePoll);
    }
    catch ( const std::system_error& )
    {
        m_keepAliveRunning = false;
    }
}

// Wakes the thread instead of waiting for its next poll, so the join is at once.
void MessagingConnection::StopKeepAlive()
{
    if ( !m_keepAliveThread.joinable() )
        return;
    {
        const std::lock_guard<std::mutex> lock(m_keepAliveMutex);
        m_keepAliveRunning = false;
    }
    m_keepAliveWake.notify_all();
    m_keepAliveThread.join();
}

// Runs on the keep-alive thread: it touches nothing but the running flag.
void MessagingConnection::KeepAliveLoop(std::chrono::milliseconds poll)
{
    std::unique_lock<std::mutex> lock(m_keepAliveMutex);
    while ( m_keepAliveRunning )
        m_keepAliveWake.wait_for(lock, poll);
}

// Unsubscribes only from a client that is attached and said so; at
// destruction every automation error is swallowed.
void MessagingConnection::Detach()
{
    if ( !m_client )
        return;
    try
    {
        if ( m_client->AttachmentStatus() == AttachSuccess && m_attached )
        {
            m_client->Unsubscribe(m_sink);
            m_attached = false;
        }
    }
    catch ( const MessagingError& )
    {
    }
}

void MessagingConnection::TellUser(const wxString& text) const
{
    if ( m_hooks.tellUser )
        m_hooks.tellUser(text);
}

bool MessagingConnection::SendCamera(int camera)
{
    return SendCommand(GatewayCommand::Camera(camera));
}

bool MessagingConnection::SendCameraPairing(int camera)
{
    return SendCommand(GatewayCommand::CameraPairing(camera));
}

void MessagingConnection::SendCam1() { SendCamera(1); }
void MessagingConnection::SendCam2() { SendCamera(2); }
void MessagingConnection::SendCam3() { SendCamera(3); }
void MessagingConnection::SendCam4() { SendCamera(4); }

bool MessagingConnection::SendCamPairing1() { return SendCameraPairing(1); }
bool MessagingConnection::SendCamPairing2() { return SendCameraPairing(2); }
bool MessagingConnection::SendCamPairing3() { return SendCameraPairing(3); }
bool MessagingConnection::SendCamPairing4() { return SendCameraPairing(4); }

bool MessagingConnection::SendPlay() { return SendCommand(GatewayCommand::Play); }
bool MessagingConnection::SendStop() { return SendCommand(GatewayCommand::Stop); }
bool MessagingConnection::SendRecord() { return SendCommand(GatewayCommand::Record); }

bool MessagingConnection::SendMute(bool on)
{
    return SendCommand(on ? GatewayCommand::MuteOn : GatewayCommand::MuteOff);
}

bool MessagingConnection::SendCommand(const wxString& text)
{
    if ( !m_chatReady || !m_chat )
        return false;
    try
    {
        m_chat->SendMessage(text); // the returned message is released at once
    }
    catch ( const MessagingError& )
    {
        UnbindChat();
        return false;
    }
    return true;
}

void MessagingConnection::UnbindChat()
{
    m_chatReady = false;
    m_chat.reset();
}

void MessagingConnection::OnMessageStatus(const std::shared_ptr<IChatMessage>& message, int status)
{
    if ( status != ChatMessageReceived || !message )
        return;

    wxString body;
    try
    {
        // Only the sender counts, not the chat the message came in.
        const wxString sender = message->FromHandle();
        if ( !m_hooks.isGateway || !m_hooks.isGateway(sender) )
            return;
        if ( m_client )
        {
            BindChatWith(sender);
            m_chatReady = true;
        }
        body = message->Body();
    }
    catch ( const MessagingError& )
    {
        return; // a message we cannot read says nothing
    }

    if ( const std::optional<GatewayReply> reply = ClassifyReply(body) )
        PostGatewayEvent(m_owner, reply->eventType, reply->payload);
}

// Commands follow the traffic: they go to the gateway that spoke last.
void MessagingConnection::BindChatWith(const wxString& handle)
{
    try
    {
        if ( std::shared_ptr<IChat> chat = m_client->CreateChatWith(handle) )
            m_chat = chat;
    }
    catch ( const MessagingError& )
    {
        // keep the chat we had
    }
    try
    {
        if ( m_chat )
            m_chat->OpenWindow();
    }
    catch ( const MessagingError& )
    {
    }
}

void MessagingConnection::OnCallStatus(const std::shared_ptr<ICall>& WXUNUSED(call), int status)
{
    if ( status == CallFinished )
    {
        if ( !m_chatReady )
            return;
        UnbindChat();
        PostGatewayEvent(m_owner, wxEVT_CAMERA_SELECTED, 0);
    }
    else if ( status == CallInProgress )
    {
        PostGatewayEvent(m_owner, wxEVT_CALL_IN_PROGRESS);
    }
}
