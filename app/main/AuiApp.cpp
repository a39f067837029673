#include "app/main/AuiApp.h"

#include "app/GatewayStore.h"
#include "app/MessagingBackend.h"
#include "app/ProgramLog.h"
#include "app/Startup.h"
#include "app/UserMessage.h"
#include "media/MediaEngine.h"
#include "messaging/xmpp/XmppSignIn.h"
#include "panel/SkinLoading.h"
#include "panel/MySkinFrame.h"
#include "skin/SkinDocument.h"

#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/image.h>

#include <memory>

wxIMPLEMENT_APP(AuiApp);

namespace
{

const long MainWindowStyle =
    wxDEFAULT_FRAME_STYLE | wxSIMPLE_BORDER | wxSTAY_ON_TOP | wxFRAME_NO_TASKBAR;

} // anonymous namespace

AuiApp::AuiApp() = default;
AuiApp::~AuiApp() = default;

bool AuiApp::OnInit()
{
    wxInitAllImageHandlers();
    delete wxLog::SetActiveTarget(new ProgramLog(std::make_unique<wxLogGui>(), std::make_unique<wxLogStderr>()));
    m_media = std::make_unique<MediaEngine>();

    MySkinFrameSetup setup;
    setup.skinDocument = std::make_shared<wxSkinDocument>();
    const wxString skinPath = SkinPathBesideProgram("/skinfiles/MiniVantorSkin/skin.xml");
    if ( !LoadSkinOrTellUser(*setup.skinDocument, skinPath) )
        return false;
    setup.gatewayStore = std::make_shared<GatewayStore>();

    try
    {
        wxArrayString arguments;
        for ( int i = 1; i < argc; ++i )
            arguments.Add(argv[i]);
        const std::unique_ptr<wxFileConfig> config = OpenStore();
        const MessagingBackend backend = ChooseMessagingBackend(arguments, *config, UserConfigFile());
        setup.clientFactory = MakeMessagingFactory(backend, *config, UserConfigFile(),
                                                   [store = setup.gatewayStore](const wxString& handle)
                                                   { return store->IsGateway(handle); },
                                                   [this](const wxString& gateway)
                                                   { return m_frame ? m_frame->OpenVideo(gateway) : nullptr; });
    }
    catch ( const BackendChoiceError& error )
    {
        ShowUserMessage(error.Message());
        return false;
    }

    // The panel shows itself once its connection has settled; one refused by
    // the messaging client closes itself instead, which ends the program.
    m_frame = new MySkinFrame(nullptr, wxID_ANY, setup.skinDocument->GetSkinName(),
                              wxNullImage, wxDefaultPosition, wxDefaultSize, MainWindowStyle,
                              "wxSkinFrame", setup);
    return true;
}

int AuiApp::OnExit()
{
    // Set hands back the previous global configuration object, which is then ours to delete; a
    // null one is harmless.
    delete wxConfigBase::Set(nullptr);
    // A sign-in abandoned on the way may still be inside the XMPP library.
    XmppSignIn::WaitForAbandonedAttempts(std::chrono::milliseconds(500));
    return 0;
}
