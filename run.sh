#!/usr/bin/env bash
# Builds VantorVideo and starts the panel on the built-in simulated messaging
# client. Without a display it runs on a virtual one, saves a screenshot of the
# painted panel to build/screenshot.png and prints that path.
#
#   ./run.sh             the panel on the simulated client
#   ./run.sh --network   a local XMPP server, the gateway program and the panel
#                        on XMPP, all on this machine
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh

network=false
case "${1:-}" in
  "") ;;
  --network) network=true ;;
  *) echo "usage: ./run.sh [--network]" >&2; exit 2 ;;
esac

packages=("${VANTOR_BUILD_PACKAGES[@]}")
[ -n "${DISPLAY:-}" ] || packages+=("${VANTOR_HEADLESS_PACKAGES[@]}")
$network && packages+=(prosody lua-unbound openssl)
vantor_install_packages "${packages[@]}"

vantor_configure_and_build build -DVANTOR_TESTS=OFF
program=$PWD/build/bin/vantorvideo
screenshot=$PWD/build/screenshot.png

demo=$(mktemp -d)
cleanup() {
  [ -n "${gateway_pid:-}" ] && kill "$gateway_pid" 2>/dev/null
  $network && scripts/xmpp-server.sh stop "$demo/server"
  rm -rf "$demo"
}
trap cleanup EXIT
mkdir -p "$demo/config"

if $network; then
  port=$(scripts/xmpp-server.sh free-port)
  scripts/xmpp-server.sh start "$demo/server" "$port" panel panel-demo gate gate-demo
  for account in panel gate; do
    printf '%s-demo\n' "$account" > "$demo/$account.password"
    chmod 600 "$demo/$account.password"
  done
  cat > "$demo/gateway.conf" <<CONF
[Gateway]
jid=gate@localhost
host=127.0.0.1
port=$port
cafile=$demo/server/ca.pem
password_file=$demo/gate.password
owners=panel@localhost
cameras_online=5
CONF
  build/bin/vantor-gateway --config "$demo/gateway.conf" --log "$demo/gateway.log" &
  gateway_pid=$!
  # The panel signs in as panel@localhost; gate@localhost is its gateway.
  cat > "$demo/config/Corvane.conf" <<CONF
[Account]
backend=xmpp
jid=panel@localhost
host=127.0.0.1
port=$port
cafile=$demo/server/ca.pem
password_file=$demo/panel.password
[Controls/panel@localhost]
gateway1=gate@localhost
CONF
  echo "Local XMPP server on 127.0.0.1:$port; the gateway logs to $demo/gateway.log"
else
  # The simulated client's demo user has one of its gateways already chosen,
  # so the headless screenshot shows its cameras online.
  printf '[Controls/vantor.user]\ngateway1=gateway.frontdoor\n' > "$demo/config/Corvane.conf"
fi

if [ -n "${DISPLAY:-}" ]; then
  if $network; then
    XDG_CONFIG_HOME=$demo/config "$program"
  else
    exec "$program"
  fi
  exit
fi

XDG_CONFIG_HOME=$demo/config xvfb-run -a -s "-screen 0 1024x768x24" \
  scripts/headless-demo.sh "$program" "$screenshot"
echo "$screenshot"
