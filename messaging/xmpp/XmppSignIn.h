#pragma once

// One attempt to connect and sign in, on a thread of its own: connecting,
// the TLS handshake and the library's SASL exchange may each block, and the
// program's event loop must never wait for them. The attempt ends on its own
// thread once the stream is signed in or over, and then hands the stream to
// the event loop of the main thread. Nothing else crosses between the two.

#include "messaging/xmpp/StropheStream.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

class XmppSignIn
{
public:
    // Gets the stream, signed in or over; on the main thread, from its event
    // loop, and not at all once the attempt has been abandoned.
    using Done = std::function<void(std::unique_ptr<StropheStream> stream)>;

    // Starts at once. Without an application object, or when no thread can
    // be made, `done` gets a stream that is over. An attempt that has not
    // signed in within `deadline` is given up (its stream over, timed out).
    static std::shared_ptr<XmppSignIn> Start(const XmppAccount& account, std::string password,
                                             std::chrono::milliseconds deadline, Done done);
    // The attempt's thread lets go of its stream at its next turn and ends;
    // `done` is not called. Never waits for the thread.
    ~XmppSignIn();

    // For the program's exit: waits, at most for the limit, until the
    // threads of abandoned attempts have let go of their streams, so that
    // none is inside the library while the process ends. True when none is.
    static bool WaitForAbandonedAttempts(std::chrono::milliseconds limit);

    XmppSignIn(const XmppSignIn&) = delete;
    XmppSignIn& operator=(const XmppSignIn&) = delete;

    struct Shared;

private:
    explicit XmppSignIn(std::shared_ptr<Shared> shared) : m_shared(std::move(shared)) {}

    std::shared_ptr<Shared> m_shared;
};
