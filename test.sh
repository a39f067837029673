#!/usr/bin/env bash
# Builds VantorVideo and runs the whole test suite twice: once as built, once
# under AddressSanitizer and UndefinedBehaviorSanitizer; then runs each fuzz
# target for a minute on its corpus. Installs what is missing.
#
#   ./test.sh           the above (what continuous integration runs)
#   ./test.sh --quick   the suite once, as built: no sanitizers, no fuzzing
#   ./test.sh --soak    instead, the soak and fault runs of the control panel,
#                       as built and with the sanitizers (not part of the suite)
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
vantor_install_packages "${VANTOR_BUILD_PACKAGES[@]}" "${VANTOR_TEST_PACKAGES[@]}" \
                        "${VANTOR_FUZZ_PACKAGES[@]}"

# strict_string_checks is left to the fuzz targets, where our parsers meet
# hostile input: in the suite it costs every test process nearly two seconds
# in the toolkit's own start-up.
#
# intercept_tls_get_addr=0: the runtime of GCC 12 (and of clang up to 16)
# takes a thread-local block that happens to start 16 bytes into a page for
# one with an old glibc's header, reads an address and a length out of the
# bytes before it, and LeakSanitizer's tracer dies at exit on that address
# ("Tracer caught signal 11") after the test itself has passed.
sanitizer_options() {
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0"
  export LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
}

if [ "${1:-}" = "--soak" ]; then
  echo "== build soak and fault runs"
  vantor_configure_and_build build-soak -DVANTOR_TEST_FOLDERS=soak
  echo "== soak and fault runs"
  xvfb-run -a -s "-screen 0 1280x1024x24" build-soak/bin/panel_soak
  echo "== build soak and fault runs with sanitizers"
  vantor_configure_and_build build-soak-asan -DVANTOR_TEST_FOLDERS=soak -DVANTOR_SANITIZE=ON \
                             -DCMAKE_BUILD_TYPE=Debug
  echo "== soak and fault runs with sanitizers"
  sanitizer_options
  xvfb-run -a -s "-screen 0 1280x1024x24" build-soak-asan/bin/panel_soak
  exit
elif [ $# -gt 1 ] || { [ $# -eq 1 ] && [ "$1" != "--quick" ]; }; then
  echo "usage: ./test.sh [--quick | --soak]" >&2
  exit 2
fi

run_suite() {
  local dir=$1
  (cd "$dir" && xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure)
}

# A tree that ./run.sh configured without tests, or a developer with fewer
# test folders, gets the whole suite back.
whole_suite=(-UVANTOR_TEST_FOLDERS -DVANTOR_TESTS=ON)

echo "== build"
vantor_configure_and_build build "${whole_suite[@]}"
echo "== tests"
run_suite build
[ "${1:-}" = "--quick" ] && exit 0
packaging/check-package.sh

echo "== build with sanitizers"
vantor_configure_and_build build-asan "${whole_suite[@]}" -DVANTOR_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
echo "== tests with sanitizers"
sanitizer_options
run_suite build-asan

echo "== fuzz targets, a minute each"
fuzz/run.sh 60
