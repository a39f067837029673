/*
 * Answers the automation calls from stored data, after giving the injected faults a chance to
 * throw. Chats alone go on to the client, which they must first find alive and attached. Failures
 * reach the caller as MessagingError, including an index outside a collection.
 */
#include "messaging/sim/SimObjects.h"

#include "messaging/sim/SimClient.h"

namespace
{

// Collections are 1-based, like the automation library's.
template <typename Item>
std::shared_ptr<Item> ItemAt(const std::vector<std::shared_ptr<Item>>& items, int index)
{
    // The test for less than 1 comes first, so a negative index is never cast to a huge size_t.
    // With three items, 1 gives items[0], 3 gives items[2], and 0 or 4 throws.
    if ( index < 1 || static_cast<size_t>(index) > items.size() )
        throw MessagingError(wxString::Format("no item %d in a collection of %zu", index, items.size()));
    return items[static_cast<size_t>(index) - 1];
}

} // anonymous namespace

wxString SimUser::Handle()
{
    m_faults->Check("IUser.Handle");
    return m_contact.handle;
}

wxString SimUser::FullName()
{
    m_faults->Check("IUser.FullName");
    return m_contact.fullName;
}

wxString SimUser::DisplayName()
{
    m_faults->Check("IUser.DisplayName");
    return m_contact.displayName;
}

int SimUser::OnlineStatus()
{
    m_faults->Check("IUser.OnlineStatus");
    return m_contact.onlineStatus;
}

int SimUserCollection::Count()
{
    m_faults->Check("IUserCollection.Count");
    return static_cast<int>(m_users.size());
}

std::shared_ptr<IUser> SimUserCollection::Item(int index)
{
    m_faults->Check("IUserCollection.Item");
    return ItemAt(m_users, index);
}

wxString SimChatMessage::FromHandle()
{
    m_faults->Check("IChatMessage.FromHandle");
    return m_from;
}

wxString SimChatMessage::Body()
{
    m_faults->Check("IChatMessage.Body");
    return m_body;
}

std::shared_ptr<SimClient> SimChat::Client(const wxString& operation)
{
    // The fault is checked before the client, so a call counts against its rule even when the
    // client is gone.
    m_faults->Check(operation);
    // The locked pointer is returned so that the client stays alive until the caller has finished
    // with it.
    std::shared_ptr<SimClient> client = m_client.lock();
    if ( !client )
        throw MessagingError(operation + ": the client is gone");
    client->RequireAttached(operation);
    return client;
}

std::shared_ptr<IChatMessage> SimChat::SendMessage(const wxString& text)
{
    const std::shared_ptr<SimClient> client = Client("IChat.SendMessage");
    // The client and the caller share this one message object, with the signed-in user as its
    // sender.
    auto message = std::make_shared<SimChatMessage>(m_user, text, m_faults);
    client->SendMessageTo(m_peer, message, text);
    return message;
}

void SimChat::OpenWindow()
{
    Client("IChat.OpenWindow");
}

wxString SimCall::PartnerHandle()
{
    m_faults->Check("ICall.PartnerHandle");
    return m_partner;
}

int SimCallCollection::Count()
{
    m_faults->Check("ICallCollection.Count");
    return static_cast<int>(m_calls.size());
}

std::shared_ptr<ICall> SimCallCollection::Item(int index)
{
    m_faults->Check("ICallCollection.Item");
    return ItemAt(m_calls, index);
}
