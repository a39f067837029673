#pragma once

// Watches a socket from the wx event loop of the thread that makes it (the
// GUI loop or a console program's loop): `ready` runs on that thread when the
// socket has something to read, and when the next tick is due. Destroying
// the watch stops it.

#include <wx/evtloopsrc.h>
#include <wx/timer.h>

#include <chrono>
#include <functional>
#include <memory>

class XmppLoopWatch : private wxEventLoopSourceHandler, private wxTimer
{
public:
    XmppLoopWatch(int socket, std::function<void()> ready);
    ~XmppLoopWatch() override;

    // False when the toolkit cannot watch sockets from its loop.
    bool IsWatching() const { return m_input != nullptr; }
    // `ready` runs once more after this long, unless the socket wakes it first.
    void TickIn(std::chrono::milliseconds delay);
    // Nothing wakes `ready` any more. Unlike destroying the watch, allowed
    // from inside `ready`.
    void Silence();

private:
    void OnReadWaiting() override { m_ready(); }
    void OnWriteWaiting() override {}
    void OnExceptionWaiting() override { m_ready(); }
    void Notify() override { m_ready(); }

    std::function<void()> m_ready;
    std::unique_ptr<wxEventLoopSource> m_input;
};
