#!/usr/bin/env bash
# Builds the benchmarks in Release and runs each one; every figure of ours is
# printed beside the toolkit's equivalent as a line starting with RATIO.
# Extra arguments go to every benchmark program (e.g. --benchmark_filter=...).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
vantor_install_packages "${VANTOR_BUILD_PACKAGES[@]}" "${VANTOR_TEST_PACKAGES[@]}"

vantor_configure_and_build build-bench -DCMAKE_BUILD_TYPE=Release -DVANTOR_TESTS=OFF -DVANTOR_BENCH=ON
run() {
  if [ -n "${DISPLAY:-}" ]; then "$@"; else xvfb-run -a -s "-screen 0 1280x1024x24" "$@"; fi
}
log=build-bench/bench.log
: > "$log"
status=0
for bench in build-bench/bin/bench_*; do
  [ -x "$bench" ] || continue
  echo "== $(basename "$bench")" | tee -a "$log"
  # Repetitions of all benchmarks in one run, in random order, so that both
  # sides of a comparison meet the same machine; ratios use the best times.
  run "$bench" --benchmark_min_time=0.1 --benchmark_repetitions=5 \
      --benchmark_enable_random_interleaving=true "$@" 2>&1 | tee -a "$log" || status=1
done
echo
echo "== ratios (ours / toolkit's, in one run)"
# The console output's colour codes may stand before a line.
sed 's/\x1b\[[0-9;]*m//g' "$log" | grep '^RATIO' | sed 's/^RATIO //' || true
exit $status
