// Skin documents: what skin.xml says ends up in the descriptions, faults give
// their fixed messages, and the files a skin names are found in folders and
// in ZIP archives alike.

#include <gtest/gtest.h>

#include "SkinFixture.h"
#include "skin/SkinDocument.h"
#include "skin/SkinWindow.h"
#include "support/ErrorLogRecorder.h"
#include "support/TempDir.h"

#include <wx/app.h>
#include <wx/frame.h>

using namespace testing_support;
using namespace skin_fixture;

namespace
{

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

class SkinDocumentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        wxSkinDocument::SelectSlot(2);
        wxSkinDocument::DestroyCurrent();
        m_document = wxSkinDocument::Get();
    }

    void TearDown() override
    {
        wxSkinDocument::SelectSlot(2);
        wxSkinDocument::DestroyCurrent();
        wxSkinDocument::SelectSlot(0);
    }

    wxSkinDocument& Doc() { return *m_document; }

    TempDir m_dir;
    ErrorLogRecorder m_log;
    wxSkinDocument* m_document = nullptr;   // slot 2's
};

} // anonymous namespace

TEST_F(SkinDocumentTest, ReadsEveryKindOfDescription)
{
    ASSERT_TRUE(Doc().LoadSkin(m_dir.Write("skin.xml", FULL_SKIN)));
    EXPECT_TRUE(m_log.Errors().empty());

    const wxSkinProperties& p = Doc().GetProperties();
    EXPECT_EQ("Demo", Doc().GetSkinName());
    EXPECT_EQ("Me", p.author);
    EXPECT_EQ("line one\nline two", p.comment);
    EXPECT_EQ("VantorVideo", p.application);
    EXPECT_EQ("x", p.customInfo);

    const wxSkinSimpleFrameInfo& sf = Doc().GetSimpleFrames().at("PlayerFrame");
    EXPECT_FALSE(sf.movable);                       // only exactly "yes"
    EXPECT_EQ("frame.png", sf.skin);
    EXPECT_EQ("layout.txt", sf.layout);
    EXPECT_EQ(wxSKIN_TITLE_MIDDLE, sf.titlePosition);
    EXPECT_TRUE(sf.titleFont.set);
    EXPECT_EQ("DejaVu Sans", sf.titleFont.face);
    EXPECT_EQ(9, sf.titleFont.size);
    EXPECT_EQ("bold", sf.titleFont.weight);
    EXPECT_TRUE(sf.titleFont.underline);
    EXPECT_FALSE(sf.titleFont.italic);              // only exactly "true"
    EXPECT_EQ(3, sf.closeBox.measure.x);
    EXPECT_EQ(4, sf.closeBox.measure.y);
    EXPECT_EQ("co.png", sf.closeBox.over);
    EXPECT_EQ(99, sf.minimizeBox.measure.w);
    EXPECT_EQ(200, sf.titleBar.w);
    EXPECT_EQ(60, sf.clientArea.h);
    EXPECT_FALSE(Doc().GetSimpleFrames().count("Nine"));

    const wxSkinFrameInfo& f = Doc().GetFrames().at("Nine");
    EXPECT_TRUE(f.movable);
    EXPECT_EQ("t.png", f.top);
    EXPECT_EQ("tl.png", f.topLeft);
    EXPECT_EQ("b.png", f.body);
    EXPECT_EQ("", f.right);
    EXPECT_EQ(wxSKIN_ANCHOR_TOP_RIGHT, f.closeBox.anchor);
    EXPECT_EQ(wxSKIN_ANCHOR_ABSOLUTE, f.minimizeBox.anchor);
    EXPECT_EQ(wxSKIN_ANCHOR_ABSOLUTE, f.maximizeBox.anchor);   // the maximize box has none
    EXPECT_EQ(7, f.maximizeBox.measure.x);
    EXPECT_EQ(22, f.titleBarHeight);
    EXPECT_EQ(10, Doc().GetFrames().at("NoTitleHeight").titleBarHeight);
    EXPECT_FALSE(f.titleFont.set);

    const auto& widgets = Doc().GetWidgets();
    ASSERT_TRUE(widgets.count("defaultBUTTON"));
    EXPECT_EQ(-1, widgets.at("defaultBUTTON").x);   // defaults take no position
    EXPECT_EQ(-1, widgets.at("defaultOK").w);
    EXPECT_EQ("ok.png", widgets.at("defaultOK").normal);
    const wxSkinWidgetInfo& add = widgets.at("button_add");
    EXPECT_EQ(10, add.x);
    EXPECT_EQ(0, add.y);
    EXPECT_EQ(-1, add.w);
    EXPECT_TRUE(add.shown);                         // only exactly "false" hides
    EXPECT_EQ("addp.png", add.state);
    EXPECT_EQ(wxSKIN_KIND_PANEL, widgets.at("defaultPANEL").kind);

    const wxSkinPlacementInfo& label = Doc().GetPlacements().at("label_panel");
    EXPECT_FALSE(label.shown);                      // placements show only on "true"
    EXPECT_EQ(4, label.h);
    EXPECT_EQ(9, Doc().GetPlacements().at("again").x);
    EXPECT_TRUE(Doc().GetPlacements().at("again").shown);

    EXPECT_EQ(wxColour(10, 0, 30), Doc().GetTransparencyColour());
}

TEST_F(SkinDocumentTest, EachWidgetGroupFillsTheImagesFromItsOwnAttributes)
{
    ASSERT_TRUE(Doc().LoadSkin(m_dir.Write("skin.xml", FULL_SKIN)));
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
        const wxSkinWidgetInfo& w = Doc().GetWidgets().at(c.key);
        EXPECT_EQ(c.kind, w.kind) << c.key;
        EXPECT_EQ(c.normal, w.normal) << c.key;
        EXPECT_EQ(c.state, w.state) << c.key;
        EXPECT_EQ(c.over, w.over) << c.key;
        EXPECT_EQ(c.disabled, w.disabled) << c.key;
    }
}

TEST_F(SkinDocumentTest, FaultsGiveTheirMessagesInOrder)
{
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
        Doc().Clear();
        m_log.Reset();
        EXPECT_EQ(c.loads, Doc().LoadSkin(m_dir.Write("skin.xml", c.content)));
        EXPECT_EQ(c.errors, m_log.Errors());
    }

    Doc().Clear();
    ASSERT_TRUE(Doc().LoadSkin(m_dir.Write("skin.xml", cases[5].content)));
    EXPECT_EQ("1", Doc().GetSimpleFrames().at("F").skin);   // the first one stays
}

TEST_F(SkinDocumentTest, TextIsReadInTheEncodingTheFileDeclares)
{
    const struct { const char* name; std::string bytes; } cases[] = {
        {"undeclared UTF-8", "<s name='Caf\xc3\xa9 \xe2\x82\xac'/>"},
        {"windows-1252", "<?xml version='1.0' encoding='windows-1252'?><s name='Caf\xe9 \x80'/>"},
        {"UTF-16LE with a byte-order mark", Utf16Le(u"\ufeff<s name='Caf\u00e9 \u20ac'/>")},
    };
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.name);
        Doc().Clear();
        ASSERT_TRUE(Doc().LoadSkin(m_dir.Write("skin.xml", c.bytes)));
        EXPECT_EQ(wxString::FromUTF8("Caf\xc3\xa9 \xe2\x82\xac"), Doc().GetSkinName());
    }
}

TEST_F(SkinDocumentTest, HugeAndDeeplyNestedFilesLoadWithoutExhaustingTheStack)
{
    std::string deep = "<skin name='deep'><Widgets><w pos='1,2'/></Widgets>";
    for ( int i = 0; i < 1000000; ++i )
        deep += "<a>";
    for ( int i = 0; i < 1000000; ++i )
        deep += "</a>";
    deep += "</skin>";
    ASSERT_TRUE(Doc().LoadSkin(m_dir.Write("skin.xml", deep)));
    EXPECT_EQ("deep", Doc().GetSkinName());
    EXPECT_EQ(1, Doc().GetPlacements().at("w").x);
}

TEST_F(SkinDocumentTest, MissingSkinIsReportedAndKeepsWhatTheDocumentHad)
{
    ASSERT_TRUE(Doc().LoadSkin(m_dir.Write("skin.xml", "<s name='kept'><Buttons><k/></Buttons></s>")));
    EXPECT_FALSE(Doc().LoadSkin(m_dir.File("absent/skin.xml")));
    EXPECT_EQ(std::vector<wxString>{"Couldn't open the specified skin file."}, m_log.Errors());
    EXPECT_EQ("kept", Doc().GetSkinName());
    EXPECT_TRUE(Doc().GetWidgets().count("k"));
    EXPECT_TRUE(Doc().GetBaseLocation().EndsWith("/absent/"));
}

TEST_F(SkinDocumentTest, SecondLoadMergesAndClearForgets)
{
    const wxString path = m_dir.Write("skin.xml", "<s name='a'><Buttons><k/></Buttons>"
                                                   "<Transparency red='1'/></s>");
    ASSERT_TRUE(Doc().LoadSkin(path));
    ASSERT_TRUE(Doc().LoadSkin(path));
    EXPECT_EQ(std::vector<wxString>{"Group Buttons: Label \"k\" allready in use"}, m_log.Errors());

    Doc().Clear();
    EXPECT_TRUE(Doc().GetWidgets().empty());
    EXPECT_EQ("", Doc().GetSkinName());
    EXPECT_EQ("", Doc().GetBaseLocation());
    EXPECT_EQ(wxColour(255, 0, 255), Doc().GetTransparencyColour());
}

TEST_F(SkinDocumentTest, FolderSkinsFindTheirFilesBesideSkinXmlWhateverThePath)
{
    for ( const char* folder : {"plain", "with space", "hash#sign", "both # and %20"} )
    {
        SCOPED_TRACE(folder);
        Doc().Clear();
        const wxString sub = wxString(folder) + "/MiniVantorSkin/";
        m_dir.Write(sub + "images/a.png", PngBytes(Solid(3, 2, 1, 2, 3)));
        const wxString path = m_dir.Write(sub + "skin.xml",
                                          "<s name='n'><Buttons><b normal='images/a.png'/></Buttons></s>");
        ASSERT_TRUE(Doc().LoadSkin(path));
        EXPECT_TRUE(Doc().GetBaseLocation().EndsWith("/MiniVantorSkin/"));
        const wxImage image = Doc().LoadSkinImage(Doc().Locate("images/a.png"));
        ASSERT_TRUE(image.IsOk());
        EXPECT_EQ(wxSize(3, 2), image.GetSize());
        EXPECT_FALSE(Doc().LoadSkinImage(Doc().Locate("")).IsOk());
    }
    EXPECT_TRUE(m_log.Errors().empty());
}

TEST_F(SkinDocumentTest, ZipSkinsReadEverythingFromInsideTheArchive)
{
    const std::string zip = ZipBytes({
        {"skin.xml", "<s name='zipped'><Buttons><default normal='img/n.png'/></Buttons></s>"},
        {"img/n.png", PngBytes(Solid(4, 5, 9, 9, 9))},
    });
    const wxString path = m_dir.Write("a #zip folder/skin.zip", zip);
    ASSERT_TRUE(Doc().LoadSkin(path));
    EXPECT_EQ("zipped", Doc().GetSkinName());
    EXPECT_TRUE(Doc().GetBaseLocation().EndsWith(".zip#zip:"));
    EXPECT_EQ(wxSize(4, 5), Doc().LoadSkinImage(Doc().Locate("img/n.png")).GetSize());
    EXPECT_TRUE(m_log.Errors().empty());
}

TEST_F(SkinDocumentTest, BrokenArchivesAreRefusedWithoutCrashing)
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
        EXPECT_FALSE(Doc().LoadSkin(m_dir.Write("broken.zip", c.bytes)));
        EXPECT_EQ(std::vector<wxString>{"Couldn't get XML root."}, m_log.Errors());
    }
}

TEST_F(SkinDocumentTest, ImagesGetTheirMaskFromAlphaOrFromTheTransparencyColour)
{
    wxImage alpha = Solid(2, 1, 50, 60, 70);
    alpha.InitAlpha();
    alpha.SetAlpha(0, 0, 127);
    alpha.SetAlpha(1, 0, 128);
    m_dir.Write("alpha.png", PngBytes(alpha));

    wxImage keyed = Solid(2, 1, 0, 128, 0);
    keyed.SetRGB(0, 0, 10, 0, 30);
    m_dir.Write("keyed.png", PngBytes(keyed));
    ASSERT_TRUE(Doc().LoadSkin(m_dir.Write("skin.xml",
                                          "<s><Transparency red='10' blue='30'/></s>")));

    const wxImage a = Doc().LoadSkinImage(Doc().Locate("alpha.png"));
    ASSERT_TRUE(a.IsOk());
    EXPECT_FALSE(a.HasAlpha());
    ASSERT_TRUE(a.HasMask());
    EXPECT_TRUE(a.IsTransparent(0, 0));
    EXPECT_FALSE(a.IsTransparent(1, 0));

    const wxImage k = Doc().LoadSkinImage(Doc().Locate("keyed.png"));
    ASSERT_TRUE(k.HasMask());
    EXPECT_TRUE(k.IsTransparent(0, 0));
    EXPECT_FALSE(k.IsTransparent(1, 0));
}

TEST_F(SkinDocumentTest, UnusableImageFilesGiveEmptyImagesSilently)
{
    // A PNG whose header claims 100000 x 100000 pixels must not be decoded.
    std::string huge = PngBytes(Solid(1, 1, 0, 0, 0));
    huge.replace(16, 8, std::string("\x00\x01\x86\xa0\x00\x01\x86\xa0", 8));
    m_dir.Write("huge.png", huge);
    m_dir.Write("text.png", "this is not an image");
    m_dir.Write("empty.png", "");
    ASSERT_TRUE(Doc().LoadSkin(m_dir.Write("skin.xml", "<s/>")));

    for ( const char* name : {"missing.png", "huge.png", "text.png", "empty.png"} )
        EXPECT_FALSE(Doc().LoadSkinImage(Doc().Locate(name)).IsOk()) << name;
}

TEST_F(SkinDocumentTest, SlotsKeepSeparateDocuments)
{
    wxSkinDocument::SelectSlot(1);
    wxSkinDocument* one = wxSkinDocument::Get();
    ASSERT_TRUE(one);
    EXPECT_EQ(one, wxSkinDocument::Get());
    EXPECT_NE(one, m_document);

    wxSkinDocument::SelectSlot(3);
    EXPECT_EQ(nullptr, wxSkinDocument::Get());
    wxSkinDocument::DestroyCurrent();                 // harmless without a document
    wxSkinDocument::SelectSlot(-1);
    EXPECT_EQ(nullptr, wxSkinDocument::Get());

    wxSkinDocument::SelectSlot(1);
    ASSERT_TRUE(one->LoadSkin(m_dir.Write("skin.xml", "<s name='one'/>")));
    wxSkinDocument::DestroyCurrent();
    EXPECT_EQ("", wxSkinDocument::Get()->GetSkinName());   // a fresh document
    wxSkinDocument::DestroyCurrent();
}

TEST_F(SkinDocumentTest, NewWidgetsStartWithTheDefaultImagesOfTheirKind)
{
    m_dir.Write("n.png", PngBytes(Solid(7, 3, 1, 1, 1)));
    m_dir.Write("p.png", PngBytes(Solid(7, 4, 1, 1, 1)));
    ASSERT_TRUE(Doc().LoadSkin(m_dir.Write("skin.xml",
        "<s><Buttons><default normal='n.png' pressed='p.png' over='missing.png'/></Buttons></s>")));

    wxFrame frame(nullptr, wxID_ANY, "host");
    wxSkinWindow button(&frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "b",
                        wxSKIN_KIND_BUTTON);
    EXPECT_EQ(wxSize(7, 3), button.GetNormalImage().GetSize());
    EXPECT_EQ(wxSize(7, 4), button.GetStateImage().GetSize());
    EXPECT_FALSE(button.GetOverImage().IsOk());

    // No default for check boxes: a 1 x 1 black picture and nothing else.
    wxSkinWindow box(&frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "c",
                     wxSKIN_KIND_CHECKBOX);
    ASSERT_EQ(wxSize(1, 1), box.GetNormalImage().GetSize());
    EXPECT_EQ(0, box.GetNormalImage().GetRed(0, 0));
    EXPECT_FALSE(box.GetStateImage().IsOk());
    EXPECT_TRUE(m_log.Errors().empty());
}

TEST_F(SkinDocumentTest, ApplyingStylesRegisteredWindowsByTheFirstDescriptionOfTheirName)
{
    m_dir.Write("n.png", PngBytes(Solid(12, 8, 1, 1, 1)));
    ASSERT_TRUE(Doc().LoadSkin(m_dir.Write("skin.xml", R"(<s>
        <SimpleFrame name="shared"/>
        <Buttons>
          <sized normal="n.png" pos="5,6" size="30,20"/>
          <natural normal="n.png" pos="7"/>
          <hidden normal="n.png" shown="false"/>
          <shared normal="n.png" pos="50,50"/>
        </Buttons>
        <Widgets><plain pos="40,41" size="42,43" shown="false"/></Widgets>
      </s>)")));

    wxFrame frame(nullptr, wxID_ANY, "host");
    auto make = [&](const char* name) {
        auto* w = new wxSkinWindow(&frame, wxID_ANY, wxPoint(1, 2), wxSize(3, 4), 0, name, 0);
        EXPECT_TRUE(Doc().RegisterWindow(name, w));
        return w;
    };
    wxSkinWindow* sized = make("sized");
    wxSkinWindow* natural = make("natural");
    wxSkinWindow* hidden = make("hidden");
    wxSkinWindow* shared = make("shared");
    auto* plain = new wxWindow(&frame, wxID_ANY, wxPoint(1, 2), wxSize(3, 4));
    EXPECT_TRUE(Doc().RegisterWindow("plain", plain));
    EXPECT_FALSE(Doc().RegisterWindow("plain", sized));

    Doc().ApplySkins();

    EXPECT_EQ(wxRect(5, 6, 30, 20), sized->GetRect());
    EXPECT_EQ(wxSize(12, 8), sized->GetNormalImage().GetSize());
    EXPECT_EQ(wxPoint(7, 0), natural->GetPosition());
    EXPECT_TRUE(natural->IsShown());
    EXPECT_FALSE(hidden->IsShown());
    // A simple-frame description holds the name first; a widget gets nothing from it.
    EXPECT_EQ(wxRect(1, 2, 3, 4), shared->GetRect());
    EXPECT_EQ(wxSize(1, 1), shared->GetNormalImage().GetSize());
    EXPECT_EQ(wxRect(40, 41, 42, 43), plain->GetRect());
    EXPECT_FALSE(plain->IsShown());
}
