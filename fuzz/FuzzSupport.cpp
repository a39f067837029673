/*
 * Gives fuzz targets their common ground: a toolkit started once, input turned into text, and a
 * scratch folder for files. Setup and file failures abort, so a run cannot go on without testing
 * anything. The toolkit and the folder are function statics, made on first use and kept for all
 * later inputs.
 */
#include "FuzzSupport.h"

#include <wx/ffile.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

#include <stdlib.h>

namespace
{

class DroppingLog : public wxLog
{
protected:
    void DoLogRecord(wxLogLevel, const wxString& msg, const wxLogRecordInfo&) override
    {
        // Touch the text so that a broken message is found here, not later.
        m_length += msg.length();
    }

private:
    size_t m_length = 0;
};

} // anonymous namespace

namespace FuzzSupport
{

void Prepare()
{
    static std::unique_ptr<wxInitializer> initializer;
    if ( initializer )
        return;
    initializer = std::make_unique<wxInitializer>();
    if ( !initializer->IsOk() )
    {
        std::fputs("fuzz: cannot initialise the toolkit\n", stderr);
        std::abort();
    }
    // SetActiveTarget hands back the previous target, which the caller then owns; wxLog owns the
    // new one.
    delete wxLog::SetActiveTarget(new DroppingLog);
    // Messages are passed on at once rather than kept for a later flush.
    wxLog::DisableTimestamp();
}

wxString TextOf(const uint8_t* data, size_t size)
{
    const char* chars = reinterpret_cast<const char*>(data);
    wxString text = wxString::FromUTF8(chars, size);
    // FromUTF8 returns an empty string for invalid input, and the size test tells that from an
    // input that is empty. The single byte 0xFF, for example, becomes the character U+00FF.
    if ( text.empty() && size > 0 )
        text = wxString(chars, wxConvISO8859_1, size);
    return text;
}

const wxString& ScratchFolder()
{
    // Removed again when the run ends, however many inputs used it.
    struct Scratch
    {
        Scratch()
        {
            std::string pattern = (std::filesystem::temp_directory_path() / "vantor-fuzz-XXXXXX").string();
            // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards.
            if ( !mkdtemp(pattern.data()) )
            {
                std::fputs("fuzz: cannot make a scratch folder\n", stderr);
                std::abort();
            }
            local = pattern;
            path = wxString::FromUTF8(pattern);
        }
        ~Scratch()
        {
            std::error_code ignored;
            // The error_code overload reports failure without throwing, which a destructor must
            // not do.
            std::filesystem::remove_all(local, ignored);
        }
        std::filesystem::path local;
        wxString path;
    };
    static const Scratch scratch;
    return scratch.path;
}

void WriteFile(const wxString& path, const std::string& bytes)
{
    wxFFile file(path, "wb");
    const bool written = file.IsOpened() && file.Write(bytes.data(), bytes.size()) == bytes.size();
    // Buffered bytes may reach the disk only on Close, so its result counts as part of the write.
    if ( !written || !file.Close() )
    {
        std::fputs("fuzz: cannot write a scratch file\n", stderr);
        std::abort();
    }
}

} // namespace FuzzSupport
