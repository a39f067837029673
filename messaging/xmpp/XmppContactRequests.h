#pragma once

// The user's say on requests to become a contact. Nobody joins the contacts
// without the user, who is asked one question at a time, in the order the
// requests came, each from a call posted to the event loop (never inside a
// turn of the stream); an address the user declined is not asked about
// again while it is remembered.
//
// A server may bring requests from any number of addresses at once: only a
// few wait for their question, and the rest are refused at once, as a
// declined request is, and logged, so that neither the user nor memory is
// swamped. Such an address may ask again later.

#include "messaging/xmpp/XmppSubscriptionModule.h"

#include <deque>
#include <functional>
#include <set>

class XmppContactRequests
{
public:
    // Requests waiting behind the open question, at most: enough for a few
    // people who ask at about the same time, few enough that the user can
    // still tell a real request among them.
    static constexpr size_t MostWaiting = 4;
    // Declined addresses remembered, at most; the oldest is forgotten first.
    // More than anyone declines by hand in a session.
    static constexpr size_t MostDeclined = 256;

    // Asks the user the question; true for yes.
    using Ask = std::function<bool(const wxString& question)>;
    // Runs the call from the event loop, later, and only while the owner stands.
    using Post = std::function<void(std::function<void()> call)>;

    // Without ask, every request is refused.
    XmppContactRequests(XmppSubscriptionModule& subscriptions, Ask ask, Post post)
        : m_subscriptions(subscriptions), m_ask(std::move(ask)), m_post(std::move(post))
    {
    }

    // The subscription module's policy.
    XmppSubscriptionModule::Answer OnRequest(const Jid& from);

    size_t Waiting() const { return m_waiting.size(); }
    bool IsDeclined(const Jid& address) const { return m_declined.count(address.Key()) != 0; }
    size_t DeclinedCount() const { return m_declined.size(); }

private:
    void PostNextQuestion();
    void AskNextQuestion();
    void Decline(const Jid& address);

    XmppSubscriptionModule& m_subscriptions;
    Ask m_ask;
    Post m_post;
    // Waiting for their question, in the order they asked.
    std::deque<Jid> m_waiting;
    // By contact key: those waiting, and the one asked about right now.
    std::set<wxString> m_pending;
    // A question is posted or open; the next waits for its answer.
    bool m_questionUnderWay = false;
    // By contact key, and in the order they were declined.
    std::set<wxString> m_declined;
    std::deque<wxString> m_declinedInOrder;
};
