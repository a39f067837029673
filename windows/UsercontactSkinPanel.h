#pragma once

// The contact list of the user-contact window: every contact of the
// signed-in user, sorted by name, with its online status and a mark that
// tells whether it is one of the gateway accounts. A click on a row toggles
// the mark and edits the gateway list it was given at once.

#include "windows/MySkinPanel.h"

#include <wx/string.h>

#include <memory>
#include <vector>

class GatewayStore;
class IUser;

// One contact as read from the messaging client.
struct ContactRecord
{
    // The text shown: the display name, else the full name, else the handle.
    wxString m_name;
    wxString m_handle;
    // Held for as long as the record lives.
    std::shared_ptr<IUser> m_user;
};

class UsercontactSkinPanel : public MySkinPanel
{
public:
    // At most this many contacts can be marked as gateways here.
    static constexpr size_t MaxGateways = 4;

    // Creates the panel and its list and fills the list once. gateways is
    // the list the marks edit; it must outlive the panel.
    UsercontactSkinPanel(MessagingConnection* connection, GatewayStore& gateways, wxWindow* parent,
                         wxWindowID id, const wxSize& size, const wxSize& pictureSize);

    // Reads the contacts and shows them, under the busy cursor. Gateways that
    // are no longer contacts are dropped from the list, but only when the
    // whole contact list could be read: a client that fails half-way keeps
    // the contacts read so far and leaves the list alone.
    void FillList() override;

    // The contacts, in the order of the rows.
    const std::vector<ContactRecord>& GetContacts() const { return m_contacts; }

    // The online-status picture of a status number: the number itself from
    // 1 to 5, else 0.
    static int StatusPictureIndex(int onlineStatus);

private:
    wxString TooManyGatewaysMessage() const;
    // Appends the client's contacts to m_contacts; false when there is no
    // client or a call failed before the last contact was read.
    bool ReadContacts();
    void DropGatewaysNotAmongContacts();
    void SortContactsByName();
    void AppendRows();
    // Marks or unmarks the row, keeping the list in step.
    void ToggleGateway(int row);

    void OnRowClick(wxThumbnailEvent& event);

    GatewayStore& m_gateways;
    std::vector<ContactRecord> m_contacts;

    wxDECLARE_CLASS(UsercontactSkinPanel);
    wxDECLARE_NO_COPY_CLASS(UsercontactSkinPanel);
    wxDECLARE_EVENT_TABLE();
};
