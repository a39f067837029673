#!/usr/bin/env bash
# Builds VantorVideo and runs the whole test suite twice: once as built, once
# under AddressSanitizer and UndefinedBehaviorSanitizer. Installs what is missing.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
vantor_install_packages

run_suite() {
  local dir=$1
  (cd "$dir" && xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure)
}

echo "== build"
vantor_configure_and_build build
echo "== tests"
run_suite build

echo "== build with sanitizers"
vantor_configure_and_build build-asan -DVANTOR_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
echo "== tests with sanitizers"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
run_suite build-asan
