#!/usr/bin/env bash
# Sets everything up, then plays the demo match: the substitute score-sheet server on
# port 50120 with its traffic on this terminal.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh default
exec build/default/tools/scoresheet-sim/ravelo-scoresheet-sim --port 50120 "$@"
