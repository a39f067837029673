// Reading skins: what skin.xml says ends up in the descriptions, faults give
// their fixed messages, and the files a skin names are found in folders and
// in ZIP archives alike.

#include <gtest/gtest.h>

#include "SkinFixture.h"
#include "skin/SkinDescription.h"
#include "support/ErrorLogRecorder.h"
#include "support/TempDir.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

using namespace TestingSupport;
using namespace SkinFixture;

namespace
{

// Writes small skins to a temporary folder, loads them through wxSkinDescription and compares the
// descriptions, images and recorded errors with what the XML says. A load adds to what the
// description already holds, so tests that load several skins in turn clear it where leftovers
// would matter. Files are looked up relative to the last skin loaded, so images are requested only
// after a load. FULL_SKIN serves two tests; its odd capitals, short number lists and unknown names
// are deliberate input, and changing one changes the expected values below.
const char* const FULL_SKIN = R"(<?xml version="1.0" encoding="UTF-8"?>
<skin name="Demo" author="Me" comment="line one\nline two" screenshot="shot.png"
      application="VantorVideo" customInfo="x">
  <!-- a comment between elements is skipped -->
  <SimpleFrame name="PlayerFrame" movable="Yes" skin="frame.png" guibuilder="layout.txt">
    <titleposition placement="MIDDLE"/>
    <titlefont name="DejaVu Sans" size="9pt" weight="bold" underline="true" italic="TRUE"/>
    <closebox measure="3,4" normal="c.png" over="co.png" pressed="cp.png"/>
    <minimizebox measure="20,4,99,99" normal="m.png"/>
    <titlebar measure="0,0,200,18"/>
    <client_area measure="5,20,190,60"/>
    <unknown/>
  </SimpleFrame>
  <Frame name="Nine" movable="yes">
    <top skin="t.png"/><top_left skin="tl.png"/><body skin="b.png"/>
    <closebox measure="1,2" relate_to="top_right" normal="c.png"/>
    <minimizebox measure="5,6" relate_to="sideways"/>
    <maximizebox measure="7,8" relate_to="top"/>
    <titlebar height="22"/>
  </Frame>
  <Frame name="NoTitleHeight"><titlebar/></Frame>
  <Buttons>
    <default normal="n.png" pressed="p.png" over="o.png" disabled="d.png" pos="1,1"/>
    <defaultOK normal="ok.png" pos="4,5" size="6,7"/>
    <button_add pos="10" shown="FALSE" normal="add.png" pressed="addp.png"/>
  </Buttons>
  <Checkboxes><box normal="n.png" checked="c.png" over="o.png" disabled="d.png"/></Checkboxes>
  <Gauges><bar foreground="f.png" background="bg.png" over="ignored.png" disabled="d.png"/></Gauges>
  <Sliders><slide background="bg.png" slider="s.png" over="o.png" disabled="d.png"/></Sliders>
  <Panels><default background="panel.png" disabled="pd.png"/></Panels>
  <Widgets>
    <label_panel pos="1,2" size="3,4" shown="FALSE"/>
    <again pos="1,1"/>
    <again pos="9,9" shown="True"/>
  </Widgets>
  <Transparency red="10" blue="30"/>
</skin>
)";

// Writes each code unit low byte first, so U+20AC becomes AC 20. A byte-order mark is not added;
// the caller puts it in the text.
std::string Utf16Le(const std::u16string& text)
{
    std::string bytes;
    for ( char16_t unit : text )
    {
        bytes += char(unit & 0xFF);
        bytes += char(unit >> 8);
    }
    return bytes;
}

// Each test gets its own folder, error record and empty description, so nothing carries over
// between tests. Within one test all three keep their contents until they are reset or cleared.
class SkinDescriptionTest : public ::testing::Test
{
protected:
    wxSkinDescription& Skin() { return m_skin; }

    TempDir m_dir;
    ErrorLogRecorder m_log;
    wxSkinDescription m_skin;
};

} // anonymous namespace

TEST_F(SkinDescriptionTest, ReadsEveryKindOfDescription)
{
    ASSERT_TRUE(Skin().LoadSkin(m_dir.Write("skin.xml", FULL_SKIN)));
    // The unknown element, the unknown anchor and the repeated placement in this skin are all
    // accepted without an error.
    EXPECT_TRUE(m_log.Errors().empty());

    const wxSkinProperties& p = Skin().GetProperties();
    EXPECT_EQ("Demo", Skin().GetSkinName());
    EXPECT_EQ("Me", p.author);
    // The raw string literal holds a backslash and an n as two characters; the loader turns them
    // into a real line break.
    EXPECT_EQ("line one\nline two", p.comment);
    EXPECT_EQ("VantorVideo", p.application);
    EXPECT_EQ("x", p.customInfo);

    const wxSkinSimpleFrameInfo& sf = Skin().GetSimpleFrames().at("PlayerFrame");
    EXPECT_FALSE(sf.movable);                       // only exactly "yes"
    EXPECT_EQ("frame.png", sf.skin);
    EXPECT_EQ("layout.txt", sf.layout);
    EXPECT_EQ(wxSKIN_TITLE_MIDDLE, sf.titlePosition);
    EXPECT_TRUE(sf.titleFont.set);
    EXPECT_EQ("DejaVu Sans", sf.titleFont.face);
    // The skin says "9pt": the number is taken and the unit dropped.
    EXPECT_EQ(9, sf.titleFont.size);
    EXPECT_EQ("bold", sf.titleFont.weight);
    EXPECT_TRUE(sf.titleFont.underline);
    EXPECT_FALSE(sf.titleFont.italic);              // only exactly "true"
    EXPECT_EQ(3, sf.closeBox.measure.x);
    EXPECT_EQ(4, sf.closeBox.measure.y);
    EXPECT_EQ("co.png", sf.closeBox.over);
    // This box gives all four numbers, whereas the close box above gives only its position.
    EXPECT_EQ(99, sf.minimizeBox.measure.w);
    EXPECT_EQ(200, sf.titleBar.w);
    EXPECT_EQ(60, sf.clientArea.h);
    // Frames and simple frames are kept in separate maps, so a name is found only under its own
    // kind.
    EXPECT_FALSE(Skin().GetSimpleFrames().count("Nine"));

    const wxSkinFrameInfo& f = Skin().GetFrames().at("Nine");
    EXPECT_TRUE(f.movable);
    EXPECT_EQ("t.png", f.top);
    EXPECT_EQ("tl.png", f.topLeft);
    EXPECT_EQ("b.png", f.body);
    // The skin has no element for the right side, which leaves the file name empty and is no
    // error.
    EXPECT_EQ("", f.right);
    EXPECT_EQ(wxSKIN_ANCHOR_TOP_RIGHT, f.closeBox.anchor);
    // "sideways" is no known anchor, so the box falls back to absolute placement.
    EXPECT_EQ(wxSKIN_ANCHOR_ABSOLUTE, f.minimizeBox.anchor);
    EXPECT_EQ(wxSKIN_ANCHOR_ABSOLUTE, f.maximizeBox.anchor);   // the maximize box has none
    EXPECT_EQ(7, f.maximizeBox.measure.x);
    EXPECT_EQ(22, f.titleBarHeight);
    // A title bar without a height gets 10, while the frame above states 22.
    EXPECT_EQ(10, Skin().GetFrames().at("NoTitleHeight").titleBarHeight);
    EXPECT_FALSE(f.titleFont.set);

    const auto& widgets = Skin().GetWidgets();
    // A plain "default" element is stored under a key that includes its group, here defaultBUTTON
    // and further down defaultPANEL. A longer name such as defaultOK is kept as it is.
    ASSERT_TRUE(widgets.count("defaultBUTTON"));
    EXPECT_EQ(-1, widgets.at("defaultBUTTON").x);   // defaults take no position
    // The skin gives defaultOK the size 6,7, which is dropped like its position; -1 stands for not
    // given.
    EXPECT_EQ(-1, widgets.at("defaultOK").w);
    EXPECT_EQ("ok.png", widgets.at("defaultOK").normal);
    const wxSkinWidgetInfo& add = widgets.at("button_add");
    EXPECT_EQ(10, add.x);
    // With pos="10" the missing second number reads as 0, but the size, whose attribute is absent
    // altogether, stays -1.
    EXPECT_EQ(0, add.y);
    EXPECT_EQ(-1, add.w);
    EXPECT_TRUE(add.shown);                         // only exactly "false" hides
    EXPECT_EQ("addp.png", add.state);
    EXPECT_EQ(wxSKIN_KIND_PANEL, widgets.at("defaultPANEL").kind);

    const wxSkinPlacementInfo& label = Skin().GetPlacements().at("label_panel");
    EXPECT_FALSE(label.shown);                      // placements show only on "true"
    EXPECT_EQ(4, label.h);
    // The last of two placements with the same name wins, without an error. Widgets work the other
    // way round: the first one stays and the second is reported.
    EXPECT_EQ(9, Skin().GetPlacements().at("again").x);
    EXPECT_TRUE(Skin().GetPlacements().at("again").shown);

    // The skin leaves green out, and a missing component counts as 0.
    EXPECT_EQ(wxColour(10, 0, 30), Skin().GetTransparencyColour());
}

// Two fields change their source with the group. The normal image is a gauge's foreground but a
// slider's or panel's background; the state image is a button's pressed look, a checkbox's checked
// look, a gauge's background or a slider's handle.
TEST_F(SkinDescriptionTest, EachWidgetGroupFillsTheImagesFromItsOwnAttributes)
{
    ASSERT_TRUE(Skin().LoadSkin(m_dir.Write("skin.xml", FULL_SKIN)));
    // An empty string means the field must stay empty. For the gauge this holds although the skin
    // gives it an over image, since that group does not take one.
    const struct { const char* key; int kind; const char* normal; const char* state;
                   const char* over; const char* disabled; } cases[] = {
        {"button_add", wxSKIN_KIND_BUTTON, "add.png", "addp.png", "", ""},
        {"box", wxSKIN_KIND_CHECKBOX, "n.png", "c.png", "o.png", "d.png"},
        {"bar", wxSKIN_KIND_GAUGE, "f.png", "bg.png", "", "d.png"},
        {"slide", wxSKIN_KIND_SLIDER, "bg.png", "s.png", "o.png", "d.png"},
        {"defaultPANEL", wxSKIN_KIND_PANEL, "panel.png", "", "", "pd.png"},
    };
    for ( const auto& c : cases )
    {
        const wxSkinWidgetInfo& w = Skin().GetWidgets().at(c.key);
        EXPECT_EQ(c.kind, w.kind) << c.key;
        EXPECT_EQ(c.normal, w.normal) << c.key;
        EXPECT_EQ(c.state, w.state) << c.key;
        EXPECT_EQ(c.over, w.over) << c.key;
        EXPECT_EQ(c.disabled, w.disabled) << c.key;
    }
}

// Malformed XML fails the whole load with one message, even when the damage comes after a complete
// root element. A duplicate name is only reported, and the load still succeeds. Widget names are
// shared by all groups: a checkbox k clashes with a button k, and the message names the group of
// the later one along with the stored key.
TEST_F(SkinDescriptionTest, FaultsGiveTheirMessagesInOrder)
{
    // The duplicate frames must stay at index 5, because the end of the test loads that case
    // again. The binary case states its length of 7 since its first byte is zero and would
    // otherwise end the string.
    const struct { const char* name; std::string content; bool loads;
                   std::vector<wxString> errors; } cases[] = {
        {"empty", "", false, {"Couldn't get XML root."}},
        {"not XML", "just some words", false, {"Couldn't get XML root."}},
        {"binary", std::string("\x00\xff\x12\x89PNG", 7), false, {"Couldn't get XML root."}},
        {"truncated", "<skin name=\"a\"><Buttons><b normal=", false, {"Couldn't get XML root."}},
        {"junk after the root", "<skin name='a'><Buttons><k/></Buttons></skin><more/>", false,
         {"Couldn't get XML root."}},
        {"duplicate frames",
         "<s><SimpleFrame name='F' skin='1'/><SimpleFrame name='F' skin='2'/>"
         "<Frame name='F'/><Frame name='F'/></s>",
         true, {"Frame named \"F\" allready in use", "Frame named \"F\" allready in use"}},
        {"duplicate widget across groups",
         "<s><Buttons><k/><default/></Buttons><Checkboxes><k/></Checkboxes>"
         "<Buttons><default/></Buttons></s>",
         true, {"Group Checkboxes: Label \"k\" allready in use",
                "Group Buttons: Label \"defaultBUTTON\" allready in use"}},
    };
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.name);
        // Both the description and the error record start afresh for each case; names left from
        // one skin could be reported as duplicates in the next.
        Skin().Clear();
        m_log.Reset();
        EXPECT_EQ(c.loads, Skin().LoadSkin(m_dir.Write("skin.xml", c.content)));
        EXPECT_EQ(c.errors, m_log.Errors());
    }

    Skin().Clear();
    // Loads the two simple frames called F again to see which was kept: the skin must be "1", not
    // "2".
    ASSERT_TRUE(Skin().LoadSkin(m_dir.Write("skin.xml", cases[5].content)));
    EXPECT_EQ("1", Skin().GetSimpleFrames().at("F").skin);   // the first one stays
}

// The same name, an accented e and a euro sign included, is stored in three ways and must come out
// identical. The euro sign is E2 82 AC in UTF-8, 80 in windows-1252 and AC 20 in little-endian
// UTF-16.
TEST_F(SkinDescriptionTest, TextIsReadInTheEncodingTheFileDeclares)
{
    const struct { const char* name; std::string bytes; } cases[] = {
        {"undeclared UTF-8", "<s name='Caf\xc3\xa9 \xe2\x82\xac'/>"},
        {"windows-1252", "<?xml version='1.0' encoding='windows-1252'?><s name='Caf\xe9 \x80'/>"},
        {"UTF-16LE with a byte-order mark", Utf16Le(u"\ufeff<s name='Caf\u00e9 \u20ac'/>")},
    };
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.name);
        Skin().Clear();
        ASSERT_TRUE(Skin().LoadSkin(m_dir.Write("skin.xml", c.bytes)));
        EXPECT_EQ(wxString::FromUTF8("Caf\xc3\xa9 \xe2\x82\xac"), Skin().GetSkinName());
    }
}

// Code that called itself once per level, whether to parse, walk or free the tree, would need a
// million nested calls here. The placement comes before the nesting, so finding it shows that the
// skin was really read.
TEST_F(SkinDescriptionTest, HugeAndDeeplyNestedFilesLoadWithoutExhaustingTheStack)
{
    std::string deep = "<skin name='deep'><Widgets><w pos='1,2'/></Widgets>";
    for ( int i = 0; i < 1000000; ++i )
        deep += "<a>";
    for ( int i = 0; i < 1000000; ++i )
        deep += "</a>";
    deep += "</skin>";
    ASSERT_TRUE(Skin().LoadSkin(m_dir.Write("skin.xml", deep)));
    EXPECT_EQ("deep", Skin().GetSkinName());
    EXPECT_EQ(1, Skin().GetPlacements().at("w").x);
}

// A failed load leaves the name and the widgets of the earlier skin in place, but the base
// location has already moved to the folder that was asked for. Files located after a failure are
// therefore sought in the new place.
TEST_F(SkinDescriptionTest, MissingSkinIsReportedAndKeepsWhatTheDocumentHad)
{
    ASSERT_TRUE(Skin().LoadSkin(m_dir.Write("skin.xml", "<s name='kept'><Buttons><k/></Buttons></s>")));
    EXPECT_FALSE(Skin().LoadSkin(m_dir.File("absent/skin.xml")));
    EXPECT_EQ(std::vector<wxString>{"Couldn't open the specified skin file."}, m_log.Errors());
    EXPECT_EQ("kept", Skin().GetSkinName());
    EXPECT_TRUE(Skin().GetWidgets().count("k"));
    EXPECT_TRUE(Skin().GetBaseLocation().EndsWith("/absent/"));
}

// Loading one file twice reports its widget as a duplicate but still returns true. Clearing then
// empties the widgets, name and base location, and brings the transparency colour back from the
// file's red of 1 to its default of magenta.
TEST_F(SkinDescriptionTest, SecondLoadMergesAndClearForgets)
{
    const wxString path = m_dir.Write("skin.xml", "<s name='a'><Buttons><k/></Buttons>"
                                                   "<Transparency red='1'/></s>");
    ASSERT_TRUE(Skin().LoadSkin(path));
    ASSERT_TRUE(Skin().LoadSkin(path));
    EXPECT_EQ(std::vector<wxString>{"Group Buttons: Label \"k\" allready in use"}, m_log.Errors());

    Skin().Clear();
    EXPECT_TRUE(Skin().GetWidgets().empty());
    EXPECT_EQ("", Skin().GetSkinName());
    EXPECT_EQ("", Skin().GetBaseLocation());
    EXPECT_EQ(wxColour(255, 0, 255), Skin().GetTransparencyColour());
}

// The toolkit's file locations use # to step into an archive, and %20 is the URL form of a space.
// In a real folder name both must be taken literally, or the image beside skin.xml would not be
// found.
TEST_F(SkinDescriptionTest, FolderSkinsFindTheirFilesBesideSkinXmlWhateverThePath)
{
    for ( const char* folder : {"plain", "with space", "hash#sign", "both # and %20"} )
    {
        SCOPED_TRACE(folder);
        Skin().Clear();
        const wxString sub = wxString(folder) + "/MiniVantorSkin/";
        m_dir.Write(sub + "images/a.png", PngBytes(Solid(3, 2, 1, 2, 3)));
        const wxString path = m_dir.Write(sub + "skin.xml",
                                          "<s name='n'><Buttons><b normal='images/a.png'/></Buttons></s>");
        ASSERT_TRUE(Skin().LoadSkin(path));
        EXPECT_TRUE(Skin().GetBaseLocation().EndsWith("/MiniVantorSkin/"));
        const wxImage image = Skin().LoadSkinImage(Skin().Locate("images/a.png"));
        ASSERT_TRUE(image.IsOk());
        EXPECT_EQ(wxSize(3, 2), image.GetSize());
        // An attribute left out of a skin gives an empty file name, so this has to yield an empty
        // image and log nothing.
        EXPECT_FALSE(Skin().LoadSkinImage(Skin().Locate("")).IsOk());
    }
    EXPECT_TRUE(m_log.Errors().empty());
}

// The base location ends in the archive separator, so a name appended to it addresses an entry
// inside the ZIP. The folder name contains "#zip" as well, to make sure that it is not mistaken
// for that separator.
TEST_F(SkinDescriptionTest, ZipSkinsReadEverythingFromInsideTheArchive)
{
    const std::string zip = ZipBytes({
        {"skin.xml", "<s name='zipped'><Buttons><default normal='img/n.png'/></Buttons></s>"},
        {"img/n.png", PngBytes(Solid(4, 5, 9, 9, 9))},
    });
    const wxString path = m_dir.Write("a #zip folder/skin.zip", zip);
    ASSERT_TRUE(Skin().LoadSkin(path));
    EXPECT_EQ("zipped", Skin().GetSkinName());
    EXPECT_TRUE(Skin().GetBaseLocation().EndsWith(".zip#zip:"));
    EXPECT_EQ(wxSize(4, 5), Skin().LoadSkinImage(Skin().Locate("img/n.png")).GetSize());
    EXPECT_TRUE(m_log.Errors().empty());
}

// Each archive lacks a readable skin.xml at its top level, and one inside a subfolder does not
// count. The load then falls back to reading the file itself, so the message is about the XML and
// not about a missing file.
TEST_F(SkinDescriptionTest, BrokenArchivesAreRefusedWithoutCrashing)
{
    const std::string good = ZipBytes({{"skin.xml", "<s name='z'/>"}});
    const struct { const char* name; std::string bytes; } cases[] = {
        {"truncated", good.substr(0, good.size() / 2)},
        {"corrupt", std::string(good).replace(10, 20, 20, '\x7f')},
        {"no skin.xml", ZipBytes({{"other.xml", "<s/>"}})},
        {"nested skin.xml only", ZipBytes({{"dir/skin.xml", "<s/>"}})},
    };
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.name);
        m_log.Reset();
        // The archive itself then opens as a plain file, which is no XML.
        EXPECT_FALSE(Skin().LoadSkin(m_dir.Write("broken.zip", c.bytes)));
        EXPECT_EQ(std::vector<wxString>{"Couldn't get XML root."}, m_log.Errors());
    }
}

// Either source ends as a plain mask. Alpha is cut at the middle, so 127 becomes transparent and
// 128 opaque, and the alpha channel itself is gone afterwards.
TEST_F(SkinDescriptionTest, ImagesGetTheirMaskFromAlphaOrFromTheTransparencyColour)
{
    wxImage alpha = Solid(2, 1, 50, 60, 70);
    alpha.InitAlpha();
    alpha.SetAlpha(0, 0, 127);
    alpha.SetAlpha(1, 0, 128);
    m_dir.Write("alpha.png", PngBytes(alpha));

    wxImage keyed = Solid(2, 1, 0, 128, 0);
    // Only this pixel matches the colour 10, 0, 30 that the skin declares with its green left out;
    // the green one beside it must stay opaque.
    keyed.SetRGB(0, 0, 10, 0, 30);
    m_dir.Write("keyed.png", PngBytes(keyed));
    ASSERT_TRUE(Skin().LoadSkin(m_dir.Write("skin.xml",
                                          "<s><Transparency red='10' blue='30'/></s>")));

    const wxImage a = Skin().LoadSkinImage(Skin().Locate("alpha.png"));
    ASSERT_TRUE(a.IsOk());
    EXPECT_FALSE(a.HasAlpha());
    ASSERT_TRUE(a.HasMask());
    EXPECT_TRUE(a.IsTransparent(0, 0));
    EXPECT_FALSE(a.IsTransparent(1, 0));

    const wxImage k = Skin().LoadSkinImage(Skin().Locate("keyed.png"));
    ASSERT_TRUE(k.HasMask());
    EXPECT_TRUE(k.IsTransparent(0, 0));
    EXPECT_FALSE(k.IsTransparent(1, 0));
}

TEST_F(SkinDescriptionTest, UnusableImageFilesGiveEmptyImagesSilently)
{
    // A PNG whose header claims 100000 x 100000 pixels must not be decoded.
    std::string huge = PngBytes(Solid(1, 1, 0, 0, 0));
    // Bytes 16 to 23 hold width and height, high byte first: 00 01 86 A0 is 65536 + 34464 =
    // 100000. The length 8 is given because the text contains zero bytes.
    huge.replace(16, 8, std::string("\x00\x01\x86\xa0\x00\x01\x86\xa0", 8));
    m_dir.Write("huge.png", huge);
    m_dir.Write("text.png", "this is not an image");
    m_dir.Write("empty.png", "");
    ASSERT_TRUE(Skin().LoadSkin(m_dir.Write("skin.xml", "<s/>")));

    // A missing file, an oversized one, a wrong format and an empty file all look the same to the
    // caller, an image that is not Ok.
    for ( const char* name : {"missing.png", "huge.png", "text.png", "empty.png"} )
        EXPECT_FALSE(Skin().LoadSkinImage(Skin().Locate(name)).IsOk()) << name;
}

// Each attribute that names a file gives one entry with the frame or widget that uses it, and an
// absent attribute gives none. Layout files are listed too but not marked as images, and the
// placement under Widgets adds nothing.
TEST_F(SkinDescriptionTest, NamedFilesAreEveryFileOfTheFrameAndWidgetDescriptions)
{
    ASSERT_TRUE(Skin().LoadSkin(m_dir.Write("skin.xml", R"(<s>
        <SimpleFrame name="sf" skin="face.png" guibuilder="sf.layout">
          <closebox normal="c.png" over="co.png" pressed="cp.png"/>
          <minimizebox normal="m.png"/>
          <maximizebox pressed="xp.png"/>
        </SimpleFrame>
        <Frame name="nine" guibuilder="nine.layout">
          <top skin="t.png"/><body skin="b.png"/><maximizebox over="xo.png"/>
        </Frame>
        <Buttons><btn normal="n.png" pressed="p.png" over="o.png" disabled="d.png"/></Buttons>
        <Widgets><placed pos="1,2"/></Widgets>
      </s>)")));

    using File = std::tuple<std::string, std::string, bool>;   // file, user, is an image
    std::vector<File> files;
    for ( const wxSkinNamedFile& f : Skin().NamedFiles() )
        files.emplace_back(f.file.utf8_string(), f.user.utf8_string(), f.isImage);
    // Sorted by file name first, because the order in which the files are reported is not part of
    // what is checked. The expected list has to be kept in that same order.
    std::sort(files.begin(), files.end());
    const std::vector<File> expected = {
        {"b.png", "nine", true}, {"c.png", "sf", true}, {"co.png", "sf", true},
        {"cp.png", "sf", true}, {"d.png", "btn", true}, {"face.png", "sf", true},
        {"m.png", "sf", true}, {"n.png", "btn", true}, {"nine.layout", "nine", false},
        {"o.png", "btn", true}, {"p.png", "btn", true}, {"sf.layout", "sf", false},
        {"t.png", "nine", true}, {"xo.png", "nine", true}, {"xp.png", "sf", true},
    };
    EXPECT_EQ(expected, files);
}
