#!/usr/bin/env bash
# Builds VantorVideo and starts the panel on the built-in simulated messaging
# client. Without a display it runs on a virtual one, saves a screenshot of the
# painted panel to build/screenshot.png and prints that path.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
vantor_install_packages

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
  import -window root "$screenshot"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
' _ "$program" "$screenshot"
echo "$screenshot"
