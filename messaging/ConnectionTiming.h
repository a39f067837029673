#pragma once

#include <chrono>

// The fixed periods of the connection object. The defaults are the program's;
// tests pass shorter ones, or move the connection's clock themselves, so that
// nothing waits for real seconds. None of them blocks the GUI thread.
struct ConnectionTiming
{
    // Each of the three readings of the attachment status while settling.
    std::chrono::milliseconds settleRead{600};
    // The keep-alive thread's poll period; stopping it wakes it at once.
    std::chrono::milliseconds keepAlivePoll{500};
    // The pause between two attempts to create the client object; after the
    // bounded start-up attempts it doubles with each failure, up to the longest.
    std::chrono::milliseconds createRetryPause{500};
    std::chrono::milliseconds longestCreatePause{60000};
    // After this long, creating the client object, or attaching to it, is
    // given up with a message instead of trying for ever.
    std::chrono::milliseconds giveUpAfter{10000};
};
