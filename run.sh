#!/usr/bin/env bash
# Builds VantorVideo and starts the panel on the built-in simulated messaging
# client. Without a display it runs on a virtual one, saves a screenshot of the
# painted panel to build/screenshot.png and prints that path.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
if [ -n "${DISPLAY:-}" ]; then
  vantor_install_packages "${VANTOR_BUILD_PACKAGES[@]}"
else
  vantor_install_packages "${VANTOR_BUILD_PACKAGES[@]}" "${VANTOR_HEADLESS_PACKAGES[@]}"
fi

vantor_configure_and_build build -DVANTOR_TESTS=OFF
program=build/bin/vantorvideo

if [ -n "${DISPLAY:-}" ]; then
  exec "$program"
fi

screenshot=$PWD/build/screenshot.png
# The headless demo keeps its own configuration, in which one of the simulated
# gateways is already chosen, so the screenshot shows its cameras online.
demo_config=$(mktemp -d)
trap 'rm -rf "$demo_config"' EXIT
printf '[Controls/vantor.user]\ngateway1=gateway.frontdoor\n' > "$demo_config/Corvane.conf"
XDG_CONFIG_HOME=$demo_config xvfb-run -a -s "-screen 0 800x600x24" bash -c '
  program=$1; screenshot=$2
  "$program" & pid=$!
  # Wait for the panel to be mapped, then give it time to paint and to attach.
  for _ in $(seq 100); do
    if xwininfo -root -tree 2>/dev/null | grep -q "\"VantorVideo\|\"Mini"; then break; fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  sleep "${VANTOR_SCREENSHOT_DELAY:-3}"
  # Select camera 1, as a user would, so the screenshot shows a selection:
  # click the middle of its button (placed by the skin) and move away.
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
' _ "$program" "$screenshot"
echo "$screenshot"
