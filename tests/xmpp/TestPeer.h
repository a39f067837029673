#pragma once

// The other end of a conversation in a test: an account signed in with the
// program's own link, which records every stanza it receives and can answer
// subscription requests by itself. Like the program, it is served from the
// event loop: the waits run the loop.

#include "messaging/xmpp/XmppLink.h"
#include "messaging/xmpp/XmppStanza.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Whether a stanza is a chat message with that body.
inline bool IsChatBody(const XmppStanza::Received& stanza, const wxString& body)
{
    return stanza.Name() == "message" && stanza.ChildText("body") == body;
}

class TestPeer
{
public:
    TestPeer(const std::string& user, const std::string& password, unsigned short port,
             const std::string& cafile);

    void Send(const std::string& xml) { m_link->Send(xml); }
    bool WaitOnline(int timeoutMs = 30000);
    XmppLinkState State() const { return m_link->State(); }
    // Waits until a received stanza makes the test true; true when one did.
    bool WaitFor(const std::function<bool(const XmppStanza::Received&)>& test, int timeoutMs = 10000);
    // The bodies of the chat messages received so far, in order.
    std::vector<wxString> Bodies();
    // Accepts every subscription request, and subscribes back.
    void AcceptSubscriptions() { m_acceptSubscriptions = true; }
    // Called with each stanza as it arrives, after it is recorded.
    void SetListener(std::function<void(const XmppStanza::Received&)> listener)
    {
        m_listener = std::move(listener);
    }

private:
    void OnEvent(const XmppLinkEvent& event);

    std::vector<XmppStanza::Received> m_received;
    bool m_acceptSubscriptions = false;
    std::function<void(const XmppStanza::Received&)> m_listener;
    std::unique_ptr<XmppLink> m_link;
};
