// Pong of the benchmark's ping-pong as a program of its own, as the gateway
// program is beside the panel: signs in as pong@localhost, tells ping it is
// there, answers every message until it is terminated.
//
//   xmpp_bare_pong PORT CAFILE

#include "BareClient.h"

#include <cstdio>
#include <cstdlib>

namespace
{

void OnConnection(xmpp_conn_t* conn, xmpp_conn_event_t event, int, xmpp_stream_error_t*, void*)
{
    if ( event == XMPP_CONN_CONNECT )
    {
        BareClient::SendPresence(conn);
        BareClient::SendChat(conn, BareClient::PingJid, "pong is here");
        return;
    }
    std::fprintf(stderr, "xmpp_bare_pong: the connection ended\n");
    std::exit(1);
}

} // anonymous namespace

int main(int argc, char** argv)
{
    if ( argc != 3 )
    {
        std::fprintf(stderr, "usage: xmpp_bare_pong PORT CAFILE\n");
        return 2;
    }
    const int port = std::atoi(argv[1]);
    if ( port <= 0 || port > 65535 )
    {
        std::fprintf(stderr, "xmpp_bare_pong: bad port %s\n", argv[1]);
        return 2;
    }
    xmpp_initialize();
    xmpp_ctx_t* ctx = xmpp_ctx_new(nullptr, nullptr);
    BareClient::Connect(ctx, BareClient::PongJid, BareClient::PongPassword,
                        static_cast<unsigned short>(port), argv[2], &OnConnection,
                        &BareClient::AnswerPing, nullptr);
    xmpp_run(ctx);
    return 0;
}
