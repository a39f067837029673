/*
 * Reads a file in one go, checking its length against the limit first so that no memory is taken
 * for an oversized one.
 */
#include "base/WholeFile.h"

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/log.h>

bool ReadWholeFile(const wxString& path, std::string& bytes, size_t maxBytes)
{
    wxLogNull quiet;
    // A folder opens for reading here, but its length means nothing.
    if ( wxDirExists(path) )
        return false;
    wxFFile file(path, "rb");
    if ( !file.IsOpened() )
        return false;
    const wxFileOffset length = file.Length();
    if ( length < 0 || static_cast<unsigned long long>(length) > maxBytes )
        return false;
    bytes.resize(static_cast<size_t>(length));
    // An empty file succeeds without a read. After a short read bytes is already resized, so its
    // content is meaningless on false.
    return length == 0 || file.Read(bytes.data(), bytes.size()) == bytes.size();
}
