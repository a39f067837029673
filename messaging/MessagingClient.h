#pragma once

// The messaging client's automation operations and events that the program
// uses, as an interface of our own: one abstract class per automation
// interface. Any backend that implements them serves (the built-in simulated
// client in messaging/sim/, a test double, a binding to a real client).
//
// Every operation may throw MessagingError; callers catch it at the call and
// degrade. Objects are shared with std::shared_ptr: "releasing" a reference
// means dropping the pointer.

#include <wx/string.h>

#include <functional>
#include <memory>
#include <stdexcept>

// The one error type thrown by every failing automation operation.
class MessagingError : public std::runtime_error
{
public:
    explicit MessagingError(const wxString& what)
        : std::runtime_error(what.utf8_string()) {}
};

// Thrown by a factory whose client can never be made in this run (its
// settings cannot be used, the user declined to sign in). The user has been
// told why; nobody asks again.
class ClientUnusable : public MessagingError
{
public:
    using MessagingError::MessagingError;
};

// Values of the attachment status, as reported by IMessagingClient::AttachmentStatus()
// and by the AttachmentStatus event.
enum ClientAttachmentStatus
{
    AttachUnknown = -1,
    AttachSuccess = 0,
    AttachPendingAuthorization = 1,
    AttachRefused = 2,
    AttachNotAvailable = 3,
    AttachAvailable = 4
};

// Values of the chat message status.
enum ChatMessageStatus
{
    ChatMessageSending = 0,
    ChatMessageSent = 1,
    ChatMessageReceived = 2,
    ChatMessageRead = 3
};

// Values of the call status (the client knows more; these are the ones we name).
enum ClientCallStatus
{
    CallRinging = 4,
    CallInProgress = 5,
    CallFinished = 7
};

// The protocol number the program attaches with.
const int ClientProtocolVersion = 6;

class IUser
{
public:
    virtual ~IUser() = default;
    virtual wxString Handle() = 0;
    virtual wxString FullName() = 0;
    virtual wxString DisplayName() = 0;
    // 0 offline, 1 online, 2 away, 3 not available, 4 do not disturb,
    // 5 SkypeOut, 6 SkypeMe.
    virtual int OnlineStatus() = 0;
};

class IUserCollection
{
public:
    virtual ~IUserCollection() = default;
    virtual int Count() = 0;
    // index runs from 1 to Count().
    virtual std::shared_ptr<IUser> Item(int index) = 0;
};

class IChatMessage
{
public:
    virtual ~IChatMessage() = default;
    virtual wxString FromHandle() = 0;
    virtual wxString Body() = 0;
};

class IChat
{
public:
    virtual ~IChat() = default;
    virtual std::shared_ptr<IChatMessage> SendMessage(const wxString& text) = 0;
    // Brings the chat up in the client; called right after a chat is bound,
    // its effect does not matter to the program.
    virtual void OpenWindow() = 0;
};

class ICall
{
public:
    virtual ~ICall() = default;
    virtual wxString PartnerHandle() = 0;
};

class ICallCollection
{
public:
    virtual ~ICallCollection() = default;
    virtual int Count() = 0;
    // index runs from 1 to Count().
    virtual std::shared_ptr<ICall> Item(int index) = 0;
};

// The event sink. A backend calls these on the GUI thread, from its event
// loop, never from inside one of the sink owner's own calls.
class IClientEvents
{
public:
    virtual ~IClientEvents() = default;
    virtual void AttachmentStatus(int status) = 0;
    virtual void CallStatus(const std::shared_ptr<ICall>& call, int status) = 0;
    virtual void MessageStatus(const std::shared_ptr<IChatMessage>& message, int status) = 0;
};

// The client object.
class IMessagingClient
{
public:
    virtual ~IMessagingClient() = default;

    // The backend keeps the sink alive while it is subscribed.
    virtual void Subscribe(const std::shared_ptr<IClientEvents>& sink) = 0;
    virtual void Unsubscribe(const std::shared_ptr<IClientEvents>& sink) = 0;

    virtual void Attach(int protocol, bool wait) = 0;
    virtual int AttachmentStatus() = 0;
    virtual wxString CurrentUserHandle() = 0;
    virtual std::shared_ptr<ICallCollection> ActiveCalls() = 0;
    virtual std::shared_ptr<IChat> CreateChatWith(const wxString& handle) = 0;
    virtual std::shared_ptr<IUserCollection> Friends() = 0;

    // What the program shows when the client refused it at start-up; empty
    // when the client has told the user itself, with its reason.
    virtual wxString RefusalMessage() { return "Connection to Skype being refused..."; }
    // How the program names a gateway's account to the user: the add
    // button's tooltip, and the message when a fifth gateway is chosen.
    virtual wxString AddGatewayTooltip() { return DesktopAddGatewayTooltip; }
    virtual wxString TooManyGatewaysMessage() { return DesktopTooManyGatewaysMessage; }

    // The desktop client's words, also used while there is no client object.
    static constexpr const char* DesktopAddGatewayTooltip = "Add Gateway skype account";
    static constexpr const char* DesktopTooManyGatewaysMessage = "It only supports four Gateway Skype accounts";
    // True once the client has refused for good (a network account whose
    // password or server certificate was refused), whenever that happened:
    // asking again can only be refused again. A desktop client's user may
    // still authorise the program, so its refusal is never final.
    virtual bool IsRefusedForGood() { return false; }
};

// Creates (and starts) a client object. Throws MessagingError, or returns null,
// when the client cannot be created.
using ClientFactory = std::function<std::shared_ptr<IMessagingClient>()>;
