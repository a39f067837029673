/*
 * Builds a factory that finds a password at each call and creates a client with it. The keyring is
 * tried first, then the password file if one is set, and only then the user. The settings and
 * hooks are captured by value, so the factory can outlive the arguments it was made from.
 */
#include "messaging/xmpp/XmppFactory.h"

namespace
{

// Nothing when the user cancels.
std::optional<std::string> AskUser(const XmppSettings& settings, const XmppFactoryHooks& hooks, const wxString& note)
{
    const std::string& jid = settings.account.jid;
    std::optional<XmppPasswordAnswer> answer;
    if ( hooks.askPassword )
        answer = hooks.askPassword(wxString::FromUTF8(jid), KeyringAvailable(), note);
    // An empty password counts as a cancel, and is never stored.
    if ( !answer || answer->password.empty() )
        return std::nullopt;
    if ( answer->remember )
        StorePasswordInKeyring(jid, answer->password);
    return std::move(answer->password);
}

} // anonymous namespace

ClientFactory MakeXmppClientFactory(const XmppSettings& settings, XmppFactoryHooks hooks,
                                  XmppLinkTiming timing)
{
    return [settings, hooks, timing]() -> std::shared_ptr<IMessagingClient>
    {
        // A copy for this call, since askNewPassword may be set for this client alone.
        XmppClientHooks clientHooks = hooks.client;
        std::optional<std::string> password;
        try
        {
            password = PasswordFromKeyring(settings.account.jid);
            if ( password )
                clientHooks.askNewPassword = [settings, hooks]
                {
                    return AskUser(settings, hooks, RememberedPasswordRefused);
                };
            else if ( !settings.passwordFile.empty() )
                password = ReadPasswordFile(settings.passwordFile);
            else
                password = AskUser(settings, hooks, wxString());
        }
        catch ( const XmppSettingsError& error )
        {
            if ( hooks.client.tellUser )
                hooks.client.tellUser(error.Message());
            throw ClientUnusable(error.Message());
        }
        // AskUser gives nothing on a cancel, an empty password or a missing askPassword hook;
        // tellUser is not called here.
        if ( !password )
            throw ClientUnusable("signing in was cancelled");
        return XmppClient::Create(settings.account, std::move(*password), clientHooks, timing);
    };
}
