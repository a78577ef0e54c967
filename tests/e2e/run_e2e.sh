#!/usr/bin/env bash
# Runs one end-to-end case of the real ravelo-tablet in a private X display (1080x1920) and
# D-Bus session.
#   run_e2e.sh <ravelo-tablet> <ravelo-scoresheet-sim> <case>
# Exit code 77 (skipped) only when Xvfb, D-Bus, xdotool or python3-pyatspi are missing.
here="$(cd "$(dirname "$0")" && pwd)"
E2E_SCREEN=1080x1920 exec "$here/with_display.sh" /usr/bin/python3 "$here/e2e_cases.py" "$@"
