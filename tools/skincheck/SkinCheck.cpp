#include "tools/skincheck/SkinCheck.h"

#include "app/SkinElementNames.h"
#include "skin/SkinDocument.h"

#include <wx/filesys.h>
#include <wx/log.h>

#include <algorithm>
#include <memory>
#include <set>

namespace skincheck
{

namespace
{

using nlohmann::json;

std::string Utf8(const wxString& text)
{
    return text.utf8_string();
}

// Prints every logged message, exactly its text, one per line.
class StreamLog : public wxLog
{
public:
    explicit StreamLog(std::ostream& err) : m_err(err) {}

protected:
    void DoLogRecord(wxLogLevel, const wxString& msg, const wxLogRecordInfo&) override
    {
        m_err << Utf8(msg) << '\n';
    }

private:
    std::ostream& m_err;
};

class ScopedLogTarget
{
public:
    explicit ScopedLogTarget(wxLog* target) : m_previous(wxLog::SetActiveTarget(target)) {}
    ~ScopedLogTarget() { wxLog::SetActiveTarget(m_previous); }

private:
    wxLog* m_previous;
};

json Rect(const wxSkinRect& r)
{
    return json::array({r.x, r.y, r.w, r.h});
}

const char* TitlePositionWord(wxSkinTitlePosition position)
{
    switch ( position )
    {
        case wxSKIN_TITLE_MIDDLE: return "middle";
        case wxSKIN_TITLE_RIGHT: return "right";
        default: return "left";
    }
}

const char* AnchorWord(wxSkinBoxAnchor anchor)
{
    switch ( anchor )
    {
        case wxSKIN_ANCHOR_TOP: return "top";
        case wxSKIN_ANCHOR_TOP_LEFT: return "top_left";
        case wxSKIN_ANCHOR_TOP_RIGHT: return "top_right";
        default: return "absolute";
    }
}

json Font(const wxSkinFontSpec& font)
{
    if ( !font.set )
        return nullptr;
    const char* weight = font.weight == "bold" ? "bold" : font.weight == "light" ? "light" : "normal";
    return {{"face", Utf8(font.face)}, {"size", font.size}, {"weight", weight},
            {"underline", font.underline}, {"italic", font.italic}};
}

json Box(const wxSkinBoxInfo& box, bool withAnchor)
{
    json result = {{"measure", Rect(box.measure)}, {"normal", Utf8(box.normal)},
                   {"over", Utf8(box.over)}, {"pressed", Utf8(box.pressed)}};
    if ( withAnchor )
        result["relateTo"] = AnchorWord(box.anchor);
    return result;
}

json SimpleFrame(const wxSkinSimpleFrameInfo& f)
{
    return {{"skin", Utf8(f.skin)}, {"layout", Utf8(f.layout)}, {"movable", f.movable},
            {"closeBox", Box(f.closeBox, false)}, {"minimizeBox", Box(f.minimizeBox, false)},
            {"maximizeBox", Box(f.maximizeBox, false)}, {"titleBar", Rect(f.titleBar)},
            {"clientArea", Rect(f.clientArea)},
            {"titlePosition", TitlePositionWord(f.titlePosition)}, {"titleFont", Font(f.titleFont)}};
}

json Frame(const wxSkinFrameInfo& f)
{
    const json pieces = {{"top", Utf8(f.top)}, {"top_left", Utf8(f.topLeft)},
                         {"top_right", Utf8(f.topRight)}, {"bottom", Utf8(f.bottom)},
                         {"bottom_left", Utf8(f.bottomLeft)}, {"bottom_right", Utf8(f.bottomRight)},
                         {"left", Utf8(f.left)}, {"right", Utf8(f.right)}, {"body", Utf8(f.body)}};
    return {{"layout", Utf8(f.layout)}, {"movable", f.movable}, {"pieces", pieces},
            {"closeBox", Box(f.closeBox, true)}, {"minimizeBox", Box(f.minimizeBox, true)},
            {"maximizeBox", Box(f.maximizeBox, false)}, {"titleBarHeight", f.titleBarHeight},
            {"titlePosition", TitlePositionWord(f.titlePosition)}, {"titleFont", Font(f.titleFont)}};
}

json Widget(const wxSkinWidgetInfo& w)
{
    return {{"kind", w.kind}, {"shown", w.shown}, {"x", w.x}, {"y", w.y}, {"w", w.w}, {"h", w.h},
            {"normal", Utf8(w.normal)}, {"state", Utf8(w.state)}, {"over", Utf8(w.over)},
            {"disabled", Utf8(w.disabled)}};
}

json Placement(const wxSkinPlacementInfo& p)
{
    return {{"x", p.x}, {"y", p.y}, {"w", p.w}, {"h", p.h}, {"shown", p.shown}};
}

template <typename Map, typename Convert>
json Object(const Map& map, Convert convert)
{
    json result = json::object();
    for ( const auto& [name, info] : map )
        result[Utf8(name)] = convert(info);
    return result;
}

// The files a description names, with the description's name.
struct NamedFile
{
    wxString file;
    wxString user;
    bool isImage;
};

void AddBoxFiles(std::vector<NamedFile>& files, const wxSkinBoxInfo& box, const wxString& user)
{
    for ( const wxString* file : {&box.normal, &box.over, &box.pressed} )
        files.push_back({*file, user, true});
}

std::vector<NamedFile> NamedFiles(const wxSkinDocument& document)
{
    std::vector<NamedFile> files;
    for ( const auto& [name, f] : document.GetSimpleFrames() )
    {
        files.push_back({f.skin, name, true});
        files.push_back({f.layout, name, false});
        for ( const wxSkinBoxInfo* box : {&f.closeBox, &f.minimizeBox, &f.maximizeBox} )
            AddBoxFiles(files, *box, name);
    }
    for ( const auto& [name, f] : document.GetFrames() )
    {
        for ( const wxString* piece : {&f.top, &f.topLeft, &f.topRight, &f.bottom, &f.bottomLeft,
                                       &f.bottomRight, &f.left, &f.right, &f.body} )
            files.push_back({*piece, name, true});
        files.push_back({f.layout, name, false});
        for ( const wxSkinBoxInfo* box : {&f.closeBox, &f.minimizeBox, &f.maximizeBox} )
            AddBoxFiles(files, *box, name);
    }
    for ( const auto& [name, w] : document.GetWidgets() )
        for ( const wxString* image : {&w.normal, &w.state, &w.over, &w.disabled} )
            files.push_back({*image, name, true});
    files.erase(std::remove_if(files.begin(), files.end(),
                               [](const NamedFile& f) { return f.file.empty(); }),
                files.end());
    return files;
}

bool Opens(const wxString& location)
{
    wxFileSystem fs;
    std::unique_ptr<wxFSFile> file(fs.OpenFile(location, wxFS_READ));
    return file && file->GetStream();
}

bool IsDescribed(const wxSkinDocument& document, const wxString& name)
{
    return document.GetSimpleFrames().count(name) || document.GetFrames().count(name) ||
           document.GetWidgets().count(name) || document.GetPlacements().count(name);
}

void PrintSummary(const wxSkinDocument& document, std::ostream& out)
{
    const wxSkinProperties& p = document.GetProperties();
    const wxColour t = document.GetTransparencyColour();
    out << "skin: " << Utf8(p.name) << '\n'
        << "author: " << Utf8(p.author) << '\n'
        << "simple frames: " << document.GetSimpleFrames().size()
        << ", frames: " << document.GetFrames().size()
        << ", widgets: " << document.GetWidgets().size()
        << ", placements: " << document.GetPlacements().size() << '\n'
        << "transparency: " << int(t.Red()) << ',' << int(t.Green()) << ',' << int(t.Blue()) << '\n';
}

} // anonymous namespace

const char* Usage()
{
    return "usage: vantor-skincheck [--json] [--expect main|contacts] [--strict] LOCATION\n";
}

bool ParseArguments(const std::vector<wxString>& args, Options& options, wxString& error)
{
    for ( size_t i = 0; i < args.size(); ++i )
    {
        const wxString& arg = args[i];
        if ( arg == "--json" )
            options.json = true;
        else if ( arg == "--strict" )
            options.strict = true;
        else if ( arg == "--expect" )
        {
            if ( i + 1 == args.size() || RegisteredNames(args[i + 1]).empty() )
            {
                error = "--expect takes main or contacts";
                return false;
            }
            options.expect = args[++i];
        }
        else if ( arg.StartsWith("-") && arg != "-" )
        {
            error = "unknown option " + arg;
            return false;
        }
        else if ( !options.location.empty() )
        {
            error = "only one LOCATION";
            return false;
        }
        else
            options.location = arg;
    }
    if ( options.location.empty() )
        error = "LOCATION is missing";
    return !options.location.empty();
}

std::vector<wxString> RegisteredNames(const wxString& window)
{
    namespace names = SkinElementNames;
    auto addButton = [](std::vector<wxString>& list, const names::StateButton& button)
    {
        list.insert(list.end(), std::begin(button.names), std::end(button.names));
    };

    std::vector<wxString> list;
    if ( window == "contacts" )
    {
        list = {names::ContactFrame, names::ContactPanel};
        addButton(list, names::ContactOk);
        addButton(list, names::ContactCancel);
    }
    else if ( window == "main" )
    {
        list = {names::MainFrame};
        for ( const names::StateButton& button : names::MainButtons )
            addButton(list, button);
    }
    return list;
}

std::vector<wxString> Lint(const wxSkinDocument& document, const wxString& expect)
{
    std::set<wxString> missing;
    wxLogNull quiet;
    for ( const NamedFile& f : NamedFiles(document) )
    {
        const wxString location = document.Locate(f.file);
        const bool usable = f.isImage ? document.LoadSkinImage(location).IsOk() : Opens(location);
        if ( !usable )
            missing.insert("missing: " + f.file + " (used by " + f.user + ")");
    }

    std::vector<wxString> findings(missing.begin(), missing.end());
    for ( const wxString& name : RegisteredNames(expect) )
        if ( !IsDescribed(document, name) )
            findings.push_back("undescribed: " + name);
    return findings;
}

nlohmann::json ToJson(const wxSkinDocument& document)
{
    const wxSkinProperties& p = document.GetProperties();
    const wxColour t = document.GetTransparencyColour();
    return {
        {"properties", {{"name", Utf8(p.name)}, {"author", Utf8(p.author)},
                        {"comment", Utf8(p.comment)}, {"screenshot", Utf8(p.screenshot)},
                        {"application", Utf8(p.application)}, {"customInfo", Utf8(p.customInfo)}}},
        {"transparency", json::array({t.Red(), t.Green(), t.Blue()})},
        {"simpleFrames", Object(document.GetSimpleFrames(), SimpleFrame)},
        {"frames", Object(document.GetFrames(), Frame)},
        {"widgets", Object(document.GetWidgets(), Widget)},
        {"placements", Object(document.GetPlacements(), Placement)},
    };
}

int Run(const Options& options, std::ostream& out, std::ostream& err)
{
    wxSkinDocument document;
    bool loaded;
    {
        StreamLog log(err);
        ScopedLogTarget target(&log);
        loaded = document.LoadSkin(options.location);
    }
    if ( !loaded )
        return FAILED;

    if ( options.json )
    {
        out << ToJson(document).dump(2) << '\n';
        return LOADED;
    }

    PrintSummary(document, out);
    const std::vector<wxString> findings = Lint(document, options.expect);
    for ( const wxString& finding : findings )
        out << Utf8(finding) << '\n';
    if ( findings.empty() )
        out << "no findings\n";
    return options.strict && !findings.empty() ? FAILED : LOADED;
}

} // namespace skincheck
