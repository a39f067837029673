#!/usr/bin/env bash
# Builds the Debian packages of VantorVideo in build-package/ (Release, no
# tests, Debian's hardening flags): vantorvideo, the panel, and vantor-gateway,
# the camera gateway as a system service. Checks them as a distribution would:
# what each holds and that they share no file, the gateway service's exposure
# level (systemd-analyze security), that the gateway's messages reach the
# journal at their priority, what its maintainer scripts do to a system in a
# folder (install, remove, purge twice), lintian, the desktop entry and the
# AppStream metadata. Then it starts the unpacked panel through its /usr/bin
# link on a virtual display: the panel must show with its skin, which the
# program finds beside its real path. Installs what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
vantor_install_packages "${VANTOR_BUILD_PACKAGES[@]}" "${VANTOR_HEADLESS_PACKAGES[@]}" \
                        "${VANTOR_PACKAGE_PACKAGES[@]}"

build="build-package"
fail() { echo "package check FAILED: $*" >&2; exit 1; }

echo "== build the packages"
# Debian's flags without debug information: the packages are stripped anyway.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_CXXFLAGS_MAINT_STRIP="-g -O2"
vantor_configure_and_build "$build" -DCMAKE_BUILD_TYPE=Release -DVANTOR_TESTS=OFF \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB >/dev/null)
panel_deb=$(echo "$build"/vantorvideo_*.deb)
gateway_deb=$(echo "$build"/vantor-gateway_*.deb)
for deb in "$panel_deb" "$gateway_deb"; do
  [ -f "$deb" ] || fail "cpack made no $deb"
  echo "$deb"
done
[ "$(find "$build" -maxdepth 1 -name '*.deb' | wc -l)" -eq 2 ] \
  || fail "cpack made other packages: $(ls "$build"/*.deb)"

# Each package unpacked into a folder named after it.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
panel=$work/vantorvideo
gateway=$work/vantor-gateway
dpkg-deb -x "$panel_deb" "$panel"
dpkg-deb -x "$gateway_deb" "$gateway"

echo "== contents"
expect() {
  local root=$1 path; shift
  for path in "$@"; do [ -e "$root/$path" ] || fail "$path is missing from $(basename "$root")"; done
}
refuse() {
  local root=$1 path; shift
  for path in "$@"; do [ ! -e "$root/$path" ] || fail "$(basename "$root") holds $path"; done
}
for deb in "$panel_deb" "$gateway_deb"; do
  package=$(dpkg-deb -f "$deb" Package)
  dpkg-deb -c "$deb" > "$build/$package-contents.txt"
  dpkg-deb -f "$deb" Package Version Section Maintainer Depends
  for program in "$work/$package"/usr/bin/*; do
    expect "$work/$package" "usr/share/man/man1/$(basename "$program").1.gz"
  done
  expect "$work/$package" "usr/share/doc/$package/copyright" "usr/share/doc/$package/changelog.Debian.gz"
  changelog_version=$(zcat "$work/$package/usr/share/doc/$package/changelog.Debian.gz" | sed -n '1s/.*(\(.*\)).*/\1/p')
  [ "$changelog_version" = "$(dpkg-deb -f "$deb" Version)" ] \
    || fail "the version of $package is not the changelog's $changelog_version"
done

# The panel: the program with its skins, the tools, the desktop integration;
# nothing of the gateway or its service, and no maintainer script of a service.
expect "$panel" usr/lib/vantorvideo/vantorvideo \
       usr/lib/vantorvideo/skinfiles/MiniVantorSkin/skin.xml \
       usr/lib/vantorvideo/skinfiles/MiniVantorSkin/CorvaneIcon.ico \
       usr/lib/vantorvideo/skinfiles/MiniVantorUserContactSkin/skin.xml \
       usr/lib/vantorvideo/skinfiles/MiniVantorVideoSkin/skin.xml \
       usr/bin/vantor-skincheck usr/bin/vantor-layoutcheck \
       usr/share/applications/vantorvideo.desktop \
       usr/share/icons/hicolor/scalable/apps/vantorvideo.svg
for size in 16 32 48 64 128; do
  expect "$panel" usr/share/icons/hicolor/${size}x${size}/apps/vantorvideo.png
  [ "$(identify -format %wx%h "$panel/usr/share/icons/hicolor/${size}x${size}/apps/vantorvideo.png")" \
    = "${size}x${size}" ] || fail "the ${size}px icon has another size"
done
[ "$(readlink "$panel/usr/bin/vantorvideo")" = ../lib/vantorvideo/vantorvideo ] \
  || fail "/usr/bin/vantorvideo is not a link to ../lib/vantorvideo/vantorvideo"
for extra in sources screenshots README.md; do
  refuse "$panel" "usr/lib/vantorvideo/skinfiles/$extra"
done
refuse "$panel" usr/bin/vantor-gateway usr/lib/systemd usr/lib/sysusers.d usr/share/doc/vantorvideo/examples
dpkg-deb -e "$panel_deb" "$work/panel-control"
for script in preinst postinst prerm postrm; do
  [ ! -e "$work/panel-control/$script" ] \
    || ! grep -E -q 'sysusers|useradd|adduser|deb-systemd' "$work/panel-control/$script" \
    || fail "the panel's $script makes a user or handles a service"
done
dpkg-deb -f "$panel_deb" Depends | grep -q libwx || fail "the panel has no dependencies from the shared libraries"

# The gateway: the program, its service and user, an example configuration;
# its shared libraries have no display (a camera box has none).
expect "$gateway" usr/bin/vantor-gateway \
       usr/lib/systemd/system/vantor-gateway.service usr/lib/sysusers.d/vantor-gateway.conf \
       usr/share/doc/vantor-gateway/examples/vantor-gateway.conf.example
for script in postinst prerm postrm; do
  dpkg-deb -I "$gateway_deb" "$script" >/dev/null || fail "vantor-gateway has no $script for its service"
done
gateway_depends=$(dpkg-deb -f "$gateway_deb" Depends)
for needed in libstrophe libwxbase systemd-sysusers; do
  grep -q "$needed" <<< "$gateway_depends" || fail "vantor-gateway does not depend on $needed"
done
! grep -E -q 'libwxgtk|libgtk' <<< "$gateway_depends" || fail "vantor-gateway depends on a display library"

shared=$(comm -12 <(cd "$panel" && find . ! -type d | sort) <(cd "$gateway" && find . ! -type d | sort))
[ -z "$shared" ] || fail "both packages hold $shared"

echo "== the gateway service's exposure"
# As systemd rates the sandbox of the installed unit: 0 is closed, 10 open.
analysis=$(systemd-analyze security --offline=true \
             "$gateway/usr/lib/systemd/system/vantor-gateway.service" 2> "$work/unit-warnings")
[ ! -s "$work/unit-warnings" ] || fail "systemd reads the unit otherwise than written: $(cat "$work/unit-warnings")"
exposure=$(sed -n 's/.*Overall exposure level for [^:]*: \([0-9.]*\) .*/\1/p' <<< "$analysis")
[ -n "$exposure" ] || fail "systemd-analyze gave no exposure level: $analysis"
echo "exposure level $exposure (at most 2.0)"
awk -v level="$exposure" 'BEGIN { exit !(level <= 2.0) }' \
  || { grep '✗' <<< "$analysis"; fail "the gateway service's exposure level is $exposure, above 2.0"; }

echo "== the gateway's messages in the journal"
# Where stderr is the journal (JOURNAL_STREAM names it, as systemd sets it for
# the service), each line starts with its priority instead of a time.
said=$work/gateway-stderr
password=$work/gateway-password
echo secret > "$password"
chmod 600 "$password"
printf '[Gateway]\njid = gate@localhost\nhost = 127.0.0.1\nport = 1\nowners = a@localhost\npassword_file = %s\n' \
  "$password" > "$work/gateway.conf"
: > "$said"
journal_stream=$(stat -c %d:%i "$said")
JOURNAL_STREAM=$journal_stream "$gateway/usr/bin/vantor-gateway" --config "$work/gateway.conf" 2>> "$said" &
pid=$!
for _ in $(seq 100); do   # 10 s
  [ -s "$said" ] && break
  sleep 0.1
done
kill "$pid"
wait "$pid" || fail "the gateway did not stop cleanly on SIGTERM"
[ "$(head -n 1 "$said")" = "<4>The server localhost cannot be reached; retrying..." ] \
  || fail "the gateway's warning reached the journal as: $(cat "$said")"
head -n 1 "$said"
: > "$said"
status=0
JOURNAL_STREAM=$journal_stream "$gateway/usr/bin/vantor-gateway" --config "$work/missing.conf" 2>> "$said" \
  || status=$?
[ "$status" = 2 ] && [ "$(cat "$said")" = "<3>vantor-gateway: $work/missing.conf: the file cannot be read" ] \
  || fail "an unusable configuration reached the journal as: $(cat "$said") (status $status)"
cat "$said"

echo "== the gateway's maintainer scripts on the unpacked package"
# With DPKG_ROOT, as dpkg sets it for a system made in a folder, the scripts,
# systemd-sysusers and deb-systemd-helper change only the files in that
# folder: the unpacked package, with the groups of a Debian base system.
dpkg-deb -e "$gateway_deb" "$work/gateway-control"
maintainer() {
  DPKG_ROOT=$gateway DPKG_MAINTSCRIPT_PACKAGE=vantor-gateway DPKG_MAINTSCRIPT_NAME=$1 \
    sh "$work/gateway-control/$1" "${@:2}" || fail "$1 $2 failed"
}
mkdir "$gateway/etc"
grep -E '^(video|audio):' /etc/group > "$gateway/etc/group"
wants=$gateway/etc/systemd/system/multi-user.target.wants/vantor-gateway.service
mask=$gateway/etc/systemd/system/vantor-gateway.service
maintainer postinst configure
grep -q '^vantor-gateway:' "$gateway/etc/passwd" || fail "postinst made no user vantor-gateway"
for group in video audio; do
  grep -E -q "^$group:.*[:,]vantor-gateway(,|\$)" "$gateway/etc/group" \
    || fail "postinst did not put vantor-gateway in the group $group"
done
[ -L "$wants" ] || fail "postinst did not enable the service"
mkdir "$gateway/var/log" "$gateway/var/log/vantor-gateway"   # as the service leaves them
touch "$gateway/var/log/vantor-gateway/messages.log"
maintainer prerm remove
rm "$gateway/usr/lib/systemd/system/vantor-gateway.service"   # dpkg removes the files, then runs postrm
maintainer postrm remove
[ "$(readlink "$mask")" = /dev/null ] || fail "postrm remove did not mask the service"
maintainer postrm purge
left=$(cd "$gateway" && find etc var -name 'vantor-gateway*')
[ -z "$left" ] || fail "purge left $left"
maintainer postrm purge   # again: everything is gone already
echo "the user and its groups made, the service enabled, masked on removal, forgotten on purge"

echo "== lintian"
lintian --fail-on error --display-level ">=warning" --tag-display-limit 0 "$panel_deb" "$gateway_deb" \
  || fail "lintian found errors"

echo "== desktop entry and AppStream metadata"
desktop-file-validate "$panel/usr/share/applications/vantorvideo.desktop"
appstreamcli validate --no-net "$panel"/usr/share/metainfo/*.metainfo.xml

echo "== installed skins"
for skin in MiniVantorSkin:main MiniVantorUserContactSkin:contacts MiniVantorVideoSkin:video; do
  "$panel/usr/bin/vantor-skincheck" --strict --expect "${skin#*:}" \
    "$panel/usr/lib/vantorvideo/skinfiles/${skin%:*}/skin.xml" >/dev/null \
    || fail "the installed ${skin%:*} is incomplete"
done

echo "== the installed program on a virtual display"
# The panel's window must be as large as the skin's frame: then the program
# found the skin beside its real path, not beside the link it was started from.
frame=$panel/usr/lib/vantorvideo/skinfiles/MiniVantorSkin/images/frame.png
screenshot=$PWD/$build/installed-panel.png
mkdir -p "$work/config"
# shellcheck disable=SC2016 # the script expands its own arguments
XDG_CONFIG_HOME=$work/config xvfb-run -a -s "-screen 0 800x600x24" bash -c '
  set -u
  program=$1; frame=$2; screenshot=$3
  "$program" & pid=$!
  trap "kill $pid 2>/dev/null; wait $pid 2>/dev/null" EXIT
  window=
  for _ in $(seq 300); do   # 30 s: a busy machine starts it slowly
    window=$(xdotool search --onlyvisible --name "^VantorVideo\$" 2>/dev/null | head -n 1) || true
    [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || { echo "the program ended before showing its panel" >&2; exit 1; }
    sleep 0.1
  done
  [ -n "$window" ] || { echo "no window titled VantorVideo" >&2; exit 1; }
  sleep 2   # let it paint
  eval "$(xdotool getwindowgeometry --shell "$window")"
  import -window root "$screenshot"
  expected=$(identify -format %wx%h "$frame")
  [ "${WIDTH}x${HEIGHT}" = "$expected" ] \
    || { echo "the panel is ${WIDTH}x${HEIGHT}, its skin ${expected}" >&2; exit 1; }
  colours=$(convert "$screenshot" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage -format %k info:)
  [ "$colours" -ge 16 ] || { echo "the panel shows $colours colours: blank" >&2; exit 1; }
  echo "panel ${WIDTH}x${HEIGHT} at ${X},${Y} in $colours colours: $screenshot"
' _ "$panel/usr/bin/vantorvideo" "$frame" "$screenshot" || fail "the installed program did not show its panel"

echo "package check passed: $panel_deb $gateway_deb"
