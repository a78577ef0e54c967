#!/usr/bin/env bash
# The 10-minute soak of a referee tablet and a bench tablet following the substitute server's
# demo at its fastest pace, in a private X display and D-Bus session (see soak.py).
#   benchmarks/referee/soak.sh [seconds] [--pace-ms N] [--build FOLDER]
here="$(cd "$(dirname "$0")" && pwd)"
E2E_SCREEN=1080x1920 exec "$here/../../tests/e2e/with_display.sh" /usr/bin/python3 "$here/soak.py" "$@"
