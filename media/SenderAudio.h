#pragma once

// The sound of the gateway's calls, in the sender's pipeline: one source
// (silence, a test tone, PulseAudio or an ALSA device), made 48 kHz mono,
// muted or not, and encoded once as Opus into a tee, which the call and a
// recording take from. A device that cannot be opened, or fails later, is
// replaced by silence and logged once: the call keeps its audio content,
// which strict clients need, and never fails for it.

#include <gst/gst.h>

#include <string>

class SenderAudio
{
public:
    // Nothing is built yet.
    SenderAudio(std::string device, bool muted, int camera);

    SenderAudio(const SenderAudio&) = delete;
    SenderAudio& operator=(const SenderAudio&) = delete;

    // Adds the audio's elements to the pipeline, which starts them. False
    // when GStreamer lacks one of them.
    bool Build(GstElement* pipeline);
    // The encoded Opus; null before Build.
    GstElement* Tee() const { return m_tee; }

    // Silence from now on in what is sent and recorded, while RTP goes on.
    void SetMuted(bool muted);
    // The test tone's pitch follows the selected camera.
    void FollowCamera(int camera);
    // Whether the element is the sound's device (an error it posted); the
    // device is replaced by silence then.
    bool Claim(GstObject* element, const std::string& reason);

    // The test tone's pitch for a camera (1..4): clearly distinct for each.
    static double ToneFrequency(int camera);

private:
    GstElement* MakeSource();
    GstElement* MakeDeviceSource(const char* factory, const std::string& device);
    GstElement* MakeTestSource(bool tone);
    void ReplaceWithSilence(const std::string& reason);

    std::string m_device;
    bool m_muted;
    int m_camera;
    GstElement* m_pipeline = nullptr;
    GstElement* m_source = nullptr;    // a bin; owned by the pipeline
    GstElement* m_tone = nullptr;      // its audiotestsrc, when it is the test tone
    GstElement* m_convert = nullptr;   // the first element after the source
    GstElement* m_volume = nullptr;
    GstElement* m_tee = nullptr;
    bool m_usesDevice = false;
};
