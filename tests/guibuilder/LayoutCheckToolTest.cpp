// vantor-layoutcheck run as skin authors run it: a child process with its
// options, standard input, output, error and exit status.

#include "LayoutTestHelpers.h"

#include "base/WholeFile.h"
#include "support/TempDir.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <wx/utils.h>

#include <sys/wait.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

using LayoutTesting::StartFlags;
using nlohmann::json;

namespace
{

// status stays -1 only when the shell itself did not exit normally. A tool killed by a signal
// shows in both numbers, because signal is derived from status: an abort gives status 134 and
// signal 6.
struct ToolRun
{
    int status = -1;            // exit status, or -1 when ended by a signal
    int signal = 0;
    std::string out;
    std::vector<std::string> errLines;
};

// Google Test builds a new fixture for each test, so a test starts with its own folder. Several
// runs inside one test share it, and a later run truncates the output and error files of the one
// before; Run therefore copies both into its result.
class LayoutCheckTool : public ::testing::Test
{
protected:
    // Runs the tool with the arguments (already quoted for the shell) and the
    // given bytes on standard input.
    ToolRun Run(const std::string& arguments, const std::string& input, bool withDisplay = false)
    {
        // The input reaches the tool through a file and a redirection, so quotes, NUL bytes and
        // invalid UTF-8 in it stay out of the shell's command line. Without withDisplay the
        // command drops both display variables, which makes a test independent of the desktop it
        // is started from.
        const wxString in = m_dir.Write("in", input);
        // Sanitizer builds: keep the leak checker's statistics off the tool's error output.
        const std::string command =
            std::string("env ") + (withDisplay ? "" : "-u DISPLAY -u WAYLAND_DISPLAY ") +
            "LSAN_OPTIONS=\"$LSAN_OPTIONS:print_suppressions=0\" " + VANTOR_LAYOUTCHECK +
            " " + arguments + " < '" + in.utf8_string() + "' > '" + m_dir.File("out").utf8_string() +
            "' 2> '" + m_dir.File("err").utf8_string() + "'";
        // std::system waits for the child, so both output files are complete on return. The value
        // is a wait status, not an exit code, and has to go through the macros below.
        const int raw = std::system(command.c_str());

        ToolRun run;
        if ( WIFEXITED(raw) )
            run.status = WEXITSTATUS(raw);
        // The shell reports a child killed by a signal as 128 + the signal.
        if ( run.status > 128 )
            run.signal = run.status - 128;
        run.out = Read("out");
        // Splitting by getline yields no element for an empty stream, so an empty errLines means
        // that nothing was written to the error output. A last line without a newline still
        // counts.
        std::istringstream err(Read("err"));
        for ( std::string line; std::getline(err, line); )
            run.errLines.push_back(line);
        return run;
    }

    // Returns the bytes undecoded, which lets the tests compare UTF-8 output byte for byte.
    std::string Read(const char* name) const
    {
        std::string bytes;
        ReadWholeFile(m_dir.File(name), bytes);
        return bytes;
    }

    TestingSupport::TempDir m_dir;
};

// Writes the low byte of each code unit first and adds no byte-order mark: U+00E9 becomes E9 00. A
// test that wants a mark puts U+FEFF into the text itself.
std::string Utf16le(const std::u16string& text)
{
    std::string bytes;
    for ( char16_t unit : text )
    {
        bytes += char(unit & 0xFF);
        bytes += char(unit >> 8);
    }
    return bytes;
}

// at() throws on a missing key or index, so a wrong tree fails the test instead of reading out of
// range. The reference points into the argument: a tree parsed inside an expression is gone when
// that expression ends.
const json& Child(const json& sizer, size_t index)
{
    return sizer.at("children").at(index);
}

} // anonymous namespace

// The input is a valid layout, so status 2 can come from the arguments alone. It differs from
// status 1, which the tests below expect for texts that cannot be read or parsed.
TEST_F(LayoutCheckTool, WrongUsageExitsWithTwo)
{
    for ( const char* arguments : { "--bogus", "--fatal-answer maybe", "--first-id x", "--first-id -2",
                                    "a b", "--stub" } )
    {
        const ToolRun run = Run(arguments, "V{}");
        EXPECT_EQ(run.status, 2) << arguments;
        ASSERT_FALSE(run.errLines.empty()) << arguments;
        // rfind with start position 0 can match at the very beginning only, which makes it a
        // prefix test.
        EXPECT_EQ(run.errLines[0].rfind("usage: vantor-layoutcheck", 0), 0u) << arguments;
    }
}

// Run removes the display variables here, so success also shows that printing the parsed tree
// needs no window system.
TEST_F(LayoutCheckTool, PrintsTheParsedTreeWithoutADisplay)
{
    const ToolRun run = Run("--json", "V{ 'Name:' [-'default'-]+,1 H{ ['OK'] [_CANCEL_] }.10a> "
                                      "F(0,2 c1,1){} %s,2 T{ #=V{}:pg }:nb <spc:4,2> $play }");
    ASSERT_EQ(run.status, 0);
    EXPECT_TRUE(run.errLines.empty());
    const json tree = json::parse(run.out);

    EXPECT_EQ(tree["type"], "sizer");
    EXPECT_EQ(tree["kind"], 1);
    EXPECT_EQ(tree["flags"], StartFlags);
    EXPECT_EQ(tree["proportion"], 2) << "the directive also sets the body's own flags";
    // The three numbers are proportion, flags and border. "%s,2" raises the proportion of the
    // sizer set from 0 to 2 and leaves the window set as it was.
    EXPECT_EQ(tree["sizerDefaults"], json::array({2, StartFlags, 5}));
    EXPECT_EQ(tree["windowDefaults"], json::array({0, StartFlags, 5}));
    ASSERT_EQ(tree["children"].size(), 7u);

    // The whole object is compared, so an added or dropped key fails too. Flags 241 are wxALL
    // (240) plus wxCENTRE (1), and sizerDefaults still start with 0 because this item stands
    // before "%s,2".
    EXPECT_EQ(Child(tree, 0), json::parse(R"({"type":"window","kind":9,"label":"","text":"Name:",
        "proportion":0,"flags":241,"border":5,"substitute":0,"id":-1,"value":false,"multiLine":false,
        "spacer":[5,5],"windowDefaults":[0,241,5],"sizerDefaults":[0,241,5],"childSizer":null,"pages":[]})"));
    EXPECT_EQ(Child(tree, 1)["flags"], StartFlags | wxEXPAND);
    EXPECT_EQ(Child(tree, 1)["proportion"], 1);
    EXPECT_EQ(Child(tree, 2)["border"], 10);
    EXPECT_EQ(Child(Child(tree, 2), 1)["id"], 5101);
    // "c1,1" names column index 1, counted from 0, with proportion 1; the 2 in "0,2" is the column
    // count.
    EXPECT_EQ(Child(tree, 3)["growables"], json::parse(R"([{"isColumn":true,"index":1,"proportion":1}])"));
    EXPECT_EQ(Child(tree, 3)["cols"], 2);

    const json& notebook = Child(tree, 4);
    EXPECT_EQ(notebook["kind"], 2);
    EXPECT_EQ(notebook["label"], "nb");
    // The notebook follows "%s,2" and so carries the changed sizer set, unlike the first child.
    EXPECT_EQ(notebook["sizerDefaults"], json::array({2, StartFlags, 5}));
    ASSERT_EQ(notebook["pages"].size(), 1u);
    // The page has no quoted title, so it is named after its place, counted from 1.
    EXPECT_EQ(notebook["pages"][0]["text"], "Tab 1");
    EXPECT_EQ(notebook["pages"][0]["childSizer"]["type"], "sizer");
    EXPECT_EQ(Child(tree, 5)["spacer"], json::array({4, 2}));
    // A substitute name is turned into the sum of its character codes: p 112 + l 108 + a 97 + y
    // 121 = 438.
    EXPECT_EQ(Child(tree, 6)["substitute"], 438);
}

// A layout that does not parse gives status 1 and leaves standard output empty even with --json,
// so a reader of the output gets no partial tree. The messages run from the innermost element
// outward.
TEST_F(LayoutCheckTool, ReportsEveryMessageOnItsOwnLine)
{
    const ToolRun run = Run("--json", "V{ 'a'.x }");
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.out.empty());
    EXPECT_EQ(run.errLines, (std::vector<std::string>{
        "At Row 1, Col 8 (Pos 7) - Missing border flags!",
        "At Row 1, Col 4 (Pos 3) - Unable to parse window item",
        "At Row 1, Col 3 (Pos 2) - Error parsing sizer contents",
        "At Row 1, Col 1 (Pos 0) - Unknown type of sizer found!",
        "At Row 1, Col 1 (Pos 0) - Error parsing the top sizer",
    }));
}

TEST_F(LayoutCheckTool, ReadsFilesInEitherEncoding)
{
    // UTF-16LE as layout files are read: the text ends at the first NUL.
    const wxString file = m_dir.Write("layout.gb", Utf16le(u"V{ 'caf\u00E9' }") + std::string(2, '\0') + "junk");
    // Standard input is empty, and an empty text does not parse, so success shows that the named
    // file was read. The two zero bytes form one UTF-16 zero unit, and the junk after it is
    // dropped.
    ToolRun run = Run("--utf16 --json '" + file.utf8_string() + "'", "");
    ASSERT_EQ(run.status, 0) << ::testing::PrintToString(run.errLines);
    EXPECT_EQ(Child(json::parse(run.out), 0)["text"], "caf\xC3\xA9");

    // A byte-order mark stays in the text, where it is no blank.
    run = Run("--utf16", Utf16le(u"\uFEFFV{}"));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errLines.front(), "At Row 1, Col 1 (Pos 0) - Unknown type of sizer found!");

    // Without --utf16 the input is taken as UTF-8.
    run = Run("--json", "V{ 'caf\xC3\xA9' }");
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(Child(json::parse(run.out), 0)["text"], "caf\xC3\xA9");

    run = Run("", "V{ '\xFF' }");
    EXPECT_EQ(run.status, 1);
    // FF cannot occur in UTF-8. The single line shows that the text is refused before parsing, as
    // no parse message follows.
    EXPECT_EQ(run.errLines, (std::vector<std::string>{"vantor-layoutcheck: the text is not valid UTF-8"}));

    // A file that is not there and a folder are both unreadable, not empty texts.
    for ( const char* unreadable : {"missing", ""} )
    {
        run = Run("'" + m_dir.File(unreadable).utf8_string() + "'", "");
        EXPECT_EQ(run.status, 1) << unreadable;
        // Exactly one line is expected: had the path been taken as an empty text, the chain of
        // parse messages would appear instead.
        ASSERT_EQ(run.errLines.size(), 1u) << unreadable;
        EXPECT_NE(run.errLines[0].find("cannot read"), std::string::npos) << unreadable;
    }
}

// Realizing creates real windows, hence the display. --stub supplies the window for $play, and the
// printed tree describes sizers and windows rather than parsed items.
TEST_F(LayoutCheckTool, PrintsTheRealisedTree)
{
    const ToolRun run = Run("--realize --json --stub play --first-id 100",
                            "V{ $play+ H'Box'{ [x]'On' [=='a'==] } F(0,2 c1,1){ 'a' 'b' } "
                            "T{ #'P'=V{ (*) ( ) } } <spc:3,4> }", true);
    ASSERT_EQ(run.status, 0) << ::testing::PrintToString(run.errLines);
    EXPECT_TRUE(run.errLines.empty());
    const json tree = json::parse(run.out);
    EXPECT_EQ(tree["sizer"], "wxBoxSizer");
    EXPECT_EQ(tree["orientation"], wxVERTICAL);
    const json& items = tree["items"];
    ASSERT_EQ(items.size(), 5u);

    EXPECT_EQ(items[0]["window"]["stub"], "play");
    // A stub takes no id from the counter, so the count starts at the checkbox in the box.
    EXPECT_FALSE(items[0]["window"].contains("id"));
    EXPECT_EQ(items[0]["flag"], StartFlags | wxEXPAND);

    const json& box = items[1]["sizer"];
    EXPECT_EQ(box["sizer"], "wxStaticBoxSizer");
    EXPECT_EQ(box["label"], "Box");
    EXPECT_EQ(box["orientation"], wxHORIZONTAL);
    EXPECT_EQ(box["items"][0]["window"]["class"], "wxCheckBox");
    EXPECT_EQ(box["items"][0]["window"]["value"], true);
    EXPECT_EQ(box["items"][0]["window"]["id"], 100);
    EXPECT_EQ(box["items"][1]["window"]["multiLine"], true);
    EXPECT_EQ(box["items"][1]["window"]["id"], 101);

    const json& grid = items[2]["sizer"];
    EXPECT_EQ(grid["sizer"], "wxFlexGridSizer");
    EXPECT_EQ(grid["cols"], 2);
    // "c1,1" marks column 1 as growable; no row is named, so that list is present but empty.
    EXPECT_EQ(grid["growableCols"], json::array({1}));
    EXPECT_EQ(grid["growableRows"], json::array());

    const json& notebook = items[3]["window"];
    EXPECT_EQ(notebook["class"], "wxNotebook");
    // Ids are handed out in layout order from --first-id: checkbox 100, text control 101, the
    // grid's two texts 102 and 103, then the notebook.
    EXPECT_EQ(notebook["id"], 104);
    ASSERT_EQ(notebook["pages"].size(), 1u);
    EXPECT_EQ(notebook["pages"][0]["title"], "P");
    const json& page = notebook["pages"][0]["window"];
    const long panelStyle = wxTAB_TRAVERSAL | wxNO_BORDER;
    // The mask checks that both bits are set and lets other style bits pass.
    EXPECT_EQ(page["style"].get<long>() & panelStyle, panelStyle);
    EXPECT_EQ(page["sizer"]["items"][0]["window"]["class"], "wxRadioButton");
    EXPECT_EQ(page["sizer"]["items"][0]["window"]["value"], true);
    EXPECT_EQ(page["sizer"]["items"][1]["window"]["value"], false);
    EXPECT_EQ(items[4]["spacer"], json::array({3, 4}));
}

// The label "name" sits on a sizer and "gone" appears nowhere in the layout, so neither registered
// window pointer can be set. Both runs show the same box and differ only in the answer.
TEST_F(LayoutCheckTool, TheFatalBoxAnsweredNoGoesOnAndYesEndsTheProcess)
{
    const char* const layout = "V{ 'x' V{}:name }";
    // The box is one line of error output: its inner line break is written as a backslash and an
    // n, so errLines holds it in one element.
    const std::string box = "messagebox: Fatal errors!: Not all window pointers can be assigned! The program "
                            "will most likely become unstable if you continue.Would you like to abort the "
                            "application?Registered label 'name' did not reference any control!\\n"
                            "Registered label 'gone' did not reference any control!";

    ToolRun run = Run("--realize --json --stub name --stub gone --fatal-answer no", layout, true);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errLines, std::vector<std::string>{box});
    EXPECT_FALSE(run.out.empty());

    run = Run("--realize --json --stub name --stub gone --fatal-answer yes", layout, true);
    // The shell turns the abort into 128 + SIGABRT, which Run splits again. Only the first error
    // line is compared, so further output during the abort does not matter.
    EXPECT_EQ(run.signal, SIGABRT) << "status " << run.status;
    ASSERT_FALSE(run.errLines.empty());
    EXPECT_EQ(run.errLines[0], box);
    EXPECT_TRUE(run.out.empty()) << "the process ended before printing the tree";
}

TEST_F(LayoutCheckTool, RealizingNeedsADisplay)
{
    // withDisplay keeps its default of false. The layout itself is valid, so the failure comes
    // from realizing it.
    const ToolRun run = Run("--realize", "V{ 'x' }");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errLines.back().find("cannot open the display"), std::string::npos);
}
