#include "messaging/xmpp/XmppSignIn.h"

#include <wx/app.h>

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace
{

// How long the thread waits for its socket, or to be abandoned, per turn;
// the library's own timers run at least this often.
const int PollMs = 20;

// The attempts whose threads still hold a stream, across the process.
struct RunningAttempts
{
    std::mutex mutex;
    std::condition_variable ended;
    int count = 0;
};

RunningAttempts& Running()
{
    static RunningAttempts* running = new RunningAttempts; // outlives every thread
    return *running;
}

// Counts one attempt's thread from its start until its stream is gone.
class RunningAttempt
{
public:
    RunningAttempt()
    {
        std::lock_guard<std::mutex> lock(Running().mutex);
        ++Running().count;
    }
    ~RunningAttempt()
    {
        std::lock_guard<std::mutex> lock(Running().mutex);
        --Running().count;
        Running().ended.notify_all();
    }
};

} // anonymous namespace

// What the attempt's thread and the main thread share: the flag that the
// main thread gave up on the attempt, and the pipe that wakes the thread
// when it did.
struct XmppSignIn::Shared
{
    std::atomic<bool> abandoned{false};
    int wakePipe[2] = { -1, -1 };

    Shared()
    {
        if ( pipe(wakePipe) != 0 )
            wakePipe[0] = wakePipe[1] = -1;
    }
    ~Shared()
    {
        for ( int fd : wakePipe )
        {
            if ( fd >= 0 )
                close(fd);
        }
    }

    void Abandon()
    {
        abandoned = true;
        const char byte = 1;
        if ( wakePipe[1] >= 0 )
            (void)!write(wakePipe[1], &byte, 1);
    }

    // Sleeps until the socket has something to read (or, with stanzas held
    // by the library, room to write), the attempt is abandoned, or the poll
    // period is over.
    void WaitForNetwork(const StropheStream& stream) const
    {
        pollfd fds[2] = { { stream.Socket(), POLLIN, 0 }, { wakePipe[0], POLLIN, 0 } };
        if ( stream.HasUnsentData() )
            fds[0].events |= POLLOUT;
        (void)poll(fds, 2, PollMs); // a socket of -1 is ignored
    }
};

namespace
{

// Runs on the attempt's thread until the stream is signed in or over, or
// the deadline has passed.
void SignIn(const std::shared_ptr<XmppSignIn::Shared>& shared, StropheStream& stream,
            std::chrono::steady_clock::time_point deadline)
{
    if ( !stream.Connect() )
        return;
    while ( !shared->abandoned && !stream.IsOver() && !stream.IsSignedIn() )
    {
        if ( std::chrono::steady_clock::now() >= deadline )
        {
            stream.GiveUp();
            return;
        }
        shared->WaitForNetwork(stream);
        stream.Turn();
    }
}

// The stream goes to the main thread through its event loop, in a holder
// that the queued call owns: a call that never runs still frees it there.
void HandOver(const std::shared_ptr<XmppSignIn::Shared>& shared, std::unique_ptr<StropheStream> stream,
              const XmppSignIn::Done& done)
{
    wxAppConsole* app = wxAppConsole::GetInstance();
    if ( !app || shared->abandoned )
        return;
    auto holder = std::make_shared<std::unique_ptr<StropheStream>>(std::move(stream));
    app->CallAfter([shared, holder, done]
    {
        if ( !shared->abandoned )
            done(std::move(*holder));
    });
}

} // anonymous namespace

std::shared_ptr<XmppSignIn> XmppSignIn::Start(const XmppAccount& account, std::string password,
                                              std::chrono::milliseconds deadline, Done done)
{
    auto shared = std::make_shared<Shared>();
    std::shared_ptr<XmppSignIn> attempt(new XmppSignIn(shared));
    const auto giveUpAt = std::chrono::steady_clock::now() + deadline;
    try
    {
        auto counted = std::make_shared<RunningAttempt>();
        std::thread([shared, account, password = std::move(password), giveUpAt, done, counted]() mutable
        {
            const std::shared_ptr<RunningAttempt> running = std::move(counted); // released last
            auto stream = std::make_unique<StropheStream>(account, password);
            std::fill(password.begin(), password.end(), '\0');
            SignIn(shared, *stream, giveUpAt);
            if ( shared->abandoned )
                return; // the stream goes here, on this thread
            HandOver(shared, std::move(stream), done);
        }).detach();
    }
    catch ( const std::system_error& )
    {
        auto stream = std::make_unique<StropheStream>(account, password);
        std::fill(password.begin(), password.end(), '\0');
        stream->Disconnect(); // never connected: over at once
        HandOver(shared, std::move(stream), done);
    }
    return attempt;
}

XmppSignIn::~XmppSignIn()
{
    m_shared->Abandon();
}

bool XmppSignIn::WaitForAbandonedAttempts(std::chrono::milliseconds limit)
{
    std::unique_lock<std::mutex> lock(Running().mutex);
    return Running().ended.wait_for(lock, limit, [] { return Running().count == 0; });
}
