// The folder of recordings by its names alone: which one plays, where a new
// one goes, what counts, and what becomes of parts left by a crash.

#include "gateway/RecordingFolder.h"
#include "support/TempDir.h"

#include <wx/filename.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

using TestingSupport::TempDir;

namespace
{

// Fills a temporary directory with small dummy files and asks RecordingFolder what it makes of
// their names, so no test needs real video. Add writes a file, and the test then checks which path
// m_folder returns or which files are left on the disk. The contents are plain 'x' bytes, so the
// results rest on names and sizes only.
class RecordingFolderTest : public ::testing::Test
{
protected:
    wxString Add(const wxString& name, size_t bytes = 10) { return m_dir.Write(name, std::string(bytes, 'x')); }

    TempDir m_dir;
    // Built from m_dir's path, so it must stay declared after m_dir.
    RecordingFolder m_folder{ m_dir.Path() };
};

TEST_F(RecordingFolderTest, TheNewestWholeRecordingOfTheCameraPlays)
{
    Add("cam1-2026-12-16_10-00-00.webm");
    // Plain text order would pick the wrong file here: '-' sorts before '.', so "-2.webm" would
    // come before ".webm", though it is the later recording.
    Add("cam1-2026-12-16_10-00-00-2.webm");
    // A higher number does not outweigh an earlier time: 09-59-59 with 10 loses to 10-00-00 with
    // 2.
    Add("cam1-2026-12-16_09-59-59-10.webm");
    Add("cam2-2026-12-15_23-00-00.webm");
    Add("cam2-2026-12-17_00-00-00.webm.part");          // being written, or cut off
    Add("cam2-2026-12-18_00-00-00.webm.part.damaged");
    Add("cam3-2027-01-01_00-00-00.mkv");                 // not ours
    // The latest date of the cam files, yet camera 0, which takes the newest of the cameras, must
    // not return it.
    Add("cam9-2027-01-01_00-00-00.webm");
    Add("notes-2027-01-01_00-00-00.webm");
    const std::pair<int, wxString> cases[] = {
        { 1, "cam1-2026-12-16_10-00-00-2.webm" },
        { 2, "cam2-2026-12-15_23-00-00.webm" },
        { 3, "" },
        { 0, "cam1-2026-12-16_10-00-00-2.webm" },
    };
    for ( const auto& [camera, newest] : cases )
        EXPECT_EQ(newest.empty() ? newest : m_dir.File(newest), m_folder.Newest(camera)) << camera;

    EXPECT_EQ(4 * 10u + 2 * 10u, m_folder.UsedBytes()) << "whole, parts and damaged; not others' files";
}

TEST_F(RecordingFolderTest, ANewRecordingNeverTakesANameInUse)
{
    const wxDateTime begun(16, wxDateTime::Dec, 2026, 13, 10, 5);
    EXPECT_EQ(m_dir.File("cam4-2026-12-16_13-10-05.webm.part"), m_folder.NewPart(4, begun));
    Add("cam4-2026-12-16_13-10-05.webm");
    Add("cam4-2026-12-16_13-10-05-2.webm.part");
    // The whole file takes the plain name and the part takes number 2, so 3 is the first free one.
    EXPECT_EQ(m_dir.File("cam4-2026-12-16_13-10-05-3.webm.part"), m_folder.NewPart(4, begun));
}

TEST_F(RecordingFolderTest, PartsLeftByACrashAreRescuedOrSetAside)
{
    Add("cam1-2026-12-16_10-00-00.webm.part");
    Add("cam2-2026-12-16_10-00-00.webm.part");
    Add("cam2-2026-12-16_09-00-00.webm.repair"); // a rescue cut off itself
    Add("other.webm.part");
    std::vector<wxString> asked;
    // The callback stands in for the repair: true means that it wrote the whole file, false that
    // the part is beyond rescue and gets set aside as damaged.
    m_folder.RescueAll([&](const wxString& cutOff, const wxString& whole)
    {
        asked.push_back(wxFileName(cutOff).GetFullName());
        if ( cutOff.Contains("cam2") )
            return false;
        Add(wxFileName(whole).GetFullName());
        return true;
    });
    // Only the two camera parts are offered; the .repair file and other.webm.part are not.
    EXPECT_EQ(2u, asked.size());
    for ( const auto& [name, exists] : std::vector<std::pair<wxString, bool>>{
              { "cam1-2026-12-16_10-00-00.webm", true },
              { "cam1-2026-12-16_10-00-00.webm.part", false },
              { "cam2-2026-12-16_10-00-00.webm", false },
              { "cam2-2026-12-16_10-00-00.webm.repair", false },
              { "cam2-2026-12-16_10-00-00.webm.part.damaged", true },
              { "cam2-2026-12-16_09-00-00.webm.repair", false },
              { "other.webm.part", true } } )
        EXPECT_EQ(exists, wxFileName::FileExists(m_dir.File(name))) << name;
    EXPECT_EQ(m_dir.File("cam1-2026-12-16_10-00-00.webm"), m_folder.Newest(0));
}

TEST_F(RecordingFolderTest, OnlyAWritableFolderIsUsable)
{
    EXPECT_TRUE(m_folder.IsUsable());
    EXPECT_FALSE(RecordingFolder(m_dir.File("missing")).IsUsable());
    EXPECT_FALSE(RecordingFolder(Add("file")).IsUsable());
    if ( geteuid() != 0 ) // root writes anywhere
    {
        chmod(m_dir.Path().fn_str(), 0500);
        EXPECT_FALSE(m_folder.IsUsable());
        // Write permission comes back because files cannot be removed from a directory without it.
        chmod(m_dir.Path().fn_str(), 0700);
    }
}

} // anonymous namespace
