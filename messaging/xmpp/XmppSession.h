#pragma once

// One signed-in XMPP account and the modules that serve it: the panel's
// client and the gateway program both run on it. The session owns the link,
// tells the server and our own account apart from everyone else, lets only
// the senders its owner accepts through, and hands each stanza to its
// modules in turn (see XmppModule.h).
//
// Everything here runs on the main thread, from the event loop.

#include "messaging/xmpp/XmppModule.h"

#include <functional>
#include <memory>
#include <vector>

class XmppSession : public XmppOutlet
{
public:
    struct Hooks
    {
        // Whether a stanza from someone other than the server or our own
        // account is heard at all.
        std::function<bool(const Jid& from, const XmppStanza::Received& stanza)> accepts;
        // The link's new state, after the modules have heard of it; reason as
        // XmppLinkEvent gives it.
        std::function<void(XmppLinkState state, const wxString& reason)> stateChanged;
        // Runs handle(), which deals with one event of the link, with what the
        // owner wants around it (optional).
        std::function<void(const std::function<void()>& handle)> around;
    };

    XmppSession(const XmppAccount& account, std::string password, XmppLinkTiming timing, Hooks hooks);
    ~XmppSession() override { Close(); }
    // Signs out; no hook and no module is called after this. The owner calls
    // it first thing in its destructor, while its modules still stand.
    void Close();

    XmppSession(const XmppSession&) = delete;
    XmppSession& operator=(const XmppSession&) = delete;

    // Modules hear stanzas in the order they are added; they outlive the session's use.
    void Add(XmppModule& module) { m_modules.push_back(&module); }

    void Start();
    // After the credentials were refused: starts afresh with another password.
    void SignInAgain(std::string password);
    XmppLinkState State() const;
    bool CredentialsRefused() const;

    // XmppOutlet
    void Send(const std::string& xml) override;
    wxString NextId(const char* kind) override;
    const Jid& Me() const override { return m_me; }
    void DropStream(const wxString& reason) override;

    // Our server (its domain) or our own account, in any of its sign-ins.
    bool FromServer(const Jid& from) const;

private:
    std::unique_ptr<XmppLink> MakeLink(std::string password);
    void OnLinkEvent(const XmppLinkEvent& event);
    void OnStanza(const XmppStanza::Received& stanza);

    XmppAccount m_account;
    XmppLinkTiming m_timing;
    Jid m_me;
    Jid m_server;
    Hooks m_hooks;
    std::vector<XmppModule*> m_modules;
    std::unique_ptr<XmppLink> m_link;
    unsigned m_nextId = 1;
};
