#!/usr/bin/env bash
# Builds the fuzz targets (preset "fuzz": clang, libFuzzer, ASan + UBSan) and runs each one on
# its seeds for a fixed time; any finding fails the run and is kept under build/fuzz/findings/.
#   scripts/fuzz.sh [seconds per target]     (default 45; e.g. 3600 for a long run)
# A finding is replayed with: build/fuzz/fuzz/<target> <finding file>
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-45}
scripts/setup.sh fuzz

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Leaks inside system libraries (fonts, D-Bus) that the screens' target reaches.
export LSAN_OPTIONS=suppressions=$PWD/tests/sanitizers/lsan.supp
status=0
for target in fuzz_session fuzz_screens fuzz_hex_text fuzz_scenario fuzz_framing; do
  corpus=build/fuzz/corpus/$target findings=build/fuzz/findings/$target
  rm -rf "$corpus" && mkdir -p "$corpus" "$findings"
  # The seeds stay as they are in the tree; what the run learns goes to the build folder.
  echo "=== $target, $seconds s"
  if build/fuzz/fuzz/$target -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -dict=fuzz/ravelo.dict -artifact_prefix="$findings/" -print_final_stats=1 \
       "$corpus" "fuzz/corpus/${target#fuzz_}" > "build/fuzz/$target.log" 2>&1; then
    grep -E '^(#[0-9]+ +DONE|Done [0-9]+ runs|stat::number_of_executed_units)' \
      "build/fuzz/$target.log" | tail -n 2
    grep -oE 'cov: [0-9]+ ft: [0-9]+' "build/fuzz/$target.log" | tail -n 1
  else
    echo "FINDING in $target: see build/fuzz/$target.log and $findings/"
    tail -n 40 "build/fuzz/$target.log"
    status=1
  fi
done
exit $status
