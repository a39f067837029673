#!/usr/bin/env bash
# Takes the screenshots in skinfiles/screenshots/ from the running program on a
# virtual display, driving it with real clicks against the built-in simulated
# messaging client.
#
# usage: take_screenshots.sh [PROGRAM] [OUTDIR]
#   PROGRAM defaults to build/bin/vantorvideo, OUTDIR to skinfiles/screenshots.
# Needs xvfb-run, xdotool and ImageMagick (convert, display, import).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)

# Where the panel is put, and its size (the skin's frame image).
PANEL_X=24 PANEL_Y=24 PANEL_W=588 PANEL_H=78
CONTACTS_X=660 CONTACTS_Y=24 CONTACTS_W=296 CONTACTS_H=468
MARGIN=16

# wait_for_window TITLE_PATTERN [TENTHS]: prints the id of the first shown window
# so titled, waiting up to TENTHS tenths of a second (default 100).
wait_for_window() {
    local window
    for _ in $(seq "${2:-100}"); do
        window=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
        [ -n "$window" ] && { echo "$window"; return 0; }
        sleep 0.1
    done
    echo "no window titled $1 appeared" >&2
    return 1
}

# shot NAME X Y W H: the screen area of a window with a margin, pointer parked away.
shot() {
    xdotool mousemove 1000 740
    sleep 0.6
    import -window root -crop "$(($4 + 2 * MARGIN))x$(($5 + 2 * MARGIN))+$(($2 - MARGIN))+$(($3 - MARGIN))" \
        +repage "$out/$1.png"
}

panel_shot() {
    shot "$1" "$PANEL_X" "$PANEL_Y" "$PANEL_W" "$PANEL_H"
}

# click X Y [SECONDS]: a button of the panel, in panel coordinates, then a pause
# for the simulated gateway to answer.
click() {
    xdotool mousemove "$((PANEL_X + $1))" "$((PANEL_Y + $2))" click 1
    sleep "${3:-1.5}"
}

# Runs on the virtual display.
session() {
    # A plain desktop behind the windows: a full-screen picture, mapped first.
    # The viewer sometimes cannot open a display that has only just started,
    # so it gets a few tries.
    convert -size 1024x768 xc:'#4a5361' "$work/desktop.png"
    for _ in 1 2 3 4 5; do
        display -geometry +0+0 "$work/desktop.png" 2>/dev/null &
        desktop_pid=$!
        wait_for_window '^ImageMagick' 20 > /dev/null 2>&1 && break
        sleep 0.5
    done

    XDG_CONFIG_HOME=$work/config "$program" &
    program_pid=$!
    trap 'kill "$program_pid" "$desktop_pid" 2>/dev/null || true' EXIT

    local panel contacts
    panel=$(wait_for_window '^VantorVideo$')
    xdotool windowmove "$panel" "$PANEL_X" "$PANEL_Y"
    sleep 3

    panel_shot panel-cameras-offline
    sleep 5                             # the gateway reports cameras 1 and 3 online
    click 67 50                         # select mode
    panel_shot panel-cameras-online
    click 155 50                        # camera 1: selected
    panel_shot panel-camera-selected
    click 445 50                        # mute: muted once the gateway confirms
    panel_shot panel-muted
    click 445 50                        # sound on again
    click 105 50                        # pairing mode
    click 193 50 1.2                    # pair camera 2: it blinks, the others wait
    panel_shot panel-pairing
    click 67 50                         # back to select mode
    click 29 50 2                       # add gateway: the contact window opens
    contacts=$(wait_for_window '^VantorVideo Gateways$')
    xdotool windowmove "$contacts" "$CONTACTS_X" "$CONTACTS_Y"
    sleep 1.5
    shot contacts "$CONTACTS_X" "$CONTACTS_Y" "$CONTACTS_W" "$CONTACTS_H"
}

if [ "${1:-}" = --session ]; then
    # --session PROGRAM OUTDIR WORK, started by the code below under xvfb-run.
    program=$2 out=$3 work=$4
    session
    exit
fi

program=$(realpath "${1:-$repo/build/bin/vantorvideo}")
out=$(realpath -m "${2:-$repo/skinfiles/screenshots}")
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A signed-in user with one stored gateway, in a configuration folder of its
# own. The gateway reports cameras 1 and 3 online six seconds after the
# program attaches, so the panel is first seen connected with its cameras
# offline.
mkdir -p "$work/config"
printf '[Controls/vantor.user]\ngateway1=gateway.frontdoor\n' > "$work/config/Corvane.conf"
cat > "$work/scenario.json" <<'JSON'
{
  "user": "vantor.user",
  "contacts": [
    { "handle": "anna.berg", "display_name": "Anna Berg", "status": 1 },
    { "handle": "chen.wei", "display_name": "Chen Wei", "status": 0 },
    { "handle": "dana-m", "display_name": "Dana", "full_name": "Dana Morales", "status": 3 },
    { "handle": "eli.novak", "display_name": "Eli Novak", "status": 4 },
    { "handle": "fatima.r", "display_name": "Fatima", "status": 1 },
    { "handle": "julia.costa", "display_name": "Julia Costa", "status": 2 },
    { "handle": "office.hub", "display_name": "Office hub", "status": 1 }
  ],
  "gateways": [
    { "handle": "gateway.frontdoor", "display_name": "Front door gateway", "status": 1,
      "cameras_online": 5, "greeting_delay_ms": 6000 }
  ]
}
JSON

# Start the search for a free display away from the usual :99, which test runs share.
VANTOR_SIMULATOR=$work/scenario.json \
    xvfb-run -a -n $((200 + $$ % 500)) -s "-screen 0 1024x768x24" \
    "$0" --session "$program" "$out" "$work"
ls "$out"
