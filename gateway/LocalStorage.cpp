#include "gateway/LocalStorage.h"

#include "device/GatewayTexts.h"
#include "media/RecordingRepair.h"
#include "media/VideoSender.h"

#include <wx/log.h>

namespace
{

constexpr int CheckMs = 1000;
// Below this share of free space the disk is full, whatever the size limit.
constexpr double LeastFreeShare = 0.01;

bool Repair(const wxString& cutOff, const wxString& whole)
{
    return RepairRecording(cutOff.utf8_string(), whole.utf8_string());
}

} // anonymous namespace

LocalStorage::LocalStorage(StorageHost& host, const StorageConfig& config)
    : m_host(host),
      m_folder(config.folder),
      m_limitBytes(static_cast<std::uint64_t>(config.limitMb) * 1024 * 1024),
      m_recordLimit(config.recordLimitMinutes)
{
    m_folder.RescueAll(Repair);
}

LocalStorage::~LocalStorage()
{
    Stop();
}

bool LocalStorage::Record(int camera)
{
    if ( !m_folder.IsUsable() )
        return false;
    EndPlayback();
    FinishFile();
    m_recording = true;
    m_camera = camera == 0 ? 1 : camera;
    m_begun = m_host.Now();
    m_usedBefore = m_folder.UsedBytes();
    if ( !StartFile() )
    {
        m_recording = false;
        ReleaseSender();
        return false;
    }
    const unsigned recording = ++m_recordings;
    m_host.After(CheckMs, [this, recording] { CheckLimits(recording); });
    return true;
}

// The selected camera's newest recording, or the newest of all when that
// camera has none; a recording under way ends first, and may be the one.
bool LocalStorage::Play(int camera)
{
    FinishFile();
    m_recording = false;
    wxString newest = m_folder.Newest(camera);
    if ( newest.empty() )
        newest = m_folder.Newest(0);
    m_playing = !newest.empty() && m_host.RunningSender().StartPlayback(newest.utf8_string());
    if ( !m_playing )
        ReleaseSender();
    return m_playing;
}

bool LocalStorage::Stop()
{
    const bool running = m_recording || m_playing;
    FinishFile();
    m_recording = false;
    EndPlayback();
    ReleaseSender();
    return running;
}

// The file follows the camera: each holds one camera's picture.
void LocalStorage::CameraSelected(int camera)
{
    if ( !m_recording || camera == m_camera )
        return;
    FinishFile();
    m_camera = camera;
    if ( !StartFile() )
        EndRecording(GatewayReplyText::SdCardFull);
}

void LocalStorage::LeaveSender()
{
    FinishFile();
    if ( m_playing )
    {
        m_playing = false;
        m_host.MediaEnded(GatewayReplyText::PlaybackFinished);
    }
}

void LocalStorage::JoinSender()
{
    if ( m_recording && !StartFile() )
        EndRecording(GatewayReplyText::SdCardFull);
}

void LocalStorage::OnPlaybackEnded()
{
    if ( !m_playing )
        return;
    m_playing = false;
    ReleaseSender();
    m_host.MediaEnded(GatewayReplyText::PlaybackFinished);
}

void LocalStorage::OnRecordingFailed(const std::string& reason)
{
    if ( !m_recording )
        return;
    wxLogWarning("The recording %s cannot be written: %s.", m_file, wxString::FromUTF8(reason));
    EndRecording(GatewayReplyText::SdCardFull);
}

void LocalStorage::OnSenderFailed()
{
    if ( m_recording )
        EndRecording(GatewayReplyText::SdCardFull);
    OnPlaybackEnded();
}

bool LocalStorage::StartFile()
{
    m_file = m_folder.NewPart(m_camera, wxDateTime::Now());
    if ( m_host.RunningSender().StartRecording(m_file.utf8_string()) )
        return true;
    m_file.clear();
    return false;
}

void LocalStorage::FinishFile()
{
    if ( m_file.empty() )
        return;
    VideoSender* sender = m_host.Sender();
    if ( sender && sender->StopRecording() )
        m_folder.Complete(m_file);
    else
        m_folder.Rescue(m_file, Repair);
    m_file.clear();
}

// Once a second: the time limit, and whether the next second fits, at the
// pace of the last one, beside the second that the muxer holds until its
// cluster is written (which the file gets when it is finished).
void LocalStorage::CheckLimits(unsigned recording)
{
    if ( !m_recording || recording != m_recordings )
        return;
    if ( m_host.Now() - m_begun >= m_recordLimit )
        return EndRecording(GatewayReplyText::RecordLimitReached);
    const std::uint64_t used = m_folder.UsedBytes();
    const std::uint64_t nextSecond = used > m_usedBefore ? used - m_usedBefore : 0;
    m_usedBefore = used;
    if ( !m_folder.IsUsable() || (m_limitBytes > 0 && used + 2 * nextSecond > m_limitBytes)
         || m_folder.FreeShare() < LeastFreeShare )
        return EndRecording(GatewayReplyText::SdCardFull);
    m_host.After(CheckMs, [this, recording] { CheckLimits(recording); });
}

void LocalStorage::EndRecording(const wxString& reply)
{
    FinishFile();
    m_recording = false;
    ReleaseSender();
    m_host.MediaEnded(reply);
}

void LocalStorage::EndPlayback()
{
    if ( !m_playing )
        return;
    m_playing = false;
    if ( VideoSender* sender = m_host.Sender() )
        sender->StopPlayback();
}

void LocalStorage::ReleaseSender()
{
    if ( !m_recording && !m_playing )
        m_host.SenderUnneeded();
}
