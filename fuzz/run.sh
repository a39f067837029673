#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (AddressSanitizer and
# UndefinedBehaviorSanitizer included) in build-fuzz/, then runs each target
# for SECONDS on its seed corpus. Fails when any target finds a crash, a hang,
# a leak or undefined behaviour; the input that shows it is kept in
# build-fuzz/findings/.
#
#   fuzz/run.sh SECONDS [TARGET...]      e.g. fuzz/run.sh 60 fuzz_reply
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 1 ] || ! [[ $1 =~ ^[0-9]+$ ]]; then
  echo "usage: fuzz/run.sh SECONDS [TARGET...]" >&2
  exit 2
fi
seconds=$1; shift
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(fuzz_layout_utf8 fuzz_layout_utf16 fuzz_skin_xml fuzz_skin_zip fuzz_reply fuzz_scenario fuzz_jingle)
fi

source scripts/setup.sh
vantor_install_packages "${VANTOR_BUILD_PACKAGES[@]}" "${VANTOR_FUZZ_PACKAGES[@]}"

build=build-fuzz
echo "== build fuzz targets"
cmake -S . -B "$build" "${VANTOR_COMPILER_CACHE[@]}" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTOR_FUZZ=ON -DVANTOR_TESTS=OFF >/dev/null
cmake --build "$build" --target "${targets[@]}" -j"$(nproc)"

# Leaks count as findings; undefined behaviour stops the run with a report; a
# string function that reads past the end of its string is one too. For
# intercept_tls_get_addr=0 see sanitizer_options in test.sh: clang's runtime
# up to version 16 has the same fault.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:intercept_tls_get_addr=0"
export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

mkdir -p "$build/findings"
failed=()
summary=()
for target in "${targets[@]}"; do
  seeds=fuzz/corpus/${target#fuzz_}
  # New inputs go to the build tree; the committed seeds stay as they are.
  work=$build/corpus/${target#fuzz_}
  mkdir -p "$work"
  log=$build/$target.log
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
           -artifact_prefix="$build/findings/$target-")
  [ -f "fuzz/${target#fuzz_}.dict" ] && options+=(-dict="fuzz/${target#fuzz_}.dict")
  echo "== $target for ${seconds}s"
  status=0
  "$build/bin/$target" "${options[@]}" "$work" "$seeds" >"$log" 2>&1 || status=$?
  last=$(grep -E '^#[0-9]+' "$log" | tail -n 1 || true)
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  if [ $status -ne 0 ]; then
    failed+=("$target")
    grep -E 'ERROR|SUMMARY|runtime error|Test unit written' "$log" | head -n 20 >&2 || true
    summary+=("$target: FINDING (exit $status), see $log")
  else
    summary+=("$target: ${runs:-?} executions, ${last:-no progress line}")
  fi
done

echo "== fuzz summary"
printf '%s\n' "${summary[@]}"
if [ ${#failed[@]} -ne 0 ]; then
  echo "Findings in: ${failed[*]}" >&2
  exit 1
fi
