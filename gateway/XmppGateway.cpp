#include "gateway/XmppGateway.h"

#include "messaging/MessagingClient.h"

#include <wx/log.h>

std::shared_ptr<XmppGateway> XmppGateway::Create(const GatewayConfig& config, std::string password,
                                                 Options options)
{
    std::shared_ptr<XmppGateway> gateway(new XmppGateway(config, std::move(password), std::move(options)));
    gateway->m_scheduler.SetOwner(gateway);
    return gateway;
}

XmppGateway::XmppGateway(const GatewayConfig& config, std::string password, Options options)
    : m_config(config),
      m_options(std::move(options)),
      m_owners(config.owners),
      m_log(m_options.logPath),
      m_scheduler(MakeSteadySimClock()),
      m_device(*this, config.device),
      m_runner(m_options.commandLimit),
      m_session(config.xmpp.account, std::move(password), m_options.timing,
                XmppSession::Hooks{
                    [this](const Jid& from, const XmppStanza::Received&) { return Heard(from); },
                    [this](XmppLinkState state, const wxString& reason) { OnStateChanged(state, reason); },
                    // A reply due at once leaves with this turn of the loop.
                    [this](const std::function<void()>& handle)
                    {
                        const SimScheduler::Turn turn(m_scheduler);
                        handle();
                    } }),
      m_roster(m_session, XmppRosterModule::Hooks{
                              [this] { OnRosterReceived(); },
                              [this](const Jid& owner) { m_device.Greet(OwnerOf(owner)); },
                              [this](const Jid& owner)
                              {
                                  m_device.Leave(OwnerOf(owner));
                                  m_calls.Forget(owner);
                              } }),
      // Only owners are heard at all: each of them may subscribe.
      m_subscriptions(m_session, [](const Jid&) { return XmppSubscriptionModule::Answer::Grant; }),
      // The gateway places calls; it answers none.
      m_calls(m_session, nullptr,
              [this](const XmppCallModule::Call& call, int status) { OnCall(call, status); }),
      m_chat(m_session, XmppChatModule::Hooks{
                            [this](const Jid& from, const wxString& body) { OnOwnerMessage(from, body); },
                            [this](const Jid& from, const wxString& body) { OnStaleMessage(from, body); },
                            {}, {} }),
      m_iq(m_session)
{
    for ( XmppModule* module : std::initializer_list<XmppModule*>{ &m_roster, &m_subscriptions, &m_calls,
                                                                    &m_chat, &m_iq } )
        m_session.Add(*module);
}

XmppGateway::~XmppGateway()
{
    m_session.Close();
    m_scheduler.Stop();
}

void XmppGateway::OnStateChanged(XmppLinkState state, const wxString& reason)
{
    const wxString jid = m_session.Me().Bare();
    switch ( state )
    {
        case XmppLinkState::Online:
            m_outageTold = false;
            m_staleTold.clear();
            m_log.Write("attach", jid, wxString::Format("status %d", AttachSuccess));
            wxLogMessage("Signed in as %s.", jid);
            break;
        case XmppLinkState::Waiting:
            // Nobody hears the device now; the owners' presence comes again
            // with the next sign-in, and with it the greetings.
            m_device.Reset();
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

bool XmppGateway::Heard(const Jid& from)
{
    switch ( m_owners.Judge(from) )
    {
        case OwnerFilter::Owner:
            return true;
        case OwnerFilter::NewStranger:
            wxLogMessage("Ignoring %s: not an owner.", from.Bare());
            break;
        case OwnerFilter::KnownStranger:
            break;
    }
    return false;
}

// An owner whose presence the gateway does not get, and has not asked for
// yet, is asked now.
void XmppGateway::OnRosterReceived()
{
    std::vector<Jid> owners;
    for ( const wxString& owner : m_config.owners )
        owners.emplace_back(owner);
    m_subscriptions.AskMissing(owners, m_roster);
}

wxString XmppGateway::OwnerOf(const Jid& jid) const
{
    for ( const wxString& owner : m_config.owners )
    {
        if ( jid.SameContact(owner) )
            return owner;
    }
    return jid.Bare();
}

void XmppGateway::OnOwnerMessage(const Jid& from, const wxString& body)
{
    const wxString owner = OwnerOf(from);
    m_log.Write("received", owner, body);
    m_device.OnCommand(owner, body);
}

// A command kept by the server while the gateway was offline is not carried
// out hours later; the owner hears so, once per command and sign-in.
void XmppGateway::OnStaleMessage(const Jid& from, const wxString& body)
{
    const wxString owner = OwnerOf(from);
    m_log.Write("ignored", owner, body);
    wxLogMessage("Ignored \"%s\" from %s: it was sent while the gateway was offline.", body, owner);
    if ( m_staleTold.insert(from.Key() + "\n" + body).second )
        Say(owner, "Ignored '" + body + "' sent while I was offline");
}

void XmppGateway::OnCall(const XmppCallModule::Call& call, int status)
{
    m_log.Write("call", OwnerOf(call.partner), wxString::Format("status %d", status));
}

void XmppGateway::After(int delayMs, Action action)
{
    m_scheduler.After(delayMs, std::move(action));
}

void XmppGateway::Say(const wxString& owner, const wxString& text)
{
    m_chat.Send(Jid(owner), text);
    m_log.Write("sent", owner, text);
}

// The call goes to the resource of the owner that came online last.
void XmppGateway::PlaceCall(const wxString& owner)
{
    const std::vector<Jid> online = m_roster.OnlineResources(Jid(owner));
    if ( !online.empty() )
        m_calls.Propose(online.back());
}

void XmppGateway::EndCall(const wxString& owner)
{
    m_calls.Finish(Jid(owner));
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
