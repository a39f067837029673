/*
 * Keeps the recordings' state in their file names alone: each query lists the folder again, and
 * the one field is its path. A file moves from a part made by NewPart to a whole recording through
 * Complete, or through Rescue when it was cut off. One name pattern decides in RescueAll, Newest
 * and UsedBytes which files count, so foreign files in the folder are left alone.
 */
#include "gateway/RecordingFolder.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/regex.h>

#include <sys/statvfs.h>
#include <unistd.h>

namespace
{

const char* const Extension = ".webm";

// "cam3-2026-12-16_13-10-05.webm" or, for a second one in that second,
// "cam3-2026-12-16_13-10-05-2.webm": camera, time, count.
const wxRegEx& RecordingName()
{
    // Group 1 is the camera, 2 the time, 4 the count without its dash. The one shared object holds
    // the last match, so GetMatch must directly follow its own Matches.
    static const wxRegEx name("^cam([1-4])-([0-9]{4}-[0-9]{2}-[0-9]{2}_[0-9]{2}-[0-9]{2}-[0-9]{2})(-([0-9]+))?\\.webm$",
                              wxRE_ADVANCED);
    return name;
}

// Orders recordings by their time, then by their count within the second.
wxString SortKey(const wxString& time, const wxString& count)
{
    // An empty count leaves the 1 standing, so the first file of a second sorts as "-000001",
    // before "-000002"; the zeros keep 10 after 9 when compared as text.
    long number = 1;
    count.ToLong(&number);
    return time + wxString::Format("-%06ld", number);
}

} // anonymous namespace

bool RecordingFolder::IsUsable() const
{
    return wxFileName::DirExists(m_path) && access(m_path.fn_str(), W_OK | X_OK) == 0;
}

template <typename Visit>
void RecordingFolder::ForEachFile(Visit visit) const
{
    wxLogNull quiet; // a folder gone is a folder with nothing in it
    wxDir dir(m_path);
    if ( !dir.IsOpened() )
        return;
    wxString name;
    for ( bool more = dir.GetFirst(&name, wxString(), wxDIR_FILES); more; more = dir.GetNext(&name) )
        visit(name);
}

wxString RecordingFolder::NewPart(int camera, const wxDateTime& begun) const
{
    const wxString stem = m_path + "/" + wxString::Format("cam%d-", camera) + begun.Format("%Y-%m-%d_%H-%M-%S");
    wxString name = stem + Extension;
    // All three forms of a name must be free, since finishing or rescuing the part later needs
    // them and does not overwrite.
    for ( int count = 2; wxFileName::Exists(name) || wxFileName::Exists(name + PartSuffix)
                         || wxFileName::Exists(name + PartSuffix + DamagedSuffix); ++count )
        name = stem + wxString::Format("-%d", count) + Extension;
    return name + PartSuffix;
}

void RecordingFolder::Complete(const wxString& part) const
{
    const wxString whole = part.Left(part.length() - strlen(PartSuffix));
    // Without overwriting: if the rename fails, the file stays a part, which RescueAll picks up.
    if ( !wxRenameFile(part, whole, false) )
        wxLogWarning("The recording %s cannot be given its name.", part);
}

void RecordingFolder::Rescue(const wxString& part, const Repair& repair) const
{
    const wxString whole = part.Left(part.length() - strlen(PartSuffix));
    // Written under a name of its own, so that a crash now leaves no half copy
    // with a recording's name.
    const wxString copy = whole + ".repair";
    if ( repair(part, copy) && wxRenameFile(copy, whole, false) )
    {
        wxLogMessage("The recording %s was cut off; what it held up to then is kept.", whole);
        // Removed only once the copy has its final name; a crash before that leaves the part for
        // another rescue.
        wxRemoveFile(part);
        return;
    }
    wxRemoveFile(copy);
    wxLogWarning("The recording %s was cut off and holds nothing that can be played; it is kept as %s.", whole,
                 part + DamagedSuffix);
    wxRenameFile(part, part + DamagedSuffix, false);
}

void RecordingFolder::RescueAll(const Repair& repair) const
{
    // Collected first, because Rescue renames and adds files in the very folder being listed.
    std::vector<wxString> parts;
    ForEachFile([&](const wxString& name)
    {
        if ( name.EndsWith(PartSuffix) && RecordingName().Matches(name.Left(name.length() - strlen(PartSuffix))) )
            parts.push_back(m_path + "/" + name);
        else if ( name.EndsWith(".repair") )
            wxRemoveFile(m_path + "/" + name); // a copy cut off by a crash
    });
    for ( const wxString& part : parts )
        Rescue(part, repair);
}

wxString RecordingFolder::Newest(int camera) const
{
    wxString newest;
    wxString newestKey;
    ForEachFile([&](const wxString& name)
    {
        const wxRegEx& pattern = RecordingName();
        if ( !pattern.Matches(name) )
            return;
        if ( camera != 0 && pattern.GetMatch(name, 1) != wxString::Format("%d", camera) )
            return;
        const wxString key = SortKey(pattern.GetMatch(name, 2), pattern.GetMatch(name, 4));
        // Text order is time order here, as the fields run from year to second at fixed width. On
        // equal keys from two cameras, the first one listed stays.
        if ( key > newestKey )
        {
            newestKey = key;
            newest = m_path + "/" + name;
        }
    });
    return newest;
}

std::uint64_t RecordingFolder::UsedBytes() const
{
    std::uint64_t used = 0;
    ForEachFile([&](const wxString& name)
    {
        wxString recording = name;
        // The outer suffix goes first: "x.webm.part.damaged" becomes "x.webm.part", then "x.webm".
        // A name without the suffix stays as it is.
        recording.EndsWith(DamagedSuffix, &recording);
        recording.EndsWith(PartSuffix, &recording);
        if ( !RecordingName().Matches(recording) )
            return;
        const wxULongLong size = wxFileName::GetSize(m_path + "/" + name);
        if ( size != wxInvalidSize )
            used += size.GetValue();
    });
    return used;
}

double RecordingFolder::FreeShare() const
{
    struct statvfs disk;
    // A disk that cannot be asked counts as full.
    if ( statvfs(m_path.fn_str(), &disk) != 0 || disk.f_blocks == 0 )
        return 0;
    return static_cast<double>(disk.f_bavail) / static_cast<double>(disk.f_blocks);
}
