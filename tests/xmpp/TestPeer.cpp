/*
 * Signs a test account in over an XmppLink and keeps each stanza that arrives. Link events enter
 * through OnEvent, which records the stanza, answers a subscription request if told to, and then
 * calls the listener. WaitFor and Bodies read that same record, which is not cleared here, and the
 * waits run the event loop so that it can grow.
 */
#include "TestPeer.h"

#include "messaging/Jid.h"
#include "support/EventLoop.h"

using TestingSupport::RunLoopUntil;

TestPeer::TestPeer(const std::string& user, const std::string& password, unsigned short port,
                   const std::string& cafile)
{
    XmppAccount account;
    account.jid = user + "@localhost";
    account.host = "127.0.0.1";
    account.port = port;
    account.cafile = cafile;
    XmppLinkTiming timing;
    timing.firstRetry = std::chrono::milliseconds(200);
    timing.longestRetry = std::chrono::milliseconds(1000);
    // The callback holds a bare this; m_link is the last member declared, so it is destroyed
    // first, while the record and listener still exist.
    m_link = std::make_unique<XmppLink>(account, password,
                                        [this](const XmppLinkEvent& event) { OnEvent(event); }, timing);
    m_link->Start();
}

void TestPeer::OnEvent(const XmppLinkEvent& event)
{
    if ( event.kind != XmppLinkEvent::Stanza )
        return;
    const XmppStanza::Received stanza(event.stanza);
    m_received.push_back(stanza);
    if ( m_acceptSubscriptions && stanza.Name() == "presence" && stanza.Type() == "subscribe" )
    {
        // Subscriptions belong to the account, not to one signed-in client, so the resource is cut
        // off.
        const wxString from = Jid(stanza.From()).Bare();
        m_link->Send(XmppStanza::Presence("subscribed", from));
        m_link->Send(XmppStanza::Presence("subscribe", from));
    }
    if ( m_listener )
        m_listener(stanza);
}

bool TestPeer::WaitOnline(int timeoutMs)
{
    return RunLoopUntil([this] { return m_link->State() == XmppLinkState::Online; }, timeoutMs);
}

bool TestPeer::WaitFor(const std::function<bool(const XmppStanza::Received&)>& test, int timeoutMs)
{
    // Starts at 0 in each call, so a stanza recorded earlier can satisfy the wait; between polls
    // it persists: after three stanzas, the next poll begins at index 3.
    size_t seen = 0;
    return RunLoopUntil([&]
    {
        // The test may make the peer send, and so receive: look at a copy.
        const std::vector<XmppStanza::Received> received = m_received;
        for ( ; seen < received.size(); ++seen )
        {
            if ( test(received[seen]) )
                return true;
        }
        return false;
    }, timeoutMs);
}

std::vector<wxString> TestPeer::Bodies()
{
    std::vector<wxString> bodies;
    for ( const XmppStanza::Received& stanza : m_received )
    {
        if ( stanza.Name() != "message" )
            continue;
        if ( std::optional<wxString> body = stanza.ChildText("body") )
            bodies.push_back(*body);
    }
    return bodies;
}
