// Realising layouts under a frame: verification, every control kind with its
// style, window ids, stubs, notebooks, static boxes, grids, registration
// checks and the final message box.

#include "LayoutTestHelpers.h"

#include "support/ErrorLogRecorder.h"
#include "support/MessageBoxRecorder.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <gtest/gtest.h>

#include <memory>
#include <set>

using LayoutTesting::StartFlags;
using LayoutTesting::Utf8Lines;

namespace
{

// Each test gets two fresh frames, room for one builder at a time, and recorders that collect
// logged errors and message boxes for comparison. Layouts are realised in m_frame, while
// m_elsewhere supplies windows whose parent has to change.
class LayoutRealize : public ::testing::Test
{
protected:
    LayoutRealize()
        : m_frame(new wxFrame(nullptr, wxID_ANY, "layout")),
          m_elsewhere(new wxFrame(nullptr, wxID_ANY, "elsewhere"))
    {
    }

    // The frames go through Destroy() because wxWidgets may put off deleting a top-level window
    // until pending events are handled. The windows under each frame go with it, including stubs
    // that no layout took over.
    ~LayoutRealize() override
    {
        m_frame->Destroy();
        m_elsewhere->Destroy();
    }

    // Keeps a single builder alive for the test. A second call deletes the previous one, so a
    // reference returned earlier must not be used after it.
    wxGuiBuilder& Builder(const wxString& text)
    {
        m_builder.reset(new wxGuiBuilder(text));
        return *m_builder;
    }

    // Realises the text in the frame and installs the sizer.
    wxSizer* Realize(const wxString& text, int firstId = -1)
    {
        if ( !Builder(text).Realize(m_frame, firstId) )
            return nullptr;
        // SetSizer makes the frame the owner of the sizer and deletes the one installed before, so
        // sizer pointers from an earlier call die here.
        m_frame->SetSizer(m_builder->GetTopSizer());
        return m_builder->GetTopSizer();
    }

    // A window created elsewhere, as skinned controls are.
    wxWindow* StubWindow()
    {
        return new wxWindow(m_elsewhere, wxID_ANY);
    }

    std::vector<std::string> Errors() const { return Utf8Lines(m_log.Errors()); }

    wxFrame* const m_frame;
    wxFrame* const m_elsewhere;
    std::unique_ptr<wxGuiBuilder> m_builder;
    TestingSupport::ErrorLogRecorder m_log;
    TestingSupport::MessageBoxRecorder m_boxes;
};

// Gives null when the item holds a sizer or a spacer instead of a window. The index must be below
// the item count, since the item is dereferenced directly.
wxWindow* WindowOf(wxSizer* sizer, size_t index)
{
    return sizer->GetItem(index)->GetWindow();
}

} // anonymous namespace

// A missing top window is an error of the call, not of the text: both calls fail with one message
// each, and the tree from the earlier good Parse stays, so the label is still found.
TEST_F(LayoutRealize, NeedsATopWindowAndKeepsTheTree)
{
    wxGuiBuilder& builder = Builder("V{ 'x':lbl }");
    ASSERT_TRUE(builder.Parse(m_frame));
    EXPECT_FALSE(builder.Realize(nullptr));
    EXPECT_FALSE(builder.Parse(nullptr));
    EXPECT_EQ(Errors(), (std::vector<std::string>{"Please assign a topwindow", "Please assign a topwindow"}));
    EXPECT_TRUE(builder.HasLabel("lbl"));
    EXPECT_FALSE(builder.GetTopSizer());
    EXPECT_TRUE(m_frame->GetChildren().empty());
}

TEST_F(LayoutRealize, VerificationMessages)
{
    // A substitute is reported by number, which for a name is the sum of its characters: play
    // gives 112 + 108 + 97 + 121 = 438, while $5 keeps its 5. Controls and sizers share one set of
    // labels, which is why 'a':x inside a sizer labelled x counts as a duplicate.
    const struct
    {
        const char* text;
        std::vector<std::string> errors;
    } cases[] =
    {
        { "V{}", {"There are not enough window items or sizers to realize!"} },
        { "V{ ['OK'}", {"No window type specified!"} },
        { "V{ <foo> }", {"No window type specified!"} },
        { "V{ $0 }", {"No substitute number found!"} },
        { "V{ $play }", {"No assigned window for element $438"} },
        { "V{ $play $play }", {"No assigned window for element $438", "No assigned window for element $438"} },
        { "V{ $5 'x' $5 }", {"No assigned window for element $5", "No assigned window for element $5"} },
        { "V{ 'a':x 'b':x }", {"Label 'x' is defined more then once!"} },
        { "V{ 'a':x }:x", {"Label 'x' is defined more then once!"} },
        // Each item's own faults are all reported; the comparisons stop at the first fault.
        { "V{ <foo> 'a':x $0 'b':x }", {"No window type specified!", "No substitute number found!"} },
    };
    for ( const auto& c : cases )
    {
        m_log.Reset();
        EXPECT_FALSE(Realize(c.text)) << c.text;
        std::vector<std::string> expected = c.errors;
        expected.push_back("Verification error(s) encountered");
        EXPECT_EQ(Errors(), expected) << c.text;
        // Verification runs ahead of window creation, so a refused layout leaves nothing behind in
        // the frame that the next case shares.
        EXPECT_TRUE(m_frame->GetChildren().empty()) << c.text;
    }
}

// Unlike a null top window, a failed verification throws the parsed tree away, so both the label
// after the colon and the substitute's name are gone.
TEST_F(LayoutRealize, AFailedVerificationDropsTheTree)
{
    wxGuiBuilder& builder = Builder("V{ 'a':lbl $missing }");
    ASSERT_TRUE(builder.Parse(m_frame));
    EXPECT_TRUE(builder.HasLabel("lbl"));
    EXPECT_FALSE(builder.Realize(m_frame));
    EXPECT_FALSE(builder.HasLabel("lbl"));
    EXPECT_FALSE(builder.HasLabel("missing"));
}

// One registered stub serves one element. The second $play therefore still lacks a window, giving
// one such message here instead of the two seen without a stub. The name counts as a label too, so
// the repeat is reported once as a label and once as a number.
TEST_F(LayoutRealize, DuplicateSubstitutesWithARegisteredStub)
{
    wxGuiBuilder& builder = Builder("V{ $play $play }");
    builder.Parse(m_frame);
    ASSERT_TRUE(builder.RegisterStub(wxGbWindowStub("play", StubWindow())));
    EXPECT_FALSE(builder.Realize(m_frame));
    EXPECT_EQ(Errors(), (std::vector<std::string>{
        "Label 'play' is defined more then once!",
        "Substitute element $438 is defined more then once!",
        "No assigned window for element $438",
        "Verification error(s) encountered",
    }));
}

TEST_F(LayoutRealize, EveryControlKindWithItsStyle)
{
    // The thirteen items come out in the order of the text, so the indexes below are positions in
    // it: # is 0, T{} is 1, and the closing ( ) and [ ] are 11 and 12.
    wxSizer* top = Realize("V{ # T{} ['Go'] (*)'R' [-'v'-] [x]'C' <hdiv> <vdiv> 'S' <spc:7,3> "
                           "[=='a' 'b'==] ( ) [ ] }");
    ASSERT_TRUE(top);
    EXPECT_TRUE(Errors().empty());
    ASSERT_EQ(top->GetItemCount(), 13u);

    // Index 9 is missing because it is a spacer and has no window, and 11 and 12 are checked
    // further down for their state only. A style of 0 means no particular bit is required.
    const struct
    {
        size_t index;
        wxClassInfo* type;
        long style;
        const char* name;
        const char* label;
    } controls[] =
    {
        { 0, wxCLASSINFO(wxPanel), wxTAB_TRAVERSAL | wxNO_BORDER, "panel", "" },
        { 1, wxCLASSINFO(wxNotebook), 0, "notebook", "" },
        { 2, wxCLASSINFO(wxButton), 0, "button", "Go" },
        { 3, wxCLASSINFO(wxRadioButton), 0, "radioButton", "R" },
        { 4, wxCLASSINFO(wxTextCtrl), 0, "text", "" },
        { 5, wxCLASSINFO(wxCheckBox), 0, "check", "C" },
        { 6, wxCLASSINFO(wxStaticLine), wxLI_HORIZONTAL, "staticLine", "" },
        { 7, wxCLASSINFO(wxStaticLine), wxLI_VERTICAL, "staticLine", "" },
        { 8, wxCLASSINFO(wxStaticText), 0, "staticText", "S" },
        { 10, wxCLASSINFO(wxTextCtrl), wxTE_MULTILINE, "text", "" },
    };
    for ( const auto& c : controls )
    {
        wxWindow* window = WindowOf(top, c.index);
        ASSERT_TRUE(window) << c.index;
        EXPECT_TRUE(window->IsKindOf(c.type)) << c.index;
        EXPECT_EQ(window->GetParent(), m_frame) << c.index;
        EXPECT_EQ(window->GetName(), c.name) << c.index;
        EXPECT_EQ(window->GetLabel(), c.label) << c.index;
        EXPECT_EQ(window->GetWindowStyleFlag() & c.style, c.style) << c.index;
        EXPECT_EQ(top->GetItem(c.index)->GetFlag(), StartFlags) << c.index;
        EXPECT_EQ(top->GetItem(c.index)->GetBorder(), 5) << c.index;
    }

    EXPECT_TRUE(static_cast<wxRadioButton*>(WindowOf(top, 3))->GetValue());
    EXPECT_EQ(static_cast<wxTextCtrl*>(WindowOf(top, 4))->GetValue(), "v");
    EXPECT_FALSE(static_cast<wxTextCtrl*>(WindowOf(top, 4))->IsMultiLine());
    EXPECT_TRUE(static_cast<wxCheckBox*>(WindowOf(top, 5))->GetValue());
    EXPECT_TRUE(top->GetItem(9)->IsSpacer());
    EXPECT_EQ(top->GetItem(9)->GetSpacer(), wxSize(7, 3));
    EXPECT_EQ(static_cast<wxTextCtrl*>(WindowOf(top, 10))->GetValue(), "a\nb");
    EXPECT_TRUE(static_cast<wxTextCtrl*>(WindowOf(top, 10))->IsMultiLine());
    EXPECT_FALSE(static_cast<wxRadioButton*>(WindowOf(top, 11))->GetValue());
    EXPECT_FALSE(static_cast<wxCheckBox*>(WindowOf(top, 12))->GetValue());
}

TEST_F(LayoutRealize, IdsComeFromTheToolkitOrCountFromTheFirstId)
{
    const char* const text = "V{ 'a' [_CANCEL_] #=V{ 'b' } ['c'] }";

    // Without a first id, each window takes an id of its own that the
    // toolkit hands out to nobody else afterwards.
    wxSizer* fromToolkit = Realize(text);
    ASSERT_TRUE(fromToolkit);
    wxWindow* panel = WindowOf(fromToolkit, 2);
    EXPECT_EQ(WindowOf(fromToolkit, 1)->GetId(), wxID_CANCEL);
    const std::set<int> ids = { WindowOf(fromToolkit, 0)->GetId(), panel->GetId(),
                                WindowOf(panel->GetSizer(), 0)->GetId(), WindowOf(fromToolkit, 3)->GetId() };
    EXPECT_EQ(ids.size(), 4u);
    EXPECT_EQ(ids.count(wxID_ANY), 0u);
    for ( int i = 0; i < 8; ++i )
        EXPECT_EQ(ids.count(wxNewId()), 0u) << "the toolkit hands out a realized id again";

    // The first layout's windows go before the second is built. The panel pointer dangles from
    // here until it is set again below, and the old sizer is deleted when Realize installs the new
    // one.
    m_frame->DestroyChildren();
    wxSizer* counted = Realize(text, 300);
    ASSERT_TRUE(counted);
    panel = WindowOf(counted, 2);
    // Numbers are handed out in the order of the text, a panel before its content: 'a' gets 300,
    // the panel 301, 'b' inside it 302 and 'c' 303. The cancel button keeps wxID_CANCEL and uses
    // up no number.
    EXPECT_EQ(WindowOf(counted, 0)->GetId(), 300);
    EXPECT_EQ(WindowOf(counted, 1)->GetId(), wxID_CANCEL);
    EXPECT_EQ(panel->GetId(), 301);
    EXPECT_EQ(WindowOf(panel->GetSizer(), 0)->GetId(), 302);
    EXPECT_EQ(WindowOf(counted, 3)->GetId(), 303);
}

TEST_F(LayoutRealize, AControlLabelledLikeAStubTakesTheStubId)
{
    wxGuiBuilder& builder = Builder("V{ 'x':ok 'y' }");
    builder.Parse(m_frame);
    ASSERT_TRUE(builder.HasLabel("ok"));
    ASSERT_TRUE(builder.RegisterStub(wxGbWindowStub("ok", StubWindow())));
    ASSERT_TRUE(builder.Realize(m_frame, 50));
    m_frame->SetSizer(builder.GetTopSizer());

    // The id is the character sum of the stub's label, 111 + 107 = 218. The count from 50 is not
    // touched by it, so the next control still gets 50.
    EXPECT_EQ(WindowOf(builder.GetTopSizer(), 0)->GetId(), 'o' + 'k');
    EXPECT_EQ(WindowOf(builder.GetTopSizer(), 1)->GetId(), 50);
    EXPECT_EQ(m_boxes.Count(), 0u) << "the label names a control";
}

TEST_F(LayoutRealize, StubsAreMovedIntoTheLayoutWithTheElementsFlags)
{
    wxWindow* play = StubWindow();
    wxWindow* stop = StubWindow();
    wxWindow* own = new wxWindow(m_frame, wxID_ANY);

    // After play, the plus sign asks for wxEXPAND and ,2 sets proportion 2. After stop, .3l sets a
    // border of 3 on the left side only.
    wxGuiBuilder& builder = Builder("V{ H{ $play+,2 #=V{ $stop.3l } } $own }");
    builder.Parse(m_frame, -1, true);
    for ( auto [name, window] : { std::pair<const char*, wxWindow*>{"play", play}, {"stop", stop}, {"own", own} } )
    {
        ASSERT_TRUE(builder.HasLabel(name));
        ASSERT_TRUE(builder.RegisterStub(wxGbWindowStub(name, window)));
    }
    ASSERT_TRUE(builder.Realize(m_frame, -1, false));
    wxSizer* top = builder.GetTopSizer();
    m_frame->SetSizer(top);
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(m_boxes.Count(), 0u);

    // The cast is needed for index 0: a plain 0 also converts to a null window or sizer pointer,
    // which makes the GetItem overloads ambiguous.
    wxSizer* row = top->GetItem(size_t(0))->GetSizer();
    EXPECT_EQ(WindowOf(row, 0), play);
    EXPECT_EQ(play->GetParent(), m_frame);
    EXPECT_EQ(row->GetItem(size_t(0))->GetProportion(), 2);
    EXPECT_EQ(row->GetItem(size_t(0))->GetFlag(), StartFlags | wxEXPAND);

    wxWindow* panel = WindowOf(row, 1);
    EXPECT_EQ(stop->GetParent(), panel);
    EXPECT_EQ(WindowOf(panel->GetSizer(), 0), stop);
    EXPECT_EQ(panel->GetSizer()->GetItem(size_t(0))->GetFlag(), wxLEFT | wxCENTRE);
    EXPECT_EQ(panel->GetSizer()->GetItem(size_t(0))->GetBorder(), 3);

    EXPECT_EQ(WindowOf(top, 1), own);
    EXPECT_EQ(own->GetParent(), m_frame);
}

TEST_F(LayoutRealize, NotebooksStaticBoxesAndGrids)
{
    wxSizer* top = Realize("V{ T{ #'First'=V{ 'one' } # #'Third' }+,1 H'Box'{ 'in' } V'Col'{} "
                           "G(2,3){ 'g' } G(,3){} F(0,2 c1,1 r0,2){ 'a' 'b' 'c' } F(3){} }");
    ASSERT_TRUE(top);

    auto* notebook = dynamic_cast<wxNotebook*>(WindowOf(top, 0));
    ASSERT_TRUE(notebook);
    EXPECT_EQ(top->GetItem(size_t(0))->GetProportion(), 1);
    ASSERT_EQ(notebook->GetPageCount(), 3u);
    EXPECT_EQ(notebook->GetPageText(0), "First");
    // A page without a title is named after its position counted from 1, so page index 1 becomes
    // Tab 2. As it has no layout either, it gets no sizer.
    EXPECT_EQ(notebook->GetPageText(1), "Tab 2");
    EXPECT_EQ(notebook->GetPageText(2), "Third");
    EXPECT_EQ(notebook->GetPage(0)->GetParent(), notebook);
    ASSERT_TRUE(notebook->GetPage(0)->GetSizer());
    EXPECT_EQ(WindowOf(notebook->GetPage(0)->GetSizer(), 0)->GetLabel(), "one");
    EXPECT_FALSE(notebook->GetPage(1)->GetSizer());

    auto* hbox = dynamic_cast<wxStaticBoxSizer*>(top->GetItem(1)->GetSizer());
    ASSERT_TRUE(hbox);
    EXPECT_EQ(hbox->GetOrientation(), wxHORIZONTAL);
    EXPECT_EQ(hbox->GetStaticBox()->GetLabel(), "Box");
    EXPECT_EQ(hbox->GetStaticBox()->GetParent(), m_frame);
    auto* vbox = dynamic_cast<wxStaticBoxSizer*>(top->GetItem(2)->GetSizer());
    ASSERT_TRUE(vbox);
    EXPECT_EQ(vbox->GetOrientation(), wxVERTICAL);

    auto* grid = dynamic_cast<wxGridSizer*>(top->GetItem(3)->GetSizer());
    ASSERT_TRUE(grid);
    // wxFlexGridSizer derives from wxGridSizer, so the cast above would let one pass; this line
    // tells G from F.
    EXPECT_FALSE(grid->IsKindOf(wxCLASSINFO(wxFlexGridSizer)));
    EXPECT_EQ(grid->GetRows(), 2);
    EXPECT_EQ(grid->GetCols(), 3);
    auto* columns = dynamic_cast<wxGridSizer*>(top->GetItem(4)->GetSizer());
    EXPECT_EQ(columns->GetRows(), 0);
    EXPECT_EQ(columns->GetCols(), 3);

    auto* flex = dynamic_cast<wxFlexGridSizer*>(top->GetItem(5)->GetSizer());
    ASSERT_TRUE(flex);
    EXPECT_EQ(flex->GetRows(), 0);
    EXPECT_EQ(flex->GetCols(), 2);
    // Growables use indexes from 0, each with a proportion after the comma: c1,1 is the second
    // column, r0,2 the first row. Three children in two columns fill two rows, so row 0 exists.
    EXPECT_TRUE(flex->IsColGrowable(1));
    EXPECT_FALSE(flex->IsColGrowable(0));
    EXPECT_TRUE(flex->IsRowGrowable(0));
    auto* rowsOnly = dynamic_cast<wxFlexGridSizer*>(top->GetItem(6)->GetSizer());
    ASSERT_TRUE(rowsOnly);
    EXPECT_EQ(rowsOnly->GetRows(), 3);
    EXPECT_EQ(rowsOnly->GetCols(), 0);
}

TEST_F(LayoutRealize, FlagsAndGrowablesTheToolkitWouldRefuseDoNotAssert)
{
    // Ignored alignments, an overfull grid, a growable outside the grid and a
    // repeated growable: the toolkit's programmer hints stay quiet and the
    // layout is built as far as the toolkit allows.
    wxSizer* top = Realize("V{ 'x'+> H{ 'a'_ 'b'+/ } G(1,1){ 'a' 'b' } F(0,2 c1,1 c1,2 c5,1 r3,1){ 'a' } }");
    ASSERT_TRUE(top);
    m_frame->Layout();
    auto* flex = dynamic_cast<wxFlexGridSizer*>(top->GetItem(3)->GetSizer());
    ASSERT_TRUE(flex);
    EXPECT_TRUE(flex->IsColGrowable(1));
    // The grid has columns 0 and 1, and its single child makes one row, so column 5 and row 3
    // don't exist and are left out.
    EXPECT_FALSE(flex->IsColGrowable(5));
    EXPECT_FALSE(flex->IsRowGrowable(3));
    EXPECT_EQ(top->GetItem(1)->GetSizer()->GetItem(size_t(1))->GetFlag(),
              StartFlags | wxALIGN_CENTER_VERTICAL | wxEXPAND);
}

TEST_F(LayoutRealize, RegistrationChecks)
{
    wxGuiBuilder& builder = Builder("V{ 'x' }");
    EXPECT_TRUE(builder.RegisterStub(wxGbWindowStub("ab", StubWindow())));
    // Stubs are told apart by their character sum, which ignores order: ab and ba both give 97 +
    // 98 = 195, so the second is refused. An empty label sums to 0, which is no legal id.
    EXPECT_FALSE(builder.RegisterStub(wxGbWindowStub("ba", StubWindow())));
    EXPECT_FALSE(builder.RegisterStub(wxGbWindowStub("", StubWindow())));
    // Characters count as signed bytes: U+00FF counts -1.
    EXPECT_EQ(wxGbWindowStub::IdFromLabel(wxString::FromUTF8("a\xC3\xBF")), 'a' - 1);
    EXPECT_FALSE(builder.RegisterStub(wxGbWindowStub(wxString::FromUTF8("\xC3\xBF"), StubWindow())));
    EXPECT_EQ(Errors(), (std::vector<std::string>{
        "Stub window ID already registered!", "Illegal stub ID!", "Illegal stub ID!"}));
}

TEST_F(LayoutRealize, AStubWithoutAControlBringsUpTheFatalBox)
{
    // Here name labels a sizer and other appears nowhere in the text, so neither stub has a
    // control to stand for.
    wxGuiBuilder& builder = Builder("V{ 'x' V{}:name }");
    builder.Parse(m_frame);
    ASSERT_TRUE(builder.HasLabel("name"));
    ASSERT_TRUE(builder.RegisterStub(wxGbWindowStub("name", StubWindow())));
    ASSERT_TRUE(builder.RegisterStub(wxGbWindowStub("other", StubWindow())));

    // The answer must be set first, because the box comes up inside Realize.
    m_boxes.AnswerYesNoWith(wxID_NO);
    EXPECT_TRUE(builder.Realize(m_frame)) << "No goes on";
    m_frame->SetSizer(builder.GetTopSizer());
    ASSERT_EQ(m_boxes.Count(), 1u);
    const TestingSupport::RecordedMessageBox& box = m_boxes.Boxes()[0];
    EXPECT_EQ(box.caption, "Fatal errors!");
    EXPECT_EQ(box.message, "Not all window pointers can be assigned! The program will most likely become "
                           "unstable if you continue.Would you like to abort the application?"
                           "Registered label 'name' did not reference any control!\n"
                           "Registered label 'other' did not reference any control!");
    EXPECT_EQ(box.style & (wxYES_NO | wxICON_ERROR), wxYES_NO | wxICON_ERROR);
    EXPECT_FALSE(box.hadParent);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(LayoutRealize, AFailingTextIsReportedByParseAndAgainByRealize)
{
    // The x after the dot is no border flag. It is the eighth character, hence Col 8 counted from
    // 1 and Pos 7 counted from 0.
    wxGuiBuilder& builder = Builder("V{ 'a'.x }");
    EXPECT_FALSE(builder.Parse(m_frame, -1, true));
    EXPECT_FALSE(builder.HasLabel("a"));
    EXPECT_FALSE(builder.Realize(m_frame, -1, false));
    const std::vector<std::string> errors = Errors();
    // Realize reads the text again after the failed Parse, so the same five messages come twice.
    // The assert also guards the iterator arithmetic below.
    ASSERT_EQ(errors.size(), 10u);
    EXPECT_EQ(std::vector<std::string>(errors.begin(), errors.begin() + 5),
              std::vector<std::string>(errors.begin() + 5, errors.end()));
    EXPECT_EQ(errors[0], "At Row 1, Col 8 (Pos 7) - Missing border flags!");
}
