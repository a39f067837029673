#include "support/InputBarrier.h"

#include "support/EventLoop.h"

#include <wx/app.h>

#include <gdk/gdk.h>

#include <memory>

namespace TestingSupport
{

bool InputBarrier(int timeoutMs)
{
    // A round trip on the toolkit's own connection: the server answers after
    // the events it made from earlier input, so they are all in our queue now.
    gdk_display_sync(gdk_display_get_default());

    // The toolkit dispatches window-system events before the idle time in
    // which queued events and CallAfter calls run, so the marker comes after
    // the input; what the input's handlers queue is waited for as well.
    const auto reached = std::make_shared<bool>(false);
    wxTheApp->CallAfter([reached] { *reached = true; });
    return RunLoopUntil([&] { return *reached && !wxTheApp->HasPendingEvents(); }, timeoutMs);
}

} // namespace TestingSupport
