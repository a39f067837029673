#pragma once

// The program's single connection to the messaging client, and the gateway
// chat it carries.
//
// How the control panel uses it:
//   - construct it with the panel as the event receiver, a factory (on
//     this platform MakeDefaultClientFactory() from messaging/sim/SimFactory.h)
//     and the hooks through which it asks who is a gateway and tells the user;
//     the constructor creates the client object, subscribes to its events and
//     requests the attachment, then returns; the status settles over at least
//     three reads (1.8 s by default), each a step of the connection's clock;
//     a client that cannot be created, or keeps failing the attach request,
//     is given up after ConnectionTiming::giveUpAfter with a message to the user
//     (ClientUnavailableMessage, AttachFailedMessage), and the object
//     stays unattached;
//   - ConnectionHooks::settled is called once the start-up is over; then
//     !IsAttached() && GetSettledStatus() == 2 means the user refused the
//     program in the client. The client's events that came meanwhile are
//     handled right after it, in order;
//   - GetClient() gives the client object for CurrentUserHandle(),
//     ActiveCalls() and Friends() (null when none could be created);
//   - IsAttached() follows the client's attachment events; call Reattach()
//     while it is false;
//   - the senders send a command in the chat of the gateway that spoke last;
//   - replies and call changes arrive at the receiver as the queued command
//     events of messaging/GatewayProtocol.h (wxEVT_CAMERA_SELECTED ...), payload
//     in GetInt();
//   - StopKeepAlive() before destroying it.
// Everything but the keep-alive thread runs on the GUI thread.

#include "messaging/MessagingClient.h"
#include "messaging/ConnectionClock.h"
#include "messaging/ConnectionTiming.h"

#include <wx/event.h>
#include <wx/string.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class ClientEventForwarder;

// What the connection needs from its owner, handed in so that the messaging
// code knows nothing of where the gateway list is kept or how the user is told.
struct ConnectionHooks
{
    // True for the handle of one of the user's gateways; messages from
    // anyone else are ignored.
    std::function<bool(const wxString& handle)> isGateway;
    // Tells the user something that stops the connection from working.
    std::function<void(const wxString& text)> tellUser;
    // Called once, when the start-up has ended with the settled status
    // (GetSettledStatus()), or without a client to attach to.
    std::function<void(int settledStatus)> settled;
};

// Shown when no client object could be created within ConnectionTiming::giveUpAfter.
extern const char* const ClientUnavailableMessage;
// Shown when every attach request failed within ConnectionTiming::giveUpAfter.
extern const char* const AttachFailedMessage;

class MessagingConnection
{
public:
    // owner receives the gateway events and is not owned; it must outlive this
    // object. Starts the creation and attach sequence and returns; its steps
    // follow on clock (null: the steady clock).
    MessagingConnection(wxEvtHandler* owner, ClientFactory factory, ConnectionHooks hooks,
                        const ConnectionTiming& timing = ConnectionTiming(),
                        std::shared_ptr<ConnectionClock> clock = nullptr);
    ~MessagingConnection();

    MessagingConnection(const MessagingConnection&) = delete;
    MessagingConnection& operator=(const MessagingConnection&) = delete;

    // Set by the client's success event, cleared by every other status.
    bool IsAttached() const { return m_attached; }
    // The status seen at start-up: 0 unknown, 1 pending authorisation, 2 refused.
    int GetSettledStatus() const { return m_settledStatus; }
    // True until the start-up sequence has ended.
    bool IsStartingUp() const { return m_startingUp; }
    // True when the client has refused the program for good, at any time.
    bool IsRefusedForGood() const;
    // True while commands have a chat to go to.
    bool IsChatReady() const { return m_chatReady; }

    void StartKeepAlive();
    void StopKeepAlive();
    bool IsKeepAliveRunning() const { return m_keepAliveRunning; }

    // Attaches again in the client's waiting mode, whose outcome arrives as
    // the attachment event; errors are ignored. Without a
    // client object, tries to create one, after a pause that grows with each
    // failure (ConnectionTiming::createRetryPause up to longestCreatePause).
    void Reattach();
    // The client object (a new reference), or null.
    std::shared_ptr<IMessagingClient> GetClient() const { return m_client; }

    // camera runs from 1 to 4. These return true when the command was handed
    // to the chat.
    bool SendCamera(int camera);
    bool SendCameraPairing(int camera);

    void SendCam1();
    void SendCam2();
    void SendCam3();
    void SendCam4();
    bool SendCamPairing1();
    bool SendCamPairing2();
    bool SendCamPairing3();
    bool SendCamPairing4();
    bool SendPlay();
    bool SendStop();
    bool SendRecord();
    bool SendMute(bool on);

    // The client's events.
    void OnAttachmentStatus(int status);
    void OnMessageStatus(const std::shared_ptr<IChatMessage>& message, int status);
    void OnCallStatus(const std::shared_ptr<ICall>& call, int status);

private:
    using Time = ConnectionClock::Time;

    void CreationStep();
    void TryCreatingClient();
    bool SubscribeToClient();
    void OnClientCreated();
    void CreateClientAgain();
    void AttachStep();
    void ScheduleReading();
    void ReadingStep();
    void EndStartup();
    void FinishStartup();
    void ActOnSettledStatus(int status);
    void AttachWaiting();
    void BindChatWith(const wxString& handle);
    bool SendCommand(const wxString& text);
    void UnbindChat();
    void Detach();
    void KeepAliveLoop(std::chrono::milliseconds poll);
    void TellUser(const wxString& text) const;

    ConnectionTiming m_timing;
    ConnectionHooks m_hooks;
    ClientFactory m_factory;
    wxEvtHandler* m_owner = nullptr;
    std::shared_ptr<IMessagingClient> m_client;
    std::shared_ptr<IChat> m_chat;
    std::shared_ptr<ClientEventForwarder> m_sink;
    bool m_attached = false;
    bool m_chatReady = false;
    std::uint8_t m_settledStatus = 0;
    bool m_clientUnusable = false;
    std::chrono::milliseconds m_createPause;
    Time m_nextCreateAttempt;

    // The start-up sequence.
    std::shared_ptr<ConnectionClock> m_clock;
    bool m_startingUp = true;
    // When creating the client, or attaching to it, is given up.
    Time m_giveUpAt;
    bool m_attachFailed = false;
    int m_readings[3] = { AttachUnknown, AttachUnknown, AttachUnknown };
    int m_nextReading = 0;

    // m_keepAliveRunning is written by the GUI thread under the mutex and
    // read by the keep-alive thread, which the condition wakes to stop.
    std::atomic<bool> m_keepAliveRunning{false};
    std::mutex m_keepAliveMutex;
    std::condition_variable m_keepAliveWake;
    std::thread m_keepAliveThread;
};
