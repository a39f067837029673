#include "messaging/xmpp/XmppLink.h"

#include "messaging/xmpp/XmppLoopWatch.h"

#include <strophe.h>

#include <wx/app.h>
#include <wx/thread.h>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace
{

const char* const RosterRequestId = "vantor-roster";
// Stanzas waiting for a stream; beyond this the oldest are dropped.
const size_t OutboxLimit = 10000;
// How long one turn of the loop may wait for the network or for a stanza to
// send; timed work (keep-alive, acknowledgements) runs at least this often.
const int PollMs = 20;
// How soon the main loop gives a stream it serves another turn when the
// socket stays quiet: soon (Busy) after traffic, for stanzas the socket could
// not take yet and for the rest of a TLS record that waits inside the library
// rather than in the socket; else only for timed work.
const std::chrono::milliseconds IdleTick(1000);
const std::chrono::milliseconds BusyTick(5);
// How long a goodbye may take when the link is stopped.
const std::chrono::milliseconds SignOutLimit(1000);

// libstrophe keeps state shared by all its contexts that is not safe to use
// from two threads at once: two links signing in at the same moment in one
// process had their SCRAM proofs refused by the server. One turn of the
// library at a time per process; a turn never waits for the network.
std::mutex& LibraryTurnLock()
{
    static std::mutex lock;
    return lock;
}

// The library's tree of a received stanza as our own. Elements nested deeper
// than anything the program reads are left out, so that copying a stanza,
// however deep, cannot exhaust the stack.
XmppElement ElementOf(xmpp_stanza_t* stanza, int depth = 0)
{
    const int DeepestElement = 32;
    XmppElement element;
    if ( const char* name = xmpp_stanza_get_name(stanza) )
        element.name = name;
    std::vector<const char*> attributes(2 * static_cast<size_t>(xmpp_stanza_get_attribute_count(stanza)));
    const int filled = xmpp_stanza_get_attributes(stanza, attributes.data(), static_cast<int>(attributes.size()));
    for ( int i = 0; i + 1 < filled; i += 2 )
        element.attributes.emplace_back(attributes[i], attributes[i + 1]);
    for ( xmpp_stanza_t* child = xmpp_stanza_get_children(stanza); child; child = xmpp_stanza_get_next(child) )
    {
        if ( xmpp_stanza_is_text(child) )
        {
            if ( const char* text = xmpp_stanza_get_text_ptr(child) )
                element.text += text;
        }
        else if ( xmpp_stanza_is_tag(child) && depth < DeepestElement )
        {
            element.children.push_back(ElementOf(child, depth + 1));
        }
    }
    return element;
}

void InitialiseLibraryOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { xmpp_initialize(); });
}

} // anonymous namespace

// What one connection attempt learns from libstrophe's callbacks, all of
// which run on the link's thread.
struct XmppLink::Callbacks
{
    XmppLink* link = nullptr;
    xmpp_ctx_t* ctx = nullptr;
    xmpp_conn_t* conn = nullptr;
    bool over = false;
    bool streamOpen = false;
    bool signedIn = false;
    bool authenticationFailed = false;
    std::string certificateProblem;
    int socket = -1;
    unsigned long stanzasReceived = 0;

    static thread_local Callbacks* current;

    static void OnLog(void*, xmpp_log_level_t level, const char* area, const char*)
    {
        // The library ends a refused sign-in with an error of its "auth" area;
        // nothing else of its log is kept (it may hold credentials at debug level).
        if ( current && level >= XMPP_LEVEL_ERROR && std::strcmp(area, "auth") == 0 )
            current->authenticationFailed = true;
    }

    static int OnCertificateFailure(const xmpp_tlscert_t*, const char* const message)
    {
        if ( current )
            current->certificateProblem = message ? message : "unknown error";
        return 0; // never accept a certificate that does not verify
    }

    // Learns the stream's socket, so that the loop can wait for it and for
    // stanzas to send at once. Commands are small and wait for their reply:
    // they leave at once instead of waiting to be coalesced (Nagle). The
    // library's keep-alive settings stay.
    static int OnSocket(xmpp_conn_t* conn, void* socket)
    {
        const int fd = *static_cast<int*>(socket);
        if ( current )
            current->socket = fd;
        const int on = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
        return xmpp_sockopt_cb_keepalive(conn, socket);
    }

    static void OnConnection(xmpp_conn_t* conn, xmpp_conn_event_t event, int,
                             xmpp_stream_error_t* streamError, void* userdata)
    {
        auto* self = static_cast<Callbacks*>(userdata);
        if ( event == XMPP_CONN_CONNECT )
        {
            self->streamOpen = true;
            xmpp_stanza_t* iq = xmpp_iq_new(self->ctx, "get", RosterRequestId);
            xmpp_stanza_t* query = xmpp_stanza_new(self->ctx);
            xmpp_stanza_set_name(query, "query");
            xmpp_stanza_set_ns(query, "jabber:iq:roster");
            xmpp_stanza_add_child(iq, query);
            xmpp_stanza_release(query);
            xmpp_send(conn, iq);
            xmpp_stanza_release(iq);
            return;
        }
        if ( streamError && streamError->type == XMPP_SE_NOT_AUTHORIZED )
            self->authenticationFailed = true;
        self->over = true;
    }

    static int OnStanza(xmpp_conn_t* conn, xmpp_stanza_t* stanza, void* userdata)
    {
        auto* self = static_cast<Callbacks*>(userdata);
        ++self->stanzasReceived;
        XmppLinkEvent event;
        event.kind = XmppLinkEvent::Stanza;
        event.stanza = std::make_shared<const XmppElement>(ElementOf(stanza));
        self->link->Deliver(event);

        const char* id = xmpp_stanza_get_id(stanza);
        const char* type = xmpp_stanza_get_type(stanza);
        if ( !self->signedIn && id && std::strcmp(id, RosterRequestId) == 0 && type
             && std::strcmp(type, "result") == 0 )
        {
            xmpp_stanza_t* presence = xmpp_presence_new(self->ctx);
            xmpp_send(conn, presence);
            xmpp_stanza_release(presence);
            self->signedIn = true;
            self->link->SetState(XmppLinkState::Online);
        }
        return 1;
    }
};

thread_local XmppLink::Callbacks* XmppLink::Callbacks::current = nullptr;

XmppLink::XmppLink(XmppAccount account, std::string password, Listener listener,
                   XmppLinkTiming timing, XmppServing serving)
    : m_account(std::move(account)),
      m_password(std::move(password)),
      m_listener(std::move(listener)),
      m_timing(timing),
      m_serving(serving)
{
    InitialiseLibraryOnce();
    if ( pipe(m_wakePipe) != 0 )
        m_wakePipe[0] = m_wakePipe[1] = -1;
}

XmppLink::~XmppLink()
{
    // Gone from inside the watch's own callback (a listener let go of the
    // link): the watch goes at the loop's next turn.
    if ( m_inServeTurn && m_watch )
    {
        m_watch->Silence();
        XmppLoopWatch* watch = m_watch.release();
        wxAppConsole::GetInstance()->CallAfter([watch] { delete watch; });
    }
    m_watch.reset();
    m_served = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        m_offered = nullptr; // the network thread signs out itself
    }
    m_wake.notify_all();
    WakeUp();
    if ( m_thread.joinable() )
        m_thread.join();
    std::fill(m_password.begin(), m_password.end(), '\0');
    for ( int fd : m_wakePipe )
    {
        if ( fd >= 0 )
            close(fd);
    }
}

void XmppLink::Start()
{
    if ( m_thread.joinable() )
        return;
    SetState(XmppLinkState::Connecting);
    m_thread = std::thread(&XmppLink::Run, this);
}

void XmppLink::Send(std::string stanzaXml)
{
    bool offered;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if ( m_outbox.size() >= OutboxLimit )
            m_outbox.pop_front();
        m_outbox.push_back(std::move(stanzaXml));
        offered = m_offered != nullptr;
    }
    if ( !offered )
        WakeUp();
    else if ( wxThread::IsMain() )
        ServeTurn(false); // the stanza leaves now; what came in waits for the loop
    else
        wxAppConsole::GetInstance()->CallAfter([this, alive = m_aliveToken] { if ( alive.lock() ) ServeTurn(true); });
}

void XmppLink::WakeUp()
{
    const char byte = 1;
    if ( m_wakePipe[1] >= 0 )
        (void)!write(m_wakePipe[1], &byte, 1);
}

void XmppLink::RetryNow()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_retryNow = true;
    }
    m_wake.notify_all();
}

void XmppLink::Run()
{
    std::chrono::milliseconds pause = m_timing.firstRetry;
    while ( !m_stopping )
    {
        SetState(XmppLinkState::Connecting);
        const bool wasOnline = RunOneAttempt();
        if ( m_stopping || m_state == XmppLinkState::Refused )
            break;
        if ( wasOnline )
            pause = m_timing.firstRetry;
        WaitBeforeRetry(pause);
        pause = std::min(pause * 2, m_timing.longestRetry);
    }
    if ( m_state != XmppLinkState::Refused )
        SetState(XmppLinkState::Idle);
}

// Connects, signs in and serves the stream until it ends. True when the
// attempt got as far as being online.
bool XmppLink::RunOneAttempt()
{
    xmpp_log_t log = { &Callbacks::OnLog, nullptr };
    xmpp_ctx_t* ctx = xmpp_ctx_new(nullptr, &log);
    xmpp_conn_t* conn = xmpp_conn_new(ctx);
    Callbacks callbacks;
    callbacks.link = this;
    callbacks.ctx = ctx;
    callbacks.conn = conn;
    Callbacks::current = &callbacks;

    // Stream management stays off: a dropped stream is never resumed (the next
    // sign-in starts afresh and reads roster and presence again), and sent
    // messages are acknowledged by a ping; with it, every stanza would cost
    // an acknowledgement request and answer, and the server's ack timer.
    xmpp_conn_set_flags(conn, XMPP_CONN_FLAG_MANDATORY_TLS | XMPP_CONN_FLAG_DISABLE_SM);
    xmpp_conn_set_jid(conn, m_account.jid.c_str());
    xmpp_conn_set_pass(conn, m_password.c_str());
    if ( !m_account.cafile.empty() )
        xmpp_conn_set_cafile(conn, m_account.cafile.c_str());
    xmpp_conn_set_certfail_handler(conn, &Callbacks::OnCertificateFailure);
    xmpp_conn_set_sockopt_callback(conn, &Callbacks::OnSocket);
    xmpp_handler_add(conn, &Callbacks::OnStanza, nullptr, nullptr, nullptr, &callbacks);

    const char* host = m_account.host.empty() ? nullptr : m_account.host.c_str();
    if ( xmpp_connect_client(conn, host, m_account.port, &Callbacks::OnConnection, &callbacks)
         != XMPP_EOK )
        callbacks.over = true;

    std::chrono::steady_clock::time_point signOutBy{};
    while ( !callbacks.over )
    {
        if ( m_serving == XmppServing::MainLoop && callbacks.signedIn && !m_stopping
             && !m_mainLoopCannotServe && wxAppConsole::GetInstance() )
        {
            HandOverAndWait(callbacks);
            continue;
        }
        WaitForNetworkOrWork(ctx, conn, callbacks.socket);
        RunLibrary(ctx, callbacks);
        if ( callbacks.signedIn && SendOutbox(conn) )
            RunLibrary(ctx, callbacks);
        if ( m_stopping )
        {
            if ( signOutBy == std::chrono::steady_clock::time_point{} )
            {
                signOutBy = std::chrono::steady_clock::now() + SignOutLimit;
                xmpp_disconnect(conn);
            }
            else if ( std::chrono::steady_clock::now() > signOutBy )
            {
                break;
            }
        }
    }

    Callbacks::current = nullptr;
    xmpp_conn_release(conn);
    xmpp_ctx_free(ctx);

    const std::string domain = m_account.jid.substr(m_account.jid.find('@') + 1);
    if ( m_stopping )
        return callbacks.signedIn; // no news: the owner asked for it
    if ( !callbacks.certificateProblem.empty() )
        SetState(XmppLinkState::Refused,
                 "the certificate of " + domain + " did not verify (" + callbacks.certificateProblem + ")");
    else if ( callbacks.authenticationFailed )
        SetState(XmppLinkState::Refused, "not authorised");
    else if ( callbacks.signedIn )
        SetState(XmppLinkState::Waiting, "The connection to " + domain + " dropped");
    else
        SetState(XmppLinkState::Waiting, "The server " + domain + " cannot be reached");
    return callbacks.signedIn;
}

// Sleeps until the stream's socket has something to read (or, with stanzas
// queued inside the library, room to write), a stanza waits to be sent, or
// the poll period is over. Before the socket exists the library waits itself.
void XmppLink::WaitForNetworkOrWork(xmpp_ctx_t* ctx, xmpp_conn_t* conn, int socket)
{
    if ( socket < 0 )
    {
        xmpp_run_once(ctx, PollMs);
        return;
    }
    pollfd fds[2] = { { socket, POLLIN, 0 }, { m_wakePipe[0], POLLIN, 0 } };
    if ( xmpp_conn_send_queue_len(conn) > 0 )
        fds[0].events |= POLLOUT;
    if ( poll(fds, m_wakePipe[0] >= 0 ? 2 : 1, PollMs) > 0 && (fds[1].revents & POLLIN) )
    {
        char drained[64];
        (void)!read(m_wakePipe[0], drained, sizeof(drained));
    }
}

// Turns of the library while it hands over stanzas: a TLS record may hold
// more than one, and the rest waits in the library. True when it did.
bool XmppLink::RunLibrary(xmpp_ctx_t* ctx, const Callbacks& callbacks)
{
    std::lock_guard<std::mutex> turn(LibraryTurnLock());
    const unsigned long first = callbacks.stanzasReceived;
    unsigned long before;
    do
    {
        before = callbacks.stanzasReceived;
        xmpp_run_once(ctx, 0);
    } while ( callbacks.stanzasReceived != before && !callbacks.over );
    return callbacks.stanzasReceived != first;
}

bool XmppLink::HasOutbox()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_outbox.empty();
}

void XmppLink::HandOverAndWait(Callbacks& callbacks)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if ( m_stopping )
        return; // the link is going: nobody would give the stream back
    m_offered = &callbacks;
    wxAppConsole::GetInstance()->CallAfter([this, alive = m_aliveToken] { if ( alive.lock() ) StartServing(); });
    m_wake.wait(lock, [this] { return m_offered == nullptr; });
}

void XmppLink::StartServing()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if ( !m_offered || m_served )
            return;
        m_served = m_offered;
    }
    m_watch = std::make_unique<XmppLoopWatch>(m_served->socket, [this] { ServeTurn(true); });
    if ( !m_watch->IsWatching() )
    {
        m_mainLoopCannotServe = true; // the network thread serves it, as it would without a main loop
        GiveBack();
        return;
    }
    ServeTurn(true); // what was queued while signing in
}

void XmppLink::ServeTurn(bool fromEventLoop)
{
    if ( !m_served || m_inServeTurn || m_served->over )
        return;
    m_inServeTurn = true;
    bool traffic = false;
    do
    {
        traffic |= SendOutbox(m_served->conn);
        traffic |= RunLibrary(m_served->ctx, *m_served);
        if ( !DeliverCollected(fromEventLoop) )
            return; // the link is gone
    } while ( !m_served->over && HasOutbox() );
    m_inServeTurn = false;

    if ( m_served->over )
    {
        // The watch goes at the loop's next turn, not inside its own callback.
        m_watch->Silence();
        wxAppConsole::GetInstance()->CallAfter([this, alive = m_aliveToken] { if ( alive.lock() ) GiveBack(); });
        return;
    }
    m_watch->TickIn(traffic || xmpp_conn_send_queue_len(m_served->conn) > 0 ? BusyTick : IdleTick);
}

// False when a listener let go of the link meanwhile.
bool XmppLink::DeliverCollected(bool fromEventLoop)
{
    std::vector<XmppLinkEvent> events;
    events.swap(m_collected);
    const std::weak_ptr<char> alive = m_aliveToken;
    for ( XmppLinkEvent& event : events )
    {
        event.fromEventLoop = fromEventLoop;
        if ( m_listener )
            m_listener(event);
        if ( alive.expired() )
            return false;
    }
    return true;
}

void XmppLink::GiveBack()
{
    m_watch.reset();
    m_served = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_offered = nullptr;
    }
    m_wake.notify_all();
}

bool XmppLink::SendOutbox(xmpp_conn_t* conn)
{
    std::deque<std::string> outgoing;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        outgoing.swap(m_outbox);
    }
    // The stanzas are our own builders' well-formed text: they go as they
    // are, without being parsed into the library's tree and printed again.
    std::lock_guard<std::mutex> turn(LibraryTurnLock());
    for ( const std::string& xml : outgoing )
        xmpp_send_raw(conn, xml.data(), xml.size());
    return !outgoing.empty();
}

void XmppLink::WaitBeforeRetry(std::chrono::milliseconds pause)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_wake.wait_for(lock, pause, [this] { return m_stopping || m_retryNow; });
    m_retryNow = false;
}

void XmppLink::SetState(XmppLinkState state, const std::string& reason)
{
    m_state = state;
    XmppLinkEvent event;
    event.kind = XmppLinkEvent::StateChanged;
    event.state = state;
    event.reason = reason;
    Deliver(event);
}

void XmppLink::Deliver(const XmppLinkEvent& event)
{
    if ( wxThread::IsMain() && m_inServeTurn )
        m_collected.push_back(event);
    else if ( m_listener )
        m_listener(event);
}
