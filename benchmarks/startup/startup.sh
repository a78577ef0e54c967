#!/usr/bin/env bash
# Start-up time (process start to the menu) and resident memory (idle on the menu, connected)
# of the real ravelo-tablet, in a private 1080x1920 X display.
#   benchmarks/startup/startup.sh [build folder (default build/default)] [runs (default 5)]
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build/default}"
E2E_SCREEN=1080x1920 exec tests/e2e/with_display.sh /usr/bin/python3 \
  benchmarks/startup/measure_startup.py "$build/src/app/ravelo-tablet" \
  "$build/tools/scoresheet-sim/ravelo-scoresheet-sim" "${2:-5}"
