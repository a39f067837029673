// A server that brings requests to become a contact from many addresses at
// once: the user is asked one question at a time, a few wait, the rest are
// refused and logged, and what is remembered of the declined stays bounded.

#include "ModuleTesting.h"

#include "messaging/xmpp/XmppContactRequests.h"
#include "support/EventLoop.h"

#include <wx/app.h>
#include <wx/log.h>

#include <gtest/gtest.h>

#include <map>

using TestingSupport::Element;
using TestingSupport::Feed;
using TestingSupport::RecordingOutlet;
using TestingSupport::RunLoopUntil;

namespace
{

// Records the text of every message logged while it stands.
class MessageLog : public wxLog
{
public:
    MessageLog() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~MessageLog() override { wxLog::SetActiveTarget(m_previous); }

    std::vector<wxString> messages;

protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&) override
    {
        if ( level == wxLOG_Message )
            messages.push_back(msg);
    }

private:
    wxLog* m_previous;
};

wxString Address(int n)
{
    return wxString::Format("u%d@flood.example", n);
}

class XmppContactRequestsTest : public ::testing::Test
{
protected:
    void Request(int n) { Feed(m_subscriptions, Element("presence", { { "type", "subscribe" },
                                                                      { "from", Address(n).utf8_string() + "/r" } })); }

    // What was sent to the address, in order ("subscribed", "subscribe", "unsubscribed").
    std::vector<wxString> SentTo(int n)
    {
        for ( ; m_read < m_outlet.sent.size(); ++m_read )
        {
            const std::optional<XmppElement> presence = StropheStream::ParseElement(m_outlet.sent[m_read]);
            if ( presence )
                m_sentTo[presence->Attribute("to")].push_back(presence->Attribute("type"));
        }
        return m_sentTo[Address(n)];
    }

    bool Ask(const wxString& question)
    {
        m_asked.push_back(question);
        ++m_open;
        m_mostOpen = std::max(m_mostOpen, m_open);
        if ( m_whileAsking )
            m_whileAsking();
        --m_open;
        return m_yes.count(question.BeforeFirst(' ')) != 0;
    }

    RecordingOutlet m_outlet;
    XmppSubscriptionModule m_subscriptions{ m_outlet, [this](const Jid& from) { return m_requests.OnRequest(from); } };
    XmppContactRequests m_requests{ m_subscriptions, [this](const wxString& question) { return Ask(question); },
                                    [](std::function<void()> call) { wxTheApp->CallAfter(std::move(call)); } };
    std::map<wxString, std::vector<wxString>> m_sentTo; // of the first m_read sent
    size_t m_read = 0;
    std::vector<wxString> m_asked;
    std::set<wxString> m_yes; // the addresses the user accepts
    int m_open = 0;
    int m_mostOpen = 0;
    // Runs while a question is open, as the loop of a modal box would.
    std::function<void()> m_whileAsking;
};

TEST_F(XmppContactRequestsTest, ABurstIsAskedOneAtATimeInOrderAndTheRestRefused)
{
    MessageLog log;
    const int burst = 1000;
    for ( int n = 0; n < burst; ++n )
        Request(n);
    // Nothing is asked inside the stream's turn.
    EXPECT_TRUE(m_asked.empty());
    EXPECT_EQ(XmppContactRequests::MostWaiting, m_requests.Waiting());
    const int waiting = static_cast<int>(XmppContactRequests::MostWaiting);
    for ( int n = 0; n < burst; ++n )
        EXPECT_EQ(n < waiting ? std::vector<wxString>{} : std::vector<wxString>{ "unsubscribed" }, SentTo(n)) << n;
    // Each refusal is logged, once.
    ASSERT_EQ(size_t(burst - waiting), log.messages.size());
    for ( int n = waiting; n < burst; ++n )
        EXPECT_EQ("Refused the contact request of " + Address(n) + ": too many requests wait for an answer.",
                  log.messages[n - waiting]);

    // A modal box runs the loop while it is open: requests that come then
    // (the waiting ones again, and a second burst) wait or are refused, and
    // no second question opens.
    m_yes = { Address(1), Address(3) };
    m_whileAsking = [&]
    {
        m_whileAsking = nullptr;
        for ( int n = 0; n < waiting; ++n )
            Request(n);
        for ( int n = burst; n < 2 * burst; ++n )
            Request(n);
        wxTheApp->ProcessPendingEvents();
    };
    ASSERT_TRUE(RunLoopUntil([&] { return m_asked.size() == XmppContactRequests::MostWaiting + 1; }));
    EXPECT_EQ(1, m_mostOpen);
    EXPECT_EQ((std::vector<wxString>{ Address(0) + " asks to be added to your contacts",
                                      Address(1) + " asks to be added to your contacts",
                                      Address(2) + " asks to be added to your contacts",
                                      Address(3) + " asks to be added to your contacts",
                                      Address(1000) + " asks to be added to your contacts" }),
              m_asked);
    ASSERT_TRUE(RunLoopUntil([&] { return m_requests.Waiting() == 0 && !SentTo(1000).empty(); }));

    // Answered as the user said, each once: the repeats of an open or a
    // waiting request were not refused.
    EXPECT_EQ(std::vector<wxString>{ "unsubscribed" }, SentTo(0));
    EXPECT_EQ((std::vector<wxString>{ "subscribed", "subscribe" }), SentTo(1));
    EXPECT_EQ(std::vector<wxString>{ "unsubscribed" }, SentTo(2));
    EXPECT_EQ((std::vector<wxString>{ "subscribed", "subscribe" }), SentTo(3));
    EXPECT_EQ(std::vector<wxString>{ "unsubscribed" }, SentTo(1000));
    EXPECT_EQ(std::vector<wxString>{ "unsubscribed" }, SentTo(1001));
    EXPECT_EQ(size_t(2 * burst - waiting - 1), log.messages.size()); // all but those asked about
    EXPECT_EQ(3u, m_requests.DeclinedCount());
    EXPECT_TRUE(m_requests.IsDeclined(Jid(Address(2))));
    EXPECT_FALSE(m_requests.IsDeclined(Jid(Address(3))));
}

TEST_F(XmppContactRequestsTest, TheDeclinedAreNotAskedAgainAndTheOldestAreForgottenFirst)
{
    const int declined = static_cast<int>(XmppContactRequests::MostDeclined) + 44;
    for ( int n = 0; n < declined; ++n )
    {
        Request(n);
        ASSERT_TRUE(RunLoopUntil([&] { return SentTo(n) == std::vector<wxString>{ "unsubscribed" }; })) << n;
    }
    EXPECT_EQ(size_t(declined), m_asked.size());
    EXPECT_EQ(XmppContactRequests::MostDeclined, m_requests.DeclinedCount());
    EXPECT_FALSE(m_requests.IsDeclined(Jid(Address(43))));
    EXPECT_TRUE(m_requests.IsDeclined(Jid(Address(44))));

    // One still remembered is refused without a question; one forgotten is asked again.
    m_asked.clear();
    Request(declined - 1);
    EXPECT_EQ((std::vector<wxString>{ "unsubscribed", "unsubscribed" }), SentTo(declined - 1));
    Request(0);
    ASSERT_TRUE(RunLoopUntil([&] { return !m_asked.empty(); }));
    EXPECT_EQ(std::vector<wxString>{ Address(0) + " asks to be added to your contacts" }, m_asked);
    EXPECT_EQ(XmppContactRequests::MostDeclined, m_requests.DeclinedCount());
}

} // anonymous namespace
