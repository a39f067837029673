#include "SkinLoading.h"

#include "FuzzSupport.h"

#include "skin/SkinDocument.h"

#include <wx/filesys.h>
#include <wx/fs_arc.h>

namespace
{

void LoadImages(const wxSkinDocument& document)
{
    const auto load = [&document](const wxString& name)
    {
        if ( !name.empty() )
            document.LoadSkinImage(document.Locate(name));
    };
    for ( const auto& entry : document.GetWidgets() )
    {
        const wxSkinWidgetInfo& widget = entry.second;
        for ( const wxString* name : { &widget.normal, &widget.state, &widget.over, &widget.disabled } )
            load(*name);
    }
    for ( const auto& entry : document.GetSimpleFrames() )
    {
        const wxSkinSimpleFrameInfo& frame = entry.second;
        load(frame.skin);
        for ( const wxSkinBoxInfo* box : { &frame.closeBox, &frame.minimizeBox, &frame.maximizeBox } )
            for ( const wxString* name : { &box->normal, &box->over, &box->pressed } )
                load(*name);
    }
    for ( const auto& entry : document.GetFrames() )
    {
        const wxSkinFrameInfo& frame = entry.second;
        for ( const wxString* name : { &frame.top, &frame.topLeft, &frame.topRight, &frame.bottom,
                                       &frame.bottomLeft, &frame.bottomRight, &frame.left, &frame.right,
                                       &frame.body } )
            load(*name);
    }
}

// The archive handler keeps every archive it has opened, by location, for
// the life of the process; each input must see its own bytes, not the first.
void ForgetOpenedArchives()
{
    wxFileSystem::CleanUpHandlers();
    wxFileSystem::AddHandler(new wxLocalFSHandler);
    wxFileSystem::AddHandler(new wxArchiveFSHandler);
}

} // anonymous namespace

namespace fuzz_support
{

void LoadSkinFrom(const char* fileName, const std::string& bytes)
{
    Prepare();
    const wxString path = ScratchFolder() + "/" + fileName;
    WriteFile(path, bytes);
    {
        wxSkinDocument document;
        if ( document.LoadSkin(path) )
        {
            document.GetTransparencyColour();
            LoadImages(document);
        }
    }
    ForgetOpenedArchives();
}

} // namespace fuzz_support
