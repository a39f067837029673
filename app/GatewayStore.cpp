#include "app/GatewayStore.h"

#include "app/UserMessage.h"
#include "messaging/Jid.h"

#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <wx/regex.h>

#include <memory>
#include <set>

// The user's own file under the XDG layout. The global file alone would be
// read-only (/etc), so nothing saved would ever come back.
wxString UserConfigFile()
{
    wxString dir;
    if ( !wxGetEnv("XDG_CONFIG_HOME", &dir) || !wxIsAbsolutePath(dir) )
        dir = wxFileName::GetHomeDir() + "/.config";
    return dir + "/Corvane.conf";
}

namespace
{

// What the toolkit's parser complained about in a configuration file.
struct ParserComplaints
{
    int count = 0;
    std::set<unsigned long> lines; // those complaints that named their line
};

// Collects the parser's complaints instead of letting its error box come up
// over the panel, while it lives.
class ComplaintCollector : public wxLog
{
public:
    explicit ComplaintCollector(ParserComplaints& complaints)
        : m_complaints(complaints), m_previous(wxLog::SetActiveTarget(this)) {}
    ~ComplaintCollector() override { wxLog::SetActiveTarget(m_previous); }

protected:
    void DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo&) override
    {
        if ( level > wxLOG_Warning )
            return;
        ++m_complaints.count;
        static const wxRegEx lineNumber("line ([0-9]+)");
        unsigned long line = 0;
        if ( lineNumber.Matches(text) && lineNumber.GetMatch(text, 1).ToULong(&line) )
            m_complaints.lines.insert(line);
    }

private:
    ParserComplaints& m_complaints;
    wxLog* m_previous;
};

// Once a run for each file: the store is opened again at every reload.
void TellAboutSkippedLinesOnce(const wxString& file, const ParserComplaints& complaints)
{
    static std::set<wxString> told;
    if ( complaints.count == 0 || !told.insert(file).second )
        return;
    wxString numbers;
    for ( unsigned long line : complaints.lines )
        numbers += (numbers.empty() ? "" : ", ") + wxString::Format("%lu", line);
    if ( !numbers.empty() )
        numbers = (complaints.lines.size() == 1 ? " (line " : " (lines ") + numbers + ")";
    ShowUserMessage("Some lines of the configuration file " + file + " cannot be read and were skipped"
                    + numbers + "; the rest of the file is used.");
}

} // anonymous namespace

std::unique_ptr<wxFileConfig> OpenStore()
{
    // A damaged file (a line "=value") trips an assertion inside the toolkit's
    // parser, whose dialog would stop the program; the parser reads on and
    // keeps every well-formed entry, so assertions are off while it runs.
    const wxString file = UserConfigFile();
    ParserComplaints complaints;
    std::unique_ptr<wxFileConfig> store;
    {
        ComplaintCollector collector(complaints);
        const wxAssertHandler_t assertHandler = wxSetAssertHandler(nullptr);
        store = std::make_unique<wxFileConfig>("Corvane", wxString(), file, wxString(),
                                               wxCONFIG_USE_LOCAL_FILE | wxCONFIG_USE_GLOBAL_FILE);
        wxSetAssertHandler(assertHandler);
    }
    TellAboutSkippedLinesOnce(file, complaints);
    return store;
}

namespace
{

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

wxString GatewayStore::GatewayKey(int number) const
{
    return GatewayGroupOf(m_user) + wxString::Format("/gateway%d", number);
}

bool GatewayStore::IsGateway(const wxString& handle) const
{
    const wxString key = ContactKey(handle);
    for ( const wxString& gateway : m_gateways )
    {
        if ( ContactKey(gateway) == key )
            return true;
    }
    return false;
}

void GatewayStore::Add(const wxString& handle)
{
    if ( !IsGateway(handle) )
        m_gateways.Add(handle);
}

void GatewayStore::Remove(const wxString& handle)
{
    const wxString key = ContactKey(handle);
    for ( size_t i = m_gateways.size(); i-- > 0; )
    {
        if ( ContactKey(m_gateways[i]) == key )
            m_gateways.RemoveAt(i);
    }
}

void GatewayStore::Load()
{
    m_gateways.Clear();
    const std::unique_ptr<wxFileConfig> store = OpenStore();
    for ( int number = 1; number <= static_cast<int>(StoredCount); ++number )
    {
        const wxString handle = store->Read(GatewayKey(number), wxString());
        if ( !handle.empty() )
            m_gateways.Add(handle);
    }
}

bool GatewayStore::Save() const
{
    return SaveList(m_gateways);
}

bool GatewayStore::Commit(const wxArrayString& gateways)
{
    if ( !SaveList(gateways) )
        return false;
    m_gateways = gateways;
    return true;
}

bool GatewayStore::SaveList(const wxArrayString& gateways) const
{
    // The toolkit's own messages (on Flush and again when the store goes) are
    // replaced by ours.
    wxLogNull quiet;
    const std::unique_ptr<wxFileConfig> store = OpenStore();
    for ( int number = 1; number <= static_cast<int>(StoredCount); ++number )
        store->Write(GatewayKey(number), wxString());
    for ( size_t i = 0; i < gateways.size() && i < StoredCount; ++i )
        store->Write(GatewayKey(static_cast<int>(i) + 1), gateways[i]);

    wxFileName::Mkdir(wxFileName(UserConfigFile()).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    const bool saved = store->Flush();
    if ( !saved )
        ShowUserMessage("The gateway list could not be saved in " + UserConfigFile() + "...");
    return saved;
}
