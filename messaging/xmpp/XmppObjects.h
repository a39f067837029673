/*
 * Holds what the automation interfaces hand out: users, messages and calls copy their strings and
 * numbers at construction and never change afterwards. The two collections own a vector of shared
 * pointers, so an item stays valid for whoever holds it after the collection is gone. A chat is
 * the exception to the plain values: it reaches back to the client at the moment it sends.
 */
#pragma once

// The automation objects of the XMPP client: plain values taken from the
// roster and the stanzas, and a chat that sends through its client.

#include "messaging/MessagingClient.h"

#include <memory>
#include <vector>

class XmppClient;

class XmppUser : public IUser
{
public:
    XmppUser(const wxString& handle, const wxString& name, int onlineStatus)
        : m_handle(handle), m_name(name), m_onlineStatus(onlineStatus) {}

    wxString Handle() override { return m_handle; }
    wxString FullName() override { return m_name; }
    // The roster name serves as both full and display name.
    wxString DisplayName() override { return m_name; }
    int OnlineStatus() override { return m_onlineStatus; }

private:
    wxString m_handle;
    wxString m_name;
    // Fixed when the object is made; a later presence does not reach it.
    int m_onlineStatus;
};

class XmppUserCollection : public IUserCollection
{
public:
    explicit XmppUserCollection(std::vector<std::shared_ptr<IUser>> users)
        : m_users(std::move(users)) {}

    int Count() override { return static_cast<int>(m_users.size()); }
    std::shared_ptr<IUser> Item(int index) override;

private:
    std::vector<std::shared_ptr<IUser>> m_users;
};

class XmppChatMessage : public IChatMessage
{
public:
    XmppChatMessage(const wxString& from, const wxString& body) : m_from(from), m_body(body) {}

    wxString FromHandle() override { return m_from; }
    wxString Body() override { return m_body; }

private:
    wxString m_from;
    wxString m_body;
};

class XmppChat : public IChat
{
public:
    // The weak pointer keeps a chat from prolonging the client's life, so a chat may outlast its
    // client and then fails when asked to send.
    XmppChat(std::weak_ptr<XmppClient> client, const wxString& peer)
        : m_client(std::move(client)), m_peer(peer) {}

    std::shared_ptr<IChatMessage> SendMessage(const wxString& text) override;
    // A chat has no window of its own here.
    void OpenWindow() override {}

private:
    std::weak_ptr<XmppClient> m_client;
    wxString m_peer;
};

class XmppCall : public ICall
{
public:
    XmppCall(const wxString& partner, const wxString& partnerFullJid, const wxString& id)
        : m_partner(partner), m_partnerFullJid(partnerFullJid), m_id(id) {}

    wxString PartnerHandle() override { return m_partner; }
    // This and Id() are not overrides, so a caller holding an ICall needs the concrete type to
    // read them.
    const wxString& PartnerFullJid() const { return m_partnerFullJid; }
    const wxString& Id() const { return m_id; }

private:
    wxString m_partner;
    wxString m_partnerFullJid;
    wxString m_id;
};

class XmppCallCollection : public ICallCollection
{
public:
    explicit XmppCallCollection(std::vector<std::shared_ptr<ICall>> calls)
        : m_calls(std::move(calls)) {}

    int Count() override { return static_cast<int>(m_calls.size()); }
    std::shared_ptr<ICall> Item(int index) override;

private:
    std::vector<std::shared_ptr<ICall>> m_calls;
};
