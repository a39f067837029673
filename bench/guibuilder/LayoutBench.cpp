// Layout texts against their yardsticks: parsing a large text against a plain
// scan of the same characters, and realising about 200 controls against the
// toolkit's XML resources creating the same controls.

#include "support/Comparison.h"

#include "guibuilder/GbParseBuffer.h"
#include "guibuilder/GuiBuilder.h"

#include <benchmark/benchmark.h>

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>
#include <wx/xrc/xmlres.h>

#include <memory>

namespace
{

// One group of a generated layout, written the way layout files are: one
// element to a line, indented, with a comment. It holds a static box with a
// label, a text control, a check box, radio buttons, a button, a spacer, a
// substitute, a defaults directive and a panel with its own sizer.
wxString LayoutGroup(int group)
{
    return wxString::Format(
        "    /* group %d: settings */\n"
        "    H'Group %d'{\n"
        "        'Label number %d:':label_%d\n"
        "        [-'value %d' ' more'-]+,1\n"
        "        [x]'Enabled %d'\n"
        "        ( )'Off'\n"
        "        (*)'On'\n"
        "        ['Apply %d'].3lr>\n"
        "        <spc:4,2>\n"
        "        $stub_%d\n"
        "        %%w.2a\n"
        "        #=V{\n"
        "            'Inner %d'\n"
        "            [==''==]\n"
        "        }\n"
        "    }+\n",
        group, group, group, group, group, group, group, group, group);
}

wxString LargeLayout(int groups)
{
    wxString text = "V{\n";
    for ( int group = 0; group < groups; ++group )
        text += LayoutGroup(group);
    return text + "}\n";
}

const wxString& ParseText()
{
    static const wxString text = LargeLayout(3000);
    return text;
}

void BM_ParseLayout(benchmark::State& state)
{
    const wxString& text = ParseText();
    for ( auto _ : state )
    {
        // Only the parse counts: not the copy of the text that the builder
        // keeps, nor freeing the tree afterwards.
        state.PauseTiming();
        auto builder = std::make_unique<wxGuiBuilder>(text);
        state.ResumeTiming();

        const bool parsed = builder->ParseTopSizer();
        benchmark::DoNotOptimize(parsed);

        state.PauseTiming();
        builder.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.length());
}
BENCHMARK(BM_ParseLayout)->Unit(benchmark::kMillisecond);

// Walks every character once, counting rows and columns as any reader of
// the text must.
void BM_ScanLayout(benchmark::State& state)
{
    const wxString& text = ParseText();
    for ( auto _ : state )
    {
        int rows = 1;
        int column = 1;
        for ( wxString::const_iterator it = text.begin(); it != text.end(); ++it )
        {
            const wxUniChar c = *it;
            if ( c == '\n' || c == '\r' )
            {
                ++rows;
                column = 1;
            }
            else
            {
                ++column;
            }
        }
        benchmark::DoNotOptimize(rows);
        benchmark::DoNotOptimize(column);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.length());
}
BENCHMARK(BM_ScanLayout)->Unit(benchmark::kMillisecond);

// Parsing stays linear whatever the text's shape: deep nesting up to the
// limit, repeated side by side.
void BM_ParseNested(benchmark::State& state)
{
    // The enclosing body is one level already.
    const int depth = wxGbParseBuffer::MaxNesting - 1;
    wxString nested;
    for ( int i = 0; i < depth; ++i )
        nested += "H{ 'x' ";
    nested += wxString('}', depth);
    wxString text = "V{";
    for ( int64_t i = 0; i < state.range(0); ++i )
        text += nested;
    text += "}";

    wxGuiBuilder builder(text);
    for ( auto _ : state )
    {
        if ( !builder.ParseTopSizer() )
            state.SkipWithError("the nested layout did not parse");
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseNested)->RangeMultiplier(4)->Range(4, 256)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// 50 rows of four controls each in horizontal boxes inside a vertical box.
const int ControlRows = 50;

wxString ControlsLayout()
{
    wxString text = "V{ %.5a\n";
    for ( int row = 0; row < ControlRows; ++row )
        text += wxString::Format("  H{ 'Label %d' [-'value %d'-]+,1 [x]'Check %d' ['Button %d'] }\n",
                                 row, row, row, row);
    return text + "}";
}

wxString SizerItem(const wxString& object, const char* flag, int option = 0)
{
    return wxString::Format("<object class=\"sizeritem\"><flag>%s</flag><border>5</border>"
                            "<option>%d</option>%s</object>\n", flag, option, object);
}

wxString ControlsXrc()
{
    wxString rows;
    for ( int row = 0; row < ControlRows; ++row )
    {
        wxString controls;
        controls += SizerItem(wxString::Format("<object class=\"wxStaticText\" name=\"label_%d\">"
                                               "<label>Label %d</label></object>", row, row), "wxALL");
        controls += SizerItem(wxString::Format("<object class=\"wxTextCtrl\" name=\"text_%d\">"
                                               "<value>value %d</value></object>", row, row),
                              "wxALL|wxEXPAND", 1);
        controls += SizerItem(wxString::Format("<object class=\"wxCheckBox\" name=\"check_%d\">"
                                               "<label>Check %d</label><checked>1</checked></object>",
                                               row, row), "wxALL");
        controls += SizerItem(wxString::Format("<object class=\"wxButton\" name=\"button_%d\">"
                                               "<label>Button %d</label></object>", row, row), "wxALL");
        rows += SizerItem("<object class=\"wxBoxSizer\"><orient>wxHORIZONTAL</orient>\n" + controls +
                          "</object>", "wxALL");
    }
    return "<?xml version=\"1.0\"?>\n"
           "<resource xmlns=\"http://www.wxwidgets.org/wxxrc\" version=\"2.5.3.0\">\n"
           "<object class=\"wxPanel\" name=\"bench\">\n"
           "<object class=\"wxBoxSizer\"><orient>wxVERTICAL</orient>\n" + rows +
           "</object></object></resource>\n";
}

wxFrame* BenchFrame()
{
    static wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "bench");
    return frame;
}

void BM_RealizeLayout(benchmark::State& state)
{
    const wxString text = ControlsLayout();
    wxFrame* frame = BenchFrame();
    for ( auto _ : state )
    {
        auto* panel = new wxPanel(frame, wxID_ANY);
        wxGuiBuilder builder(text);
        if ( !builder.Realize(panel) )
            state.SkipWithError("the layout did not realise");
        panel->SetSizer(builder.GetTopSizer());

        state.PauseTiming();
        delete panel;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RealizeLayout)->Unit(benchmark::kMillisecond);

void BM_XrcLoad(benchmark::State& state)
{
    const wxString xrc = ControlsXrc();
    wxXmlResource resources;
    resources.InitAllHandlers();
    wxFrame* frame = BenchFrame();
    for ( auto _ : state )
    {
        wxStringInputStream input(xrc);
        auto* document = new wxXmlDocument(input);
        resources.LoadDocument(document, "bench");
        wxPanel* panel = resources.LoadPanel(frame, "bench");
        if ( !panel )
            state.SkipWithError("the resource did not load");

        state.PauseTiming();
        resources.Unload("bench");
        delete panel;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_XrcLoad)->Unit(benchmark::kMillisecond);

struct Comparisons
{
    Comparisons()
    {
        BenchSupport::Compare("Parse a large layout vs a plain character scan", "BM_ParseLayout",
                               "BM_ScanLayout", 4.0);
        BenchSupport::Compare("Realise 200 controls vs XRC loading them", "BM_RealizeLayout",
                               "BM_XrcLoad", 1.0);
    }
} s_comparisons;

} // anonymous namespace
