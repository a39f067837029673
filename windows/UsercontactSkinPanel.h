#pragma once

// The contact list of the user-contact window: every contact of the
// signed-in user, sorted by name, with its online status and a mark that
// tells whether it is one of the gateway accounts (g_gateways). A click on a
// row toggles the mark and edits g_gateways at once.

#include "windows/MySkinPanel.h"

#include <wx/string.h>

#include <memory>
#include <vector>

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

    // Creates the panel and its list and fills the list once.
    UsercontactSkinPanel(MessagingConnection* connection, wxWindow* parent, wxWindowID id,
                         const wxSize& size, const wxSize& pictureSize);

    // Reads the contacts and shows them, under the busy cursor. Gateways that
    // are no longer contacts are dropped from g_gateways, but only when the
    // whole contact list could be read: a client that fails half-way keeps
    // the contacts read so far and leaves g_gateways alone.
    void FillList() override;

    // The contacts, in the order of the rows.
    const std::vector<ContactRecord>& GetContacts() const { return m_contacts; }

    // The online-status picture of a status number: the number itself from
    // 1 to 5, else 0.
    static int StatusPictureIndex(int onlineStatus);

private:
    // Appends the client's contacts to m_contacts; false when there is no
    // client or a call failed before the last contact was read.
    bool ReadContacts();
    void DropGatewaysNotAmongContacts() const;
    void SortContactsByName();
    void AppendRows();
    // Marks or unmarks the row, keeping g_gateways in step.
    void ToggleGateway(int row);

    void OnRowClick(wxThumbnailEvent& event);

    std::vector<ContactRecord> m_contacts;

    wxDECLARE_CLASS(UsercontactSkinPanel);
    wxDECLARE_NO_COPY_CLASS(UsercontactSkinPanel);
    wxDECLARE_EVENT_TABLE();
};
