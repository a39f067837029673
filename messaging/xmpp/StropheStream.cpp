#include "messaging/xmpp/StropheStream.h"

#include <strophe.h>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <cstring>

namespace
{

const char* const RosterRequestId = "vantor-roster";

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

// "not-authorized" of a received "<failure xmlns='urn:ietf:params:xml:ns:xmpp-sasl'><not-authorized/>...",
// as the library logs it ("RECV: <failure ..."); empty for anything else.
std::string SaslFailureCondition(const char* logged)
{
    const char* const Received = "RECV: <failure";
    if ( std::strncmp(logged, Received, std::strlen(Received)) != 0
         || !std::strstr(logged, "urn:ietf:params:xml:ns:xmpp-sasl") )
        return std::string();
    const char* open = std::strchr(logged + std::strlen(Received), '>');
    if ( !open || open[-1] == '/' || open[1] != '<' )
        return std::string();
    const char* name = open + 2;
    const size_t length = std::strcspn(name, " />");
    return std::string(name, length);
}

void InitialiseLibraryOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { xmpp_initialize(); });
}

// The stream the library is working for; only touched with the library lock held.
StropheStream* g_streamInLibrary = nullptr;

} // anonymous namespace

std::mutex& StropheStream::LibraryLock()
{
    static std::mutex lock;
    return lock;
}

// Holds the library lock (or tries to) and tells the callbacks whose turn it is.
class StropheStream::InsideLibrary
{
public:
    InsideLibrary(StropheStream& stream, bool wait)
        : m_lock(LibraryLock(), std::defer_lock)
    {
        if ( wait )
            m_lock.lock();
        else if ( !m_lock.try_lock() )
            return;
        g_streamInLibrary = &stream;
    }
    ~InsideLibrary()
    {
        if ( m_lock.owns_lock() )
            g_streamInLibrary = nullptr;
    }
    bool Entered() const { return m_lock.owns_lock(); }

private:
    std::unique_lock<std::mutex> m_lock;
};

struct StropheStream::Callbacks
{
    static void OnLog(void* userdata, xmpp_log_level_t level, const char* area, const char* message)
    {
        auto* self = static_cast<StropheStream*>(userdata);
        // The library ends a refused sign-in with an error of its "auth" area.
        if ( level >= XMPP_LEVEL_ERROR && std::strcmp(area, "auth") == 0 )
            self->m_authenticationFailed = true;
        // The server's reason is only in the received text that the library
        // logs; of its log nothing else is looked at, let alone kept (what it
        // sends may hold credentials).
        if ( level == XMPP_LEVEL_DEBUG && message )
        {
            std::string condition = SaslFailureCondition(message);
            if ( !condition.empty() )
                self->m_saslFailure = std::move(condition);
        }
    }

    static int OnCertificateFailure(const xmpp_tlscert_t*, const char* const message)
    {
        if ( g_streamInLibrary )
            g_streamInLibrary->m_certificateProblem = message ? message : "unknown error";
        return 0; // never accept a certificate that does not verify
    }

    // Learns the stream's socket, so that its owner can wait for it.
    // Commands are small and wait for their reply: they leave at once instead
    // of waiting to be coalesced (Nagle). The library's keep-alive settings stay.
    static int OnSocket(xmpp_conn_t* conn, void* socket)
    {
        const int fd = *static_cast<int*>(socket);
        if ( g_streamInLibrary )
            g_streamInLibrary->m_socket = fd;
        const int on = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
        return xmpp_sockopt_cb_keepalive(conn, socket);
    }

    static void OnConnection(xmpp_conn_t* conn, xmpp_conn_event_t event, int,
                             xmpp_stream_error_t* streamError, void* userdata)
    {
        auto* self = static_cast<StropheStream*>(userdata);
        if ( event == XMPP_CONN_CONNECT )
        {
            self->m_streamOpen = true;
            if ( const char* bound = xmpp_conn_get_bound_jid(conn) )
                self->m_boundJid = bound;
            xmpp_stanza_t* iq = xmpp_iq_new(self->m_ctx, "get", RosterRequestId);
            xmpp_stanza_t* query = xmpp_stanza_new(self->m_ctx);
            xmpp_stanza_set_name(query, "query");
            xmpp_stanza_set_ns(query, "jabber:iq:roster");
            xmpp_stanza_add_child(iq, query);
            xmpp_stanza_release(query);
            xmpp_send(conn, iq);
            xmpp_stanza_release(iq);
            return;
        }
        if ( streamError && streamError->type == XMPP_SE_NOT_AUTHORIZED )
            self->m_authenticationFailed = true;
        self->m_over = true;
    }

    static int OnStanza(xmpp_conn_t* conn, xmpp_stanza_t* stanza, void* userdata)
    {
        auto* self = static_cast<StropheStream*>(userdata);
        self->m_stanzas.push_back(std::make_shared<const XmppElement>(ElementOf(stanza)));

        const char* id = xmpp_stanza_get_id(stanza);
        const char* type = xmpp_stanza_get_type(stanza);
        if ( !self->m_signedIn && id && std::strcmp(id, RosterRequestId) == 0 && type
             && std::strcmp(type, "result") == 0 )
        {
            self->SendPresence(conn);
            self->m_signedIn = true;
        }
        return 1;
    }
};

StropheStream::StropheStream(const XmppAccount& account, const std::string& password)
    : m_host(account.host), m_port(account.port), m_presence(account.presence)
{
    InitialiseLibraryOnce();
    InsideLibrary inside(*this, true);
    // The context keeps a pointer to its log handler.
    m_log = std::make_unique<xmpp_log_t>(xmpp_log_t{ &Callbacks::OnLog, this });
    m_ctx = xmpp_ctx_new(nullptr, m_log.get());
    m_conn = xmpp_conn_new(m_ctx);

    // Stream management stays off: a dropped stream is never resumed (the next
    // sign-in starts afresh and reads roster and presence again), and sent
    // messages are acknowledged by a ping; with it, every stanza would cost
    // an acknowledgement request and answer, and the server's ack timer.
    xmpp_conn_set_flags(m_conn, XMPP_CONN_FLAG_MANDATORY_TLS | XMPP_CONN_FLAG_DISABLE_SM);
    xmpp_conn_set_jid(m_conn, account.jid.c_str());
    xmpp_conn_set_pass(m_conn, password.c_str());
    if ( !account.cafile.empty() )
        xmpp_conn_set_cafile(m_conn, account.cafile.c_str());
    xmpp_conn_set_certfail_handler(m_conn, &Callbacks::OnCertificateFailure);
    xmpp_conn_set_sockopt_callback(m_conn, &Callbacks::OnSocket);
    xmpp_handler_add(m_conn, &Callbacks::OnStanza, nullptr, nullptr, nullptr, this);
}

StropheStream::~StropheStream()
{
    InsideLibrary inside(*this, true);
    xmpp_conn_release(m_conn);
    xmpp_ctx_free(m_ctx);
}

void StropheStream::SendPresence(xmpp_conn_t* conn)
{
    if ( !m_presence.empty() )
    {
        xmpp_send_raw(conn, m_presence.data(), m_presence.size());
        return;
    }
    xmpp_stanza_t* presence = xmpp_presence_new(m_ctx);
    xmpp_send(conn, presence);
    xmpp_stanza_release(presence);
}

bool StropheStream::Connect()
{
    InsideLibrary inside(*this, true);
    const char* host = m_host.empty() ? nullptr : m_host.c_str();
    if ( xmpp_connect_client(m_conn, host, m_port, &Callbacks::OnConnection, this) != XMPP_EOK )
        m_over = true;
    return !m_over;
}

bool StropheStream::Turn(bool wait, size_t budget)
{
    InsideLibrary inside(*this, wait);
    if ( !inside.Entered() )
        return false;
    // A TLS record may hold more than one stanza, and the rest waits in the
    // library rather than in the socket.
    const size_t first = m_stanzas.size();
    size_t before;
    do
    {
        before = m_stanzas.size();
        xmpp_run_once(m_ctx, 0);
    } while ( m_stanzas.size() != before && !m_over && m_stanzas.size() - first < budget );
    return true;
}

bool StropheStream::SendRaw(const std::string& xml, bool wait)
{
    InsideLibrary inside(*this, wait);
    if ( !inside.Entered() )
        return false;
    xmpp_send_raw(m_conn, xml.data(), xml.size());
    return true;
}

void StropheStream::Disconnect()
{
    InsideLibrary inside(*this, true);
    if ( m_streamOpen && !m_over )
        xmpp_disconnect(m_conn);
    else
        m_over = true;
}

void StropheStream::GiveUp()
{
    if ( m_over )
        return;
    m_gaveUp = true;
    m_over = true;
}

bool StropheStream::HasUnsentData() const
{
    return xmpp_conn_send_queue_len(m_conn) > 0;
}

StropheStream::Ending StropheStream::HowItEnded() const
{
    if ( !m_over )
        return Ending::None;
    if ( !m_certificateProblem.empty() )
        return Ending::BadCertificate;
    // Only a wrong name or password is final; the server may let us in later
    // after any other refusal ("temporary-auth-failure" ...).
    if ( !m_saslFailure.empty() && m_saslFailure != "not-authorized" )
        return Ending::TurnedAway;
    if ( m_authenticationFailed || m_saslFailure == "not-authorized" )
        return Ending::NotAuthorised;
    if ( m_signedIn )
        return Ending::Dropped;
    return m_gaveUp ? Ending::TimedOut : Ending::Unreachable;
}

std::optional<XmppElement> StropheStream::ParseElement(const std::string& xml)
{
    InitialiseLibraryOnce();
    std::lock_guard<std::mutex> lock(LibraryLock());
    xmpp_ctx_t* ctx = xmpp_ctx_new(nullptr, nullptr);
    xmpp_stanza_t* stanza = xmpp_stanza_new_from_string(ctx, xml.c_str());
    std::optional<XmppElement> element;
    if ( stanza )
    {
        element = ElementOf(stanza);
        xmpp_stanza_release(stanza);
    }
    xmpp_ctx_free(ctx);
    return element;
}

std::vector<std::shared_ptr<const XmppElement>> StropheStream::TakeStanzas()
{
    std::vector<std::shared_ptr<const XmppElement>> stanzas;
    stanzas.swap(m_stanzas);
    return stanzas;
}
