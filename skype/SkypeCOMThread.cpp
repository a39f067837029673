#include "skype/SkypeCOMThread.h"

#include "skype/GatewayProtocol.h"

#include <algorithm>
#include <system_error>

const char* const SkypeUnavailableMessage =
    "Skype is not running or cannot be started...";
const char* const SkypeAttachFailedMessage =
    "Skype does not answer the connection request...";

// The sink the client holds. The client keeps it alive as long as it likes,
// so it forwards to the connection object only while that still exists.
class SkypeEventForwarder : public ISkypeEvents
{
public:
    explicit SkypeEventForwarder(CSkypeCOMThread* connection) : m_connection(connection) {}

    void Disconnect() { m_connection = nullptr; }

    void AttachmentStatus(int status) override
    {
        if ( m_connection )
            m_connection->OnAttachmentStatus(status);
    }

    void CallStatus(const std::shared_ptr<ICall>& call, int status) override
    {
        if ( m_connection )
            m_connection->OnCallStatus(call, status);
    }

    void MessageStatus(const std::shared_ptr<IChatMessage>& message, int status) override
    {
        if ( m_connection )
            m_connection->OnMessageStatus(message, status);
    }

private:
    CSkypeCOMThread* m_connection;
};

CSkypeCOMThread::CSkypeCOMThread(wxEvtHandler* owner, SkypeFactory factory,
                                 ConnectionHooks hooks, const SkypeTiming& timing)
    : m_timing(timing),
      m_hooks(std::move(hooks)),
      m_factory(std::move(factory)),
      m_owner(owner),
      m_sink(std::make_shared<SkypeEventForwarder>(this)),
      m_createPause(timing.createRetryPause)
{
    CreateClient();
    if ( !m_skype )
    {
        if ( !m_clientUnusable )
            TellUser(SkypeUnavailableMessage);
        m_nextCreateAttempt = Clock::now() + m_createPause;
        return;
    }
    if ( !SubscribeToClient() )
        return; // without events there is nothing to attach for

    m_attached = false;
    AttachAndSettle();
}

CSkypeCOMThread::~CSkypeCOMThread()
{
    if ( m_keepAliveThread.joinable() )
    {
        m_keepAliveRunning = false;
        m_keepAliveThread.join();
    }
    m_sink->Disconnect();
    Detach();
    m_skype.reset();
    m_chat.reset();
}

// Tries again after a pause, but not for ever: a client that never comes must
// not freeze the GUI thread. A factory that can never succeed is not asked again.
void CSkypeCOMThread::CreateClient()
{
    const Clock::time_point deadline = Clock::now() + m_timing.giveUpAfter;
    for ( ;; )
    {
        TryCreatingClient();
        if ( m_skype || m_clientUnusable || Clock::now() >= deadline )
            return;
        std::this_thread::sleep_for(m_timing.createRetryPause);
    }
}

void CSkypeCOMThread::TryCreatingClient()
{
    try
    {
        m_skype = m_factory ? m_factory() : nullptr;
    }
    catch ( const SkypeUnusable& )
    {
        m_skype.reset();
        m_clientUnusable = true;
    }
    catch ( const SkypeError& )
    {
        m_skype.reset();
    }
}

bool CSkypeCOMThread::SubscribeToClient()
{
    try
    {
        m_skype->Subscribe(m_sink);
        return true;
    }
    catch ( const SkypeError& )
    {
        return false;
    }
}

// A client that could not be made at start-up (a network that is not up yet,
// a client started later) is tried again, a little less often each time.
void CSkypeCOMThread::CreateClientAgain()
{
    if ( m_clientUnusable || Clock::now() < m_nextCreateAttempt )
        return;
    TryCreatingClient();
    if ( !m_skype )
    {
        m_createPause = std::min(m_createPause * 2, m_timing.longestCreatePause);
        m_nextCreateAttempt = Clock::now() + m_createPause;
        return;
    }
    if ( !SubscribeToClient() )
        return;
    try
    {
        m_skype->Attach(SkypeProtocolVersion, false);
    }
    catch ( const SkypeError& )
    {
        // the next tick asks again
    }
}

// Requests the attachment without waiting and settles its status; a request
// that failed is repeated, each time after a full settling pass, until the
// time to give up has come.
void CSkypeCOMThread::AttachAndSettle()
{
    const Clock::time_point deadline = Clock::now() + m_timing.giveUpAfter;
    for ( ;; )
    {
        bool attachFailed = false;
        try
        {
            m_skype->Attach(SkypeProtocolVersion, false);
        }
        catch ( const SkypeError& )
        {
            attachFailed = true;
        }

        ActOnSettledStatus(SettleAttachmentStatus(deadline));
        if ( !attachFailed )
            return;
        if ( Clock::now() >= deadline )
        {
            TellUser(SkypeAttachFailedMessage);
            return;
        }
    }
}

// Three readings a pass until all three agree. The waits block the GUI thread
// on purpose: no event is dispatched before the status is known. A client
// whose status keeps changing is not waited for past the deadline.
int CSkypeCOMThread::SettleAttachmentStatus(Clock::time_point deadline)
{
    int readings[3] = { SkypeAttachUnknown, SkypeAttachUnknown, SkypeAttachUnknown };
    for ( ;; )
    {
        for ( int& reading : readings )
        {
            std::this_thread::sleep_for(m_timing.settleRead);
            try
            {
                reading = m_skype->AttachmentStatus();
            }
            catch ( const SkypeError& )
            {
                // the reading keeps its previous value
            }
        }
        const bool settled = readings[0] == readings[1] && readings[1] == readings[2];
        if ( settled || Clock::now() >= deadline )
            return readings[2];
    }
}

void CSkypeCOMThread::ActOnSettledStatus(int status)
{
    switch ( status )
    {
        case SkypeAttachUnknown:
            m_settledStatus = 0;
            break;
        case SkypeAttachPendingAuthorization:
            m_settledStatus = 1;
            break;
        case SkypeAttachRefused:
            m_settledStatus = 2;
            break;
        default:
            return;
    }
    m_attached = false;
}

void CSkypeCOMThread::OnAttachmentStatus(int status)
{
    m_chatReady = false;
    switch ( status )
    {
        case SkypeAttachSuccess:
            m_attached = true;
            break;
        case SkypeAttachPendingAuthorization:
        case SkypeAttachRefused:
            m_attached = false;
            break;
        case SkypeAttachNotAvailable:
            m_attached = false;
            AttachWaiting();
            break;
        default:
            break;
    }
}

bool CSkypeCOMThread::IsRefusedForGood() const
{
    try
    {
        return m_skype && m_skype->IsRefusedForGood();
    }
    catch ( const SkypeError& )
    {
        return false;
    }
}

void CSkypeCOMThread::Reattach()
{
    if ( !m_skype )
        CreateClientAgain();
    else
        AttachWaiting();
}

void CSkypeCOMThread::AttachWaiting()
{
    if ( !m_skype )
        return;
    try
    {
        m_skype->Attach(SkypeProtocolVersion, true);
    }
    catch ( const SkypeError& )
    {
        // the control panel asks again at its next tick
    }
}

void CSkypeCOMThread::StartKeepAlive()
{
    if ( m_keepAliveRunning )
        return;
    m_keepAliveRunning = true;
    try
    {
        m_keepAliveThread = std::thread(&CSkypeCOMThread::KeepAliveLoop, this,
                                        m_timing.keepAlivePoll);
    }
    catch ( const std::system_error& )
    {
        m_keepAliveRunning = false;
    }
}

void CSkypeCOMThread::StopKeepAlive()
{
    if ( !m_keepAliveRunning )
        return;
    m_keepAliveRunning = false;
    std::this_thread::sleep_for(m_timing.keepAliveStop);
    m_keepAliveThread.join();
}

// Runs on the keep-alive thread: it touches nothing but the running flag.
void CSkypeCOMThread::KeepAliveLoop(std::chrono::milliseconds poll)
{
    while ( m_keepAliveRunning )
        std::this_thread::sleep_for(poll);
}

// Unsubscribes only from a client that is attached and said so; at
// destruction every automation error is swallowed.
void CSkypeCOMThread::Detach()
{
    if ( !m_skype )
        return;
    try
    {
        if ( m_skype->AttachmentStatus() == SkypeAttachSuccess && m_attached )
        {
            m_skype->Unsubscribe(m_sink);
            m_attached = false;
        }
    }
    catch ( const SkypeError& )
    {
    }
}

void CSkypeCOMThread::TellUser(const wxString& text) const
{
    if ( m_hooks.tellUser )
        m_hooks.tellUser(text);
}

bool CSkypeCOMThread::SendCamera(int camera)
{
    return SendCommand(GatewayCommand::Camera(camera));
}

bool CSkypeCOMThread::SendCameraPairing(int camera)
{
    return SendCommand(GatewayCommand::CameraPairing(camera));
}

void CSkypeCOMThread::SendCam1() { SendCamera(1); }
void CSkypeCOMThread::SendCam2() { SendCamera(2); }
void CSkypeCOMThread::SendCam3() { SendCamera(3); }
void CSkypeCOMThread::SendCam4() { SendCamera(4); }

bool CSkypeCOMThread::SendCamPairing1() { return SendCameraPairing(1); }
bool CSkypeCOMThread::SendCamPairing2() { return SendCameraPairing(2); }
bool CSkypeCOMThread::SendCamPairing3() { return SendCameraPairing(3); }
bool CSkypeCOMThread::SendCamPairing4() { return SendCameraPairing(4); }

bool CSkypeCOMThread::SendPlay() { return SendCommand(GatewayCommand::Play); }
bool CSkypeCOMThread::SendStop() { return SendCommand(GatewayCommand::Stop); }
bool CSkypeCOMThread::SendRecord() { return SendCommand(GatewayCommand::Record); }

bool CSkypeCOMThread::SendMute(bool on)
{
    return SendCommand(on ? GatewayCommand::MuteOn : GatewayCommand::MuteOff);
}

bool CSkypeCOMThread::SendCommand(const wxString& text)
{
    if ( !m_chatReady || !m_chat )
        return false;
    try
    {
        m_chat->SendMessage(text); // the returned message is released at once
    }
    catch ( const SkypeError& )
    {
        UnbindChat();
        return false;
    }
    return true;
}

void CSkypeCOMThread::UnbindChat()
{
    m_chatReady = false;
    m_chat.reset();
}

void CSkypeCOMThread::OnMessageStatus(const std::shared_ptr<IChatMessage>& message, int status)
{
    if ( status != SkypeMessageReceived || !message )
        return;

    wxString body;
    try
    {
        // Only the sender counts, not the chat the message came in.
        const wxString sender = message->FromHandle();
        if ( !m_hooks.isGateway || !m_hooks.isGateway(sender) )
            return;
        if ( m_skype )
        {
            BindChatWith(sender);
            m_chatReady = true;
        }
        body = message->Body();
    }
    catch ( const SkypeError& )
    {
        return; // a message we cannot read says nothing
    }

    if ( const std::optional<GatewayReply> reply = ClassifyReply(body) )
        PostGatewayEvent(m_owner, reply->eventType, reply->payload);
}

// Commands follow the traffic: they go to the gateway that spoke last.
void CSkypeCOMThread::BindChatWith(const wxString& handle)
{
    try
    {
        if ( std::shared_ptr<IChat> chat = m_skype->CreateChatWith(handle) )
            m_chat = chat;
    }
    catch ( const SkypeError& )
    {
        // keep the chat we had
    }
    try
    {
        if ( m_chat )
            m_chat->OpenWindow();
    }
    catch ( const SkypeError& )
    {
    }
}

void CSkypeCOMThread::OnCallStatus(const std::shared_ptr<ICall>& WXUNUSED(call), int status)
{
    if ( status == SkypeCallFinished )
    {
        if ( !m_chatReady )
            return;
        UnbindChat();
        PostGatewayEvent(m_owner, wxEVT_CAMERA_SELECTED, 0);
    }
    else if ( status == SkypeCallInProgress )
    {
        PostGatewayEvent(m_owner, wxEVT_CALL_IN_PROGRESS);
    }
}
