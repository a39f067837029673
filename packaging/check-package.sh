#!/usr/bin/env bash
# Builds the Debian package of VantorVideo in build-package/ (Release, no tests,
# Debian's hardening flags) and checks it as a distribution would: its
# contents, lintian, the desktop entry and the AppStream metadata. Then it
# unpacks the package into a temporary root and starts the installed program
# through its /usr/bin link on a virtual display: the panel must show with its
# skin, which the program finds beside its real path. Installs what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
vantor_install_packages "${VANTOR_BUILD_PACKAGES[@]}" "${VANTOR_HEADLESS_PACKAGES[@]}" \
                        "${VANTOR_PACKAGE_PACKAGES[@]}"

build="build-package"
fail() { echo "package check FAILED: $*" >&2; exit 1; }

echo "== build the package"
# Debian's flags without debug information: the package is stripped anyway.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_CXXFLAGS_MAINT_STRIP="-g -O2"
vantor_configure_and_build "$build" -DCMAKE_BUILD_TYPE=Release -DVANTOR_TESTS=OFF \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
rm -f "$build"/vantorvideo_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(echo "$build"/vantorvideo_*.deb)
[ -f "$deb" ] || fail "cpack made no package"
echo "$deb"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"

echo "== contents"
dpkg-deb -c "$deb" > "$build/package-contents.txt"
dpkg-deb -f "$deb" Package Version Section Maintainer Depends
expect() { for path in "$@"; do [ -e "$root/$path" ] || fail "$path is missing"; done; }
expect usr/lib/vantorvideo/vantorvideo \
       usr/lib/vantorvideo/skinfiles/MiniVantorSkin/skin.xml \
       usr/lib/vantorvideo/skinfiles/MiniVantorSkin/CorvaneIcon.ico \
       usr/lib/vantorvideo/skinfiles/MiniVantorUserContactSkin/skin.xml \
       usr/bin/vantor-skincheck usr/bin/vantor-layoutcheck \
       usr/share/applications/vantorvideo.desktop \
       usr/share/icons/hicolor/scalable/apps/vantorvideo.svg \
       usr/share/doc/vantorvideo/copyright usr/share/doc/vantorvideo/changelog.Debian.gz
for size in 16 32 48 64 128; do
  expect usr/share/icons/hicolor/${size}x${size}/apps/vantorvideo.png
  [ "$(identify -format %wx%h "$root/usr/share/icons/hicolor/${size}x${size}/apps/vantorvideo.png")" \
    = "${size}x${size}" ] || fail "the ${size}px icon has another size"
done
[ "$(readlink "$root/usr/bin/vantorvideo")" = ../lib/vantorvideo/vantorvideo ] \
  || fail "/usr/bin/vantorvideo is not a link to ../lib/vantorvideo/vantorvideo"
for extra in sources screenshots README.md; do
  [ ! -e "$root/usr/lib/vantorvideo/skinfiles/$extra" ] || fail "skinfiles/$extra is installed"
done
for program in "$root"/usr/bin/*; do
  expect "usr/share/man/man1/$(basename "$program").1.gz"
done
if [ -e "$root/usr/bin/vantor-gateway" ]; then
  expect usr/lib/systemd/system/vantor-gateway.service usr/lib/sysusers.d/vantor-gateway.conf
  for script in postinst prerm postrm; do
    dpkg-deb -I "$deb" "$script" >/dev/null || fail "the package has no $script for the gateway service"
  done
  [ ! -e gateway/vantor-gateway.conf.example ] \
    || expect usr/share/doc/vantorvideo/examples/vantor-gateway.conf.example
fi
changelog_version=$(zcat "$root/usr/share/doc/vantorvideo/changelog.Debian.gz" | sed -n '1s/.*(\(.*\)).*/\1/p')
[ "$changelog_version" = "$(dpkg-deb -f "$deb" Version)" ] \
  || fail "the package's version is not the changelog's $changelog_version"
dpkg-deb -f "$deb" Depends | grep -q libwx || fail "no dependencies from the shared libraries"

echo "== lintian"
lintian --fail-on error --display-level ">=warning" --tag-display-limit 0 "$deb" \
  || fail "lintian found errors"

echo "== desktop entry and AppStream metadata"
desktop-file-validate "$root/usr/share/applications/vantorvideo.desktop"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml

echo "== installed skins"
for skin in MiniVantorSkin:main MiniVantorUserContactSkin:contacts; do
  "$root/usr/bin/vantor-skincheck" --strict --expect "${skin#*:}" \
    "$root/usr/lib/vantorvideo/skinfiles/${skin%:*}/skin.xml" >/dev/null \
    || fail "the installed ${skin%:*} is incomplete"
done

echo "== the installed program on a virtual display"
# The panel's window must be as large as the skin's frame: then the program
# found the skin beside its real path, not beside the link it was started from.
frame=$root/usr/lib/vantorvideo/skinfiles/MiniVantorSkin/images/frame.png
screenshot=$PWD/$build/installed-panel.png
mkdir -p "$root/config"
# shellcheck disable=SC2016 # the script expands its own arguments
XDG_CONFIG_HOME=$root/config xvfb-run -a -s "-screen 0 800x600x24" bash -c '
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
' _ "$root/usr/bin/vantorvideo" "$frame" "$screenshot" || fail "the installed program did not show its panel"

echo "package check passed: $deb"
