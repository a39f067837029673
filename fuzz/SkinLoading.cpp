#include "SkinLoading.h"

#include "FuzzSupport.h"

#include "skin/SkinDescription.h"

#include <wx/filesys.h>
#include <wx/fs_arc.h>

namespace
{

void LoadImages(const wxSkinDescription& skin)
{
    for ( const wxSkinNamedFile& file : skin.NamedFiles() )
        if ( file.isImage )
            skin.LoadSkinImage(skin.Locate(file.file));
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

namespace FuzzSupport
{

void LoadSkinFrom(const char* fileName, const std::string& bytes)
{
    Prepare();
    const wxString path = ScratchFolder() + "/" + fileName;
    WriteFile(path, bytes);
    {
        wxSkinDescription skin;
        if ( skin.LoadSkin(path) )
            LoadImages(skin);
    }
    ForgetOpenedArchives();
}

} // namespace FuzzSupport
