// vantor-layoutcheck: checks a layout text the way the skin engine reads it,
// for skin authors. Parses (and with --realize builds) the layout, writes
// every logged message to standard error and, with --json, the tree to
// standard output.

#include "LayoutJson.h"

#include "guibuilder/GbLayoutText.h"
#include "base/WholeFile.h"
#include "guibuilder/GuiBuilder.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace
{

const int ExitSuccess = 0;
const int ExitFailure = 1;
const int ExitUsage = 2;

const char* const s_usage =
    "usage: vantor-layoutcheck [--utf16] [--json] [--realize] [--stub NAME]...\n"
    "                          [--first-id N] [--fatal-answer yes|no] [FILE]\n"
    "Reads a layout text from FILE or standard input (UTF-8, or UTF-16LE with\n"
    "--utf16 as layout files are read) and parses it. With --realize (needs a\n"
    "display) it also builds it in a hidden frame, with a stub window for each\n"
    "--stub NAME, and answers a Yes/No message box with --fatal-answer (no).\n"
    "Logged messages go to standard error, one line each; message boxes as\n"
    "\"messagebox: CAPTION: TEXT\" with line feeds written as \\n. --json\n"
    "prints the parsed or realised tree. Exit status: 0 success, 1 failure,\n"
    "2 wrong usage.\n";

// The defaults stand for options not given. A null file means standard input; otherwise it points
// into argv and is not owned.
struct Options
{
    bool utf16 = false;
    bool json = false;
    bool realize = false;
    std::vector<wxString> stubs;
    int firstId = -1;
    int fatalAnswer = wxID_NO;
    const char* file = nullptr;
};

// Accepts a whole decimal number from -1 to INT_MAX and leaves value untouched on failure. "12"
// and "-1" pass; "12x", "-2" and an empty argument do not.
bool ParseInt(const char* text, int& value)
{
    char* end = nullptr;
    // strtol reports overflow through errno and does not clear it on success, so an old error
    // would otherwise be taken for a new one.
    errno = 0;
    const long number = std::strtol(text, &end, 10);
    if ( errno != 0 || end == text || *end != '\0' || number < -1 || number > INT_MAX )
        return false;
    value = int(number);
    return true;
}

// Returns false for wrong usage. Options may come in any order, before or after FILE, and a
// repeated --first-id or --fatal-answer overrides the earlier one, while --stub adds to a list.
bool ParseOptions(int argc, char** argv, Options& options)
{
    for ( int i = 1; i < argc; ++i )
    {
        const std::string arg = argv[i];
        // An option that needs a value but comes last fails its own test, falls through to the
        // test for a leading dash and is refused there.
        const bool hasValue = i + 1 < argc;
        if ( arg == "--utf16" )
            options.utf16 = true;
        else if ( arg == "--json" )
            options.json = true;
        else if ( arg == "--realize" )
            options.realize = true;
        else if ( arg == "--stub" && hasValue )
            options.stubs.push_back(wxString::FromUTF8(argv[++i]));
        else if ( arg == "--first-id" && hasValue )
        {
            if ( !ParseInt(argv[++i], options.firstId) )
                return false;
        }
        else if ( arg == "--fatal-answer" && hasValue )
        {
            const std::string answer = argv[++i];
            if ( answer != "yes" && answer != "no" )
                return false;
            options.fatalAnswer = answer == "yes" ? wxID_YES : wxID_NO;
        }
        else if ( arg.size() > 1 && arg[0] == '-' )
            return false;
        else if ( !options.file )
            options.file = argv[i];
        else
            return false;
    }
    return true;
}

bool ReadAll(const char* file, std::string& bytes)
{
    if ( file )
        return ReadWholeFile(wxString(file, *wxConvFileName), bytes);
    bytes.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    return !std::cin.bad();
}

// Both encodings end the text at the first NUL character, as layout files do.
bool DecodeText(const std::string& bytes, bool utf16, wxString& text)
{
    if ( utf16 )
    {
        text = wxGbLayoutTextFromUtf16LE(bytes.data(), bytes.size());
        return true;
    }
    // c_str() is terminated, so strlen stops at the first NUL or at the end of the bytes. For
    // "ab", NUL, "cd" the length is 2.
    const size_t length = std::min(bytes.size(), std::strlen(bytes.c_str()));
    text = wxString::FromUTF8(bytes.data(), length);
    // FromUTF8 gives an empty string for invalid input. An empty result is therefore an error only
    // if there were bytes to convert.
    return length == 0 || !text.empty();
}

void WriteLine(const wxString& line)
{
    std::fputs(line.utf8_string().c_str(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

// Every logged message as one line of standard error, exactly its text.
class StderrLog : public wxLog
{
protected:
    // Overriding the record step, not the text output, keeps the toolkit from adding a time stamp
    // or a prefix such as "Error:".
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&) override
    {
        // More severe levels have lower numbers, so this lets errors, warnings, messages and info
        // through and drops debug and trace output.
        if ( level <= wxLOG_Info )
            WriteLine(msg);
    }
};

// Writes every message box as one line and answers it.
class MessageBoxAnswerer : public wxModalDialogHook
{
public:
    explicit MessageBoxAnswerer(int yesNoAnswer)
        : m_yesNoAnswer(yesNoAnswer)
    {
        Register();
    }
    ~MessageBoxAnswerer() override { Unregister(); }

protected:
    int Enter(wxDialog* dialog) override
    {
        auto* box = dynamic_cast<wxMessageDialogBase*>(dialog);
        // Other modal dialogs are cancelled without a line of output.
        if ( !box )
            return wxID_CANCEL;
        wxString text = box->GetMessage();
        text.Replace("\n", "\\n");
        WriteLine("messagebox: " + box->GetTitle() + ": " + text);
        // The configured answer is for boxes with Yes and No buttons; the others are acknowledged
        // with OK.
        return (box->GetMessageDialogStyle() & wxYES_NO) ? m_yesNoAnswer : wxID_OK;
    }
    void Exit(wxDialog*) override {}

private:
    int m_yesNoAnswer;
};

void PrintJson(const nlohmann::json& tree)
{
    std::cout << tree.dump(2) << std::endl;
}

int CheckParse(const wxString& text, const Options& options)
{
    // Declared first so that it is destroyed last: the toolkit stays up until the builder below is
    // gone.
    wxInitializer initializer;
    if ( !initializer.IsOk() )
    {
        std::fputs("vantor-layoutcheck: cannot initialise the toolkit\n", stderr);
        return ExitFailure;
    }
    // SetActiveTarget hands back the previous target, which the caller must delete. The toolkit
    // takes over the new one and deletes it at cleanup.
    delete wxLog::SetActiveTarget(new StderrLog);

    wxGuiBuilder builder(text);
    if ( !builder.ParseTopSizer() )
        return ExitFailure;
    if ( options.json )
        PrintJson(ParsedTreeToJson(*builder.GetTopItem()));
    return ExitSuccess;
}

// Builds the layout in a frame that is never shown. The stubs map serves the JSON output, which
// needs to recognise the windows that were registered with the builder.
int RealizeInFrame(const wxString& text, const Options& options)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "vantor-layoutcheck");
    // Stub windows come from elsewhere, as the skin engine's skinned controls do.
    auto* stubParent = new wxFrame(nullptr, wxID_ANY, "stubs");

    wxGuiBuilder builder(text);
    std::map<wxWindow*, wxString> stubs;
    for ( const wxString& name : options.stubs )
    {
        // The option's text is both the window name and the name under which the builder knows the
        // stub.
        auto* window = new wxWindow(stubParent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, name);
        stubs[window] = name;
        builder.RegisterStub(wxGbWindowStub(name, window));
    }

    int status = ExitFailure;
    if ( builder.Realize(frame, options.firstId, false) )
    {
        // Printed before any layout pass, which would resize the spacers.
        if ( options.json )
            PrintJson(RealizedSizerToJson(*builder.GetTopSizer(), stubs));
        // From here on the frame owns the sizer and deletes it along with itself.
        frame->SetSizer(builder.GetTopSizer());
        status = ExitSuccess;
    }
    frame->Destroy();
    stubParent->Destroy();
    return status;
}

int CheckRealize(int argc, char** argv, const wxString& text, const Options& options)
{
    // The application object must be in place before wxEntryStart, which would otherwise create
    // one of its own.
    wxApp::SetInstance(new wxApp);
    // Hides the tool's own options from the toolkit, which sees just the program name.
    int toolkitArgc = 1;
    if ( argc < 1 || !wxEntryStart(toolkitArgc, argv) || !wxTheApp->CallOnInit() )
    {
        std::fputs("vantor-layoutcheck: cannot open the display (--realize needs one)\n", stderr);
        return ExitFailure;
    }
    delete wxLog::SetActiveTarget(new StderrLog);

    int status;
    {
        MessageBoxAnswerer answerer(options.fatalAnswer);
        status = RealizeInFrame(text, options);
        // Events queued while building are handled here, with the answerer still registered, so a
        // message box they raise is answered as well.
        wxTheApp->ProcessPendingEvents();
    }
    wxTheApp->OnExit();
    // Must come last, as it destroys the application object that OnExit is called on.
    wxEntryCleanup();
    return status;
}

} // anonymous namespace

int main(int argc, char** argv)
{
    Options options;
    if ( !ParseOptions(argc, argv, options) )
    {
        std::fputs(s_usage, stderr);
        return ExitUsage;
    }

    // Text is read and decoded before any toolkit start, so a bad file or encoding is reported
    // without a display.
    std::string bytes;
    if ( !ReadAll(options.file, bytes) )
    {
        std::fprintf(stderr, "vantor-layoutcheck: cannot read %s\n",
                     options.file ? options.file : "standard input");
        return ExitFailure;
    }
    wxString text;
    if ( !DecodeText(bytes, options.utf16, text) )
    {
        std::fputs("vantor-layoutcheck: the text is not valid UTF-8\n", stderr);
        return ExitFailure;
    }

    return options.realize ? CheckRealize(argc, argv, text, options) : CheckParse(text, options);
}
