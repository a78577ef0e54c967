#!/usr/bin/env bash
# A bench tablet and a referee tablet following the substitute server's demo match while it
# deals a random network fault every 30-90 s, in a private X display and D-Bus session (see
# faults.py). Under a sanitizer build: faults.sh 300 --build build/asan
#   benchmarks/network/faults.sh [seconds] [--seed N] [--gap MIN-MAX] [--pace-ms N] [--build FOLDER]
here="$(cd "$(dirname "$0")" && pwd)"
# A sanitizer build reports what the test suite reports, with the suite's suppressions.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$here/../../tests/sanitizers/lsan.supp}"
E2E_SCREEN=1080x1920 exec "$here/../../tests/e2e/with_display.sh" /usr/bin/python3 "$here/faults.py" "$@"
