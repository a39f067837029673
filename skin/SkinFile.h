#pragma once

// Reading the files a skin consists of. Locations are virtual-file-system
// locations; plain local files ("file:" URLs) are read directly, which spares
// the file system's handler search for each of a skin's many small images.

#include <wx/string.h>

#include <cstddef>
#include <string>

class wxInputStream;

namespace SkinFile
{

// Largest file a skin may hold: anything larger is refused unread.
constexpr size_t MaxBytes = 128 * 1024 * 1024;

// The whole file at location; false when it does not open or is larger than MaxBytes.
bool Read(const wxString& location, std::string& bytes);

// The rest of the stream; false when reading fails or the stream holds more
// than MaxBytes.
bool ReadStream(wxInputStream& stream, std::string& bytes);

// The local file a "file:" location names; empty for any other location.
wxString LocalPath(const wxString& location);

// Whether a file's content could be a ZIP archive: it ends with a ZIP
// directory record, as every archive the toolkit opens does.
bool EndsLikeZip(const std::string& bytes);

} // namespace SkinFile
