#pragma once

#include <wx/string.h>

namespace TestingSupport
{

// A fresh folder under the system's temporary folder, removed with everything
// in it when the object goes.
class TempDir
{
public:
    explicit TempDir(const wxString& prefix = "vantor-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const wxString& Path() const { return m_path; }
    // Path() + "/" + relative
    wxString File(const wxString& relative) const;
    // Writes bytes to a file below the folder, creating the folders on the way.
    wxString Write(const wxString& relative, const std::string& bytes) const;

private:
    wxString m_path;
};

// The text of a file, read as UTF-8; empty when it cannot be read.
wxString FileText(const wxString& path);

// Points the configuration store at a temporary folder for the object's
// lifetime: XDG_CONFIG_HOME is redirected and the global wxConfig object is
// dropped on both ends, so each test starts from an empty store.
class TempConfigDir
{
public:
    TempConfigDir();
    ~TempConfigDir();

    const wxString& Path() const { return m_dir.Path(); }
    // The file the store writes under the XDG layout for the given application.
    wxString ConfigFile(const wxString& appName) const;

private:
    TempDir m_dir;
    wxString m_previous;
    bool m_hadPrevious;
};

} // namespace TestingSupport
