#include "app/GatewayStore.h"

#include "app/UserMessage.h"

#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <memory>

wxArrayString g_gateways;
wxString g_currentUser;

namespace
{

const int StoredGatewayCount = 4;

} // anonymous namespace

// The user's own file under the XDG layout. The global file alone would be
// read-only (/etc), so nothing saved would ever come back.
wxString UserConfigFile()
{
    wxString dir;
    if ( !wxGetEnv("XDG_CONFIG_HOME", &dir) || !wxIsAbsolutePath(dir) )
        dir = wxFileName::GetHomeDir() + "/.config";
    return dir + "/Corvane.conf";
}

std::unique_ptr<wxFileConfig> OpenStore()
{
    // A damaged file (a line "=value") trips an assertion inside the toolkit's
    // parser, whose dialog would stop the program; the parser reads on and
    // keeps every well-formed entry, so assertions are off while it runs.
    const wxAssertHandler_t assertHandler = wxSetAssertHandler(nullptr);
    auto store = std::make_unique<wxFileConfig>("Corvane", wxString(), UserConfigFile(), wxString(),
                                                wxCONFIG_USE_LOCAL_FILE | wxCONFIG_USE_GLOBAL_FILE);
    wxSetAssertHandler(assertHandler);
    return store;
}

namespace
{

wxString GatewayKey(int number)
{
    return GatewayGroupOf(g_currentUser) + wxString::Format("/gateway%d", number);
}

bool MustEscape(wxUniChar c)
{
    const wxUniChar::value_type value = c.GetValue();
    return value < 0x20 || value == 0x7f || wxString("%/\\[]=#;\" ").Find(c) != wxNOT_FOUND;
}

wxString Escape(const wxString& text)
{
    wxString escaped;
    for ( const wxUniChar c : text )
    {
        if ( !MustEscape(c) )
        {
            escaped += c;
            continue;
        }
        for ( const char byte : wxString(c).utf8_string() )
            escaped += wxString::Format("%%%02X", static_cast<unsigned char>(byte));
    }
    return escaped;
}

} // anonymous namespace

wxString GatewayGroupOf(const wxString& user)
{
    wxString component = Escape(user);
    // "." and ".." would stay in or climb out of "/Controls".
    if ( component == "." || component == ".." )
        component.Replace(".", "%2E");
    return "/Controls/" + component;
}

bool IsGateway(const wxString& handle)
{
    return g_gateways.Index(handle, true) != wxNOT_FOUND;
}

void LoadGateways()
{
    g_gateways.Clear();
    const std::unique_ptr<wxFileConfig> store = OpenStore();
    for ( int number = 1; number <= StoredGatewayCount; ++number )
    {
        const wxString handle = store->Read(GatewayKey(number), wxString());
        if ( !handle.empty() )
            g_gateways.Add(handle);
    }
}

bool SaveGateways()
{
    // The toolkit's own messages (on Flush and again when the store goes) are
    // replaced by ours.
    wxLogNull quiet;
    const std::unique_ptr<wxFileConfig> store = OpenStore();
    for ( int number = 1; number <= StoredGatewayCount; ++number )
        store->Write(GatewayKey(number), wxString());
    for ( size_t i = 0; i < g_gateways.size() && i < StoredGatewayCount; ++i )
        store->Write(GatewayKey(static_cast<int>(i) + 1), g_gateways[i]);

    wxFileName::Mkdir(wxFileName(UserConfigFile()).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    const bool saved = store->Flush();
    if ( !saved )
        ShowUserMessage("The gateway list could not be saved in " + UserConfigFile() + "...");
    return saved;
}
