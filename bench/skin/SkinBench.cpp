// Loading the shipped main skin, beside the toolkit doing the bare minimum
// with the same files: parsing the XML, decoding the images.

#include "skin/SkinDescription.h"
#include "support/Comparison.h"

#include <benchmark/benchmark.h>

#include <wx/image.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

#include <set>

namespace
{

// VANTOR_SOURCE_DIR must expand to a string literal, as it is joined to the literal after it. Keep
// the trailing slash: file names are appended directly.
const wxString SkinFolder = VANTOR_SOURCE_DIR "/skinfiles/MiniVantorSkin/";
const wxString SkinXmlPath = SkinFolder + "skin.xml";

// Every image file the skin names, once each.
std::vector<wxString> NamedImages(const wxSkinDescription& skin)
{
    // The set drops repeated names, so an image named by several entries is decoded once on both
    // sides; it also returns them sorted.
    std::set<wxString> names;
    for ( const wxSkinNamedFile& file : skin.NamedFiles() )
        if ( file.isImage )
            names.insert(file.file);
    return {names.begin(), names.end()};
}

void BM_LoadSkin(benchmark::State& state)
{
    for ( auto _ : state )
    {
        // A fresh object per iteration, so no load can build on the one before.
        wxSkinDescription skin;
        benchmark::DoNotOptimize(skin.LoadSkin(SkinXmlPath));
    }
}
BENCHMARK(BM_LoadSkin)->Unit(benchmark::kMicrosecond);

void BM_ToolkitXmlLoad(benchmark::State& state)
{
    for ( auto _ : state )
    {
        wxXmlDocument xml;
        benchmark::DoNotOptimize(xml.Load(SkinXmlPath));
    }
}
BENCHMARK(BM_ToolkitXmlLoad)->Unit(benchmark::kMicrosecond);

void BM_LoadSkinAndImages(benchmark::State& state)
{
    for ( auto _ : state )
    {
        wxSkinDescription skin;
        skin.LoadSkin(SkinXmlPath);
        // Collecting the names is part of our measured time here; the toolkit's side gets its list
        // ready-made.
        for ( const wxString& name : NamedImages(skin) )
            benchmark::DoNotOptimize(skin.LoadSkinImage(skin.Locate(name)));
    }
}
BENCHMARK(BM_LoadSkinAndImages)->Unit(benchmark::kMicrosecond);

void BM_ToolkitXmlAndDecode(benchmark::State& state)
{
    // Done before the timed loop: the skin only supplies the image names, and its loading must not
    // count as toolkit time.
    wxSkinDescription skin;
    skin.LoadSkin(SkinXmlPath);
    const std::vector<wxString> images = NamedImages(skin);
    for ( auto _ : state )
    {
        wxXmlDocument xml;
        xml.Load(SkinXmlPath);
        for ( const wxString& name : images )
        {
            wxImage image;
            benchmark::DoNotOptimize(image.LoadFile(SkinFolder + name));
        }
    }
}
BENCHMARK(BM_ToolkitXmlAndDecode)->Unit(benchmark::kMicrosecond);

// The initialiser runs before main, so both comparisons are declared by the time the results are
// printed. With a goal of 1.15, a toolkit time of 200 allows us up to 230.
const bool registered = [] {
    BenchSupport::Compare("LoadSkin vs wxXmlDocument::Load (main skin)",
                           "BM_LoadSkin", "BM_ToolkitXmlLoad", 1.15);
    BenchSupport::Compare("LoadSkin + its images vs XML load + bare decoding",
                           "BM_LoadSkinAndImages", "BM_ToolkitXmlAndDecode", 1.15);
    return true;
}();

} // anonymous namespace
