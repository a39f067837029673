#include "skin/SkinFile.h"

#include "skin/ImageProbe.h"

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filesys.h>
#include <wx/log.h>

#include <algorithm>
#include <memory>

namespace SkinFile
{

namespace
{

// A ZIP archive ends with its directory record, at most 64 KiB of comment
// after the record's 22 bytes.
constexpr size_t ZIP_TAIL = 22 + 65535;

bool ReadLocal(const wxString& path, std::string& bytes)
{
    wxLogNull quiet;
    if ( wxDirExists(path) )
        return false;
    wxFFile file(path, "rb");
    if ( !file.IsOpened() )
        return false;
    const wxFileOffset length = file.Length();
    if ( length < 0 || size_t(length) > ImageProbe::MAX_FILE_BYTES )
        return false;
    bytes.resize(size_t(length));
    return length == 0 || file.Read(bytes.data(), bytes.size()) == bytes.size();
}

} // anonymous namespace

wxString LocalPath(const wxString& location)
{
    if ( !location.StartsWith("file:") || location.Contains("#") )
        return wxString();
    return wxFileSystem::URLToFileName(location).GetFullPath();
}

bool Read(const wxString& location, std::string& bytes)
{
    const wxString local = LocalPath(location);
    if ( !local.empty() )
        return ReadLocal(local, bytes);

    wxFileSystem fs;
    std::unique_ptr<wxFSFile> file(fs.OpenFile(location, wxFS_READ));
    return file && file->GetStream() && ImageProbe::ReadAll(*file->GetStream(), bytes);
}

bool EndsLikeZip(const std::string& bytes)
{
    const size_t tail = std::min<size_t>(bytes.size(), ZIP_TAIL);
    return bytes.find(std::string("PK\x05\x06", 4), bytes.size() - tail) != std::string::npos;
}

} // namespace SkinFile
