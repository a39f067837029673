// vantor-skincheck: what skin authors see for good skins, broken skins and
// skins that miss what the program's windows need.

#include <gtest/gtest.h>

#include "support/Pictures.h"
#include "support/TempDir.h"
#include "tools/skincheck/SkinCheck.h"

#include <wx/image.h>

#include <sstream>

using namespace TestingSupport;
using nlohmann::json;

namespace
{

std::string Png(int w, int h)
{
    return PngBytes(wxImage(w, h));
}

struct Result
{
    int status;
    std::string out;
    std::string err;
};

// Runs the checker inside the test process, with string streams in place of the console. Arguments
// that fail to parse never reach Run, and the parser's message becomes err.
Result Check(const std::vector<wxString>& args)
{
    SkinCheck::Options options;
    wxString error;
    if ( !SkinCheck::ParseArguments(args, options, error) )
        return {SkinCheck::WRONG_USAGE, "", error.utf8_string()};
    std::ostringstream out, err;
    const int status = SkinCheck::Run(options, out, err);
    return {status, out.str(), err.str()};
}

// The flaws are deliberate: a second button_ok, a font weight that falls back to "normal", a
// measure with two numbers instead of four, and files that no test writes, such as gone.png. In a
// raw string the comment's \n stays a backslash and an n; the JSON test expects a line break
// there.
const char* const SKIN = R"(<skin name="Checked" comment="a\nb">
  <SimpleFrame name="popup" skin="frame.png" guibuilder="missing.layout">
    <closebox measure="1,2" normal="box.png" over="gone.png"/>
    <titlefont name="Sans" size="8" weight="heavy"/>
  </SimpleFrame>
  <Frame name="nine"><closebox measure="3,4" relate_to="top_right"/><top skin="box.png"/></Frame>
  <Buttons><button_ok normal="box.png" pressed="notimage.png" pos="5"/><button_ok normal="x"/></Buttons>
  <Widgets><label_panel size="276,370"/></Widgets>
  <Transparency red="1" green="2" blue="3"/>
</skin>)";

} // anonymous namespace

TEST(SkinCheck, JsonHoldsEveryDescriptionWithFileNamesAsWritten)
{
    TempDir dir;
    dir.Write("frame.png", Png(10, 10));
    // Only frame.png and the skin exist in the folder. The load succeeds all the same, and the
    // names of the absent pictures still reach the JSON.
    const Result r = Check({"--json", dir.Write("skin.xml", SKIN)});
    ASSERT_EQ(SkinCheck::LOADED, r.status);
    // The second button_ok is refused with a message but doesn't fail the load. The first one
    // stays, which is why x is 5 and state is notimage.png below.
    EXPECT_EQ("Group Buttons: Label \"button_ok\" allready in use\n", r.err);

    const json doc = json::parse(r.out);
    EXPECT_EQ("a\nb", doc["properties"]["comment"]);
    EXPECT_EQ(json::array({1, 2, 3}), doc["transparency"]);

    const json& popup = doc["simpleFrames"]["popup"];
    EXPECT_EQ("frame.png", popup["skin"]);
    // The two numbers of measure="1,2" become x and y; width and height are filled with 0.
    EXPECT_EQ(json::array({1, 2, 0, 0}), popup["closeBox"]["measure"]);
    // A simple frame's box without relate_to has no such key, while a nine-piece frame shows the
    // default: nine describes no minimizebox and still gives "absolute".
    EXPECT_FALSE(popup["closeBox"].contains("relateTo"));
    EXPECT_EQ("normal", popup["titleFont"]["weight"]);
    EXPECT_EQ("left", popup["titlePosition"]);

    const json& nine = doc["frames"]["nine"];
    EXPECT_EQ("top_right", nine["closeBox"]["relateTo"]);
    EXPECT_EQ("absolute", nine["minimizeBox"]["relateTo"]);
    EXPECT_EQ("box.png", nine["pieces"]["top"]);
    // No titlefont is described, so the value is null. The key itself must be there: operator[] on
    // a const json may not be given an absent key.
    EXPECT_TRUE(nine["titleFont"].is_null());

    // pos="5" has one number: it becomes x, and y is 0.
    EXPECT_EQ(5, doc["widgets"]["button_ok"]["x"]);
    EXPECT_EQ(0, doc["widgets"]["button_ok"]["y"]);
    EXPECT_EQ("notimage.png", doc["widgets"]["button_ok"]["state"]);
    EXPECT_EQ(370, doc["placements"]["label_panel"]["h"]);

    // Keys come sorted, so the output is the same from run to run.
    EXPECT_LT(r.out.find("\"frames\""), r.out.find("\"placements\""));
    EXPECT_LT(r.out.find("\"placements\""), r.out.find("\"properties\""));
}

TEST(SkinCheck, LintNamesEveryUnusableFileAndWhatTheWindowMisses)
{
    TempDir dir;
    dir.Write("frame.png", Png(10, 10));
    dir.Write("box.png", Png(3, 3));
    // This file exists but can't be read as a picture; the lint must call it missing just like an
    // absent one.
    dir.Write("notimage.png", "plain text");
    const wxString skin = dir.Write("skin.xml", SKIN);

    const Result lenient = Check({"--expect", "contacts", skin});
    EXPECT_EQ(SkinCheck::LOADED, lenient.status);
    for ( const char* finding : {
              "missing: gone.png (used by popup)\n",
              "missing: missing.layout (used by popup)\n",
              "missing: notimage.png (used by button_ok)\n",
              "undescribed: button_ok_dummy1\n",
              "undescribed: button_cancel_dummy2\n"} )
        EXPECT_NE(std::string::npos, lenient.out.find(finding)) << finding;
    // The line end in the last entry is needed: without it the text would also match the expected
    // "undescribed: button_ok_dummy1".
    for ( const char* fine : {"frame.png", "box.png", "undescribed: popup", "undescribed: label_panel",
                              "undescribed: button_ok\n"} )
        EXPECT_EQ(std::string::npos, lenient.out.find(fine)) << fine;

    // There is no --expect here: the unusable files alone are enough to fail a strict run.
    EXPECT_EQ(SkinCheck::FAILED, Check({"--strict", skin}).status);
}

TEST(SkinCheck, WindowFramesOfTheWrongKindOrWithoutTheirPiecesAreFindings)
{
    const std::string allPieces = R"(<top skin="p.png"/><top_left skin="p.png"/>
        <top_right skin="p.png"/><bottom skin="p.png"/><bottom_left skin="p.png"/>
        <bottom_right skin="p.png"/><left skin="p.png"/><right skin="p.png"/>)";
    const std::string simpleVideo = R"(<SimpleFrame name="VideoFrame" skin="p.png"/>)";
    const std::string nineVideo = R"(<Frame name="VideoFrame">)" + allPieces + "</Frame>";
    const struct
    {
        const char* expect;
        std::string frames;
        std::vector<std::string> findings;  // those that name the window's frame
    } cases[] = {
        {"video", nineVideo, {}},
        // Without a body the face is composed all the same.
        {"video", R"(<Frame name="VideoFrame"><top skin="p.png"/><body skin="p.png"/></Frame>)",
         {"no piece: top_left (needed by VideoFrame)", "no piece: top_right (needed by VideoFrame)",
          "no piece: bottom (needed by VideoFrame)", "no piece: bottom_left (needed by VideoFrame)",
          "no piece: bottom_right (needed by VideoFrame)", "no piece: left (needed by VideoFrame)",
          "no piece: right (needed by VideoFrame)"}},
        {"video", simpleVideo, {"wrong kind: VideoFrame (needs a Frame)"}},
        // The simple frame is taken first: the nine pieces are never used.
        {"video", simpleVideo + nineVideo, {"wrong kind: VideoFrame (needs a Frame)"}},
        {"video", R"(<Widgets><VideoFrame size="10,10"/></Widgets>)",
         {"wrong kind: VideoFrame (needs a Frame)"}},
        {"video", "", {"undescribed: VideoFrame"}},
        {"contacts", R"(<Frame name="popup">)" + allPieces + "</Frame>",
         {"wrong kind: popup (needs a SimpleFrame)"}},
        {"main", R"(<SimpleFrame name="PlayerFrame" skin="p.png"/>)", {}},
    };
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.frames);
        TempDir dir;
        dir.Write("p.png", Png(4, 4));
        const Result r = Check({"--expect", c.expect,
                                dir.Write("skin.xml", "<skin>" + c.frames + "</skin>")});
        ASSERT_EQ(SkinCheck::LOADED, r.status) << r.err;
        // The test relies on the window's frame being the first registered name, such as
        // VideoFrame for "video".
        const std::string frame = SkinCheck::RegisteredNames(c.expect).front().utf8_string();
        std::vector<std::string> findings;
        std::istringstream lines(r.out);
        // These small skins leave other names of the window undescribed, so lines without the
        // frame's name are dropped before the comparison.
        for ( std::string line; std::getline(lines, line); )
            if ( line.find(frame) != std::string::npos )
                findings.push_back(line);
        // Number and order count too. The second case describes only top of the eight outer
        // pieces, so exactly seven lines must come, in the order listed.
        EXPECT_EQ(c.findings, findings);
    }
}

TEST(SkinCheck, BrokenSkinsFailWithTheDocumentsMessages)
{
    TempDir dir;
    const Result absent = Check({dir.File("nothing/skin.xml")});
    EXPECT_EQ(SkinCheck::FAILED, absent.status);
    EXPECT_EQ("Couldn't open the specified skin file.\n", absent.err);

    const Result broken = Check({"--json", dir.Write("skin.xml", "<skin")});
    EXPECT_EQ(SkinCheck::FAILED, broken.status);
    EXPECT_EQ("Couldn't get XML root.\n", broken.err);
    // A failed load leaves out empty even with --json, so whoever parses the output doesn't get
    // half a document.
    EXPECT_EQ("", broken.out);
}

TEST(SkinCheck, WrongUsageIsStatusTwo)
{
    // In turn: no arguments, an option without a skin, --expect without its window, an unknown
    // window, an unknown option, and two skins.
    const std::vector<std::vector<wxString>> wrong = {
        {}, {"--json"}, {"--expect"}, {"--expect", "other", "x"}, {"--bogus", "x"}, {"a", "b"},
    };
    for ( const auto& args : wrong )
        EXPECT_EQ(SkinCheck::WRONG_USAGE, Check(args).status) << args.size();
}

TEST(SkinCheck, ShippedSkinsDescribeEverythingTheirWindowsRegister)
{
    const struct { const char* window; const char* folder; } skins[] = {
        {"main", "MiniVantorSkin"},
        {"contacts", "MiniVantorUserContactSkin"},
        {"video", "MiniVantorVideoSkin"},
    };
    for ( const auto& skin : skins )
    {
        const wxString path = wxString(VANTOR_SOURCE_DIR) + "/skinfiles/" + skin.folder + "/skin.xml";
        const Result r = Check({"--strict", "--expect", skin.window, path});
        EXPECT_EQ(SkinCheck::LOADED, r.status) << skin.folder << ":\n" << r.out << r.err;
        // Loader messages are checked apart from the status, since one like the duplicate label in
        // the JSON test comes together with LOADED.
        EXPECT_EQ("", r.err) << skin.folder;
    }
}
