#include "messaging/xmpp/XmppFactory.h"

namespace
{

std::string PasswordFor(const XmppSettings& settings, const XmppFactoryHooks& hooks)
{
    const std::string& jid = settings.account.jid;
    if ( std::optional<std::string> stored = PasswordFromKeyring(jid) )
        return *stored;
    if ( !settings.passwordFile.empty() )
        return ReadPasswordFile(settings.passwordFile);

    std::optional<XmppSignIn> answer;
    if ( hooks.askPassword )
        answer = hooks.askPassword(wxString::FromUTF8(jid), KeyringAvailable());
    if ( !answer || answer->password.empty() )
        throw ClientUnusable("signing in was cancelled");
    if ( answer->remember )
        StorePasswordInKeyring(jid, answer->password);
    return answer->password;
}

} // anonymous namespace

ClientFactory MakeXmppClientFactory(const XmppSettings& settings, XmppFactoryHooks hooks,
                                  XmppLinkTiming timing)
{
    return [settings, hooks, timing]() -> std::shared_ptr<IMessagingClient>
    {
        std::string password;
        try
        {
            password = PasswordFor(settings, hooks);
        }
        catch ( const XmppSettingsError& error )
        {
            if ( hooks.client.tellUser )
                hooks.client.tellUser(error.Message());
            throw ClientUnusable(error.Message());
        }
        return XmppClient::Create(settings.account, std::move(password), hooks.client, timing);
    };
}
