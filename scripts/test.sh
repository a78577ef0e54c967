#!/usr/bin/env bash
# Sets everything up, then builds and runs the whole test suite under the three presets:
# default (RelWithDebInfo), asan (AddressSanitizer + UBSan) and tsan (ThreadSanitizer); the
# whole suite (no preset named) also builds and checks the Debian package and runs every fuzz
# target for a short, fixed time.
#   scripts/test.sh [preset ...]
set -euo pipefail
cd "$(dirname "$0")/.."

presets=("$@")
whole=0
((${#presets[@]})) || { presets=(default asan tsan); whole=1; }
status=0
for preset in "${presets[@]}"; do
  echo "=== $preset"
  scripts/setup.sh "$preset"
  ctest --preset "$preset" || status=1
done
if ((whole)); then
  echo "=== package"
  scripts/package.sh || status=1
  echo "=== fuzz"
  scripts/fuzz.sh 45 || status=1
fi
exit $status
