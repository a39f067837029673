/*
 * Shows the messaging client's contacts as rows sorted by name and lets a click mark a row as a
 * gateway. A fill runs in a fixed order: read the records, drop gateways that are no longer
 * contacts, sort, then append rows, which take their marks from m_gateways. From then on a click
 * changes the row's item and m_gateways together, so the next fill shows the same marks.
 */
#include "windows/UsercontactSkinPanel.h"

#include "app/GatewayStore.h"
#include "app/UserMessage.h"
#include "messaging/Jid.h"
#include "messaging/MessagingConnection.h"
#include "thumbnail/ThumbnailCtrl.h"
#include "thumbnail/UsercontactThumbnailItem.h"
#include "windows/WindowIds.h"

#include <wx/utils.h>

#include <algorithm>
#include <string>

namespace
{


// The name as UTF-16 code units, so that names sort the same on every
// platform whatever its wide characters are.
std::u16string Utf16Units(const wxString& text)
{
    std::u16string units;
    units.reserve(text.length());
    for ( wxUniChar ch : text )
    {
        const wxUint32 code = ch.GetValue();
        if ( code < 0x10000 )
        {
            units.push_back(static_cast<char16_t>(code));
        }
        else
        {
            // Above 0xFFFF a character becomes a surrogate pair: 0x1F600 gives offset 0xF600, so
            // 0xD800 + 0x3D = 0xD83D, then 0xDC00 + 0x200 = 0xDE00.
            const wxUint32 offset = code - 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (offset >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
        }
    }
    return units;
}

ContactRecord ReadContact(const std::shared_ptr<IUser>& user)
{
    // ReadContacts catches this and stops reading, so each stored record has a non-null m_user,
    // which AppendRows dereferences unchecked.
    if ( !user )
        throw MessagingError("no contact");

    ContactRecord record;
    record.m_name = user->DisplayName();
    if ( record.m_name.empty() )
        record.m_name = user->FullName();
    record.m_handle = user->Handle();
    if ( record.m_name.empty() )
        record.m_name = record.m_handle;
    record.m_user = user;
    return record;
}

bool IsContact(const std::vector<ContactRecord>& contacts, const wxString& handle)
{
    // Both sides go through ContactKey, so handles match by key rather than by their raw text.
    const wxString key = ContactKey(handle);
    return std::any_of(contacts.begin(), contacts.end(),
                       [&](const ContactRecord& contact)
                       { return ContactKey(contact.m_handle) == key; });
}

} // anonymous namespace

wxIMPLEMENT_CLASS(UsercontactSkinPanel, MySkinPanel);

// This table is searched before the base class's, so a single click toggles the row while a double
// click still ends in the base's empty handler.
wxBEGIN_EVENT_TABLE(UsercontactSkinPanel, MySkinPanel)
    EVT_THUMBNAIL_LEFT_CLICK(WindowIds::ContactList, UsercontactSkinPanel::OnRowClick)
wxEND_EVENT_TABLE()

UsercontactSkinPanel::UsercontactSkinPanel(MessagingConnection* connection, GatewayStore& gateways,
                                           wxWindow* parent, wxWindowID id, const wxSize& size,
                                           const wxSize& pictureSize)
    : MySkinPanel(connection, parent, id, size, pictureSize),
      m_gateways(gateways)
{
    // During construction this virtual call reaches this class's FillList, not an override in a
    // class derived further.
    FillList();
}

int UsercontactSkinPanel::StatusPictureIndex(int onlineStatus)
{
    // So 3 gives 3, while 6 and -1 both give 0.
    return onlineStatus >= 1 && onlineStatus <= 5 ? onlineStatus : 0;
}

void UsercontactSkinPanel::FillList()
{
    wxBusyCursor busy;
    if ( !m_thumbnails )
        return;

    m_thumbnails->Clear();
    // Holds back repainting until Thaw, so the rows appear together rather than one by one.
    m_thumbnails->Freeze();
    m_contacts.clear();
    // After a partial read, contacts not reached would look removed and lose their marks. The drop
    // also comes before AppendRows, which reads the marks from m_gateways.
    if ( ReadContacts() )
        DropGatewaysNotAmongContacts();
    SortContactsByName();
    AppendRows();
    m_thumbnails->Thaw();
}

bool UsercontactSkinPanel::ReadContacts()
{
    const std::shared_ptr<IMessagingClient> client = m_connection ? m_connection->GetClient() : nullptr;
    if ( !client )
        return false;

    try
    {
        const std::shared_ptr<IUserCollection> friends = client->Friends();
        if ( !friends )
            return false;
        const int count = friends->Count();
        // Item counts from 1: with a count of 3 it is asked for 1, 2 and 3.
        for ( int index = 1; index <= count; ++index )
            m_contacts.push_back(ReadContact(friends->Item(index)));
    }
    catch ( const MessagingError& )
    {
        // The client failed half-way: keep what it gave, without a message,
        // as for every automation failure.
        return false;
    }
    return true;
}

void UsercontactSkinPanel::DropGatewaysNotAmongContacts()
{
    // The survivors are gathered apart, so the store's list is not changed while the loop walks
    // it.
    wxArrayString kept;
    for ( const wxString& gateway : m_gateways.GetGateways() )
    {
        if ( IsContact(m_contacts, gateway) )
            kept.Add(gateway);
    }
    m_gateways.SetGateways(kept);
}

void UsercontactSkinPanel::SortContactsByName()
{
    struct Keyed
    {
        std::u16string key;
        ContactRecord record;
    };

    std::vector<Keyed> keyed;
    keyed.reserve(m_contacts.size());
    // The braces evaluate left to right, so the key is built from the name before the record is
    // moved away; swapping the two fields would break that.
    for ( ContactRecord& record : m_contacts )
        keyed.push_back({ Utf16Units(record.m_name), std::move(record) });
    // Contacts with equal names keep the order in which the client gave them. Comparison is by
    // code unit, so "Zoe" (0x5A) comes before "adam" (0x61).
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const Keyed& a, const Keyed& b) { return a.key < b.key; });

    m_contacts.clear();
    for ( Keyed& entry : keyed )
        m_contacts.push_back(std::move(entry.record));
}

void UsercontactSkinPanel::AppendRows()
{
    for ( const ContactRecord& contact : m_contacts )
    {
        // Set afresh for each contact, so a failed status call affects that row alone.
        int status = 0;
        try
        {
            status = contact.m_user->OnlineStatus();
        }
        catch ( const MessagingError& )
        {
            // Shown as offline.
        }
        m_thumbnails->Append(new wxUsercontactThumbnailItem(wxString(), StatusPictureIndex(status),
                                                            contact.m_name, contact.m_handle,
                                                            m_gateways.IsGateway(contact.m_handle)));
    }
}

// The client names its accounts; without one, the desktop client's words.
wxString UsercontactSkinPanel::TooManyGatewaysMessage() const
{
    const std::shared_ptr<IMessagingClient> client = m_connection ? m_connection->GetClient() : nullptr;
    return client ? client->TooManyGatewaysMessage() : wxString(IMessagingClient::DesktopTooManyGatewaysMessage);
}

void UsercontactSkinPanel::ToggleGateway(int row)
{
    auto* item = wxDynamicCast(m_thumbnails->GetItem(row), wxUsercontactThumbnailItem);
    if ( !item )
        return;

    const wxString handle = item->GetHandle();
    // The item is flipped first; the branches below then bring the store into line with it or take
    // the mark back.
    item->SetGateway(!item->IsGateway());
    if ( item->IsGateway() )
    {
        if ( m_gateways.IsGateway(handle) )
            return;
        // With four gateways stored, marking a fifth row stops here: 4 >= 4, so the row is
        // unmarked again and the store stays as it was.
        if ( m_gateways.GetGateways().size() >= MaxGateways )
        {
            item->SetGateway(false);
            ShowUserMessage(TooManyGatewaysMessage());
            return;
        }
        m_gateways.Add(handle);
    }
    else
    {
        m_gateways.Remove(handle);
    }
}

void UsercontactSkinPanel::OnRowClick(wxThumbnailEvent& event)
{
    ToggleGateway(event.GetIndex());
    // Repaints after the toggle, so the row shows the mark it ended up with.
    m_thumbnails->Refresh();
}
