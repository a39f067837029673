#pragma once

// The names under which the program's windows register with their skins. A
// skin draws a registered window only through an element of the same name,
// so the windows and the skin checker read the names from here.

namespace SkinElementNames
{

// The skin names of one state button, one for each of its three looks.
struct StateButton
{
    const char* names[3];
};

// The control panel and its buttons, in creation order.
constexpr const char* MainFrame = "PlayerFrame";
constexpr StateButton MainButtons[] = {
    { { "button_add", "button_add_dummy", "button_add_active" } },
    { { "button_selectMode", "button_selectMode_dummy1", "button_selectMode_active" } },
    { { "button_pairingMode", "button_pairingMode_dummy1", "button_pairingMode_active" } },
    { { "button_cam1", "button_cam1_online", "button_cam1_active" } },
    { { "button_cam2", "button_cam2_online", "button_cam2_active" } },
    { { "button_cam3", "button_cam3_online", "button_cam3_active" } },
    { { "button_cam4", "button_cam4_online", "button_cam4_active" } },
    { { "button_record", "button_record_dummy1", "button_record_dummy2" } },
    { { "button_play", "button_play_dummy1", "button_play_dummy2" } },
    { { "button_stop", "button_stop_dummy1", "button_stop_dummy2" } },
    { { "button_mute", "button_mute_dummy1", "button_mute_dummy2" } },
    { { "button_zoomOut", "button_zoomOut_dummy1", "button_zoomOut_dummy2" } },
    { { "button_zoomIn", "button_zoomIn_dummy1", "button_zoomIn_dummy2" } },
    { { "button_temp", "button_temp_dummy1", "button_temp_dummy2" } },
};

// The user-contact window.
constexpr const char* ContactFrame = "popup";
constexpr const char* ContactPanel = "label_panel";
constexpr StateButton ContactOk = { { "button_ok", "button_ok_dummy1", "button_ok_dummy2" } };
constexpr StateButton ContactCancel = {
    { "button_cancel", "button_cancel_dummy1", "button_cancel_dummy2" } };

// The live video window: a nine-piece frame, so that it takes any size.
constexpr const char* VideoFrame = "VideoFrame";

} // namespace SkinElementNames
