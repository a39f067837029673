#pragma once

// How a camera gateway device behaves: which cameras are online, its SD
// card, whether pairing works, and its delays. The simulated client's
// scenario files and the gateway program's configuration name them alike.

#include <map>
#include <string>

enum class DeviceSdCard
{
    Present,
    Absent,
    FillsUp // present, but a recording stops after sdFullAfterMs with a full card
};

struct DeviceSettings
{
    int camerasOnline = 0x3;     // bit 1, 2, 4, 8 for cameras 1 .. 4
    DeviceSdCard sdCard = DeviceSdCard::Present;
    bool pairingAnswers = true;  // false: a pairing request is never answered
    int greetingDelayMs = 500;   // after the user appears, until the first status
    int greetingRepeatMs = 4000; // the status again, until the user sends a command (0: never)
    int replyDelayMs = 300;
    int pairingDelayMs = 3000;
    int callLengthMs = 0;        // 0: the video call lasts as long as the session
    int playbackMs = 8000;
    int sdFullAfterMs = 5000;
    int recordLimitMs = 7200000;
    // The host records and plays for real: it ends them itself and says why
    // (GatewayDevice::MediaEnded); the delays of a simulated card do not apply.
    bool hostEndsMedia = false;
};

// The names of the settings, with the values they may take.
namespace DeviceSettingNames
{
    inline constexpr char CamerasOnline[] = "cameras_online"; // 0 .. 15
    inline constexpr char SdCard[] = "sd_card";
    inline constexpr char Pairing[] = "pairing";
    inline constexpr int MaxDelayMs = 24 * 60 * 60 * 1000;

    struct Delay
    {
        const char* name;
        int DeviceSettings::*field;
    };
    // greeting_delay_ms, greeting_repeat_ms, reply_delay_ms, pairing_delay_ms,
    // call_length_ms, playback_ms, sd_full_after_ms, record_limit_ms; each
    // from 0 to MaxDelayMs.
    extern const Delay Delays[8];

    // "present", "absent", "fills_up"
    const std::map<std::string, DeviceSdCard>& SdCardChoices();
    // "answers" (true), "never" (false)
    const std::map<std::string, bool>& PairingChoices();
}
