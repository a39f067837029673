#pragma once

// vantor-skincheck: reads a skin exactly as the program does and reports what
// it holds and what is wrong with it, for skin authors.

#include <wx/string.h>

#include <nlohmann/json.hpp>

#include <ostream>
#include <vector>

class wxSkinDescription;

namespace SkinCheck
{

struct Options
{
    bool json = false;
    bool strict = false;
    wxString expect;        // "", "main", "contacts" or "video"
    wxString location;
};

// Exit statuses.
enum { LOADED = 0, FAILED = 1, WRONG_USAGE = 2 };

// Parses the command line; false (with a message in error) on wrong usage.
bool ParseArguments(const std::vector<wxString>& args, Options& options, wxString& error);

// The element names a window of the program registers: "main" for the
// control panel, "contacts" for the contact window, "video" for the video
// window; empty for anything else.
std::vector<wxString> RegisteredNames(const wxString& window);

// Every file named by a description that does not open or does not decode,
// as "missing: FILE (used by NAME)", sorted; then, with an expectation, every
// registered name the skin does not describe, as "undescribed: NAME", and
// what keeps the window's frame from being styled: a description of the
// other kind of frame, as "wrong kind: NAME (needs a Frame)" or "(needs a
// SimpleFrame)", and each border piece a nine-piece frame lacks, as
// "no piece: PIECE (needed by NAME)".
std::vector<wxString> Lint(const wxSkinDescription& skin, const wxString& expect);

// Everything the description holds, with keys sorted.
nlohmann::json ToJson(const wxSkinDescription& skin);

// Runs the whole check: messages the reader logs go to err, one per line;
// the summary and lint (or the JSON) go to out. Returns the exit status.
int Run(const Options& options, std::ostream& out, std::ostream& err);

const char* Usage();

} // namespace SkinCheck
