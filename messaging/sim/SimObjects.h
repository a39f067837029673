/*
 * These objects keep their own copies of names and texts, so they can still be read after the
 * client that made them is gone; a chat needs the client for each operation. They share ownership
 * of one SimFaults, so a rule's countdown covers all objects that use it rather than starting anew
 * for each. The faults pointer must not be null, as the methods use it without a test.
 */
#pragma once

// The simulated client's automation objects: users, chats, chat messages,
// calls and their collections. Each checks the injected faults of its
// operations first.

#include "messaging/MessagingClient.h"
#include "messaging/sim/SimFaults.h"
#include "messaging/sim/SimScenario.h"

#include <memory>
#include <vector>

// A forward declaration is enough for the weak_ptr below; the source file includes the full class.
class SimClient;

class SimUser : public IUser
{
public:
    SimUser(const SimContact& contact, std::shared_ptr<SimFaults> faults)
        : m_contact(contact), m_faults(std::move(faults)) {}

    wxString Handle() override;
    wxString FullName() override;
    wxString DisplayName() override;
    int OnlineStatus() override;

private:
    // A copy, so a later change to the caller's contact does not show here.
    SimContact m_contact;
    std::shared_ptr<SimFaults> m_faults;
};

class SimUserCollection : public IUserCollection
{
public:
    SimUserCollection(std::vector<std::shared_ptr<SimUser>> users, std::shared_ptr<SimFaults> faults)
        : m_users(std::move(users)), m_faults(std::move(faults)) {}

    int Count() override;
    std::shared_ptr<IUser> Item(int index) override;

private:
    // A snapshot: users added to the caller's list afterwards do not appear, and Count stays the
    // same for the life of the collection.
    std::vector<std::shared_ptr<SimUser>> m_users;
    std::shared_ptr<SimFaults> m_faults;
};

class SimChatMessage : public IChatMessage
{
public:
    SimChatMessage(const wxString& from, const wxString& body, std::shared_ptr<SimFaults> faults)
        : m_from(from), m_body(body), m_faults(std::move(faults)) {}

    wxString FromHandle() override;
    wxString Body() override;

private:
    wxString m_from;
    wxString m_body;
    std::shared_ptr<SimFaults> m_faults;
};

// The chat with one contact. It outlives the client only as a dead end:
// every operation then fails.
class SimChat : public IChat
{
public:
    SimChat(const std::weak_ptr<SimClient>& client, const wxString& peer, const wxString& user,
            std::shared_ptr<SimFaults> faults)
        : m_client(client), m_peer(peer), m_user(user), m_faults(std::move(faults)) {}

    std::shared_ptr<IChatMessage> SendMessage(const wxString& text) override;
    void OpenWindow() override;

private:
    // Returns a live, attached client or throws MessagingError; callers need not test for null.
    std::shared_ptr<SimClient> Client(const wxString& operation);

    // Weak, so that a chat the program still holds does not keep the client alive.
    std::weak_ptr<SimClient> m_client;
    wxString m_peer;
    wxString m_user;
    std::shared_ptr<SimFaults> m_faults;
};

class SimCall : public ICall
{
public:
    SimCall(const wxString& partner, std::shared_ptr<SimFaults> faults)
        : m_partner(partner), m_faults(std::move(faults)) {}

    wxString PartnerHandle() override;

    // Partner and Status skip the fault check that PartnerHandle makes, so reading them neither
    // throws nor uses up an injected failure.
    const wxString& Partner() const { return m_partner; }
    int Status() const { return m_status; }
    void SetStatus(int status) { m_status = status; }

private:
    wxString m_partner;
    int m_status = CallRinging;
    std::shared_ptr<SimFaults> m_faults;
};

class SimCallCollection : public ICallCollection
{
public:
    SimCallCollection(std::vector<std::shared_ptr<SimCall>> calls, std::shared_ptr<SimFaults> faults)
        : m_calls(std::move(calls)), m_faults(std::move(faults)) {}

    int Count() override;
    std::shared_ptr<ICall> Item(int index) override;

private:
    // The list is fixed, but the calls are shared: a status set later is seen through a collection
    // made earlier.
    std::vector<std::shared_ptr<SimCall>> m_calls;
    std::shared_ptr<SimFaults> m_faults;
};
