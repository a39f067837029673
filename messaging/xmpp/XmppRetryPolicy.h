#pragma once

// How long a link waits before it tries to sign in again: a pause that
// doubles with each failed attempt, up to the longest, and starts afresh
// once a sign-in has succeeded.

#include <algorithm>
#include <chrono>

struct XmppLinkTiming
{
    std::chrono::milliseconds firstRetry{1000};
    std::chrono::milliseconds longestRetry{60000};
};

class XmppRetryPolicy
{
public:
    explicit XmppRetryPolicy(const XmppLinkTiming& timing)
        : m_timing(timing), m_next(timing.firstRetry) {}

    // The pause before the next attempt; the one after it is longer.
    std::chrono::milliseconds NextPause()
    {
        const std::chrono::milliseconds pause = m_next;
        m_next = std::min(m_next * 2, m_timing.longestRetry);
        return pause;
    }
    // A sign-in succeeded: the next outage starts with the first pause again.
    void SignedIn() { m_next = m_timing.firstRetry; }

private:
    XmppLinkTiming m_timing;
    std::chrono::milliseconds m_next;
};
