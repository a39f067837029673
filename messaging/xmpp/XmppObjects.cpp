/*
 * Looks up collection items by one-based index and sends chat text through the client, reporting a
 * bad index or a vanished client as a MessagingError.
 */
#include "messaging/xmpp/XmppObjects.h"

#include "messaging/xmpp/XmppClient.h"

namespace
{

template <typename T>
std::shared_ptr<T> ItemOf(const std::vector<std::shared_ptr<T>>& items, int index,
                          const char* operation)
{
    // With 3 items, 1 to 3 pass; 0 and 4 throw.
    if ( index < 1 || index > static_cast<int>(items.size()) )
        throw MessagingError(wxString::Format("%s: no item %d", operation, index));
    return items[index - 1];
}

} // anonymous namespace

std::shared_ptr<IUser> XmppUserCollection::Item(int index)
{
    return ItemOf(m_users, index, "IUserCollection.Item");
}

std::shared_ptr<ICall> XmppCallCollection::Item(int index)
{
    return ItemOf(m_calls, index, "ICallCollection.Item");
}

std::shared_ptr<IChatMessage> XmppChat::SendMessage(const wxString& text)
{
    // The locked pointer keeps the client alive until the send returns.
    const std::shared_ptr<XmppClient> client = m_client.lock();
    if ( !client )
        throw MessagingError("IChat.SendMessage: the client is gone");
    return client->SendChatMessage(m_peer, text);
}
