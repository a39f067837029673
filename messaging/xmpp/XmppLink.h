#pragma once

// One signed-in XMPP stream that stays up: it signs in (XmppSignIn, on a
// thread of its own, within a deadline), then is served from the event loop
// of the main thread, which reads the socket as soon as it is readable and
// writes from Send() at once. A stream that drops, a server that cannot be
// reached or does not sign us in in time, or that refuses us for now, is
// tried again after a pause that grows up to a minute (XmppRetryPolicy).
// Wrong credentials, or a certificate that does not verify, are final.
//
// Each turn reads and reports a bounded number of stanzas, so that a flood
// from the server leaves the loop free for the user between turns.
//
// The link is made, used and destroyed on the main thread, and no call of
// it ever waits for the network. Its listener is called on the main thread
// from the event loop only (the socket, a timer, or a call posted from
// Start or Send), never inside one of the link's own functions and
// never while a lock is held. Stanzas leave as XML text and arrive as the
// elements the stream's parser read.

#include "messaging/xmpp/StropheStream.h"
#include "messaging/xmpp/XmppOutbox.h"
#include "messaging/xmpp/XmppRetryPolicy.h"

#include <wx/timer.h>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>

class XmppLoopWatch;
class XmppSignIn;

enum class XmppLinkState
{
    Idle,        // not started
    Connecting,  // a sign-in attempt is under way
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
};

class XmppLink
{
public:
    using Listener = std::function<void(const XmppLinkEvent&)>;

    XmppLink(XmppAccount account, std::string password, Listener listener,
             XmppLinkTiming timing = XmppLinkTiming());
    // Says goodbye to a signed-in server without waiting for its answer; an
    // attempt under way is abandoned.
    ~XmppLink();

    XmppLink(const XmppLink&) = delete;
    XmppLink& operator=(const XmppLink&) = delete;

    // Starts signing in; does nothing once started.
    void Start();
    // Queues one stanza for the stream, as well-formed XML text (XmppStanza
    // makes it): it goes out as it is, at once when the stream is up, else
    // with the next sign-in.
    void Send(std::string stanzaXml);
    // The stream is dead though its socket is not (the server stopped
    // answering): it is dropped and signed in again after the pause.
    void Drop(const std::string& reason);

    // Stanzas read, and reports handed to the listener, per turn of the loop at most.
    static constexpr size_t TurnBudget = 64;

    XmppLinkState State() const { return m_state; }
    // Refused because the server would not take the name and password.
    bool CredentialsRefused() const { return m_credentialsRefused; }
    const XmppAccount& Account() const { return m_account; }
    // The full address of the last stream that signed in; empty before.
    const std::string& BoundJid() const { return m_boundJid; }

private:
    class RetryTimer : public wxTimer
    {
    public:
        explicit RetryTimer(XmppLink& link) : m_link(link) {}
        void Notify() override { m_link.BeginAttempt(); }

    private:
        XmppLink& m_link;
    };

    void BeginAttempt();
    void OnAttemptOver(std::unique_ptr<StropheStream> stream);
    void Serve();
    void ServeTurn();
    bool WriteOutbox();
    bool CollectStanzas();
    void OnStreamOver();
    void CloseStream();
    void WaitBeforeRetry();
    void SetState(XmppLinkState state, const std::string& reason = std::string());
    void Report(XmppLinkEvent event);
    void PostDelivery();
    void DeliverReports();
    void OnWatch();
    std::string Domain() const;

    XmppAccount m_account;
    XmppLinkTiming m_timing;
    std::string m_password;
    Listener m_listener;
    XmppRetryPolicy m_retryPolicy;
    XmppOutbox m_outbox;
    XmppLinkState m_state = XmppLinkState::Idle;
    bool m_credentialsRefused = false;
    bool m_started = false;

    std::shared_ptr<XmppSignIn> m_signIn;
    RetryTimer m_retryTimer{*this};
    std::unique_ptr<StropheStream> m_stream;
    std::string m_boundJid;
    std::unique_ptr<XmppLoopWatch> m_watch;
    bool m_inServeTurn = false;

    // What the link has to tell its listener, in order.
    std::deque<XmppLinkEvent> m_reports;
    bool m_deliveryPosted = false;
    bool m_delivering = false;
    // Calls posted to the event loop do nothing once the link is gone.
    const std::shared_ptr<char> m_alive = std::make_shared<char>();
};
