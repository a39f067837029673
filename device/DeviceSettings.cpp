/*
 * Ties the setting names used in text to DeviceSettings: each delay name to the member it fills,
 * and the words for the SD card and pairing to their values.
 */
#include "device/DeviceSettings.h"

namespace DeviceSettingNames
{

// The pointer to member lets one loop set any delay as settings.*field; a new delay needs its
// entry here and a larger array size, also in the header.
const Delay Delays[8] =
{
    { "greeting_delay_ms", &DeviceSettings::greetingDelayMs },
    { "greeting_repeat_ms", &DeviceSettings::greetingRepeatMs },
    { "reply_delay_ms", &DeviceSettings::replyDelayMs },
    { "pairing_delay_ms", &DeviceSettings::pairingDelayMs },
    { "call_length_ms", &DeviceSettings::callLengthMs },
    { "playback_ms", &DeviceSettings::playbackMs },
    { "sd_full_after_ms", &DeviceSettings::sdFullAfterMs },
    { "record_limit_ms", &DeviceSettings::recordLimitMs },
};

const std::map<std::string, DeviceSdCard>& SdCardChoices()
{
    static const std::map<std::string, DeviceSdCard> choices =
        { { "present", DeviceSdCard::Present }, { "absent", DeviceSdCard::Absent },
          { "fills_up", DeviceSdCard::FillsUp } };
    return choices;
}

const std::map<std::string, bool>& PairingChoices()
{
    static const std::map<std::string, bool> choices = { { "answers", true }, { "never", false } };
    return choices;
}

} // namespace DeviceSettingNames
