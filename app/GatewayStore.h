#pragma once

// The per-user list of gateway accounts: the handles of the camera devices
// whose chat messages the program accepts. Kept in the user's configuration
// file under the application name "Corvane", at "/Controls/<user>/gateway1"
// to "/gateway4", and held in memory by a GatewayStore.

#include <wx/arrstr.h>
#include <wx/string.h>

#include <memory>

class wxFileConfig;

// The user's configuration file ($XDG_CONFIG_HOME/Corvane.conf), which also
// holds the messaging account, and the store opened on it.
wxString UserConfigFile();
std::unique_ptr<wxFileConfig> OpenStore();

// The signed-in user and the gateway handles stored for them, in the order
// of the stored keys. Handles that differ only in case name one gateway.
class GatewayStore
{
public:
    // How many gateways are stored per user.
    static constexpr size_t StoredCount = 4;

    // The signed-in user's handle; part of every key.
    const wxString& GetUser() const { return m_user; }
    void SetUser(const wxString& user) { m_user = user; }

    const wxArrayString& GetGateways() const { return m_gateways; }
    void SetGateways(const wxArrayString& gateways) { m_gateways = gateways; }

    // True when handle names one of the gateways (Jid::SameContact).
    bool IsGateway(const wxString& handle) const;
    // Appends handle unless it names a gateway already.
    void Add(const wxString& handle);
    // Removes every entry that names handle's contact: a stored list may hold one twice.
    void Remove(const wxString& handle);

    // Replaces the list with the one stored for the user.
    void Load();

    // Stores the first four gateways for the user (the other keys are
    // emptied). When the file cannot be written the user is told and false
    // is returned.
    bool Save() const;

    // Stores gateways for the user and, once they are saved, holds them. When
    // the file cannot be written the user is told, the list stays as it was
    // and false is returned.
    bool Commit(const wxArrayString& gateways);

private:
    bool SaveList(const wxArrayString& gateways) const;
    wxString GatewayKey(int number) const;

    wxString m_user;
    wxArrayString m_gateways;
};

// The configuration group of a user: "/Controls/" + the handle, with every
// character that could leave the group, or be taken for the file's syntax,
// written as %XX (UTF-8). Ordinary handles come through unchanged.
wxString GatewayGroupOf(const wxString& user);
