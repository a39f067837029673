#pragma once

// The per-user list of gateway accounts: the handles of the camera devices
// whose chat messages the program accepts. Kept in the user's configuration
// file under the application name "Corvane", at "/Controls/<user>/gateway1"
// to "/gateway4", and mirrored in memory in g_gateways.

#include <wx/arrstr.h>
#include <wx/string.h>

#include <memory>

class wxFileConfig;

// The user's configuration file ($XDG_CONFIG_HOME/Corvane.conf), which also
// holds the messaging account, and the store opened on it.
wxString UserConfigFile();
std::unique_ptr<wxFileConfig> OpenStore();

// The gateway handles, in the order of the stored keys.
extern wxArrayString g_gateways;
// The signed-in user's handle; part of every key.
extern wxString g_currentUser;

// True when handle is one of g_gateways (exact, case-sensitive).
bool IsGateway(const wxString& handle);

// Replaces g_gateways with the list stored for g_currentUser.
void LoadGateways();

// Stores the first four entries of g_gateways for g_currentUser (the other
// keys are emptied). When the file cannot be written the user is told and
// false is returned.
bool SaveGateways();

// The configuration group of a user: "/Controls/" + the handle, with every
// character that could leave the group, or be taken for the file's syntax,
// written as %XX (UTF-8). Ordinary handles come through unchanged.
wxString GatewayGroupOf(const wxString& user);
