// The main loop's watch over a socket: it wakes when there is something to
// read and when its tick is due, and nothing wakes it once it is silenced.

#include "messaging/xmpp/XmppLoopWatch.h"
#include "support/EventLoop.h"

#include <gtest/gtest.h>

#include <unistd.h>

using TestingSupport::RunLoopUntil;

namespace
{

class Pipe
{
public:
    Pipe() { EXPECT_EQ(0, pipe(m_ends)); }
    ~Pipe() { close(m_ends[0]); close(m_ends[1]); }

    int ReadEnd() const { return m_ends[0]; }
    void Write() { EXPECT_EQ(1, write(m_ends[1], "x", 1)); }
    void Drain() { char byte; EXPECT_EQ(1, read(m_ends[0], &byte, 1)); }

private:
    int m_ends[2] = { -1, -1 };
};

TEST(XmppLoopWatchTest, WakesForInputAndTicksUntilSilenced)
{
    Pipe pipe;
    int wakes = 0;
    XmppLoopWatch watch(pipe.ReadEnd(), [&] { ++wakes; });
    ASSERT_TRUE(watch.IsWatching());
    // A second watch's tick, set after the first one's, marks when a tick of
    // the first that is due by then would have come.
    Pipe quiet;
    int markerTicks = 0;
    XmppLoopWatch marker(quiet.ReadEnd(), [&] { ++markerTicks; });
    const auto passMarker = [&](int ms)
    {
        const int before = markerTicks;
        marker.TickIn(std::chrono::milliseconds(ms));
        return RunLoopUntil([&] { return markerTicks > before; }, 2000);
    };

    ASSERT_TRUE(passMarker(50));
    EXPECT_EQ(0, wakes) << "a quiet socket and no tick";

    pipe.Write();
    ASSERT_TRUE(RunLoopUntil([&] { return wakes > 0; }, 2000));
    pipe.Drain();

    const int afterInput = wakes;
    watch.TickIn(std::chrono::milliseconds(20));
    ASSERT_TRUE(RunLoopUntil([&] { return wakes == afterInput + 1; }, 2000));
    ASSERT_TRUE(passMarker(60));
    EXPECT_EQ(afterInput + 1, wakes) << "a tick is due once";

    watch.TickIn(std::chrono::milliseconds(20));
    watch.Silence();
    pipe.Write();
    ASSERT_TRUE(passMarker(40));
    EXPECT_EQ(afterInput + 1, wakes);
}

} // anonymous namespace
