/*
 * Wraps libstrophe in the few steps the ping-pong needs. Connect prepares a connection with its
 * message handler and starts signing in, the send functions build a stanza, send it and release
 * it, and AnswerPing replies from within the handler. Sign-in and traffic advance only while the
 * caller runs the context's event loop.
 */
#include "BareClient.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace BareClient
{

namespace
{

// Like the program's own link: small messages leave at once.
int OnSocket(xmpp_conn_t* conn, void* socket)
{
    const int on = 1;
    // Nagle's algorithm could otherwise hold a small stanza back until earlier data is
    // acknowledged.
    setsockopt(*static_cast<int*>(socket), IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    return xmpp_sockopt_cb_keepalive(conn, socket);
}

} // anonymous namespace

xmpp_conn_t* Connect(xmpp_ctx_t* ctx, const char* jid, const char* password, unsigned short port,
                     const char* cafile, xmpp_conn_handler onConnection, xmpp_handler onMessage,
                     void* userdata)
{
    xmpp_conn_t* conn = xmpp_conn_new(ctx);
    xmpp_conn_set_flags(conn, XMPP_CONN_FLAG_MANDATORY_TLS | XMPP_CONN_FLAG_DISABLE_SM);
    xmpp_conn_set_jid(conn, jid);
    xmpp_conn_set_pass(conn, password);
    xmpp_conn_set_cafile(conn, cafile);
    xmpp_conn_set_sockopt_callback(conn, &OnSocket);
    // The null namespace and type let message stanzas of any type reach the handler.
    xmpp_handler_add(conn, onMessage, nullptr, "message", nullptr, userdata);
    xmpp_connect_client(conn, "127.0.0.1", port, onConnection, userdata);
    return conn;
}

void SendPresence(xmpp_conn_t* conn)
{
    xmpp_stanza_t* presence = xmpp_presence_new(xmpp_conn_get_context(conn));
    xmpp_send(conn, presence);
    xmpp_stanza_release(presence);
}

void SendChat(xmpp_conn_t* conn, const char* to, const char* body)
{
    xmpp_stanza_t* message = xmpp_message_new(xmpp_conn_get_context(conn), "chat", to, nullptr);
    xmpp_message_set_body(message, body);
    xmpp_send(conn, message);
    // xmpp_send does not take over our reference.
    xmpp_stanza_release(message);
}

bool HasBody(xmpp_stanza_t* stanza)
{
    return xmpp_stanza_get_child_by_name(stanza, "body") != nullptr;
}

int AnswerPing(xmpp_conn_t* conn, xmpp_stanza_t* stanza, void*)
{
    if ( HasBody(stanza) )
        SendChat(conn, PingJid, "Cam1 is selected!!!");
    // Nonzero keeps the handler registered; 0 would remove it after one message.
    return 1;
}

} // namespace BareClient
