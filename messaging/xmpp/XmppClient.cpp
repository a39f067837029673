#include "messaging/xmpp/XmppClient.h"

#include "messaging/xmpp/XmppObjects.h"
#include "messaging/xmpp/XmppStanza.h"

#include <wx/app.h>

#include <algorithm>
#include <thread>

namespace
{

const char* const RosterNs = "jabber:iq:roster";
// How long after a message the server is asked whether it has it.
const int AckDelayMs = 50;
// How long a waiting attach request blocks the GUI thread at the most.
const std::chrono::milliseconds LongestAttachWait(200);

// Online status values of IUser from an XMPP presence.
int OnlineStatusOf(const XmppStanza::Received& presence)
{
    if ( presence.Type() == "unavailable" )
        return 0;
    const wxString show = presence.ChildText("show").value_or(wxString());
    if ( show == "away" )
        return 2;
    if ( show == "xa" )
        return 3;
    if ( show == "dnd" )
        return 4;
    if ( show == "chat" )
        return 6;
    return 1;
}

} // anonymous namespace

std::shared_ptr<XmppClient> XmppClient::Create(const XmppAccount& account, std::string password,
                                             XmppClientHooks hooks, XmppLinkTiming timing)
{
    std::shared_ptr<XmppClient> client(new XmppClient(account, std::move(hooks)));
    XmppClient* self = client.get();
    client->m_link = std::make_unique<XmppLink>(
        account, std::move(password),
        [self](const XmppLinkEvent& event)
        {
            if ( event.kind == XmppLinkEvent::StateChanged && event.state == XmppLinkState::Waiting )
                self->m_hadOutage = true;
            self->OnLinkEvent(event);
        },
        timing);
    return client;
}

XmppClient::XmppClient(const XmppAccount& account, XmppClientHooks hooks)
    : m_account(account), m_hooks(std::move(hooks))
{
}

// The link goes first: after that no callback can reach this object.
XmppClient::~XmppClient()
{
    m_link.reset();
}

void XmppClient::Subscribe(const std::shared_ptr<IClientEvents>& sink)
{
    if ( sink && std::find(m_sinks.begin(), m_sinks.end(), sink) == m_sinks.end() )
        m_sinks.push_back(sink);
}

void XmppClient::Unsubscribe(const std::shared_ptr<IClientEvents>& sink)
{
    m_sinks.erase(std::remove(m_sinks.begin(), m_sinks.end(), sink), m_sinks.end());
}

void XmppClient::Attach(int protocol, bool wait)
{
    if ( protocol < 1 )
        throw MessagingError(wxString::Format("IMessagingClient.Attach: no protocol %d", protocol));
    if ( m_link->State() == XmppLinkState::Refused )
        throw MessagingError("IMessagingClient.Attach: signing in was refused");
    m_link->Start();
    if ( !wait )
        return;

    const auto until = std::chrono::steady_clock::now() + LongestAttachWait;
    while ( m_link->State() != XmppLinkState::Online && std::chrono::steady_clock::now() < until )
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if ( m_link->State() != XmppLinkState::Online )
        throw MessagingError("IMessagingClient.Attach: not signed in yet");
}

int XmppClient::AttachmentStatus()
{
    switch ( m_link->State() )
    {
        case XmppLinkState::Online:
            return AttachSuccess;
        case XmppLinkState::Refused:
            return AttachRefused;
        case XmppLinkState::Waiting:
            return AttachNotAvailable;
        case XmppLinkState::Connecting:
            // Retries after an outage keep reporting the outage.
            return m_hadOutage ? AttachNotAvailable : AttachPendingAuthorization;
        case XmppLinkState::Idle:
            break;
    }
    return AttachUnknown;
}

wxString XmppClient::CurrentUserHandle()
{
    return wxString::FromUTF8(m_account.jid);
}

std::shared_ptr<ICallCollection> XmppClient::ActiveCalls()
{
    RequireOnline("IMessagingClient.ActiveCalls");
    return std::make_shared<XmppCallCollection>(
        std::vector<std::shared_ptr<ICall>>(m_calls.begin(), m_calls.end()));
}

std::shared_ptr<IChat> XmppClient::CreateChatWith(const wxString& handle)
{
    RequireOnline("IMessagingClient.CreateChatWith");
    return std::make_shared<XmppChat>(weak_from_this(), XmppStanza::BareJid(handle));
}

std::shared_ptr<IUserCollection> XmppClient::Friends()
{
    RequireOnline("IMessagingClient.Friends");
    std::vector<std::shared_ptr<IUser>> users;
    for ( const Contact& contact : m_roster )
        users.push_back(std::make_shared<XmppUser>(contact.jid, contact.name, contact.onlineStatus));
    return std::make_shared<XmppUserCollection>(std::move(users));
}

std::shared_ptr<IChatMessage> XmppClient::SendChatMessage(const wxString& peer, const wxString& text)
{
    RequireOnline("IChat.SendMessage");
    const wxString id = wxString::Format("vantor-m%u", m_nextId++);
    m_link->Send(XmppStanza::ChatMessage(peer, id, text));

    auto message = std::make_shared<XmppChatMessage>(CurrentUserHandle(), text);
    Deliver([message](IClientEvents& sink) { sink.MessageStatus(message, ChatMessageSending); });
    m_unacknowledged.push_back(message);
    if ( m_pingId.empty() && !m_ackTimer.IsRunning() )
        m_ackTimer.StartOnce(AckDelayMs);
    return message;
}

void XmppClient::RequireOnline(const char* operation) const
{
    if ( m_link->State() != XmppLinkState::Online )
        throw MessagingError(wxString(operation) + ": not signed in");
}

void XmppClient::OnLinkEvent(const XmppLinkEvent& event)
{
    const std::shared_ptr<XmppClient> keepAlive = shared_from_this(); // sinks may let go of us
    m_handlingLoopEvent = true;
    if ( event.kind == XmppLinkEvent::StateChanged )
        OnStateChanged(event);
    else if ( event.stanza )
        OnStanza(XmppStanza::Received(event.stanza));
    m_handlingLoopEvent = false;
}

void XmppClient::OnStateChanged(const XmppLinkEvent& event)
{
    const wxString reason = wxString::FromUTF8(event.reason);
    switch ( event.state )
    {
        case XmppLinkState::Online:
            m_outageTold = false;
            if ( m_reportedStatus == AttachNotAvailable )
                ReportStatus(AttachAvailable);
            ReportStatus(AttachSuccess);
            break;
        case XmppLinkState::Waiting:
            m_calls.clear();
            ReportStatus(AttachNotAvailable);
            if ( !m_outageTold && m_hooks.tellUser )
            {
                m_outageTold = true;
                m_hooks.tellUser(reason + "; retrying...");
            }
            break;
        case XmppLinkState::Refused:
            ReportStatus(AttachRefused);
            if ( m_hooks.tellUser )
                m_hooks.tellUser("Signing in to " + CurrentUserHandle() + " was refused: " + reason);
            break;
        case XmppLinkState::Connecting:
            if ( !m_hadOutage )
                ReportStatus(AttachPendingAuthorization);
            break;
        case XmppLinkState::Idle:
            break;
    }
}

void XmppClient::ReportStatus(int status)
{
    if ( status == m_reportedStatus )
        return;
    m_reportedStatus = status;
    Deliver([status](IClientEvents& sink) { sink.AttachmentStatus(status); });
}

void XmppClient::OnStanza(const XmppStanza::Received& stanza)
{
    const wxString name = stanza.Name();
    if ( name == "iq" )
        OnIq(stanza);
    else if ( name == "presence" )
        OnPresence(stanza);
    else if ( name == "message" )
        OnMessage(stanza);
}

bool XmppClient::FromServer(const XmppStanza::Received& stanza) const
{
    const wxString from = stanza.From();
    const wxString me = wxString::FromUTF8(m_account.jid);
    return from.empty() || from == XmppStanza::Domain(me) || XmppStanza::BareJid(from) == me;
}

void XmppClient::OnIq(const XmppStanza::Received& stanza)
{
    if ( !FromServer(stanza) )
        return;
    if ( !m_pingId.empty() && stanza.Id() == m_pingId )
        OnAcknowledged();
    else if ( stanza.Child("query", RosterNs) )
        OnRoster(stanza);
}

// The roster as received at sign-in, or a change the server pushes.
void XmppClient::OnRoster(const XmppStanza::Received& stanza)
{
    const bool push = stanza.Type() == "set";
    if ( stanza.Type() == "result" )
        m_roster.clear();
    else if ( !push )
        return;

    const XmppElement* query = stanza.Child("query", RosterNs);
    for ( const XmppElement& item : query->children )
    {
        if ( item.name != "item" )
            continue;
        const wxString jid = XmppStanza::BareJid(item.Attribute("jid"));
        if ( jid.empty() )
            continue;
        Contact* known = FindContact(jid);
        if ( item.Attribute("subscription") == "remove" )
        {
            m_roster.erase(std::remove_if(m_roster.begin(), m_roster.end(),
                                          [&](const Contact& c) { return c.jid == jid; }),
                           m_roster.end());
            continue;
        }
        const wxString name = item.Attribute("name");
        Contact contact{ jid, name.empty() ? XmppStanza::LocalPart(jid) : name,
                         known ? known->onlineStatus : 0 };
        if ( known )
            *known = contact;
        else
            m_roster.push_back(contact);
    }
    if ( push )
        m_link->Send("<iq type='result' id='" + XmppStanza::Escape(stanza.Id()) + "'/>");
}

XmppClient::Contact* XmppClient::FindContact(const wxString& bareJid)
{
    auto found = std::find_if(m_roster.begin(), m_roster.end(),
                              [&](const Contact& contact) { return contact.jid == bareJid; });
    return found == m_roster.end() ? nullptr : &*found;
}

void XmppClient::OnPresence(const XmppStanza::Received& stanza)
{
    const wxString from = XmppStanza::BareJid(stanza.From());
    const wxString type = stanza.Type();
    if ( type == "subscribe" )
    {
        OnSubscriptionRequest(from);
        return;
    }
    if ( !type.empty() && type != "unavailable" )
        return;
    if ( Contact* contact = FindContact(from) )
        contact->onlineStatus = OnlineStatusOf(stanza);
}

// Nobody joins the contacts without the user: the request is put as a
// question, and an accepted contact is subscribed to in return.
void XmppClient::OnSubscriptionRequest(const wxString& from)
{
    if ( from.empty() || from == CurrentUserHandle() )
        return;
    const bool accepted = m_hooks.askUser
                          && m_hooks.askUser(from + " asks to be added to your contacts");
    if ( !accepted )
    {
        m_link->Send(XmppStanza::Presence("unsubscribed", from));
        return;
    }
    m_link->Send(XmppStanza::Presence("subscribed", from));
    m_link->Send(XmppStanza::Presence("subscribe", from));
}

void XmppClient::OnMessage(const XmppStanza::Received& stanza)
{
    const wxString from = XmppStanza::BareJid(stanza.From());
    if ( !FindContact(from) )
        return;
    if ( OnCallSignal(stanza) )
        return;
    const std::optional<wxString> body = stanza.ChildText("body");
    if ( !body || stanza.Type() == "error" || stanza.Type() == "groupchat" )
        return;
    auto message = std::make_shared<XmppChatMessage>(from, *body);
    Deliver([message](IClientEvents& sink) { sink.MessageStatus(message, ChatMessageReceived); });
}

// Jingle Message Initiation: a proposed call rings and is answered at once on
// the user's behalf; a retraction, a rejection or a finish ends it.
bool XmppClient::OnCallSignal(const XmppStanza::Received& stanza)
{
    for ( const char* element : { "propose", "retract", "reject", "finish" } )
    {
        const XmppElement* signal = stanza.Child(element, XmppStanza::JingleMessageNs);
        if ( !signal )
            continue;
        const wxString id = signal->Attribute("id");
        if ( id.empty() )
            return true;
        auto known = std::find_if(m_calls.begin(), m_calls.end(),
                                  [&](const std::shared_ptr<XmppCall>& c) { return c->Id() == id; });
        if ( wxString(element) == "propose" )
        {
            if ( known != m_calls.end() )
                return true;
            auto call = std::make_shared<XmppCall>(XmppStanza::BareJid(stanza.From()),
                                                   stanza.From(), id);
            m_calls.push_back(call);
            ChangeCallStatus(call, CallRinging);
            m_link->Send(XmppStanza::JingleMessage(call->PartnerFullJid(), "proceed", id));
            ChangeCallStatus(call, CallInProgress);
        }
        else if ( known != m_calls.end() )
        {
            std::shared_ptr<XmppCall> call = *known;
            m_calls.erase(known);
            ChangeCallStatus(call, CallFinished);
        }
        return true;
    }
    return false;
}

void XmppClient::ChangeCallStatus(const std::shared_ptr<XmppCall>& call, int status)
{
    Deliver([call, status](IClientEvents& sink) { sink.CallStatus(call, status); });
}

void XmppClient::RequestAcknowledgement()
{
    if ( !m_pingId.empty() || m_unacknowledged.empty() )
        return;
    m_awaitingPing.swap(m_unacknowledged);
    m_unacknowledged.clear();
    m_pingId = wxString::Format("vantor-ack%u", m_nextId++);
    m_link->Send(XmppStanza::Ping(XmppStanza::Domain(CurrentUserHandle()), m_pingId));
}

void XmppClient::OnAcknowledged()
{
    for ( const std::shared_ptr<IChatMessage>& message : m_awaitingPing )
        Deliver([message](IClientEvents& sink) { sink.MessageStatus(message, ChatMessageSent); });
    m_awaitingPing.clear();
    m_pingId.clear();
    if ( !m_unacknowledged.empty() )
        RequestAcknowledgement();
}

// No sink runs inside its caller: an event waits for the event loop, unless
// the loop itself brought it and nothing waits ahead of it.
void XmppClient::Deliver(std::function<void(IClientEvents&)> event)
{
    if ( !wxTheApp )
        return;
    if ( m_handlingLoopEvent && m_deferredDeliveries == 0 )
    {
        m_handlingLoopEvent = false; // what the sinks call now is their own call
        RunSinks(event);
        m_handlingLoopEvent = true;
        return;
    }
    ++m_deferredDeliveries;
    std::weak_ptr<XmppClient> weak = weak_from_this();
    wxTheApp->CallAfter([weak, event]
    {
        if ( std::shared_ptr<XmppClient> self = weak.lock() )
        {
            --self->m_deferredDeliveries;
            self->RunSinks(event);
        }
    });
}

void XmppClient::RunSinks(const std::function<void(IClientEvents&)>& event)
{
    const std::vector<std::shared_ptr<IClientEvents>> sinks = m_sinks;
    for ( const std::shared_ptr<IClientEvents>& sink : sinks )
        event(*sink);
}
