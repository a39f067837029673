/*
 * Builds the sender's audio chain, from a source through conversion, volume and Opus encoder to a
 * tee, and keeps it running when the source fails. Build asks MakeSource for the source that the
 * device name selects, with silence as the fallback. Everything behind m_convert stays in place
 * for good: when Claim recognises an error of the device, ReplaceWithSilence swaps just the source
 * in front of it. Muting and camera changes are stored as well as applied, so they also count when
 * they come before Build.
 */
#include "media/SenderAudio.h"

#include "media/ElementChain.h"
#include "media/GstPointers.h"

#include <wx/log.h>

namespace
{

// Bits per second, an average under VBR: 32000 * 0.020 s / 8 is about 80 bytes for a 20 ms frame.
constexpr int OpusBitrate = 32000;
constexpr int OpusComplexity = 5;
// Loud enough to be heard and measured, quiet enough to sit beside a call.
constexpr double ToneVolume = 0.1;
// 20 ms at 48 kHz: one Opus frame per buffer.
constexpr int SamplesPerBuffer = 960;

// In camera order: ToneFrequency gives camera 1 the first entry.
const double ToneFrequencies[] = { 330.0, 440.0, 550.0, 660.0 };

const char* const ToneDevice = "tone";
const char* const PulseDevice = "pulse";

} // anonymous namespace

SenderAudio::SenderAudio(std::string device, bool muted, int camera)
    : m_device(std::move(device)),
      m_muted(muted),
      m_camera(camera)
{
}

double SenderAudio::ToneFrequency(int camera)
{
    const int count = static_cast<int>(sizeof(ToneFrequencies) / sizeof(ToneFrequencies[0]));
    // The second modulo keeps the index in 0..3 for numbers below 1 too: camera 5 gives 0 (330
    // Hz), camera 0 gives -1, then 3 (660 Hz).
    return ToneFrequencies[((camera - 1) % count + count) % count];
}

bool SenderAudio::Build(GstElement* pipeline)
{
    m_pipeline = pipeline;
    m_source = MakeSource();
    m_convert = gst_element_factory_make("audioconvert", nullptr);
    GstElement* resample = gst_element_factory_make("audioresample", nullptr);
    GstElement* filter = gst_element_factory_make("capsfilter", nullptr);
    m_volume = gst_element_factory_make("volume", nullptr);
    GstElement* encoder = gst_element_factory_make("opusenc", nullptr);
    m_tee = gst_element_factory_make("tee", nullptr);
    if ( !m_source || !m_convert || !resample || !filter || !m_volume || !encoder || !m_tee )
    {
        // None of them is in the pipeline yet, so nothing else would free them. The members return
        // to null, which SetMuted and FollowCamera take as nothing to set.
        DiscardElements({ m_source, m_convert, resample, filter, m_volume, encoder, m_tee });
        m_source = m_tone = m_convert = m_volume = m_tee = nullptr;
        return false;
    }
    GstCapsPtr caps(gst_caps_from_string("audio/x-raw,rate=48000,channels=1"));
    g_object_set(filter, "caps", caps.get(), nullptr);
    // The mute sits behind the source, so it survives a swap to silence.
    g_object_set(m_volume, "mute", m_muted ? TRUE : FALSE, nullptr);
    // Half of Opus's effort (5 of 10) is enough for a camera's microphone
    // at this rate, and leaves more of a small box's CPU to the video.
    g_object_set(encoder, "bitrate", OpusBitrate, "complexity", OpusComplexity, nullptr);
    // Silence, the most common sound of a camera box, costs next to nothing.
    gst_util_set_object_arg(G_OBJECT(encoder), "bitrate-type", "vbr");
    // With neither a call nor a recording linked, the tee would otherwise report not-linked
    // upstream and stop the source.
    g_object_set(m_tee, "allow-not-linked", TRUE, nullptr);
    gst_bin_add_many(GST_BIN(pipeline), m_source, m_convert, resample, filter, m_volume, encoder,
                     m_tee, nullptr);
    gst_element_link_many(m_source, m_convert, resample, filter, m_volume, encoder, m_tee, nullptr);
    return true;
}

void SenderAudio::SetMuted(bool muted)
{
    m_muted = muted;
    if ( m_volume )
        g_object_set(m_volume, "mute", muted ? TRUE : FALSE, nullptr);
}

void SenderAudio::FollowCamera(int camera)
{
    m_camera = camera;
    if ( m_tone )
        g_object_set(m_tone, "freq", ToneFrequency(camera), nullptr);
}

// A camera box runs the gateway as a system service, without a PulseAudio
// session to connect to: a plain device name is ALSA's, which needs none.
GstElement* SenderAudio::MakeSource()
{
    m_usesDevice = false;
    // An empty name means silence by choice, so nothing is logged.
    if ( m_device.empty() || m_device == ToneDevice )
        return MakeTestSource(m_device == ToneDevice);
    GstElement* source = nullptr;
    // "pulse" takes PulseAudio's default device, "pulse:mic" the one named "mic"; other names,
    // such as "hw:0", go to ALSA as they are.
    if ( m_device == PulseDevice )
        source = MakeDeviceSource("pulsesrc", std::string());
    else if ( m_device.compare(0, 6, "pulse:") == 0 )
        source = MakeDeviceSource("pulsesrc", m_device.substr(6));
    else
        source = MakeDeviceSource("alsasrc", m_device);
    // Stays false for the silent fallback, so Claim does not take its errors for the device's.
    m_usesDevice = source != nullptr;
    return source ? source : MakeTestSource(false);
}

// Null, and logged, when the device cannot be opened.
GstElement* SenderAudio::MakeDeviceSource(const char* factory, const std::string& device)
{
    GstElement* source = gst_element_factory_make(factory, nullptr);
    if ( !source )
    {
        wxLogWarning("The sound device %s cannot be used (GStreamer has no %s); calls send silence.",
                     wxString::FromUTF8(m_device), factory);
        return nullptr;
    }
    if ( !device.empty() )
        g_object_set(source, "device", device.c_str(), nullptr);
    std::string failure;
    // Tried before the source joins the pipeline, so a missing device costs a warning instead of
    // an error in a running call.
    if ( !OpensDevice(source, &failure) )
    {
        DiscardElements({ source });
        wxLogWarning("The sound device %s cannot be used (%s); calls send silence.",
                     wxString::FromUTF8(m_device), wxString::FromUTF8(failure));
        return nullptr;
    }
    return MakeChain("sound", { source });
}

GstElement* SenderAudio::MakeTestSource(bool tone)
{
    GstElement* source = gst_element_factory_make("audiotestsrc", nullptr);
    if ( !source )
        return nullptr;
    // A live source produces at the clock's pace, as a sound card would; otherwise it would run as
    // fast as the encoder takes it.
    g_object_set(source, "is-live", TRUE, "samplesperbuffer", SamplesPerBuffer, nullptr);
    if ( tone )
    {
        gst_util_set_object_arg(G_OBJECT(source), "wave", "sine");
        g_object_set(source, "freq", ToneFrequency(m_camera), "volume", ToneVolume, nullptr);
    }
    else
        gst_util_set_object_arg(G_OBJECT(source), "wave", "silence");
    // Null for silence, so that FollowCamera leaves it alone.
    m_tone = tone ? source : nullptr;
    return MakeChain(tone ? "tone" : "silence", { source });
}

bool SenderAudio::Claim(GstObject* element, const std::string& reason)
{
    // After a swap m_usesDevice is false, so a device is replaced once at most and later errors
    // are left to the caller.
    if ( !m_usesDevice || !gst_object_has_as_ancestor(element, GST_OBJECT(m_source)) )
        return false;
    ReplaceWithSilence(reason);
    return true;
}

void SenderAudio::ReplaceWithSilence(const std::string& reason)
{
    wxLogWarning("The sound device %s failed (%s); calls send silence.", wxString::FromUTF8(m_device),
                 wxString::FromUTF8(reason));
    // An element must be in the NULL state before its last reference goes, which the removal below
    // may drop. The removal also unlinks it, which frees m_convert's input for the new source.
    gst_element_set_state(m_source, GST_STATE_NULL);
    gst_bin_remove(GST_BIN(m_pipeline), m_source);
    m_usesDevice = false;
    m_source = MakeTestSource(false);
    if ( !m_source )
        return; // without audiotestsrc the sender was never built
    gst_bin_add(GST_BIN(m_pipeline), m_source);
    gst_element_link(m_source, m_convert);
    // A running pipeline does not start elements added to it later by itself.
    gst_element_sync_state_with_parent(m_source);
}
