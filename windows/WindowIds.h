#pragma once

// The fixed window and timer identifiers of the program's own windows: the
// control panel uses 20000 to 20042, the user-contact window 20020 to 20022.
// A button look or timer with wxID_ANY has no action.

#include <wx/defs.h>

namespace WindowIds
{

// The control panel's buttons. The cameras 1 to 4 count up from the first of
// each look.
constexpr wxWindowID PanelCamera1 = 20000;          // offline looks, 20000 to 20003
constexpr wxWindowID PanelCamera1Online = 20004;    // online looks, 20004 to 20007
constexpr wxWindowID PanelCamera1Selected = 20008;  // selected looks, 20008 to 20011: no action
constexpr wxWindowID PanelSelectMode = 20012;
constexpr wxWindowID PanelPairingMode = 20013;
constexpr wxWindowID PanelRecord = 20014;
constexpr wxWindowID PanelPlay = 20015;
constexpr wxWindowID PanelStop = 20016;
constexpr wxWindowID PanelAdd = 20017;
constexpr wxWindowID PanelAddWindowOpen = 20018;    // no action: the contact window is open
constexpr wxWindowID PanelMute = 20040;

// The control panel's timers.
constexpr wxWindowID PanelPairingTick1 = 20023;     // pairing ticks of cameras 1 to 4, to 20026
constexpr wxWindowID PanelWatchdog = 20028;
constexpr wxWindowID PanelPlayBlink = 20041;
constexpr wxWindowID PanelRecordBlink = 20042;

// The user-contact window.
constexpr wxWindowID ContactList = 20020;
constexpr wxWindowID ContactOk = 20021;
constexpr wxWindowID ContactCancel = 20022;

} // namespace WindowIds
