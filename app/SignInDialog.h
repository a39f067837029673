#pragma once

// The small window that asks for the messaging account's password when
// neither the keyring nor a password file has it, or when the one the
// keyring had was refused.

#include <wx/string.h>

#include <optional>

struct SignInAnswer
{
    wxString password;
    bool remember = false;
};

// Nothing when the user cancels. "Remember" is offered only with a keyring.
// A note, when there is one, says above the password why it is asked for.
std::optional<SignInAnswer> AskUserToSignIn(const wxString& jid, bool keyringAvailable,
                                            const wxString& note = wxString());
