#pragma once

// One signed-in XMPP stream, run by libstrophe on a thread of its own so that
// the network never blocks the GUI thread. It connects over mandatory,
// verified TLS, signs in, asks for the roster and sends the initial presence;
// a stream that drops, or a server that cannot be reached, is tried again
// after a pause that grows up to a minute. A sign-in that the server refuses,
// or a certificate that does not verify, is final.
//
// Everything the link reports reaches the listener on the network thread, or
// on the owner's thread while that serves the stream (see XmppServing): the
// owner hands it on to its own thread. Stanzas leave as XML text and arrive
// as the elements the stream's parser read.

#include "messaging/xmpp/XmppElement.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <memory>
#include <thread>
#include <vector>

class XmppLoopWatch;
struct _xmpp_ctx_t;
struct _xmpp_conn_t;

struct XmppAccount
{
    std::string jid;        // bare JID of the account, e.g. "alice@example.org"
    std::string host;       // empty: the domain's SRV records
    unsigned short port = 0;
    std::string cafile;     // PEM file trusted beside the system's authorities
};

enum class XmppLinkState
{
    Idle,        // not started, or stopped
    Connecting,  // a connection attempt is under way
    Online,      // signed in, roster received, initial presence sent
    Waiting,     // the server could not be reached or the stream dropped; retrying
    Refused      // credentials or certificate refused: no retry
};

struct XmppLinkEvent
{
    enum Kind
    {
        // state holds the new state; for Waiting, reason is a sentence
        // ("The server example.org cannot be reached"), for Refused the
        // reason alone ("not authorised")
        StateChanged,
        Stanza         // stanza holds one stanza received from the server
    };
    Kind kind = StateChanged;
    XmppLinkState state = XmppLinkState::Idle;
    std::string reason;
    std::shared_ptr<const XmppElement> stanza;
    // Reported on the main thread from its event loop, outside any call of
    // the owner's: the owner may handle it at once.
    bool fromEventLoop = false;
};

// Who serves a signed-in stream. OwnThread: the link's thread does all the
// work. MainLoop: the link's thread connects and signs in (the parts that may
// block), then hands the stream to the wx event loop of the main thread,
// which reads the socket as soon as it is readable and writes from Send() at
// once: no thread stands between the network and its owner. The link must
// then be made, used and destroyed on the main thread.
enum class XmppServing
{
    OwnThread,
    MainLoop
};

struct XmppLinkTiming
{
    std::chrono::milliseconds firstRetry{1000};
    std::chrono::milliseconds longestRetry{60000};
};

class XmppLink
{
public:
    using Listener = std::function<void(const XmppLinkEvent&)>;

    XmppLink(XmppAccount account, std::string password, Listener listener,
             XmppLinkTiming timing = XmppLinkTiming(), XmppServing serving = XmppServing::OwnThread);
    // Signs out (briefly waiting for the goodbye to leave) and joins the thread.
    ~XmppLink();

    XmppLink(const XmppLink&) = delete;
    XmppLink& operator=(const XmppLink&) = delete;

    // Starts connecting; does nothing while started.
    void Start();
    // Queues one stanza for the stream, as well-formed XML text (XmppStanza
    // makes it): it goes out as it is. Stanzas queued while the link is not
    // online wait for the next sign-in. Thread-safe.
    void Send(std::string stanzaXml);
    // A retrying link tries again now instead of after its pause.
    void RetryNow();

    XmppLinkState State() const { return m_state; }
    const XmppAccount& Account() const { return m_account; }

    // Called by libstrophe's callbacks; not for use by others.
    struct Callbacks;

private:
    void Run();
    bool RunOneAttempt();
    void WaitForNetworkOrWork(_xmpp_ctx_t* ctx, _xmpp_conn_t* conn, int socket);
    bool RunLibrary(_xmpp_ctx_t* ctx, const Callbacks& callbacks);
    bool SendOutbox(_xmpp_conn_t* conn);
    bool HasOutbox();

    // Serving from the main loop: the network thread offers the stream and
    // waits; the main thread serves it until it ends or the link stops.
    void HandOverAndWait(Callbacks& callbacks);
    void StartServing();
    void ServeTurn(bool fromEventLoop);
    bool DeliverCollected(bool fromEventLoop);
    void GiveBack();
    void WakeUp();
    void WaitBeforeRetry(std::chrono::milliseconds pause);
    void SetState(XmppLinkState state, const std::string& reason = std::string());
    void Deliver(const XmppLinkEvent& event);

    XmppAccount m_account;
    std::string m_password;
    Listener m_listener;
    XmppLinkTiming m_timing;
    XmppServing m_serving;

    std::atomic<XmppLinkState> m_state{XmppLinkState::Idle};
    std::atomic<bool> m_stopping{false};
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::string> m_outbox;
    bool m_retryNow = false;
    // Written to by Send, so that the network thread wakes at once.
    int m_wakePipe[2] = { -1, -1 };
    std::thread m_thread;

    // The stream offered to the main loop (guarded by m_mutex), and, on the
    // main thread, the one it serves.
    Callbacks* m_offered = nullptr;
    Callbacks* m_served = nullptr;
    std::unique_ptr<XmppLoopWatch> m_watch;
    bool m_inServeTurn = false;
    // What the library reported during a turn on the main thread: handed to
    // the listener after the turn, outside the library.
    std::vector<XmppLinkEvent> m_collected;
    bool m_mainLoopCannotServe = false;
    // Calls posted to the main thread do nothing once the link is gone.
    const std::shared_ptr<char> m_alive = std::make_shared<char>();
    const std::weak_ptr<char> m_aliveToken = m_alive;
};
