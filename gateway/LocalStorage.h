#pragma once

// Recording and playback on the gateway's own disk, in the folder of its
// configuration. A recording writes the call's encoded stream, or runs the
// cameras for itself while no call does; it follows the camera selection,
// one file per camera (so a file's name says whose picture it holds, and
// "play" finds the selected camera's), and it survives a call that starts
// or ends by going on in a new file. It ends, its file finished whole, on
// stop, at its time limit, when the next second would pass the size limit
// or the disk is all but full, and when the gateway stops. A playback shows
// the newest recording of the selected camera (of any camera when that one
// has none) in the call in place of the camera.

#include "gateway/GatewayConfig.h"
#include "gateway/RecordingFolder.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

class VideoSender;

class StorageHost
{
public:
    // Runs the action after the delay, from the event loop.
    virtual void After(int delayMs, std::function<void()> action) = 0;
    // The time of that loop, by which a recording's length is limited.
    virtual std::chrono::steady_clock::time_point Now() const = 0;
    // The sender that runs now, started without a call when none runs.
    virtual VideoSender& RunningSender() = 0;
    // The sender that runs now, if any.
    virtual VideoSender* Sender() = 0;
    // Nothing of ours needs a sender without a call any more.
    virtual void SenderUnneeded() = 0;
    // A recording or playback ended by itself; the reply tells the owner why.
    virtual void MediaEnded(const wxString& reply) = 0;

protected:
    ~StorageHost() = default;
};

class LocalStorage
{
public:
    // Rescues what recordings a gateway killed before left unfinished.
    LocalStorage(StorageHost& host, const StorageConfig& config);
    // Finishes a recording.
    ~LocalStorage();

    LocalStorage(const LocalStorage&) = delete;
    LocalStorage& operator=(const LocalStorage&) = delete;

    // Each false: the owner hears "No SD Card" (the folder cannot be
    // written; there is nothing to play). Camera 0: none selected yet.
    bool Record(int camera);
    bool Play(int camera);
    // False when nothing ran.
    bool Stop();

    void CameraSelected(int camera);
    // The running sender is about to go (a call starts or ends).
    void LeaveSender();
    // The sender of the new call runs, or none.
    void JoinSender();
    // The running sender's news.
    void OnPlaybackEnded();
    void OnRecordingFailed(const std::string& reason);
    void OnSenderFailed();

private:
    bool StartFile();
    void FinishFile();
    void CheckLimits(unsigned recording);
    void EndRecording(const wxString& reply);
    void EndPlayback();
    void ReleaseSender();

    StorageHost& m_host;
    RecordingFolder m_folder;
    std::uint64_t m_limitBytes;
    std::chrono::minutes m_recordLimit;

    bool m_recording = false;
    unsigned m_recordings = 0; // the limit checks of an earlier recording are void
    int m_camera = 1;
    std::chrono::steady_clock::time_point m_begun;
    std::uint64_t m_usedBefore = 0; // at the last check
    wxString m_file;                // the part being written; empty: none
    bool m_playing = false;
};
