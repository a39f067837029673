#include "messaging/xmpp/XmppLink.h"

#include "messaging/xmpp/XmppLoopWatch.h"
#include "messaging/xmpp/XmppSignIn.h"

#include <wx/app.h>

#include <algorithm>

namespace
{

// How soon the main loop gives a stream it serves another turn when the
// socket stays quiet: soon (Busy) after traffic, for stanzas the socket could
// not take yet, for the rest of a TLS record that waits inside the library
// rather than in the socket, and while another stream holds the library;
// else only for the library's timed work.
const std::chrono::milliseconds IdleTick(1000);
const std::chrono::milliseconds BusyTick(5);
// The longest the listener is handed reports in one go: a click waiting
// behind a flood of stanzas is answered after this, however slow the machine.
const std::chrono::milliseconds DeliverySlice(10);

// A watch is never destroyed inside its own callback: it is silenced there
// and goes at the loop's next turn.
void DestroyLater(std::unique_ptr<XmppLoopWatch> watch)
{
    if ( !watch )
        return;
    watch->Silence();
    wxAppConsole* app = wxAppConsole::GetInstance();
    if ( !app )
        return;
    std::shared_ptr<XmppLoopWatch> doomed(std::move(watch));
    app->CallAfter([doomed] {});
}

} // anonymous namespace

XmppLink::XmppLink(XmppAccount account, std::string password, Listener listener,
                   XmppLinkTiming timing)
    : m_account(std::move(account)),
      m_timing(timing),
      m_password(std::move(password)),
      m_listener(std::move(listener)),
      m_retryPolicy(timing)
{
}

XmppLink::~XmppLink()
{
    m_retryTimer.Stop();
    m_signIn.reset();
    CloseStream();
    std::fill(m_password.begin(), m_password.end(), '\0');
}

void XmppLink::Start()
{
    if ( m_started )
        return;
    m_started = true;
    BeginAttempt();
}

void XmppLink::BeginAttempt()
{
    SetState(XmppLinkState::Connecting);
    std::weak_ptr<char> alive = m_alive;
    m_signIn = XmppSignIn::Start(m_account, m_password, m_timing.signInDeadline,
                                 [this, alive](std::unique_ptr<StropheStream> stream)
    {
        if ( alive.lock() )
            OnAttemptOver(std::move(stream));
    });
}

void XmppLink::OnAttemptOver(std::unique_ptr<StropheStream> stream)
{
    m_signIn.reset();
    m_stream = std::move(stream);
    CollectStanzas(); // the roster, and what else came while signing in
    if ( m_stream->IsSignedIn() && !m_stream->IsOver() )
        Serve();
    else
        OnStreamOver();
    DeliverReports();
}

void XmppLink::Serve()
{
    m_retryPolicy.SignedIn(XmppRetryPolicy::Clock::now());
    m_boundJid = m_stream->BoundJid();
    SetState(XmppLinkState::Online);
    m_watch = std::make_unique<XmppLoopWatch>(m_stream->Socket(), [this] { OnWatch(); });
    ServeTurn(); // what was queued while signing in
}

void XmppLink::OnWatch()
{
    ServeTurn();
    DeliverReports(); // last: the listener may let go of the link
}

void XmppLink::ServeTurn()
{
    if ( !m_stream || m_inServeTurn )
        return;
    m_inServeTurn = true;
    const bool hadOutbox = !m_outbox.IsEmpty();
    // With a backlog of reports nothing more is read until the listener has
    // caught up; the server waits meanwhile.
    const bool backlog = m_reports.size() >= TurnBudget;
    const bool turned = WriteOutbox() && (m_stream->IsOver() || backlog || m_stream->Turn(false, TurnBudget));
    const bool traffic = CollectStanzas() || hadOutbox || backlog;
    m_inServeTurn = false;

    if ( m_stream->IsOver() )
        OnStreamOver();
    else if ( !turned || traffic || m_stream->HasUnsentData() || !m_watch->IsWatching() )
        m_watch->TickIn(BusyTick);
    else
        m_watch->TickIn(IdleTick);
}

void XmppLink::Send(std::string stanzaXml)
{
    m_outbox.Push(std::move(stanzaXml));
    if ( !m_stream || m_inServeTurn )
        return; // the next sign-in, or this very turn, takes it
    // The stanza leaves now; what came in meanwhile is reported from the loop.
    if ( !WriteOutbox() || !m_stream->Turn(false, TurnBudget) || m_stream->IsOver() )
    {
        m_watch->TickIn(BusyTick);
        return;
    }
    if ( m_stream->HasUnsentData() )
        m_watch->TickIn(BusyTick); // the socket took only part of it
    CollectStanzas();
}

// False when the library was busy with another stream and the rest waits.
bool XmppLink::WriteOutbox()
{
    while ( !m_outbox.IsEmpty() )
    {
        if ( !m_stream->SendRaw(m_outbox.Front(), false) )
            return false;
        m_outbox.PopFront();
    }
    return true;
}

bool XmppLink::CollectStanzas()
{
    std::vector<std::shared_ptr<const XmppElement>> stanzas = m_stream->TakeStanzas();
    for ( std::shared_ptr<const XmppElement>& stanza : stanzas )
    {
        XmppLinkEvent event;
        event.kind = XmppLinkEvent::Stanza;
        event.stanza = std::move(stanza);
        Report(std::move(event));
    }
    return !stanzas.empty();
}

void XmppLink::Drop(const std::string& reason)
{
    if ( !m_stream )
        return;
    CloseStream();
    SetState(XmppLinkState::Waiting, reason);
    WaitBeforeRetry();
}

// The goodbye leaves if it can; nobody waits for the answer.
void XmppLink::CloseStream()
{
    DestroyLater(std::move(m_watch));
    if ( !m_stream )
        return;
    m_stream->Disconnect();
    m_stream->Turn(false);
    m_stream.reset();
}

void XmppLink::OnStreamOver()
{
    DestroyLater(std::move(m_watch));
    const StropheStream::Ending ending = m_stream->HowItEnded();
    const std::string problem = m_stream->CertificateProblem();
    const std::string saslFailure = m_stream->SaslFailure();
    m_stream.reset();
    switch ( ending )
    {
        case StropheStream::Ending::BadCertificate:
            SetState(XmppLinkState::Refused,
                     "the certificate of " + Domain() + " did not verify (" + problem + ")");
            return;
        case StropheStream::Ending::NotAuthorised:
            m_credentialsRefused = true;
            SetState(XmppLinkState::Refused, "not authorised");
            return;
        case StropheStream::Ending::Dropped:
            SetState(XmppLinkState::Waiting, "The connection to " + Domain() + " dropped");
            break;
        case StropheStream::Ending::TimedOut:
            SetState(XmppLinkState::Waiting, "The server " + Domain() + " took too long to sign us in");
            break;
        case StropheStream::Ending::TurnedAway:
            SetState(XmppLinkState::Waiting, "The server " + Domain() + " turned the sign-in away for now ("
                                             + saslFailure + ")");
            break;
        case StropheStream::Ending::Unreachable:
        case StropheStream::Ending::None:
            SetState(XmppLinkState::Waiting, "The server " + Domain() + " cannot be reached");
            break;
    }
    WaitBeforeRetry();
}

void XmppLink::WaitBeforeRetry()
{
    m_retryTimer.StartOnce(static_cast<int>(m_retryPolicy.NextPause(XmppRetryPolicy::Clock::now()).count()));
}

std::string XmppLink::Domain() const
{
    return m_account.jid.substr(m_account.jid.find('@') + 1);
}

void XmppLink::SetState(XmppLinkState state, const std::string& reason)
{
    m_state = state;
    XmppLinkEvent event;
    event.kind = XmppLinkEvent::StateChanged;
    event.state = state;
    event.reason = reason;
    Report(std::move(event));
}

// Every report waits for the listener in one queue. A turn that the loop
// brought (the socket, a timer, a finished attempt) delivers the queue at its
// end; a report made inside a caller's call (Start, Send) is
// delivered by a call posted to the loop.
void XmppLink::Report(XmppLinkEvent event)
{
    m_reports.push_back(std::move(event));
    if ( !m_inServeTurn )
        PostDelivery();
}

void XmppLink::PostDelivery()
{
    wxAppConsole* app = wxAppConsole::GetInstance();
    if ( m_deliveryPosted || !app )
        return;
    m_deliveryPosted = true;
    std::weak_ptr<char> alive = m_alive;
    app->CallAfter([this, alive]
    {
        if ( !alive.lock() )
            return;
        m_deliveryPosted = false;
        DeliverReports();
    });
}

// At most a turn's budget at a time, and for a slice of time at most; the
// rest follows at the loop's next turn, after whatever else waits there (the
// user's clicks).
void XmppLink::DeliverReports()
{
    if ( m_delivering )
        return; // a listener's own call: the delivery under way goes on
    m_delivering = true;
    const std::weak_ptr<char> alive = m_alive;
    const auto sliceEnd = std::chrono::steady_clock::now() + DeliverySlice;
    for ( size_t delivered = 0;
          !m_reports.empty() && delivered < TurnBudget &&
          (delivered == 0 || std::chrono::steady_clock::now() < sliceEnd);
          ++delivered )
    {
        const XmppLinkEvent event = std::move(m_reports.front());
        m_reports.pop_front();
        if ( m_listener )
            m_listener(event);
        if ( alive.expired() )
            return; // the listener let go of the link
    }
    m_delivering = false;
    if ( m_reports.empty() )
        return;
    if ( m_watch )
        m_watch->TickIn(BusyTick);
    else
        PostDelivery();
}
