#pragma once

// The configuration of vantor-gateway, an INI file:
//
//   [Gateway]   the XMPP account (jid, host, port, cafile, password_file, as
//               for the panel), owners (the bare JIDs it obeys, separated by
//               commas) and the device's behaviour (cameras_online, sd_card,
//               pairing and the delays, named as in the simulator's scenarios)
//   [Commands]  select, pairing, record, play, stop, mute_on, mute_off: a
//               program and its arguments to run for that action, "%n"
//               standing for the camera number
//   [Cameras]   1 to 4: the V4L2 device of that camera ("/dev/video0");
//               a camera without one sends a test pattern of its own
//   [Video]     width, height, framerate, bitrate (kbit/s) of the video call
//   [Audio]     device: what the call's sound comes from (see AudioConfig)
//   [Storage]   folder (where recordings go; without it the SD card is
//               simulated as sd_card says), limit_mb (the most all
//               recordings may take), record_limit_minutes (120)
//
// Every key is optional but jid and owners. Unknown groups and keys and bad
// values are errors that name the file, the key and what is wrong.

#include "device/DeviceSettings.h"
#include "device/GatewayDevice.h"
#include "messaging/xmpp/XmppSettings.h"

#include <wx/string.h>

#include <array>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

class GatewayConfigError : public std::runtime_error
{
public:
    explicit GatewayConfigError(const wxString& what) : std::runtime_error(what.utf8_string()) {}
    wxString Message() const { return wxString::FromUTF8(what()); }
};

// The program to run for an action.
struct ActionCommand
{
    wxString key;                // its key in [Commands], e.g. "record"
    std::vector<wxString> words; // the program, then its arguments
};

// What the video call sends.
struct VideoConfig
{
    std::array<wxString, 4> devices; // empty: the camera's test pattern
    int width = 640;
    int height = 480;
    int framerate = 15;
    int bitrateKbps = 500;
};

// What the call's sound comes from: an ALSA device ("hw:1,0", "default"),
// "pulse" or "pulse:SOURCE" for PulseAudio, "tone" for a test tone that
// follows the selected camera; empty: silence (the call keeps its audio
// content, which standard clients require).
struct AudioConfig
{
    wxString device;
};

// Where the gateway keeps its recordings.
struct StorageConfig
{
    wxString folder;            // absolute; empty: the SD card is simulated
    int limitMb = 0;            // 0: only the disk's free space bounds them
    int recordLimitMinutes = 120;
};

struct GatewayConfig
{
    XmppSettings xmpp;
    std::vector<wxString> owners; // bare JIDs in lower case
    DeviceSettings device;
    std::map<DeviceAction, ActionCommand> commands;
    VideoConfig video;
    AudioConfig audio;
    StorageConfig storage;
};

GatewayConfig ReadGatewayConfig(const wxString& path);

// The account's password: from the password file when the configuration
// names one, otherwise from the keyring. Throws GatewayConfigError.
std::string GatewayPassword(const GatewayConfig& config, const wxString& path);

// Splits a command line into words, as a shell would split plain words but
// without any of its expansions: blanks separate words; '...' keeps
// everything inside as it is; "..." keeps everything but a backslash
// before " or \; outside quotes a backslash keeps the next character.
// Throws GatewayConfigError("...") with what is wrong (an unclosed quote).
std::vector<wxString> SplitCommandWords(const wxString& text);
