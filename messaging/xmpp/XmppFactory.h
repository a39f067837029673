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

struct XmppPasswordAnswer
{
    std::string password;
    bool remember = false;
};

struct XmppFactoryHooks
{
    XmppClientHooks client;
    // Asks the user for the account's password; nothing when the user cancels.
    // keyringAvailable says whether "remember" can be offered; note, when not
    // empty, says why the user is asked (a remembered password was refused).
    std::function<std::optional<XmppPasswordAnswer>(const wxString& jid, bool keyringAvailable,
                                                    const wxString& note)> askPassword;
};

// The user is asked again when the password the keyring held is refused;
// remembering the new one replaces it.
inline const char* const RememberedPasswordRefused = "The password in the keyring was refused.";

// A factory that throws ClientUnusable, after telling the user why, when no
// password can be had.
ClientFactory MakeXmppClientFactory(const XmppSettings& settings, XmppFactoryHooks hooks,
                                  XmppLinkTiming timing = XmppLinkTiming());
