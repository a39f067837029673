#pragma once

#include <wx/app.h>

class MySkinFrame;

// The application object: loads the main skin beside the executable and opens
// the control panel.
class AuiApp : public wxApp
{
public:
    bool OnInit() override;
    int OnExit() override;

private:
    MySkinFrame* m_frame = nullptr;   // owned by the toolkit, like every top-level window
};

wxDECLARE_APP(AuiApp);
