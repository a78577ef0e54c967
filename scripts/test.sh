#!/usr/bin/env bash
# Sets everything up, then builds and runs the whole test suite under the three presets:
# default (RelWithDebInfo), asan (AddressSanitizer + UBSan) and tsan (ThreadSanitizer).
#   scripts/test.sh [preset ...]
set -euo pipefail
cd "$(dirname "$0")/.."

presets=("$@")
((${#presets[@]})) || presets=(default asan tsan)
status=0
for preset in "${presets[@]}"; do
  echo "=== $preset"
  scripts/setup.sh "$preset"
  ctest --preset "$preset" || status=1
done
exit $status
