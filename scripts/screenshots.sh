#!/usr/bin/env bash
# Sets everything up, then takes the README's screenshots (docs/screenshots/*.png) from the
# real program at 1080 x 1920 in a private X display, with real clicks against the
# substitute score-sheet server.
#   scripts/screenshots.sh [build folder]   (default: build/default, built by setup.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-}"
if [ -z "$build" ]; then
  scripts/setup.sh default
  build=build/default
fi
# The court controls are drawn by a program of their own, without a display.
"$build/tools/court-gallery/ravelo-court-gallery" docs/screenshots/court-gallery.png
# take_screenshots.py takes the shell's pictures; each screen layer has a shots_<screens>.py of
# its own with the same arguments.
for shots in tests/e2e/take_screenshots.py tests/e2e/shots_*.py; do
  [ -e "$shots" ] || continue
  E2E_SCREEN=1080x1920 tests/e2e/with_display.sh /usr/bin/python3 "$shots" \
    "$build/src/app/ravelo-tablet" "$build/tools/scoresheet-sim/ravelo-scoresheet-sim" \
    docs/screenshots
done
