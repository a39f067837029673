/*
 * Loads a skin description and reports on it, either as JSON or as a short summary followed by
 * findings. Run drives the process: it loads with log messages sent to the error stream, then
 * prints the tree or calls Lint. Lint collects files that cannot be used, names the expected
 * window registers but the skin does not describe, and frames of the wrong kind or with missing
 * pieces. RegisteredNames is the shared source of window names, used both to check the --expect
 * argument and to lint. The findings affect the result only in strict mode.
 */
#include "tools/skincheck/SkinCheck.h"

#include "app/SkinElementNames.h"
#include "skin/SkinDescription.h"

#include <wx/filesys.h>
#include <wx/log.h>

#include <memory>
#include <set>

namespace SkinCheck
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
    // The level is ignored, so whatever reaches this target is printed.
    void DoLogRecord(wxLogLevel, const wxString& msg, const wxLogRecordInfo&) override
    {
        m_err << Utf8(msg) << '\n';
    }

private:
    std::ostream& m_err;
};

// Makes a log target active for one scope and then puts the previous one back. It deletes neither,
// which allows a target on the stack; that target must be declared before this object so that it
// is still alive when the old one returns.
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
    // Read by position: x, y, width, height.
    return json::array({r.x, r.y, r.w, r.h});
}

const char* TitlePositionWord(wxSkinTitlePosition position)
{
    switch ( position )
    {
        case wxSKIN_TITLE_MIDDLE: return "middle";
        case wxSKIN_TITLE_RIGHT: return "right";
        // Left is also the word for a value not listed here.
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
        // Anchors without a case above are written as absolute.
        default: return "absolute";
    }
}

json Font(const wxSkinFontSpec& font)
{
    // A font the skin does not set is null, which tells it apart from one that is set with plain
    // values.
    if ( !font.set )
        return nullptr;
    // Weights other than bold and light are written as normal, so the output has three possible
    // words.
    const char* weight = font.weight == "bold" ? "bold" : font.weight == "light" ? "light" : "normal";
    return {{"face", Utf8(font.face)}, {"size", font.size}, {"weight", weight},
            {"underline", font.underline}, {"italic", font.italic}};
}

// withAnchor is true just for the close and minimize boxes of a nine-piece frame; for the others
// "relateTo" is left out.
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
    json pieces = json::object();
    // The table pairs each element name with a pointer to the member that holds its image. A piece
    // added to the table therefore appears here and in FrameFindings without further code.
    for ( const wxSkinFramePiece& piece : wxSKIN_FRAME_PIECES )
        pieces[piece.element] = Utf8(f.*piece.image);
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

// Turns a map from names to descriptions into one JSON object, calling convert for each
// description. An empty map gives {} and not null.
template <typename Map, typename Convert>
json Object(const Map& map, Convert convert)
{
    json result = json::object();
    for ( const auto& [name, info] : map )
        result[Utf8(name)] = convert(info);
    return result;
}

// Shows that the location can be opened and read from, not that its content makes sense. The
// caller owns what OpenFile returns, hence the unique_ptr.
bool Opens(const wxString& location)
{
    wxFileSystem fs;
    std::unique_ptr<wxFSFile> file(fs.OpenFile(location, wxFS_READ));
    return file && file->GetStream();
}

// One description of any of the four kinds is enough; whether it is the right kind for a window's
// frame is left to FrameFindings.
bool IsDescribed(const wxSkinDescription& skin, const wxString& name)
{
    return skin.GetSimpleFrames().count(name) || skin.GetFrames().count(name) ||
           skin.GetWidgets().count(name) || skin.GetPlacements().count(name);
}

// The frame each window registers, and whether it is a nine-piece "Frame"
// rather than a "SimpleFrame".
struct WindowFrame
{
    const char* window;
    const char* name;
    bool ninePiece;
};

// The window words must match those RegisteredNames knows, or the frame check for that window
// finds no entry and reports nothing.
const WindowFrame WindowFrames[] = {
    {"main", SkinElementNames::MainFrame, false},
    {"contacts", SkinElementNames::ContactFrame, false},
    {"video", SkinElementNames::VideoFrame, true},
};

// What leaves the expected window's frame described but unstyled: a
// description of the other kind, which the document takes first or alone, or
// a missing border piece, without which a nine-piece face is not composed.
std::vector<wxString> FrameFindings(const wxSkinDescription& skin, const wxString& expect)
{
    std::vector<wxString> findings;
    for ( const WindowFrame& frame : WindowFrames )
    {
        // A frame with no description at all is skipped, as Lint already lists it as undescribed.
        if ( expect != frame.window || !IsDescribed(skin, frame.name) )
            continue;
        const bool simple = skin.GetSimpleFrames().count(frame.name) > 0;
        const auto nine = skin.GetFrames().find(frame.name);
        // A nine-piece window fails if a SimpleFrame of that name exists, even beside a proper
        // Frame, or if there is no Frame. The other windows need just the SimpleFrame: a main
        // frame described both ways passes, a video frame described both ways does not.
        if ( frame.ninePiece ? simple || nine == skin.GetFrames().end() : !simple )
        {
            findings.push_back(wxString("wrong kind: ") + frame.name
                               + (frame.ninePiece ? " (needs a Frame)" : " (needs a SimpleFrame)"));
            // Also protects the loop below, which dereferences nine and needs it to point at an
            // entry.
            continue;
        }
        if ( !frame.ninePiece )
            continue;
        for ( const wxSkinFramePiece& piece : wxSKIN_FRAME_PIECES )
        {
            // The body alone may be left out.
            if ( piece.image != &wxSkinFrameInfo::body && (nine->second.*piece.image).empty() )
                findings.push_back(wxString("no piece: ") + piece.element + " (needed by "
                                   + frame.name + ")");
        }
    }
    return findings;
}

void PrintSummary(const wxSkinDescription& skin, std::ostream& out)
{
    const wxSkinProperties& p = skin.GetProperties();
    const wxColour t = skin.GetTransparencyColour();
    out << "skin: " << Utf8(p.name) << '\n'
        << "author: " << Utf8(p.author) << '\n'
        << "simple frames: " << skin.GetSimpleFrames().size()
        << ", frames: " << skin.GetFrames().size()
        << ", widgets: " << skin.GetWidgets().size()
        << ", placements: " << skin.GetPlacements().size() << '\n'
        << "transparency: " << int(t.Red()) << ',' << int(t.Green()) << ',' << int(t.Blue()) << '\n';
}

} // anonymous namespace

const char* Usage()
{
    return "usage: vantor-skincheck [--json] [--expect main|contacts|video] [--strict] LOCATION\n";
}

// Fills options from left to right and stops at the first mistake, with error set and the options
// before it already stored.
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
            // The size is tested first so that args[i + 1] is not read past the end. A window word
            // is valid if RegisteredNames knows it, so a new window needs no change here apart
            // from the message.
            if ( i + 1 == args.size() || RegisteredNames(args[i + 1]).empty() )
            {
                error = "--expect takes main, contacts or video";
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

// The skin element names the given window looks up, or an empty list for an unknown word. Callers
// rely on that: ParseArguments takes it as an invalid value and Lint as nothing to check.
std::vector<wxString> RegisteredNames(const wxString& window)
{
    namespace Names = SkinElementNames;
    // A button is registered under one name per state, so each of them has to be described.
    auto addButton = [](std::vector<wxString>& list, const Names::StateButton& button)
    {
        list.insert(list.end(), std::begin(button.names), std::end(button.names));
    };

    std::vector<wxString> list;
    if ( window == "contacts" )
    {
        list = {Names::ContactFrame, Names::ContactPanel};
        addButton(list, Names::ContactOk);
        addButton(list, Names::ContactCancel);
    }
    else if ( window == "main" )
    {
        list = {Names::MainFrame};
        for ( const Names::StateButton& button : Names::MainButtons )
            addButton(list, button);
    }
    else if ( window == "video" )
    {
        list = {Names::VideoFrame};
    }
    return list;
}

std::vector<wxString> Lint(const wxSkinDescription& skin, const wxString& expect)
{
    // A set sorts the lines and drops repeats: a file used twice by the same element is listed
    // once, one used by two elements twice.
    std::set<wxString> missing;
    // Silences the load errors the toolkit would log for unusable files, since each becomes a
    // finding. It lasts until the function returns.
    wxLogNull quiet;
    for ( const wxSkinNamedFile& f : skin.NamedFiles() )
    {
        const wxString location = skin.Locate(f.file);
        // An image has to load as one, so a damaged picture counts as missing too; other files
        // only have to open.
        const bool usable = f.isImage ? skin.LoadSkinImage(location).IsOk() : Opens(location);
        if ( !usable )
            missing.insert("missing: " + f.file + " (used by " + f.user + ")");
    }

    // The order is fixed: missing files, then undescribed names, then frame findings. Without a
    // known expected window, only the files are checked.
    std::vector<wxString> findings(missing.begin(), missing.end());
    for ( const wxString& name : RegisteredNames(expect) )
        if ( !IsDescribed(skin, name) )
            findings.push_back("undescribed: " + name);
    for ( const wxString& finding : FrameFindings(skin, expect) )
        findings.push_back(finding);
    return findings;
}

nlohmann::json ToJson(const wxSkinDescription& skin)
{
    const wxSkinProperties& p = skin.GetProperties();
    const wxColour& t = skin.GetTransparencyColour();
    // The numeric channels go into the array as JSON numbers, so no conversion is needed as in
    // PrintSummary.
    return {
        {"properties", {{"name", Utf8(p.name)}, {"author", Utf8(p.author)},
                        {"comment", Utf8(p.comment)}, {"screenshot", Utf8(p.screenshot)},
                        {"application", Utf8(p.application)}, {"customInfo", Utf8(p.customInfo)}}},
        {"transparency", json::array({t.Red(), t.Green(), t.Blue()})},
        {"simpleFrames", Object(skin.GetSimpleFrames(), SimpleFrame)},
        {"frames", Object(skin.GetFrames(), Frame)},
        {"widgets", Object(skin.GetWidgets(), Widget)},
        {"placements", Object(skin.GetPlacements(), Placement)},
    };
}

int Run(const Options& options, std::ostream& out, std::ostream& err)
{
    wxSkinDescription skin;
    bool loaded;
    {
        StreamLog log(err);
        ScopedLogTarget target(&log);
        loaded = skin.LoadSkin(options.location);
    }
    if ( !loaded )
        return FAILED;

    // JSON mode prints the tree alone and returns before Lint, so its output stays a single
    // document.
    if ( options.json )
    {
        out << ToJson(skin).dump(2) << '\n';
        return LOADED;
    }

    PrintSummary(skin, out);
    const std::vector<wxString> findings = Lint(skin, options.expect);
    for ( const wxString& finding : findings )
        out << Utf8(finding) << '\n';
    if ( findings.empty() )
        out << "no findings\n";
    // Findings turn a loaded skin into a failure only with --strict; otherwise they are printed
    // and the result is still LOADED.
    return options.strict && !findings.empty() ? FAILED : LOADED;
}

} // namespace SkinCheck
