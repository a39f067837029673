#pragma once

// Which messaging client the panel uses: `--backend sim|xmpp` on the command
// line, else the `backend` key of the configuration's [Account] group, else
// the built-in simulated client.

#include "media/VideoDisplay.h"
#include "messaging/MessagingClient.h"

#include <wx/arrstr.h>

#include <functional>
#include <stdexcept>

class wxConfigBase;

enum class MessagingBackend
{
    Simulated,
    Xmpp
};

// A choice that cannot be used; the text says what is wrong.
class BackendChoiceError : public std::runtime_error
{
public:
    explicit BackendChoiceError(const wxString& what) : std::runtime_error(what.utf8_string()) {}
    wxString Message() const { return wxString::FromUTF8(what()); }
};

// arguments are the program's arguments after its name.
MessagingBackend ChooseMessagingBackend(const wxArrayString& arguments, const wxConfigBase& config,
                                        const wxString& configPath);

// The factory of the chosen client, wired to the program's messages, its
// question box, its sign-in window and the user's choice of gateways (whose
// calls are answered). Throws BackendChoiceError when the account settings
// cannot be used.
ClientFactory MakeMessagingFactory(MessagingBackend backend, const wxConfigBase& config,
                                  const wxString& configPath,
                                  std::function<bool(const wxString& handle)> isGateway,
                                  VideoOpener openVideo);
