#pragma once

#include <wx/app.h>

#include <memory>

class MediaEngine;
class MySkinFrame;

// The application object: loads the main skin beside the executable and opens
// the control panel.
class AuiApp : public wxApp
{
public:
    AuiApp();
    ~AuiApp() override;

    bool OnInit() override;
    int OnExit() override;

private:
    MySkinFrame* m_frame = nullptr;   // owned by the toolkit, like every top-level window
    // Readies video calls while the panel starts.
    std::unique_ptr<MediaEngine> m_media;
};

wxDECLARE_APP(AuiApp);
