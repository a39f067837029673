#!/usr/bin/env bash
# Runs inside a virtual display (xvfb-run): starts the panel, accepts a
# contact request if one comes (the local network demo's gateway asks), clicks
# camera 1 as a user would, and saves a screenshot.
#
#   scripts/headless-demo.sh PROGRAM SCREENSHOT [ARGUMENT...]
set -uo pipefail
program=$1; screenshot=$2; shift 2

"$program" "$@" & pid=$!
# Wait for the panel to be mapped, then give it time to paint and to attach.
for _ in $(seq 100); do
  if xwininfo -root -tree 2>/dev/null | grep -q "\"VantorVideo\|\"Mini"; then break; fi
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
# A question box ("... asks to be added to your contacts") has the cautious
# Decline as its default button; Accept stands to its right.
for _ in $(seq "${VANTOR_SCREENSHOT_DELAY:-3}0"); do
  question=$(xdotool search --name "^Message\$" 2>/dev/null | head -n 1)
  if [ -n "$question" ]; then
    xdotool windowfocus --sync "$question" key Right Return 2>/dev/null
    sleep 1.5
    break
  fi
  sleep 0.1
done

# Select camera 1, so the screenshot shows a selection: click the middle of
# its button (placed by the skin) and move away.
skin=$(dirname "$program")/skinfiles/MiniVantorSkin/skin.xml
pos=$(grep -o "<button_cam1_online [^>]*pos=\"[0-9]*,[0-9]*\"" "$skin" | grep -o "[0-9]*,[0-9]*\"$" | tr -d \")
window=$(xdotool search --name "^VantorVideo\$" 2>/dev/null | head -n 1)
if [ -n "$pos" ] && [ -n "$window" ]; then
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool mousemove $((X + ${pos%,*} + 17)) $((Y + ${pos#*,} + 17)) click 1
  sleep 0.3
  xdotool mousemove 700 500
  sleep 1.5
fi
import -window root "$screenshot"
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
