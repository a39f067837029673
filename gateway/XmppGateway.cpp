#include "gateway/XmppGateway.h"

#include "messaging/MessagingClient.h"
#include "messaging/xmpp/XmppStanza.h"

#include <wx/app.h>
#include <wx/log.h>

#include <algorithm>

namespace
{

const char* const RosterNs = "jabber:iq:roster";
const char* const PingNs = "urn:xmpp:ping";
const char* const CallSignals[] = { "proceed", "reject", "retract", "finish" };

std::string IqAnswer(const XmppStanza::Received& request, bool understood)
{
    std::string xml = "<iq type='" + std::string(understood ? "result" : "error") + "' id='"
                      + XmppStanza::Escape(request.Id()) + "'";
    if ( !request.From().empty() )
        xml += " to='" + XmppStanza::Escape(request.From()) + "'";
    if ( understood )
        return xml + "/>";
    return xml + "><error type='cancel'><service-unavailable "
                 "xmlns='urn:ietf:params:xml:ns:xmpp-stanzas'/></error></iq>";
}

} // anonymous namespace

std::shared_ptr<XmppGateway> XmppGateway::Create(const GatewayConfig& config, std::string password,
                                                 Options options)
{
    std::shared_ptr<XmppGateway> gateway(new XmppGateway(config, std::move(options)));
    XmppGateway* self = gateway.get();
    gateway->m_scheduler.SetOwner(gateway);
    gateway->m_link = std::make_unique<XmppLink>(
        config.xmpp.account, std::move(password),
        [self](const XmppLinkEvent& event) { self->OnLinkEvent(event); }, gateway->m_options.timing);
    return gateway;
}

XmppGateway::XmppGateway(const GatewayConfig& config, Options options)
    : m_config(config),
      m_options(std::move(options)),
      m_jid(OwnerFilter::Key(wxString::FromUTF8(config.xmpp.account.jid))),
      m_owners(config.owners),
      m_log(m_options.logPath),
      m_scheduler(MakeSteadySimClock()),
      m_device(*this, config.device),
      m_runner(m_options.commandLimit)
{
}

// The link goes first: after that no callback can reach this object.
XmppGateway::~XmppGateway()
{
    m_link.reset();
    m_scheduler.Stop();
}

wxString XmppGateway::NextId(const char* kind)
{
    return wxString::Format("vantor-%s%u", kind, m_nextId++);
}

void XmppGateway::OnLinkEvent(const XmppLinkEvent& event)
{
    // A reply due at once leaves with this turn of the loop.
    const SimScheduler::Turn turn(m_scheduler);
    if ( event.kind == XmppLinkEvent::StateChanged )
        OnStateChanged(event);
    else if ( event.stanza )
        OnStanza(XmppStanza::Received(event.stanza));
}

void XmppGateway::OnStateChanged(const XmppLinkEvent& event)
{
    const wxString jid = wxString::FromUTF8(m_config.xmpp.account.jid);
    const wxString reason = wxString::FromUTF8(event.reason);
    switch ( event.state )
    {
        case XmppLinkState::Online:
            m_outageTold = false;
            m_log.Write("attach", jid, wxString::Format("status %d", AttachSuccess));
            wxLogMessage("Signed in as %s.", jid);
            break;
        case XmppLinkState::Waiting:
            // Nobody hears the device now; the owners' presence comes again
            // with the next sign-in, and with it the greetings.
            m_device.Reset();
            m_online.clear();
            m_calls.clear();
            if ( !m_outageTold )
            {
                m_outageTold = true;
                m_log.Write("attach", jid, wxString::Format("status %d", AttachNotAvailable));
                wxLogWarning("%s; retrying...", reason);
            }
            break;
        case XmppLinkState::Refused:
            m_log.Write("attach", jid, wxString::Format("status %d", AttachRefused));
            if ( m_options.giveUp )
                m_options.giveUp("Signing in to " + jid + " was refused: " + reason);
            break;
        case XmppLinkState::Connecting:
        case XmppLinkState::Idle:
            break;
    }
}

bool XmppGateway::FromServer(const wxString& from) const
{
    return from.empty() || OwnerFilter::Key(from) == m_jid
           || from.Lower() == XmppStanza::Domain(m_jid);
}

bool XmppGateway::Heard(const wxString& from)
{
    if ( FromServer(from) )
        return true;
    switch ( m_owners.Judge(from) )
    {
        case OwnerFilter::Owner:
            return true;
        case OwnerFilter::NewStranger:
            wxLogMessage("Ignoring %s: not an owner.", XmppStanza::BareJid(from));
            break;
        case OwnerFilter::KnownStranger:
            break;
    }
    return false;
}

void XmppGateway::OnStanza(const XmppStanza::Received& stanza)
{
    const wxString from = stanza.From();
    if ( !Heard(from) )
        return;
    const wxString name = stanza.Name();
    if ( name == "iq" )
        OnIq(stanza);
    else if ( FromServer(from) )
        return; // the server's notices, our own other resources
    else if ( name == "presence" )
        OnOwnerPresence(OwnerFilter::Key(from), stanza);
    else if ( name == "message" )
        OnOwnerMessage(OwnerFilter::Key(from), stanza);
}

// Requests from the server or an owner are answered, as every request must
// be: roster pushes and pings are understood, nothing else.
void XmppGateway::OnIq(const XmppStanza::Received& stanza)
{
    const wxString type = stanza.Type();
    if ( type == "result" && stanza.Child("query", RosterNs) && FromServer(stanza.From()) )
        return OnRoster(stanza);
    if ( type != "get" && type != "set" )
        return;
    const bool rosterPush = type == "set" && stanza.Child("query", RosterNs) && FromServer(stanza.From());
    const bool ping = type == "get" && stanza.Child("ping", PingNs);
    Send(IqAnswer(stanza, rosterPush || ping));
}

// The roster as the server sends it at sign-in: an owner whose presence the
// gateway does not get, and has not asked for yet, is asked now.
void XmppGateway::OnRoster(const XmppStanza::Received& stanza)
{
    const XmppElement* query = stanza.Child("query", RosterNs);
    for ( const wxString& owner : m_config.owners )
    {
        bool subscribed = false;
        for ( const XmppElement& item : query->children )
        {
            if ( item.name != "item" || OwnerFilter::Key(item.Attribute("jid")) != owner )
                continue;
            const wxString subscription = item.Attribute("subscription");
            subscribed = subscription == "to" || subscription == "both"
                         || item.Attribute("ask") == "subscribe";
        }
        if ( !subscribed )
            Send(XmppStanza::Presence("subscribe", owner));
    }
}

void XmppGateway::OnOwnerPresence(const wxString& owner, const XmppStanza::Received& stanza)
{
    const wxString type = stanza.Type();
    const wxString from = stanza.From();
    std::vector<wxString>& resources = m_online[owner];
    if ( type == "subscribe" )
    {
        Send(XmppStanza::Presence("subscribed", owner));
        Send(XmppStanza::Presence("subscribe", owner));
    }
    else if ( type.empty() )
    {
        const bool cameOnline = resources.empty();
        resources.erase(std::remove(resources.begin(), resources.end(), from), resources.end());
        resources.push_back(from);
        if ( cameOnline )
            m_device.Greet(owner);
    }
    else if ( type == "unavailable" && !resources.empty() )
    {
        resources.erase(std::remove(resources.begin(), resources.end(), from), resources.end());
        if ( resources.empty() )
        {
            m_device.Leave(owner);
            m_calls.erase(owner);
        }
    }
}

void XmppGateway::OnOwnerMessage(const wxString& owner, const XmppStanza::Received& stanza)
{
    for ( const char* signal : CallSignals )
        if ( const XmppElement* element = stanza.Child(signal, XmppStanza::JingleMessageNs) )
            return OnCallSignal(owner, signal, element->Attribute("id"));

    const std::optional<wxString> body = stanza.ChildText("body");
    if ( !body || stanza.Type() == "error" || stanza.Type() == "groupchat" )
        return;
    m_log.Write("received", owner, *body);
    m_device.OnCommand(owner, *body);
}

void XmppGateway::OnCallSignal(const wxString& owner, const wxString& signal, const wxString& id)
{
    const auto call = m_calls.find(owner);
    if ( call == m_calls.end() || call->second.id != id )
        return;
    if ( signal == "proceed" )
    {
        m_log.Write("call", owner, wxString::Format("status %d", CallInProgress));
        return;
    }
    m_log.Write("call", owner, wxString::Format("status %d", CallFinished));
    m_calls.erase(call);
}

void XmppGateway::After(int delayMs, Action action)
{
    m_scheduler.After(delayMs, std::move(action));
}

void XmppGateway::Say(const wxString& owner, const wxString& text)
{
    Send(XmppStanza::ChatMessage(owner, NextId("m"), text));
    m_log.Write("sent", owner, text);
}

// The call goes to the resource of the owner that came online last.
void XmppGateway::PlaceCall(const wxString& owner)
{
    const auto online = m_online.find(owner);
    if ( online == m_online.end() || online->second.empty() )
        return;
    const Call call{ online->second.back(), NextId("call") };
    m_calls[owner] = call;
    Send(XmppStanza::JingleMessage(call.to, "propose", call.id));
    m_log.Write("call", owner, wxString::Format("status %d", CallRinging));
}

void XmppGateway::EndCall(const wxString& owner)
{
    const auto call = m_calls.find(owner);
    if ( call == m_calls.end() )
        return;
    Send(XmppStanza::JingleMessage(call->second.to, "finish", call->second.id));
    m_log.Write("call", owner, wxString::Format("status %d", CallFinished));
    m_calls.erase(call);
}

void XmppGateway::Perform(DeviceAction action, int camera, std::function<void(bool)> done)
{
    const auto command = m_config.commands.find(action);
    if ( command == m_config.commands.end() )
        return done(true);
    const std::vector<wxString> words = WithCameraNumber(command->second.words, camera);
    const wxString key = command->second.key;
    m_runner.Run(words, [key, program = words[0], done](const CommandOutcome& outcome)
    {
        if ( !outcome.succeeded )
            wxLogWarning("The %s command failed: %s %s.", key, program, outcome.problem);
        done(outcome.succeeded);
    });
}
