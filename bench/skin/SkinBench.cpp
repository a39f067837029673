// Loading the shipped main skin, beside the toolkit doing the bare minimum
// with the same files: parsing the XML, decoding the images.

#include "skin/SkinDocument.h"
#include "support/Comparison.h"

#include <benchmark/benchmark.h>

#include <wx/image.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

#include <set>

namespace
{

const wxString SKIN_FOLDER = VANTOR_SOURCE_DIR "/skinfiles/MiniVantorSkin/";
const wxString SKIN_FILE = SKIN_FOLDER + "skin.xml";

// Every image file the skin's widgets and simple frames name, once each.
std::vector<wxString> NamedImages(const wxSkinDocument& document)
{
    std::set<wxString> names;
    for ( const auto& [name, w] : document.GetWidgets() )
        for ( const wxString* file : {&w.normal, &w.state, &w.over, &w.disabled} )
            names.insert(*file);
    for ( const auto& [name, f] : document.GetSimpleFrames() )
        for ( const wxString* file : {&f.skin, &f.closeBox.normal, &f.closeBox.over,
                                      &f.closeBox.pressed, &f.minimizeBox.normal,
                                      &f.minimizeBox.over, &f.minimizeBox.pressed} )
            names.insert(*file);
    names.erase(wxString());
    return {names.begin(), names.end()};
}

void BM_LoadSkin(benchmark::State& state)
{
    for ( auto _ : state )
    {
        wxSkinDocument document;
        benchmark::DoNotOptimize(document.LoadSkin(SKIN_FILE));
    }
}
BENCHMARK(BM_LoadSkin)->Unit(benchmark::kMicrosecond);

void BM_ToolkitXmlLoad(benchmark::State& state)
{
    for ( auto _ : state )
    {
        wxXmlDocument xml;
        benchmark::DoNotOptimize(xml.Load(SKIN_FILE));
    }
}
BENCHMARK(BM_ToolkitXmlLoad)->Unit(benchmark::kMicrosecond);

void BM_LoadSkinAndImages(benchmark::State& state)
{
    for ( auto _ : state )
    {
        wxSkinDocument document;
        document.LoadSkin(SKIN_FILE);
        for ( const wxString& name : NamedImages(document) )
            benchmark::DoNotOptimize(document.LoadSkinImage(document.Locate(name)));
    }
}
BENCHMARK(BM_LoadSkinAndImages)->Unit(benchmark::kMicrosecond);

void BM_ToolkitXmlAndDecode(benchmark::State& state)
{
    wxSkinDocument document;
    document.LoadSkin(SKIN_FILE);
    const std::vector<wxString> images = NamedImages(document);
    for ( auto _ : state )
    {
        wxXmlDocument xml;
        xml.Load(SKIN_FILE);
        for ( const wxString& name : images )
        {
            wxImage image;
            benchmark::DoNotOptimize(image.LoadFile(SKIN_FOLDER + name));
        }
    }
}
BENCHMARK(BM_ToolkitXmlAndDecode)->Unit(benchmark::kMicrosecond);

const bool registered = [] {
    bench_support::Compare("LoadSkin vs wxXmlDocument::Load (main skin)",
                           "BM_LoadSkin", "BM_ToolkitXmlLoad", 1.15);
    bench_support::Compare("LoadSkin + its images vs XML load + bare decoding",
                           "BM_LoadSkinAndImages", "BM_ToolkitXmlAndDecode", 1.15);
    return true;
}();

} // anonymous namespace
