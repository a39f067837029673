// Parsing layout texts into item trees: every element, the flags suffix, the
// scoped defaults, the worked examples and every parse message with its
// position and order.

#include "LayoutTestHelpers.h"

#include "guibuilder/GbParseBuffer.h"

#include "support/ErrorLogRecorder.h"

#include <gtest/gtest.h>

#include <memory>

using LayoutTesting::SizerAt;
using LayoutTesting::StartFlags;
using LayoutTesting::Utf8Lines;
using LayoutTesting::WindowAt;

namespace
{

// Proportion 0, the starting flags and border 5: what an item gets when neither a suffix nor a
// directive changes it.
const wxGbFlags Defaults{0, StartFlags, 5};

// The builder owns the tree, and each parse replaces the builder. References obtained from Parse,
// ParseOk or Element therefore end with the next call of one of them, so a test must finish with
// one tree before it parses another text.
class LayoutParse : public ::testing::Test
{
protected:
    // Parses the text; the tree stays with the fixture.
    const wxGbSizerItem* Parse(const wxString& text)
    {
        // Resetting first limits Errors() to the messages of the latest parse.
        m_log.Reset();
        m_builder.reset(new wxGuiBuilder(text));
        return m_builder->ParseTopSizer() ? m_builder->GetTopItem() : nullptr;
    }

    // A failed parse is recorded as a test failure together with its messages, and the caller
    // still gets a valid sizer. Its child list is empty, so a following access by index throws
    // instead of going through a null pointer.
    const wxGbSizerItem& ParseOk(const wxString& text)
    {
        const wxGbSizerItem* top = Parse(text);
        EXPECT_TRUE(top) << text << "\n" << ::testing::PrintToString(Utf8Lines(m_log.Errors()));
        // Static, because the reference is handed out and has to outlive the call.
        static const wxGbSizerItem empty(Defaults, Defaults);
        return top ? *top : empty;
    }

    // The window element of "V{ element }".
    const wxGbWindowItem& Element(const wxString& element)
    {
        // The wrapping puts the element at Pos 3. The count check catches an element that was
        // split in two, such as a suffix read as a separate item.
        const wxGbSizerItem& top = ParseOk("V{ " + element + " }");
        EXPECT_EQ(top.GetChildren().size(), 1u) << element;
        return WindowAt(top, 0);
    }

    // Messages are in the order they were logged, the innermost first.
    std::vector<std::string> Errors() const { return Utf8Lines(m_log.Errors()); }

    TestingSupport::ErrorLogRecorder m_log;
    std::unique_ptr<wxGuiBuilder> m_builder;
};

} // anonymous namespace

// Suffixes apply to the item they follow. "+,1" adds wxEXPAND and proportion 1 to the text
// control; ".10a>" gives the row border 10 on all sides and right alignment.
TEST_F(LayoutParse, WorkedExampleOfControlsAndAlignment)
{
    const wxGbSizerItem& top = ParseOk("V{ 'Name:' [-'default'-]+,1 H{ ['OK'] [_CANCEL_] }.10a> }");
    EXPECT_EQ(top.GetKind(), wxGB_SIZER_VBOX);
    EXPECT_EQ(top.GetFlags(), Defaults);
    ASSERT_EQ(top.GetChildren().size(), 3u);

    EXPECT_EQ(WindowAt(top, 0).GetKind(), wxGB_WINDOW_STATICTEXT);
    EXPECT_EQ(WindowAt(top, 0).GetText(), "Name:");
    EXPECT_EQ(WindowAt(top, 0).GetFlags(), Defaults);

    EXPECT_EQ(WindowAt(top, 1).GetKind(), wxGB_WINDOW_TEXTCTRL);
    EXPECT_FALSE(WindowAt(top, 1).IsMultiLine());
    EXPECT_EQ(WindowAt(top, 1).GetText(), "default");
    EXPECT_EQ(WindowAt(top, 1).GetFlags(), (wxGbFlags{1, StartFlags | wxEXPAND, 5}));

    const wxGbSizerItem& row = SizerAt(top, 2);
    EXPECT_EQ(row.GetKind(), wxGB_SIZER_HBOX);
    EXPECT_EQ(row.GetFlags(), (wxGbFlags{0, StartFlags | wxALIGN_RIGHT, 10}));
    ASSERT_EQ(row.GetChildren().size(), 2u);
    EXPECT_EQ(WindowAt(row, 0).GetText(), "OK");
    // A button given by its text has no id of its own and keeps -1.
    EXPECT_EQ(WindowAt(row, 0).GetId(), -1);
    EXPECT_EQ(WindowAt(row, 1).GetId(), 5101);
    // A button given by its id alone has an empty text; the parser fills in no caption.
    EXPECT_EQ(WindowAt(row, 1).GetText(), "");
    // The row's own suffix is not passed on: its buttons keep border 5 and no alignment, although
    // the row has 10 and wxALIGN_RIGHT.
    EXPECT_EQ(WindowAt(row, 0).GetFlags(), Defaults);
    EXPECT_EQ(WindowAt(row, 1).GetFlags(), Defaults);
}

// "%w.0a" changes the window set for what follows it in the body, including bodies nested there.
// Sizers draw on the other set, which is why the row keeps border 5 while its two windows get 0.
TEST_F(LayoutParse, WorkedExampleOfScopedDefaultsAndSubstitutes)
{
    const wxGbSizerItem& top = ParseOk("V{ %w.0a H{ $play $stop } <spc:10> 'Status':status }");
    EXPECT_EQ(top.GetWindowDefaults(), (wxGbFlags{0, StartFlags, 0}));
    const wxGbSizerItem& row = SizerAt(top, 0);
    EXPECT_EQ(row.GetFlags(), Defaults) << "the sizer defaults did not change";
    EXPECT_EQ(WindowAt(row, 0).GetFlags(), (wxGbFlags{0, StartFlags, 0}));
    EXPECT_EQ(WindowAt(row, 0).GetLabel(), "play");
    EXPECT_EQ(WindowAt(row, 0).GetSubstitute(), 438);
    EXPECT_EQ(WindowAt(row, 1).GetLabel(), "stop");
    // The number is the sum of the character codes: s 115 + t 116 + o 111 + p 112 = 454. The name
    // itself is kept as the label.
    EXPECT_EQ(WindowAt(row, 1).GetSubstitute(), 454);
    EXPECT_EQ(WindowAt(row, 1).GetFlags(), (wxGbFlags{0, StartFlags, 0}));

    const wxGbWindowItem& spacer = WindowAt(top, 1);
    EXPECT_EQ(spacer.GetKind(), wxGB_WINDOW_SPACER);
    EXPECT_EQ(spacer.GetSpacerWidth(), 10);
    // One number serves as both width and height.
    EXPECT_EQ(spacer.GetSpacerHeight(), 10);
    // A spacer counts as a window here and takes the window defaults.
    EXPECT_EQ(spacer.GetFlags(), (wxGbFlags{0, StartFlags, 0}));
    EXPECT_EQ(WindowAt(top, 2).GetLabel(), "status");
}

TEST_F(LayoutParse, WorkedExampleOfNotebookPages)
{
    const wxGbSizerItem& top = ParseOk("V{ T{ #'General'=F(0,2 c1,1){ 'Host' [-''-]+ 'Port' [-'0'-]+ } "
                                       "#=V{ [x]'Enabled' ( )'Off' (*)'On' } }+,1 }");
    const wxGbWindowItem& notebook = WindowAt(top, 0);
    EXPECT_EQ(notebook.GetKind(), wxGB_WINDOW_NOTEBOOK);
    EXPECT_EQ(notebook.GetFlags(), (wxGbFlags{1, StartFlags | wxEXPAND, 5}));
    ASSERT_EQ(notebook.GetPages().size(), 2u);

    const wxGbWindowItem& general = *notebook.GetPages()[0];
    EXPECT_EQ(general.GetKind(), wxGB_WINDOW_PANEL);
    EXPECT_EQ(general.GetText(), "General");
    const wxGbSizerItem& grid = *general.GetChildSizer();
    EXPECT_EQ(grid.GetKind(), wxGB_SIZER_FLEXGRID);
    // 0 rows leave the row count open; four children in two columns will fill two rows.
    EXPECT_EQ(grid.GetRows(), 0);
    EXPECT_EQ(grid.GetCols(), 2);
    // "c1,1" is column index 1 with proportion 1.
    ASSERT_EQ(grid.GetGrowables().size(), 1u);
    EXPECT_TRUE(grid.GetGrowables()[0].isColumn);
    EXPECT_EQ(grid.GetGrowables()[0].index, 1);
    EXPECT_EQ(grid.GetGrowables()[0].proportion, 1);
    EXPECT_EQ(grid.GetChildren().size(), 4u);

    const wxGbWindowItem& second = *notebook.GetPages()[1];
    // The automatic title uses the page's place in the notebook, not the number of untitled pages:
    // the first page has a title of its own, yet this one is "Tab 2".
    EXPECT_EQ(second.GetText(), "Tab 2");
    const wxGbSizerItem& box = *second.GetChildSizer();
    EXPECT_EQ(WindowAt(box, 0).GetKind(), wxGB_WINDOW_CHECKBOX);
    EXPECT_EQ(WindowAt(box, 0).GetText(), "Enabled");
    // An x or a star in the brackets sets the value, a blank leaves it false.
    EXPECT_TRUE(WindowAt(box, 0).GetValue());
    EXPECT_EQ(WindowAt(box, 1).GetKind(), wxGB_WINDOW_RADIOBUTTON);
    EXPECT_EQ(WindowAt(box, 1).GetText(), "Off");
    EXPECT_FALSE(WindowAt(box, 1).GetValue());
    EXPECT_EQ(WindowAt(box, 2).GetText(), "On");
    EXPECT_TRUE(WindowAt(box, 2).GetValue());
}

TEST_F(LayoutParse, WindowElements)
{
    // Auto ids ignore case, and the colon before a button's text is optional. Quoted parts are
    // joined with a line break in [==...==] and directly in [-...-], so '' 'b' '' gives "\nb\n" in
    // the first form. An unknown name in angle brackets is accepted as an item without a kind.
    const struct
    {
        const char* element;
        int kind;
        const char* text;
        bool value;
    } cases[] =
    {
        { "'it\\'s'", wxGB_WINDOW_STATICTEXT, "it's", false },
        { "['OK']", wxGB_WINDOW_BUTTON, "OK", false },
        { "[_ok_]", wxGB_WINDOW_BUTTON, "", false },
        { "[_Ok_:'Fine']", wxGB_WINDOW_BUTTON, "Fine", false },
        { "[_OK_'Fine']", wxGB_WINDOW_BUTTON, "Fine", false },
        { "( )", wxGB_WINDOW_RADIOBUTTON, "", false },
        { "(.)   'dot'", wxGB_WINDOW_RADIOBUTTON, "dot", true },
        { "(*)", wxGB_WINDOW_RADIOBUTTON, "", true },
        { "[ ]'c'", wxGB_WINDOW_CHECKBOX, "c", false },
        { "[x]", wxGB_WINDOW_CHECKBOX, "", true },
        { "[X] 'c'", wxGB_WINDOW_CHECKBOX, "c", true },
        { "[=='a' 'b'==]", wxGB_WINDOW_TEXTCTRL, "a\nb", false },
        { "[-'a' 'b'-]", wxGB_WINDOW_TEXTCTRL, "ab", false },
        { "[=='' 'b' /* c */ ''==]", wxGB_WINDOW_TEXTCTRL, "\nb\n", false },
        { "[-''-]", wxGB_WINDOW_TEXTCTRL, "", false },
        { "[---]", wxGB_WINDOW_TEXTCTRL, "", false },
        { "<hdiv>", wxGB_WINDOW_HLINE, "", false },
        { "<vdiv>", wxGB_WINDOW_VLINE, "", false },
        { "<foo>", wxGB_WINDOW_NONE, "", false },
        { "#", wxGB_WINDOW_PANEL, "", false },
        { "#'P'", wxGB_WINDOW_PANEL, "P", false },
        { "T{}", wxGB_WINDOW_NOTEBOOK, "", false },
        { "$0", wxGB_WINDOW_SUBSTITUTE, "", false },
    };
    for ( const auto& c : cases )
    {
        // The reference is valid until the next Element call, which is why each row is checked
        // completely before the loop goes on.
        const wxGbWindowItem& item = Element(c.element);
        EXPECT_EQ(item.GetKind(), c.kind) << c.element;
        EXPECT_EQ(item.GetText().utf8_string(), c.text) << c.element;
        EXPECT_EQ(item.GetValue(), c.value) << c.element;
    }

    EXPECT_TRUE(Element("[=='a'==]").IsMultiLine());
    // The spelling of an auto id may be in small, capital or mixed letters; all three lead to
    // fixed wxWidgets ids.
    EXPECT_EQ(Element("[_ok_]").GetId(), 5100);
    EXPECT_EQ(Element("[_index_]").GetId(), 5125);
    EXPECT_EQ(Element("[_ContextHelp_]").GetId(), 5112);
}

TEST_F(LayoutParse, SubstitutesAndSpacerSizes)
{
    // A number is used as it stands and leaves the label empty; a name gives the sum of its
    // character codes. The order of the letters is lost, so "ab" and "ba" share 195 and differ by
    // label alone. Digits too large for an int are skipped and the letters after them count: 97 +
    // 98 + 99 = 294.
    const struct
    {
        const char* element;
        int substitute;
        const char* label;
    } substitutes[] =
    {
        { "$title", 546, "title" }, { "$ab", 195, "ab" }, { "$ba", 195, "ba" },
        { "$12", 12, "" }, { "$0", 0, "" }, { "$99999999999abc", 294, "abc" },
    };
    for ( const auto& c : substitutes )
    {
        const wxGbWindowItem& item = Element(c.element);
        EXPECT_EQ(item.GetSubstitute(), c.substitute) << c.element;
        EXPECT_EQ(item.GetLabel().utf8_string(), c.label) << c.element;
    }

    // The default size is 5 by 5. A missing second number repeats the first, but a missing first
    // number discards the second as well, so ",3" stays at 5 by 5.
    const struct
    {
        const char* element;
        int width;
        int height;
    } spacers[] =
    {
        { "<spc>", 5, 5 }, { "<spc:8>", 8, 8 }, { "<spc:8,3>", 8, 3 }, { "<spc:,3>", 5, 5 },
        { "<spc:8,>", 8, 8 },
    };
    for ( const auto& c : spacers )
    {
        const wxGbWindowItem& item = Element(c.element);
        EXPECT_EQ(item.GetKind(), wxGB_WINDOW_SPACER) << c.element;
        EXPECT_EQ(item.GetSpacerWidth(), c.width) << c.element;
        EXPECT_EQ(item.GetSpacerHeight(), c.height) << c.element;
    }
}

// The parts of a suffix have a fixed order: border, alignment and expansion, proportion, label. In
// ".3b+>,2:a_1" they give border 3 at the bottom, wxEXPAND with wxALIGN_RIGHT, proportion 2 and
// the label a_1.
TEST_F(LayoutParse, FlagsSuffix)
{
    // Border letters replace the four default sides but keep the centring bit. Of several
    // alignment signs the last one counts, so ">/|" ends without an alignment, while "+" is kept
    // beside them. Numbers too large for an int become 0. The flags are listed as proportion,
    // flags, border.
    const struct
    {
        const char* element;
        wxGbFlags flags;
        const char* label;
    } cases[] =
    {
        { "'x'.lr", {0, wxLEFT | wxRIGHT | wxCENTRE, 5}, "" },
        { "'x'.la", {0, StartFlags, 5}, "" },
        { "'x'.al", {0, StartFlags, 5}, "" },
        { "'x'.0t", {0, wxTOP | wxCENTRE, 0}, "" },
        { "'x'.12tb", {0, wxTOP | wxBOTTOM | wxCENTRE, 12}, "" },
        { "'x'.99999999999a", {0, StartFlags, 0}, "" },
        { "'x'<", {0, StartFlags, 5}, "" },
        { "'x'^", {0, StartFlags, 5}, "" },
        { "'x'|", {0, StartFlags, 5}, "" },
        { "'x'>", {0, StartFlags | wxALIGN_RIGHT, 5}, "" },
        { "'x'_", {0, StartFlags | wxALIGN_BOTTOM, 5}, "" },
        { "'x'-", {0, StartFlags | wxALIGN_CENTER_HORIZONTAL, 5}, "" },
        { "'x'/", {0, StartFlags | wxALIGN_CENTER_VERTICAL, 5}, "" },
        { "'x'>-", {0, StartFlags | wxALIGN_CENTER_HORIZONTAL, 5}, "" },
        { "'x'>_", {0, StartFlags | wxALIGN_BOTTOM, 5}, "" },
        { "'x'_/", {0, StartFlags | wxALIGN_CENTER_VERTICAL, 5}, "" },
        { "'x'>/|", {0, StartFlags, 5}, "" },
        { "'x'+", {0, StartFlags | wxEXPAND, 5}, "" },
        { "'x',1:lbl", {1, StartFlags, 5}, "lbl" },
        { "'x'.3b+>,2:a_1", {2, wxBOTTOM | wxCENTRE | wxALIGN_RIGHT | wxEXPAND, 3}, "a_1" },
        { "'x',99999999999", {0, StartFlags, 5}, "" },
    };
    for ( const auto& c : cases )
    {
        const wxGbWindowItem& item = Element(c.element);
        EXPECT_EQ(item.GetFlags(), c.flags) << c.element;
        EXPECT_EQ(item.GetLabel().utf8_string(), c.label) << c.element;
    }
}

TEST_F(LayoutParse, DefaultsAreScopedToTheRestOfTheirBody)
{
    // Three scopes are at work: "%w" changes windows from 'after' on, "%s,3" acts inside the H
    // body, and "%" near the end replaces both sets for the rest of the outer body.
    const wxGbSizerItem& top = ParseOk(
        "V{ 'before' %w.2l+ 'after' H{ 'inner' %s,3 V{} } %.1t 'zeroed' V{} 'last'>,4 }");
    EXPECT_EQ(WindowAt(top, 0).GetFlags(), Defaults);
    // With "%w" the set is modified, not rebuilt: the sides become left alone, but the centring
    // bit is still there.
    EXPECT_EQ(WindowAt(top, 1).GetFlags(), (wxGbFlags{0, wxLEFT | wxCENTRE | wxEXPAND, 2}));

    const wxGbSizerItem& row = SizerAt(top, 2);
    EXPECT_EQ(WindowAt(row, 0).GetFlags(), (wxGbFlags{0, wxLEFT | wxCENTRE | wxEXPAND, 2}))
        << "copied into the nested body";
    // The empty sizer takes proportion 3 from the directive before it; flags and border are
    // unchanged.
    EXPECT_EQ(SizerAt(row, 1).GetFlags(), (wxGbFlags{3, StartFlags, 5}));
    EXPECT_EQ(row.GetFlags(), (wxGbFlags{3, StartFlags, 5})) << "a body's own flags follow its sizer defaults";

    // "%" alone sets both sets from zero.
    EXPECT_EQ(WindowAt(top, 3).GetFlags(), (wxGbFlags{0, wxTOP, 1}));
    EXPECT_EQ(SizerAt(top, 4).GetFlags(), (wxGbFlags{0, wxTOP, 1}));
    // An item's suffix works on top of the scoped set: '>' and ",4" add to top side and border 1,
    // and the centring bit stays absent.
    EXPECT_EQ(WindowAt(top, 5).GetFlags(), (wxGbFlags{4, wxTOP | wxALIGN_RIGHT, 1}));
    // The outer sizer has no suffix, so its own flags are the sizer set in force at the end of its
    // body, here the one from "%.1t".
    EXPECT_EQ(top.GetFlags(), (wxGbFlags{0, wxTOP, 1}));
    EXPECT_EQ(top.GetWindowDefaults(), (wxGbFlags{0, wxTOP, 1}));
}

TEST_F(LayoutParse, SizersAndGrids)
{
    // Sizer letters may be small or capital. A label follows the closing brace, as for box and
    // top, while the title of a static box stands before the opening one.
    const wxGbSizerItem& top = ParseOk(
        "v{ h{} H'Box'{} V'it\\'s'{}:box G(2,3){} G(,3){} g(4){} F(0,2 r1){} "
        "F(1,2 c0:2 r1,3 ){} }:top");
    EXPECT_EQ(top.GetLabel(), "top");
    ASSERT_EQ(top.GetChildren().size(), 8u);
    EXPECT_EQ(SizerAt(top, 0).GetKind(), wxGB_SIZER_HBOX);
    EXPECT_EQ(SizerAt(top, 1).GetKind(), wxGB_SIZER_HSTATICBOX);
    EXPECT_EQ(SizerAt(top, 1).GetText(), "Box");
    EXPECT_EQ(SizerAt(top, 2).GetKind(), wxGB_SIZER_VSTATICBOX);
    EXPECT_EQ(SizerAt(top, 2).GetText(), "it's");
    EXPECT_EQ(SizerAt(top, 2).GetLabel(), "box");

    // A missing row or column count is stored as 0. "r1" without a proportion is accepted but
    // records no growable, hence the 0 for index 6. In index 7 both ':' and ',' introduce the
    // proportion, and a blank before the closing parenthesis does no harm.
    const struct
    {
        size_t index;
        int kind;
        int rows;
        int cols;
        size_t growables;
    } grids[] =
    {
        { 3, wxGB_SIZER_GRID, 2, 3, 0 }, { 4, wxGB_SIZER_GRID, 0, 3, 0 }, { 5, wxGB_SIZER_GRID, 4, 0, 0 },
        { 6, wxGB_SIZER_FLEXGRID, 0, 2, 0 }, { 7, wxGB_SIZER_FLEXGRID, 1, 2, 2 },
    };
    for ( const auto& g : grids )
    {
        const wxGbSizerItem& grid = SizerAt(top, g.index);
        EXPECT_EQ(grid.GetKind(), g.kind) << g.index;
        EXPECT_EQ(grid.GetRows(), g.rows) << g.index;
        EXPECT_EQ(grid.GetCols(), g.cols) << g.index;
        EXPECT_EQ(grid.GetGrowables().size(), g.growables) << g.index;
    }
    // Growables keep the order of the text: column 0 with proportion 2, then row 1 with proportion
    // 3.
    const auto& growables = SizerAt(top, 7).GetGrowables();
    EXPECT_TRUE(growables[0].isColumn);
    EXPECT_EQ(growables[0].proportion, 2);
    EXPECT_FALSE(growables[1].isColumn);
    EXPECT_EQ(growables[1].index, 1);
    EXPECT_EQ(growables[1].proportion, 3);
}

TEST_F(LayoutParse, PanelsTakeTheirSizerAndFlags)
{
    // The place of a suffix decides whom it belongs to: before '=' it is the panel's, after the
    // body it is the sizer's. The last '=' is followed by a blank, so that panel gets no sizer and
    // V{} becomes the fifth child.
    const wxGbSizerItem& top = ParseOk("V{ #'P'+=V{} #'Q'=V{}+ #:named=H{ 'x' } #= V{} }");
    ASSERT_EQ(top.GetChildren().size(), 5u);
    EXPECT_EQ(WindowAt(top, 0).GetFlags(), Defaults) << "flags before '=' are replaced";
    EXPECT_TRUE(WindowAt(top, 0).GetChildSizer());
    ASSERT_TRUE(WindowAt(top, 1).GetChildSizer());
    EXPECT_EQ(WindowAt(top, 1).GetChildSizer()->GetFlags().flags, StartFlags | wxEXPAND)
        << "the suffix right after the body belongs to the panel's sizer";
    // Unlike flags, a label before '=' stays with the panel.
    EXPECT_EQ(WindowAt(top, 2).GetLabel(), "named");
    EXPECT_EQ(WindowAt(top, 2).GetChildSizer()->GetChildren().size(), 1u);
    EXPECT_FALSE(WindowAt(top, 3).GetChildSizer()) << "a blank after '=' ends the panel";
    EXPECT_EQ(SizerAt(top, 4).GetKind(), wxGB_SIZER_VBOX);
}

TEST_F(LayoutParse, AcceptedOddities)
{
    // Text after the top sizer is ignored; comments stand where blanks may;
    // an element that lacks its "]" ends without a kind.
    EXPECT_TRUE(Parse("V{} trailing ) garbage {"));
    EXPECT_TRUE(Parse("/* head */ V{ /* a * / b */ 'x' /**/ }"));
    EXPECT_TRUE(Parse("\r\n\tV{}"));
    const wxGbSizerItem* top = Parse("V{ ['OK'}");
    ASSERT_TRUE(top);
    // The closing brace is not swallowed by the incomplete button, so it still ends the sizer and
    // the parse succeeds.
    EXPECT_EQ(WindowAt(*top, 0).GetKind(), wxGB_WINDOW_NONE);
    // Covers the last parse only, as each one resets the log.
    EXPECT_TRUE(Errors().empty());
}

TEST_F(LayoutParse, WorkedExampleOfAFailure)
{
    // The x at Pos 7 is no border letter. On the way out each level goes back to where it began
    // before it reports: the window item at 3, the body at 2 just after the brace, the sizer at 0.
    // A sizer that fails inside ends with the same message as an unknown one.
    EXPECT_FALSE(Parse("V{ 'a'.x }"));
    EXPECT_EQ(Errors(), (std::vector<std::string>{
        "At Row 1, Col 8 (Pos 7) - Missing border flags!",
        "At Row 1, Col 4 (Pos 3) - Unable to parse window item",
        "At Row 1, Col 3 (Pos 2) - Error parsing sizer contents",
        "At Row 1, Col 1 (Pos 0) - Unknown type of sizer found!",
        "At Row 1, Col 1 (Pos 0) - Error parsing the top sizer",
    }));
    EXPECT_FALSE(m_builder->GetTopItem()) << "a failed parse leaves no tree";
}

TEST_F(LayoutParse, NestedFailuresUnwindLevelByLevel)
{
    // The inner sizer starts at Pos 5, and two messages carry that position: one from the sizer,
    // one from the panel that wanted to take it. The panel itself then reports from Pos 3, and the
    // outer levels follow as in the simple case.
    EXPECT_FALSE(Parse("V{ #=H{ 'a'.q } }"));
    EXPECT_EQ(Errors(), (std::vector<std::string>{
        "At Row 1, Col 13 (Pos 12) - Missing border flags!",
        "At Row 1, Col 9 (Pos 8) - Unable to parse window item",
        "At Row 1, Col 8 (Pos 7) - Error parsing sizer contents",
        "At Row 1, Col 6 (Pos 5) - Unknown type of sizer found!",
        "At Row 1, Col 6 (Pos 5) - Unable to parse and assign sizer item",
        "At Row 1, Col 4 (Pos 3) - Unable to parse window item",
        "At Row 1, Col 3 (Pos 2) - Error parsing sizer contents",
        "At Row 1, Col 1 (Pos 0) - Unknown type of sizer found!",
        "At Row 1, Col 1 (Pos 0) - Error parsing the top sizer",
    }));

    // A failing page is reported by its notebook as a tabsheet item at Pos 6, and the notebook in
    // turn as a window item at Pos 3.
    EXPECT_FALSE(Parse("V{ T{ #'a'.q } }"));
    EXPECT_EQ(Errors(), (std::vector<std::string>{
        "At Row 1, Col 12 (Pos 11) - Missing border flags!",
        "At Row 1, Col 7 (Pos 6) - Error while parsing tabsheet item",
        "At Row 1, Col 4 (Pos 3) - Unable to parse window item",
        "At Row 1, Col 3 (Pos 2) - Error parsing sizer contents",
        "At Row 1, Col 1 (Pos 0) - Unknown type of sizer found!",
        "At Row 1, Col 1 (Pos 0) - Error parsing the top sizer",
    }));

    // The blank cuts '+' off from 'x', so it is read as a new item and not as a suffix. The
    // carriage return and the line feed count as two rows, which puts the inner sizer on row 3. A
    // sizer nested directly is reported as a sizer item.
    EXPECT_FALSE(Parse("V{\r\n  H{ 'x' + } }"));
    EXPECT_EQ(Errors(), (std::vector<std::string>{
        "At Row 3, Col 10 (Pos 13) - Unknown item '+' to parse",
        "At Row 3, Col 5 (Pos 8) - Error parsing sizer contents",
        "At Row 3, Col 3 (Pos 6) - Unknown type of sizer found!",
        "At Row 3, Col 3 (Pos 6) - Unable to parse sizer item",
        "At Row 1, Col 3 (Pos 2) - Error parsing sizer contents",
        "At Row 1, Col 1 (Pos 0) - Unknown type of sizer found!",
        "At Row 1, Col 1 (Pos 0) - Error parsing the top sizer",
    }));

    // The message about the directive has no position, so code that reads these lines cannot
    // expect a prefix on each.
    EXPECT_FALSE(Parse("V{ %w.q }"));
    EXPECT_EQ(Errors(), (std::vector<std::string>{
        "At Row 1, Col 7 (Pos 6) - Missing border flags!",
        "Error parsing default flags!",
        "At Row 1, Col 3 (Pos 2) - Error parsing sizer contents",
        "At Row 1, Col 1 (Pos 0) - Unknown type of sizer found!",
        "At Row 1, Col 1 (Pos 0) - Error parsing the top sizer",
    }));
}

TEST_F(LayoutParse, EveryParseMessageWithItsPosition)
{
    // The first message of each failing text.
    const struct
    {
        // A position is where reading stopped, not where the element began: "'a'.12" fails at Pos
        // 9, after the number, where a border letter is due. A label ends a suffix, so the comma
        // in ":lbl,1" is a new item. Grids refuse 0 for both counts, a blank after the opening
        // parenthesis, and growables on G, which F alone accepts.
        const char* text;
        const char* first;
    } cases[] =
    {
        { "V{ 'a', }", "At Row 1, Col 8 (Pos 7) - Missing proportion number!" },
        { "V{ 'a': }", "At Row 1, Col 8 (Pos 7) - Missing label at end of item" },
        { "V{ 'a'.12 }", "At Row 1, Col 10 (Pos 9) - Missing border flags!" },
        { "V{ 'x':lbl,1 }", "At Row 1, Col 11 (Pos 10) - Unknown item ',' to parse" },
        { "V{ $+ }", "At Row 1, Col 5 (Pos 4) - Error while parsing substitute number" },
        { "V{ 'abc", "At Row 1, Col 8 (Pos 7) - Error while parsing static text label" },
        { "V{ ['abc }", "At Row 1, Col 11 (Pos 10) - Error while parsing button text" },
        { "V{ [_OK", "At Row 1, Col 8 (Pos 7) - Premature end for button auto ID (missing end marker)" },
        { "V{ [_OKAY_] }", "At Row 1, Col 11 (Pos 10) - Unknown auto ID for button!" },
        { "V{ [x] 'abc", "At Row 1, Col 12 (Pos 11) - Error while parsing checkbox text" },
        { "V{ (*) 'abc", "At Row 1, Col 12 (Pos 11) - Error while parsing checkbox text" },
        { "V{ [-'abc", "At Row 1, Col 10 (Pos 9) - Error while parsing text" },
        { "V{ [-'a'=] }", "At Row 1, Col 9 (Pos 8) - End of text ctrl element expected" },
        { "V{ <spc:x> }", "At Row 1, Col 9 (Pos 8) - Error parsing spacer width / height values!" },
        { "V{ T{ 'x' } }", "At Row 1, Col 7 (Pos 6) - Only panel items allowed in a wxNotebook item" },
        { "V{ T{ #", "At Row 1, Col 8 (Pos 7) - Only panel items allowed in a wxNotebook item" },
        { "V{ <x:1> }", "At Row 1, Col 4 (Pos 3) - Unable to parse window item" },
        { "V{ [z] }", "At Row 1, Col 4 (Pos 3) - Unable to parse window item" },
        { "V{ #'open }", "At Row 1, Col 4 (Pos 3) - Unable to parse window item" },
        { "V{ 'a'", "At Row 1, Col 7 (Pos 6) - Reached premature EOF (no sizer end found)" },
        { "V{ /* open", "At Row 1, Col 11 (Pos 10) - Reached premature EOF (no sizer end found)" },
        { "V{ t{ } }", "At Row 1, Col 4 (Pos 3) - Unknown item 't' to parse" },
        { "H {", "At Row 1, Col 2 (Pos 1) - Expected begin sizer element '{'" },
        { "V'open{}", "At Row 1, Col 9 (Pos 8) - Error parsing label of static box sizer" },
        { "G(0,0){}", "At Row 1, Col 7 (Pos 6) - Invalid or missing row / columns size for wx(flex)GridSizer" },
        { "G( 2,2){}", "At Row 1, Col 3 (Pos 2) - Invalid or missing row / columns size for wx(flex)GridSizer" },
        { "G(2,2 r1,1){}", "At Row 1, Col 6 (Pos 5) - Invalid or missing row / columns size for wx(flex)GridSizer" },
        { "F(2 rx){}", "At Row 1, Col 6 (Pos 5) - Invalid or missing row / columns size for wx(flex)GridSizer" },
        { "G{}", "At Row 1, Col 2 (Pos 1) - Invalid or missing row / columns size for wx(flex)GridSizer" },
        { "X{}", "At Row 1, Col 1 (Pos 0) - Unknown type of sizer found!" },
        { "\xEF\xBB\xBFV{}", "At Row 1, Col 1 (Pos 0) - Unknown type of sizer found!" },
        { "", "At Row 1, Col 1 (Pos 0) - Unknown type of sizer found!" },
    };
    for ( const auto& c : cases )
    {
        EXPECT_FALSE(Parse(wxString::FromUTF8(c.text))) << c.text;
        const std::vector<std::string> errors = Errors();
        ASSERT_FALSE(errors.empty()) << c.text;
        // The first message names the cause; those after it only report the levels being left.
        EXPECT_EQ(errors.front(), c.first) << c.text;
        // Cuts off the position and compares the rest, to check that the failure was passed up to
        // the top sizer.
        EXPECT_EQ(errors.back().substr(errors.back().find(" - ")), " - Error parsing the top sizer")
            << c.text;
    }
}

TEST_F(LayoutParse, DeepNestingIsRefusedAtTheLimit)
{
    // Taken from the parser, so a changed limit needs no new numbers here as long as it is even;
    // the position expected below depends on that.
    const int limit = wxGbParseBuffer::MaxNesting;
    // Alternates plain sizers with sizers inside panels, so both ways of nesting count towards the
    // limit. Depth 3 gives "H{#=V{H{}}}": one closing brace per level is enough, as a panel has
    // none of its own.
    auto nested = [](int depth)
    {
        wxString text;
        for ( int i = 0; i < depth; ++i )
            text += i % 2 ? "#=V{" : "H{";
        for ( int i = 0; i < depth; ++i )
            text += "}";
        return text;
    };

    // The limit itself is still allowed, and the panels in between add no levels.
    EXPECT_TRUE(Parse(nested(limit)));

    EXPECT_FALSE(Parse(nested(limit + 1)));
    ASSERT_FALSE(Errors().empty());
    // Two levels take 2 + 4 characters, so an even limit fills 3 * limit of them, and the first
    // sizer too many starts at exactly that position. Columns count from 1, hence the extra 1.
    EXPECT_EQ(Errors().front(), wxString::Format("At Row 1, Col %d (Pos %d) - Sizers nested deeper than %d levels",
                                                 1 + 3 * limit, 3 * limit, limit).utf8_string());

    // Thousands deep: refused the same way, without exhausting the stack.
    EXPECT_FALSE(Parse(nested(20000)));
    // The last message shows that the failure travelled through the open levels back to the start.
    EXPECT_EQ(Errors().back(), "At Row 1, Col 1 (Pos 0) - Error parsing the top sizer");
}
