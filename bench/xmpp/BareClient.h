#pragma once

// The least an XMPP client can be, for the benchmark's ping-pong: bare
// libstrophe over TLS trusting the test server's CA, without stream
// management (as the program's own link), small writes sent at once.

#include <strophe.h>

namespace BareClient
{

// The two accounts of the ping-pong on the test server.
inline constexpr const char* PingJid = "ping@localhost";
inline constexpr const char* PingPassword = "ping-pw";
inline constexpr const char* PongJid = "pong@localhost";
inline constexpr const char* PongPassword = "pong-pw";

// Starts signing in; onConnection and onMessage get userdata.
xmpp_conn_t* Connect(xmpp_ctx_t* ctx, const char* jid, const char* password, unsigned short port,
                     const char* cafile, xmpp_conn_handler onConnection, xmpp_handler onMessage,
                     void* userdata);

void SendPresence(xmpp_conn_t* conn);
void SendChat(xmpp_conn_t* conn, const char* to, const char* body);
bool HasBody(xmpp_stanza_t* stanza);

// Pong's message handler: every message with a body gets the gateway's
// answer to "cam1" back to ping.
int AnswerPing(xmpp_conn_t* conn, xmpp_stanza_t* stanza, void* userdata);

} // namespace BareClient
