#!/usr/bin/env bash
# A private XMPP server (Debian's Prosody) on 127.0.0.1 for the tests and the
# local demo: its own configuration, data and certificates in FOLDER, c2s only
# (no s2s, no HTTP), TLS required, with a certificate for "localhost" from a
# CA made here (FOLDER/ca.pem; clients trust it through their cafile setting).
#
#   scripts/xmpp-server.sh start FOLDER PORT [USER PASSWORD]...
#       makes what is missing, registers the accounts (USER@localhost), starts
#       the server in the background and waits until it accepts connections;
#       its process id is in FOLDER/prosody.pid
#   scripts/xmpp-server.sh stop FOLDER
#   scripts/xmpp-server.sh free-port
#       prints a port on 127.0.0.1 that nobody listens on
#
# With VANTOR_PROSODY_PLUGINS set to a folder, every mod_NAME.lua in it is
# loaded too (the tests' own server behaviours). With
# VANTOR_PROSODY_EXTERNAL_SERVICES set to entries of Prosody's
# external_services list (Lua, e.g. "{ type='stun', host='127.0.0.1', port=3478 }"),
# the server offers those STUN and TURN services (XEP-0215).
set -euo pipefail

usage() {
  echo "usage: $0 start FOLDER PORT [USER PASSWORD]... | stop FOLDER | free-port" >&2
  exit 2
}

make_certificates() {
  local folder=$1
  [ -f "$folder/certs/localhost.crt" ] && return 0
  mkdir -p "$folder/certs"
  openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj "/CN=VantorVideo test CA" \
    -keyout "$folder/ca.key" -out "$folder/ca.pem" \
    -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign" 2>/dev/null
  openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj "/CN=localhost" \
    -keyout "$folder/certs/localhost.key" -out "$folder/localhost.csr" 2>/dev/null
  printf 'subjectAltName=DNS:localhost\nbasicConstraints=CA:FALSE\n' > "$folder/localhost.ext"
  openssl x509 -req -in "$folder/localhost.csr" -CA "$folder/ca.pem" -CAkey "$folder/ca.key" \
    -CAcreateserial -days 2 -extfile "$folder/localhost.ext" -out "$folder/certs/localhost.crt" 2>/dev/null
  chmod 600 "$folder/certs/localhost.key" "$folder/ca.key"
}

# The modules of VANTOR_PROSODY_PLUGINS, as entries of modules_enabled.
extra_modules() {
  local folder=${VANTOR_PROSODY_PLUGINS:-} module
  [ -n "$folder" ] || return 0
  for module in "$folder"/mod_*.lua; do
    module=$(basename "$module" .lua)
    printf ', "%s"' "${module#mod_}"
  done
}

# The services of VANTOR_PROSODY_EXTERNAL_SERVICES: a module and its list.
external_services_module() {
  [ -z "${VANTOR_PROSODY_EXTERNAL_SERVICES:-}" ] || printf ', "external_services"'
}
external_services_option() {
  [ -z "${VANTOR_PROSODY_EXTERNAL_SERVICES:-}" ] || echo "external_services = { $VANTOR_PROSODY_EXTERNAL_SERVICES }"
}

write_configuration() {
  local folder=$1 port=$2
  mkdir -p "$folder/data"
  cat > "$folder/prosody.cfg.lua" <<CFG
-- Written by scripts/xmpp-server.sh
daemonize = false
pidfile = "$folder/prosody.pid"
data_path = "$folder/data"
certificates = "$folder/certs"
run_as_root = true
log = { info = "$folder/prosody.log" }
c2s_ports = { $port }
c2s_interfaces = { "127.0.0.1" }
s2s_ports = { }
http_ports = { }
https_ports = { }
c2s_require_encryption = true
s2s_require_encryption = true
authentication = "internal_hashed"
-- Chat commands are small and wait for their answers: send them at once.
network_settings = { nagle = false }
$([ -z "${VANTOR_PROSODY_PLUGINS:-}" ] || echo "plugin_paths = { \"$VANTOR_PROSODY_PLUGINS\" }")
modules_enabled = { "roster", "saslauth", "tls", "disco", "carbons", "smacks", "ping", "presence", "posix"$(extra_modules)$(external_services_module) }
$(external_services_option)
modules_disabled = { "s2s" }
VirtualHost "localhost"
  ssl = { key = "$folder/certs/localhost.key", certificate = "$folder/certs/localhost.crt" }
CFG
}

start() {
  local folder port
  folder=$(realpath -m "$1"); port=$2; shift 2
  mkdir -p "$folder"
  make_certificates "$folder"
  write_configuration "$folder" "$port"
  while [ $# -ge 2 ]; do
    prosodyctl --config "$folder/prosody.cfg.lua" register "$1" localhost "$2" >/dev/null
    shift 2
  done
  prosody --config "$folder/prosody.cfg.lua" >>"$folder/prosody.out" 2>&1 &
  for _ in $(seq 100); do
    if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then return 0; fi
    sleep 0.1
  done
  echo "The XMPP server did not start; see $folder/prosody.log and $folder/prosody.out" >&2
  return 1
}

stop() {
  local folder pid
  folder=$(realpath -m "$1")
  [ -f "$folder/prosody.pid" ] || return 0
  pid=$(cat "$folder/prosody.pid")
  kill "$pid" 2>/dev/null || return 0
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || return 0
    # Once it has cleaned up, Prosody idles a second or two before it exits.
    if tail -n 1 "$folder/prosody.log" 2>/dev/null | grep -q "Shutdown complete"; then break; fi
    sleep 0.05
  done
  kill -9 "$pid" 2>/dev/null || true
}

free_port() {
  local port
  for _ in $(seq 200); do
    port=$((20000 + RANDOM % 30000))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo "$port"
      return 0
    fi
  done
  echo "No free port found" >&2
  return 1
}

case "${1:-}" in
  start) [ $# -ge 3 ] || usage; shift; start "$@" ;;
  stop) [ $# -eq 2 ] || usage; stop "$2" ;;
  free-port) [ $# -eq 1 ] || usage; free_port ;;
  *) usage ;;
esac
