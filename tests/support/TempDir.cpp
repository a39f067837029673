/*
 * Makes temporary folders, reads and writes files, and redirects the wxConfig store. TempConfigDir
 * changes the process environment and the global config object, so two that overlap must end in
 * reverse order. Its folder is a member, and so is removed only after the destructor's body has
 * run.
 */
#include "support/TempDir.h"

#include <wx/ffile.h>

#include <wx/config.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace TestingSupport
{

TempDir::TempDir(const wxString& prefix)
{
    wxString pattern = wxFileName::GetTempDir() + "/" + prefix + "-XXXXXX";
    // mkdtemp() replaces the X's in place, so it needs a writable buffer, and the real path is
    // read back from that.
    std::string buffer = pattern.utf8_string();
    if ( !mkdtemp(buffer.data()) )
        throw std::runtime_error("cannot create a temporary folder");
    m_path = wxString::FromUTF8(buffer);
}

TempDir::~TempDir()
{
    wxFileName::Rmdir(m_path, wxPATH_RMDIR_RECURSIVE);
}

wxString TempDir::File(const wxString& relative) const
{
    return m_path + "/" + relative;
}

wxString TempDir::Write(const wxString& relative, const std::string& bytes) const
{
    const wxString path = File(relative);
    wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    FILE* file = std::fopen(path.utf8_string().c_str(), "wb");
    if ( !file )
        throw std::runtime_error("cannot write " + path.utf8_string());
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    return path;
}

wxString FileText(const wxString& path)
{
    wxString text;
    wxFFile file(path, "rb");
    if ( file.IsOpened() )
        file.ReadAll(&text, wxConvUTF8);
    return text;
}

TempConfigDir::TempConfigDir()
    : m_dir("vantor-config")
{
    m_hadPrevious = wxGetEnv("XDG_CONFIG_HOME", &m_previous);
    wxSetEnv("XDG_CONFIG_HOME", m_dir.Path());
    // Set() hands back the old object, which is then ours to delete. With creation on demand off,
    // wxConfigBase::Get() returns null until somebody sets a new one.
    delete wxConfigBase::Set(nullptr);
    wxConfigBase::DontCreateOnDemand();
}

TempConfigDir::~TempConfigDir()
{
    // A wxFileConfig flushes when deleted, so this comes while the temporary folder still exists.
    delete wxConfigBase::Set(nullptr);
    if ( m_hadPrevious )
        wxSetEnv("XDG_CONFIG_HOME", m_previous);
    else
        wxUnsetEnv("XDG_CONFIG_HOME");
}

wxString TempConfigDir::ConfigFile(const wxString& appName) const
{
    return m_dir.Path() + "/" + appName + ".conf";
}

} // namespace TestingSupport
