/*
 * Wakes one callback from either a socket source in the current wx event loop or a one-shot timer.
 */
#include "messaging/xmpp/XmppLoopWatch.h"

#include <wx/evtloop.h>

XmppLoopWatch::XmppLoopWatch(int socket, std::function<void()> ready)
    : m_ready(std::move(ready))
{
    m_input.reset(wxEventLoopBase::AddSourceForFD(socket, this, wxEVENT_SOURCE_INPUT | wxEVENT_SOURCE_EXCEPTION));
}

XmppLoopWatch::~XmppLoopWatch()
{
    Stop();
}

void XmppLoopWatch::Silence()
{
    m_input.reset();
    Stop();
}

void XmppLoopWatch::TickIn(std::chrono::milliseconds delay)
{
    // A zero or negative delay becomes 1 ms.
    StartOnce(static_cast<int>(std::max<long long>(1, delay.count())));
}
