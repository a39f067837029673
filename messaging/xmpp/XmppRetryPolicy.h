#pragma once

// How long a link waits before it tries to sign in again: a pause that
// doubles with each failed attempt, up to the longest, spread by a random
// quarter either way so that many programs that lost the same server do not
// all come back at the same moment. It starts afresh only after a session
// that lasted (a server that signs us in and drops us at once is not
// hammered).

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <random>

struct XmppLinkTiming
{
    std::chrono::milliseconds firstRetry{1000};
    std::chrono::milliseconds longestRetry{60000};
    // An attempt that has not signed in by then (connection, TLS, SASL,
    // roster) is given up and tried again later.
    std::chrono::milliseconds signInDeadline{30000};
    // A session at least this long sets the pause back to the first one.
    std::chrono::milliseconds steadySession{60000};
    // How long the server has to answer a ping before the stream counts as dead.
    std::chrono::milliseconds pingTimeout{20000};
};

class XmppRetryPolicy
{
public:
    using Clock = std::chrono::steady_clock;
    // A number from 0 to 1; the jitter.
    using Random = std::function<double()>;

    explicit XmppRetryPolicy(const XmppLinkTiming& timing, Random random = DefaultRandom())
        : m_timing(timing), m_random(std::move(random)), m_next(timing.firstRetry) {}

    // The pause before the next attempt; the one after it is longer.
    std::chrono::milliseconds NextPause(Clock::time_point now)
    {
        if ( m_signedInAt && now - *m_signedInAt >= m_timing.steadySession )
            m_next = m_timing.firstRetry;
        m_signedInAt.reset();
        const std::chrono::milliseconds base = m_next;
        m_next = std::min(m_next * 2, m_timing.longestRetry);
        const double spread = 0.75 + 0.5 * std::clamp(m_random(), 0.0, 1.0);
        return std::max(std::chrono::milliseconds(1),
                        std::chrono::milliseconds(static_cast<long long>(base.count() * spread)));
    }
    void SignedIn(Clock::time_point now) { m_signedInAt = now; }

private:
    static Random DefaultRandom()
    {
        auto engine = std::make_shared<std::mt19937>(std::random_device()());
        return [engine] { return std::uniform_real_distribution<double>(0.0, 1.0)(*engine); };
    }

    XmppLinkTiming m_timing;
    Random m_random;
    std::chrono::milliseconds m_next;
    std::optional<Clock::time_point> m_signedInAt;
};
