#pragma once

// The folder of the gateway's recordings, named by the program alone:
// "cam<N>-<local date and time>.webm". A recording is written under its
// name with ".part" added and gets its name once it is finished whole, so a
// file cut off by a crash is never taken for a recording: at the next start
// what is complete in it is copied into a whole recording, and a part with
// nothing to save is kept aside as ".damaged". Only whole recordings are
// played.

#include <wx/datetime.h>
#include <wx/string.h>

#include <cstdint>
#include <functional>

class RecordingFolder
{
public:
    // Copies what is complete in a cut-off recording into a whole one;
    // false when nothing could be saved.
    using Repair = std::function<bool(const wxString& cutOff, const wxString& whole)>;

    static constexpr char PartSuffix[] = ".part";
    static constexpr char DamagedSuffix[] = ".damaged";

    explicit RecordingFolder(const wxString& path) : m_path(path) {}

    // It exists, is a folder, and can be written.
    bool IsUsable() const;
    // Where a new recording of the camera, begun at that time, is written;
    // a name already taken gets "-2", "-3" ... added.
    wxString NewPart(int camera, const wxDateTime& begun) const;
    // The part, finished whole, becomes a recording.
    void Complete(const wxString& part) const;
    // A part that was not finished whole: what is complete in it becomes a
    // recording, the rest is kept aside.
    void Rescue(const wxString& part, const Repair& repair) const;
    // Every part left by a gateway that stopped without finishing it.
    void RescueAll(const Repair& repair) const;
    // The newest recording of the camera (1 to 4), or of any camera (0);
    // empty when there is none.
    wxString Newest(int camera) const;
    // What the recordings take, parts and damaged ones included.
    std::uint64_t UsedBytes() const;
    // The share of the folder's disk still free for us, 0 to 1.
    double FreeShare() const;

private:
    template <typename Visit>
    void ForEachFile(Visit visit) const;

    wxString m_path;
};
