#include "TestPeer.h"

#include <chrono>
#include <thread>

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
    m_link = std::make_unique<XmppLink>(account, password,
                                        [this](const XmppLinkEvent& event) { OnEvent(event); }, timing);
    m_link->Start();
}

void TestPeer::OnEvent(const XmppLinkEvent& event)
{
    if ( event.kind != XmppLinkEvent::Stanza )
        return;
    const XmppStanza::Received stanza(event.stanza);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_received.push_back(stanza);
    }
    if ( m_acceptSubscriptions && stanza.Name() == "presence" && stanza.Type() == "subscribe" )
    {
        const wxString from = XmppStanza::BareJid(stanza.From());
        m_link->Send(XmppStanza::Presence("subscribed", from));
        m_link->Send(XmppStanza::Presence("subscribe", from));
    }
}

bool TestPeer::WaitOnline(int timeoutMs)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while ( m_link->State() != XmppLinkState::Online && std::chrono::steady_clock::now() < until )
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return m_link->State() == XmppLinkState::Online;
}

bool TestPeer::WaitFor(const std::function<bool(const XmppStanza::Received&)>& test, int timeoutMs)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    size_t seen = 0;
    for ( ;; )
    {
        std::vector<XmppStanza::Received> fresh;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            fresh.assign(m_received.begin() + seen, m_received.end());
            seen = m_received.size();
        }
        for ( const XmppStanza::Received& stanza : fresh )
        {
            if ( test(stanza) )
                return true;
        }
        if ( std::chrono::steady_clock::now() >= until )
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

std::vector<wxString> TestPeer::Bodies()
{
    std::vector<XmppStanza::Received> received;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        received = m_received;
    }
    std::vector<wxString> bodies;
    for ( const XmppStanza::Received& stanza : received )
    {
        if ( stanza.Name() != "message" )
            continue;
        if ( std::optional<wxString> body = stanza.ChildText("body") )
            bodies.push_back(*body);
    }
    return bodies;
}
