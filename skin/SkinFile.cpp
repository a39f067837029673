/*
 * Loads skin files into memory under one size limit. Read hands a location that has a local path
 * straight to the whole-file reader and opens any other through wxFileSystem, draining its stream
 * with ReadStream.
 */
#include "skin/SkinFile.h"

#include "base/WholeFile.h"

#include <wx/filesys.h>
#include <wx/stream.h>

#include <algorithm>
#include <memory>

namespace SkinFile
{

namespace
{

// A ZIP archive ends with its directory record, at most 64 KiB of comment
// after the record's 22 bytes.
constexpr size_t ZipTail = 22 + 65535;

} // anonymous namespace

bool ReadStream(wxInputStream& stream, std::string& bytes)
{
    bytes.clear();
    char buffer[64 * 1024];
    while ( !stream.Eof() )
    {
        stream.Read(buffer, sizeof(buffer));
        const size_t got = stream.LastRead();
        if ( got == 0 )
            break;
        // Checked before appending, so bytes never grows past MaxBytes; after a refusal it still
        // holds the earlier chunks.
        if ( bytes.size() + got > MaxBytes )
            return false;
        bytes.append(buffer, got);
    }
    return stream.GetLastError() == wxSTREAM_NO_ERROR || stream.GetLastError() == wxSTREAM_EOF;
}

wxString LocalPath(const wxString& location)
{
    // A "#" names an entry inside an archive, which only wxFileSystem can open.
    if ( !location.StartsWith("file:") || location.Contains("#") )
        return wxString();
    return wxFileSystem::URLToFileName(location).GetFullPath();
}

bool Read(const wxString& location, std::string& bytes)
{
    const wxString local = LocalPath(location);
    if ( !local.empty() )
        return ReadWholeFile(local, bytes, MaxBytes);

    wxFileSystem fs;
    std::unique_ptr<wxFSFile> file(fs.OpenFile(location, wxFS_READ));
    return file && file->GetStream() && ReadStream(*file->GetStream(), bytes);
}

bool EndsLikeZip(const std::string& bytes)
{
    // Content shorter than ZipTail is searched whole, which keeps the start offset from wrapping
    // below zero.
    const size_t tail = std::min<size_t>(bytes.size(), ZipTail);
    return bytes.find(std::string("PK\x05\x06", 4), bytes.size() - tail) != std::string::npos;
}

} // namespace SkinFile
