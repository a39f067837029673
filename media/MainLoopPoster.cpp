#include "media/MainLoopPoster.h"

#include <wx/app.h>

void MainLoopPoster::Post(std::function<void()> work) const
{
    wxAppConsole* app = wxAppConsole::GetInstance();
    if ( !app )
        return;
    app->CallAfter([alive = m_alive, work = std::move(work)]
    {
        if ( alive.lock() )
            work();
    });
}
