#pragma once

// Where the program gets its XMPP client: the account of the settings, signed
// in with the password from the keyring, from the password file, or from the
// user (who may have it remembered in the keyring).

#include "messaging/MessagingClient.h"
#include "messaging/xmpp/XmppSettings.h"
#include "messaging/xmpp/XmppClient.h"

#include <functional>
#include <optional>
#include <string>

struct XmppSignIn
{
    std::string password;
    bool remember = false;
};

struct XmppFactoryHooks
{
    XmppClientHooks client;
    // Asks the user for the account's password; nothing when the user cancels.
    // keyringAvailable says whether "remember" can be offered.
    std::function<std::optional<XmppSignIn>(const wxString& jid, bool keyringAvailable)> askPassword;
};

// A factory that throws ClientUnusable, after telling the user why, when no
// password can be had.
ClientFactory MakeXmppClientFactory(const XmppSettings& settings, XmppFactoryHooks hooks,
                                  XmppLinkTiming timing = XmppLinkTiming());
