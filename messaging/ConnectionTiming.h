#pragma once

#include <chrono>

// The fixed waits of the connection object. The defaults are the program's;
// tests pass shorter ones so that nothing sleeps for real seconds.
struct ConnectionTiming
{
    // Each of the three readings of the attachment status while settling.
    std::chrono::milliseconds settleRead{600};
    // The keep-alive thread's poll period, and the wait when stopping it
    // (longer than the poll, so the thread has seen the flag).
    std::chrono::milliseconds keepAlivePoll{500};
    std::chrono::milliseconds keepAliveStop{600};
    // The pause between two attempts to create the client object; after the
    // bounded start-up attempts it doubles with each failure, up to the longest.
    std::chrono::milliseconds createRetryPause{500};
    std::chrono::milliseconds longestCreatePause{60000};
    // After this long, creating the client object, or attaching to it, is
    // given up with a message instead of freezing the GUI thread for ever.
    std::chrono::milliseconds giveUpAfter{10000};
};
