#pragma once

// The gateway's end of a video call, which it starts or answers: up to four
// cameras, one of them selected at a time, encoded once as VP8 and sent over
// a send-only WebRTC video stream, beside a send-only Opus audio stream (see
// SenderAudio). Switching cameras needs no renegotiation.
// A camera whose device cannot be opened, or goes away, shows its own test
// pattern instead (a solid colour with its number), and the owner is told.
// The encoded streams can be written to a file as it goes (a recording), and
// a recording can be played in place of the cameras; both also run without
// a call, in the same pipeline without its call's end.

#include "media/MediaCall.h"
#include "media/OfferedContents.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class PlaybackBranch;
class RecordingBranch;
class SenderAudio;
class WebRtcPeer;
typedef struct _GstElement GstElement;
typedef struct _GstObject GstObject;
typedef struct _GstPad GstPad;
typedef struct _GstCaps GstCaps;

struct VideoSenderSettings
{
    static constexpr int CameraCount = 4;

    // The V4L2 device of each camera ("/dev/video0"); empty: its test pattern.
    std::array<std::string, CameraCount> devices;
    // Every camera is scaled and paced to this before the encoder.
    int width = 640;
    int height = 480;
    int framerate = 15;
    int bitrateKbps = 500;
    // The call's sound: empty: silence; "tone": a quiet tone whose pitch
    // follows the selected camera; "pulse" or "pulse:NAME": PulseAudio's
    // default or named source; anything else: an ALSA device ("hw:1").
    std::string audioDevice;
    // The sound starts muted (see VideoSender::SetMuted).
    bool muted = false;
    // False: a call without sound, for a peer that takes video alone (an
    // offer without audio is answered video-only in any case) and for
    // measuring what the sound costs. No audio is encoded then.
    bool sendsAudio = true;
    // Whether our offer bundles its contents on one transport (BUNDLE, which
    // Conversations and Monal need). webrtcbin cannot unbundle an offer that
    // the answer does not bundle: for a peer without Jingle grouping
    // (XEP-0338, Dino 0.4), each content gets a transport of its own.
    bool offerBundle = true;
    IceSettings ice;
};

struct VideoSenderHooks : MediaCallHooks
{
    // That camera shows its test pattern from now on; the owner reports it offline.
    std::function<void(int camera, const std::string& reason)> cameraFailed;
    // The recording's file cannot be written; it is finished as far as it goes.
    std::function<void(const std::string& reason)> recordingFailed;
    // The recording played has come to its end, or cannot be played; the
    // selected camera is shown again.
    std::function<void()> playbackEnded;
};

class VideoSender
{
public:
    VideoSender(VideoSenderSettings settings, VideoSenderHooks hooks);
    // At once, whatever the call is doing; no hook runs after.
    ~VideoSender();

    VideoSender(const VideoSender&) = delete;
    VideoSender& operator=(const VideoSender&) = delete;

    // Starts the cameras and makes the offer (the description hook), then
    // the local candidates. Camera 1 is selected.
    void Start();
    // Instead of Start, for a call the peer placed: sends, with the offer's
    // payload types, the offer's first VP8 video content and its first Opus
    // audio one (unless the settings send no sound), and turns the others down; the answer (setup=active) comes
    // through the description hook, then the local candidates. What the
    // peer sends is taken and dropped, never decoded. An offer without VP8
    // video fails the call.
    void Answer(const SessionDescription& offer);
    // Starts the cameras for a recording or playback while no call runs.
    void StartWithoutCall();
    void SetAnswer(const SessionDescription& answer);
    void AddRemoteCandidate(const std::string& content, const MediaCandidate& candidate);
    // 1..4; the receiver gets a key frame of the new camera at once.
    void SelectCamera(int camera);
    int SelectedCamera() const { return m_selected; }
    // Muted, the call and a recording get silence; the audio stream goes on.
    void SetMuted(bool muted);
    bool IsMuted() const { return m_settings.muted; }
    // Ends the call; the sender can be destroyed or left alone. A
    // recording is finished first.
    void Stop();

    // Writes the encoded video and sound to the file from a key frame, forced now.
    // False when the sender does not run.
    bool StartRecording(const std::string& path);
    // Ends the file properly (its duration and index written), waiting for
    // that a moment at most. True when the file was finished whole.
    bool StopRecording();
    bool IsRecording() const { return m_recording != nullptr; }
    // The recording, a WebM file of VP8 (its sound is not played), goes out in place of the selected
    // camera until its end (the playbackEnded hook) or StopPlayback, with a
    // key frame at each switch. False when the sender does not run.
    bool StartPlayback(const std::string& path);
    void StopPlayback();
    bool IsPlaying() const { return m_playback != nullptr; }

    // The solid colour of a camera's test pattern.
    static RgbColour PatternColour(int camera);
    // The pitch of a camera's tone (audioDevice "tone").
    static double ToneFrequency(int camera);
    // A camera's test pattern as a source bin (pad "src") at the settings'
    // size and rate: one picture, its colour and number, repeated live. Null
    // when GStreamer lacks an element of it.
    GstElement* MakePatternSource(int camera) const;

private:
    struct Camera
    {
        GstElement* source = nullptr;   // a bin; owned by the pipeline
        GstPad* selectorPad = nullptr;  // the input-selector's pad it feeds
        GstElement* queue = nullptr;
        bool usesDevice = false;
    };

    // The payload types a call sends with: ours when we offer, the offer's
    // when we answer; 0: the content is not sent.
    struct PayloadTypes
    {
        int video = 96;
        int audio = 111;
        bool audioFirst = false; // the order of the offer's contents
    };

    bool Run(bool withCall);
    bool BuildPipeline();
    bool BuildAudio(GstElement* pipeline);
    std::vector<bool> SentContents() const; // true: video
    GstCaps* ContentCaps(bool video) const;
    bool LinkToCall();
    static SessionDescription SendingOnly(SessionDescription answer);
    static void DropIncoming(GstElement* webrtc, GstPad* pad, void* pipeline);
    bool LinkPayloader(GstElement* tee, const char* factory, GstCaps* caps);
    GstElement* MakeCameraSource(int camera, std::string* failure);
    GstElement* MakeDeviceSource(int camera, const std::string& device, std::string* failure);
    GstCaps* CameraCaps() const;
    GstElement* MakeCapsFilter() const;
    bool AddCamera(int camera);
    void ReplaceWithPattern(int camera, const std::string& reason);
    bool ClaimError(GstObject* source, const std::string& reason);
    void ForceKeyFrame();
    void ShowSelected();
    void OnPlaybackEnded();
    void ReportCameraFailed(int camera, const std::string& reason);

    VideoSenderSettings m_settings;
    VideoSenderHooks m_hooks;
    std::shared_ptr<char> m_alive = std::make_shared<char>();
    std::unique_ptr<WebRtcPeer> m_peer;
    std::unique_ptr<SenderAudio> m_audio;
    PayloadTypes m_payloadTypes;
    SessionDescription m_local;   // our offer, or our answer
    OfferedContents m_contents;   // when answering
    bool m_answering = false;
    std::array<Camera, VideoSenderSettings::CameraCount> m_cameras;
    GstElement* m_selector = nullptr;
    GstElement* m_encoder = nullptr;
    GstElement* m_tee = nullptr;
    std::unique_ptr<RecordingBranch> m_recording;
    std::unique_ptr<PlaybackBranch> m_playback;
    unsigned m_playbackCount = 0;
    int m_selected = 1;
};
