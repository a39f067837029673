#!/usr/bin/env bash
# Takes skinfiles/screenshots/video.png: the video window on a virtual display,
# showing the one-colour test picture of its test, which holds the window on
# the screen for a while (VANTOR_DEMO_PAUSE_MS).
#
# usage: take_video_screenshot.sh [TESTS] [OUTDIR]
#   TESTS defaults to build/bin/windows_tests, OUTDIR to skinfiles/screenshots.
# Needs xvfb-run, xwininfo, xdotool and ImageMagick (convert, display, import).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
MARGIN=16

# Runs on the virtual display.
session() {
    # A plain desktop behind the window, as in the other screenshots.
    convert -size 1024x768 xc:'#4a5361' "$work/desktop.png"
    display -geometry +0+0 "$work/desktop.png" 2>/dev/null &
    desktop_pid=$!
    trap 'kill "$desktop_pid" 2>/dev/null || true' EXIT
    sleep 1

    VANTOR_DEMO_PAUSE_MS=6000 "$tests" --gtest_filter='VideoWindowTest.ShowsThePicture*' \
        > "$work/tests.log" 2>&1 &
    tests_pid=$!
    # The window's size and place, once it is mapped: "WxH+X+Y" of its line.
    local geometry=
    for _ in $(seq 100); do
        geometry=$(xwininfo -root -tree \
            | sed -n 's/.*"VantorVideo .* Camera [0-9]*".* \([0-9]*x[0-9]*+[0-9]*+[0-9]*\)  .*/\1/p')
        [ -n "$geometry" ] && break
        sleep 0.1
    done
    [ -n "$geometry" ] || { echo "the video window did not appear" >&2; return 1; }
    local width height x y
    IFS='x+' read -r width height x y <<< "$geometry"
    sleep 2.5                           # the picture is shown
    xdotool mousemove 1000 740
    sleep 0.5
    import -window root -crop "$((width + 2 * MARGIN))x$((height + 2 * MARGIN))+$((x - MARGIN))+$((y - MARGIN))" \
        +repage "$out/video.png"
    wait "$tests_pid" || { cat "$work/tests.log" >&2; return 1; }
}

if [ "${1:-}" = --session ]; then
    # --session TESTS OUTDIR WORK, started by the code below under xvfb-run.
    tests=$2 out=$3 work=$4
    session
    exit
fi

tests=$(realpath "${1:-$repo/build/bin/windows_tests}")
out=$(realpath -m "${2:-$repo/skinfiles/screenshots}")
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
xvfb-run -a -n $((200 + $$ % 500)) -s "-screen 0 1024x768x24" \
    "$0" --session "$tests" "$out" "$work"
ls "$out/video.png"
