#include "messaging/xmpp/XmppSession.h"

// The link is built last because MakeLink() reads the account and timing members.
XmppSession::XmppSession(const XmppAccount& account, std::string password, XmppLinkTiming timing,
                         Hooks hooks)
    : m_account(account),
      m_timing(timing),
      m_me(wxString::FromUTF8(account.jid)),
      m_server(m_me.Domain()),
      m_hooks(std::move(hooks)),
      m_link(MakeLink(std::move(password)))
{
}

// The link reports from the event loop only, never inside one of our calls.
std::unique_ptr<XmppLink> XmppSession::MakeLink(std::string password)
{
    return std::make_unique<XmppLink>(m_account, std::move(password),
                                      [this](const XmppLinkEvent& event) { OnLinkEvent(event); }, m_timing);
}

// After the link has gone no event can reach this object.
void XmppSession::Close()
{
    m_link.reset();
}

void XmppSession::Start()
{
    if ( m_link )
        m_link->Start();
}

void XmppSession::SignInAgain(std::string password)
{
    if ( !m_link )
        return;
    // The new link is made before the assignment destroys the old one. Modules, hooks and the id
    // counter carry over.
    m_link = MakeLink(std::move(password));
    m_link->Start();
}

bool XmppSession::CredentialsRefused() const
{
    return m_link && m_link->CredentialsRefused();
}

XmppLinkState XmppSession::State() const
{
    return m_link ? m_link->State() : XmppLinkState::Idle;
}

void XmppSession::Send(const std::string& xml)
{
    if ( m_link )
        m_link->Send(xml);
}

void XmppSession::DropStream(const wxString& reason)
{
    if ( m_link )
        m_link->Drop(reason.utf8_string());
}

wxString XmppSession::NextId(const char* kind)
{
    // One counter serves all kinds, so ids of different kinds never share a number: "m" then "c"
    // end in m1 and c2.
    return wxString::Format("vantor-%s%u", kind, m_nextId++);
}

bool XmppSession::FromServer(const Jid& from) const
{
    // A stanza without a sender address counts as the server's own.
    return from.IsEmpty() || from.SameContact(m_me) || from.SameContact(m_server);
}

void XmppSession::OnLinkEvent(const XmppLinkEvent& event)
{
    const auto handle = [&]
    {
        if ( event.kind == XmppLinkEvent::Stanza )
        {
            if ( event.stanza )
                OnStanza(XmppStanza::Received(event.stanza));
            return;
        }
        // Signed in: we are the full address the server bound (a Jingle
        // session names it), the same contact as the account.
        if ( event.state == XmppLinkState::Online && m_link && !m_link->BoundJid().empty() )
            m_me = Jid(wxString::FromUTF8(m_link->BoundJid()));
        for ( XmppModule* module : m_modules )
            module->LinkStateChanged(event.state);
        if ( m_hooks.stateChanged )
            m_hooks.stateChanged(event.state, wxString::FromUTF8(event.reason));
    };
    if ( m_hooks.around )
        m_hooks.around(handle);
    else
        handle();
}

void XmppSession::OnStanza(const XmppStanza::Received& stanza)
{
    const Jid from(stanza.From());
    const XmppInbound inbound{ stanza, from, FromServer(from) };
    // Without an accepts hook, strangers are dropped.
    if ( !inbound.fromServer && !(m_hooks.accepts && m_hooks.accepts(inbound.from, stanza)) )
        return;
    for ( XmppModule* module : m_modules )
    {
        if ( module->Handle(inbound) )
            return;
    }
}
