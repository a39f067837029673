#include "app/MessagingBackend.h"

#include "app/SignInDialog.h"
#include "app/UserMessage.h"
#include "messaging/sim/SimFactory.h"
#include "messaging/xmpp/XmppFactory.h"

#include <wx/config.h>

namespace
{

// The match is exact, so "XMPP" is refused; where becomes the start of the error text and tells
// the user which place to correct.
MessagingBackend BackendNamed(const wxString& name, const wxString& where)
{
    if ( name == "sim" )
        return MessagingBackend::Simulated;
    if ( name == "xmpp" )
        return MessagingBackend::Xmpp;
    throw BackendChoiceError(where + ": \"" + name + "\" is not a backend (sim or xmpp)");
}

std::optional<XmppPasswordAnswer> AskForPassword(const wxString& jid, bool keyringAvailable, const wxString& note)
{
    std::optional<SignInAnswer> answer = AskUserToSignIn(jid, keyringAvailable, note);
    if ( !answer )
        return std::nullopt;
    return XmppPasswordAnswer{ answer->password.utf8_string(), answer->remember };
}

// The video's jitter buffer: [Video] latency_ms, from none to a second.
int VideoLatencyMs(const wxConfigBase& config, const wxString& configPath)
{
    constexpr long DefaultMs = 100, LongestMs = 1000;
    const wxString text = config.Read("/Video/latency_ms", wxString()).Trim().Trim(false);
    if ( text.empty() )
        return DefaultMs;
    long value = -1;
    if ( !text.ToLong(&value) || value < 0 || value > LongestMs )
        throw BackendChoiceError(configPath + ": [Video] latency_ms: \"" + text
                                 + "\" is not a number of milliseconds from 0 to 1000");
    return static_cast<int>(value);
}

} // anonymous namespace

MessagingBackend ChooseMessagingBackend(const wxArrayString& arguments, const wxConfigBase& config,
                                        const wxString& configPath)
{
    // The configuration is consulted only when there are no arguments, because each path through
    // the body returns or throws.
    for ( size_t i = 0; i < arguments.size(); ++i )
    {
        if ( arguments[i] == "--backend" )
        {
            if ( i + 1 == arguments.size() )
                throw BackendChoiceError("--backend needs a value (sim or xmpp)");
            return BackendNamed(arguments[i + 1], "--backend");
        }
        // A bare "--backend=" yields an empty name and is refused, unlike an empty configuration
        // value, which selects the simulated client.
        if ( arguments[i].StartsWith("--backend=") )
            return BackendNamed(arguments[i].AfterFirst('='), "--backend");
        throw BackendChoiceError("Unknown argument \"" + arguments[i]
                                 + "\"; usage: vantorvideo [--backend sim|xmpp]");
    }
    // Both ends are trimmed, so a value of blanks counts as absent.
    const wxString configured = config.Read("/Account/backend", wxString()).Trim().Trim(false);
    if ( configured.empty() )
        return MessagingBackend::Simulated;
    return BackendNamed(configured, configPath + ": [Account] backend");
}

ClientFactory MakeMessagingFactory(MessagingBackend backend, const wxConfigBase& config,
                                  const wxString& configPath,
                                  std::function<bool(const wxString& handle)> isGateway,
                                  VideoOpener openVideo)
{
    if ( backend == MessagingBackend::Simulated )
        return MakeDefaultClientFactory(ShowUserMessage, std::move(openVideo));

    XmppSettings settings;
    try
    {
        settings = ReadXmppSettings(config, "/Account", configPath + ": [Account]");
    }
    catch ( const XmppSettingsError& error )
    {
        throw BackendChoiceError(error.Message());
    }
    XmppFactoryHooks hooks;
    hooks.client.tellUser = ShowUserMessage;
    hooks.client.askUser = [](const wxString& question)
    {
        return AskUser(question, "Accept", "Decline");
    };
    hooks.client.isGateway = std::move(isGateway);
    hooks.client.openVideo = std::move(openVideo);
    hooks.client.videoLatencyMs = VideoLatencyMs(config, configPath);
    hooks.askPassword = AskForPassword;
    return MakeXmppClientFactory(settings, hooks);
}
