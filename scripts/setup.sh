# Sourced by run.sh, test.sh, bench/run.sh and fuzz/run.sh: installs the
# Debian packages a job needs, once, and only what is missing.

# What a call needs at run time: GStreamer's elements for the cameras, VP8,
# Opus, WebRTC (webrtcbin, ICE through libnice), the panel's video sink, and
# sound in (ALSA, PulseAudio) and out.
VANTOR_MEDIA_RUNTIME_PACKAGES=(
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad
  gstreamer1.0-nice gstreamer1.0-gtk3 gstreamer1.0-x gstreamer1.0-alsa gstreamer1.0-pulseaudio
)
# Building and running the program.
VANTOR_BUILD_PACKAGES=(
  cmake g++ make pkg-config ccache
  libwxgtk3.2-dev libgtk-3-dev libexpat1-dev nlohmann-json3-dev
  libstrophe-dev libsecret-1-dev libssl-dev
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev libgstreamer-plugins-bad1.0-dev
  "${VANTOR_MEDIA_RUNTIME_PACKAGES[@]}"
)
# Running it without a display: a virtual one, and the tools that find the
# window, click it and take the screenshot.
VANTOR_HEADLESS_PACKAGES=(xvfb xauth x11-utils xdotool imagemagick fonts-dejavu-core)
# The test suite, the benchmarks and the fuzz targets (Debian's default clang,
# whatever its version).
VANTOR_TEST_PACKAGES=(
  "${VANTOR_HEADLESS_PACKAGES[@]}"
  libgtest-dev libgmock-dev libbenchmark-dev zip
  prosody lua-unbound openssl
)
VANTOR_FUZZ_PACKAGES=(clang libclang-rt-dev)
# Building the Debian packages (dpkg-shlibdeps finds their dependencies) and
# checking them as a distribution does (packaging/check-package.sh; systemd
# rates the gateway service's exposure and makes its user in a test root).
VANTOR_PACKAGE_PACKAGES=(dpkg-dev lintian desktop-file-utils appstream systemd)

vantor_missing_packages() {
  local missing=() pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
  done
  printf '%s\n' "${missing[@]}"
}

# vantor_install_packages PACKAGE... installs those that are missing.
vantor_install_packages() {
  local missing
  missing=$(vantor_missing_packages "$@" | tr '\n' ' ' | sed 's/ *$//')
  [ -n "$missing" ] || return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "These packages are missing; install them as root and run again:" >&2
    echo "  apt-get update && apt-get install -y --no-install-recommends $missing" >&2
    exit 1
  fi
  echo "Installing: $missing"
  apt-get update -qq
  # shellcheck disable=SC2086 # one word per package
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
}

# Compilers run through ccache: a tree built again, or another checkout of the
# same sources, compiles only what changed. Paths are taken relative to the
# checkout so that caches are shared between checkouts.
export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
VANTOR_COMPILER_CACHE=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

vantor_configure_and_build() {
  local dir=$1; shift
  cmake -S . -B "$dir" "${VANTOR_COMPILER_CACHE[@]}" "$@" >/dev/null
  cmake --build "$dir" -j"$(nproc)"
}
