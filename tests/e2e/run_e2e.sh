#!/usr/bin/env bash
# Runs one end-to-end case of the real ravelo-tablet in a private X display (1080x1920) and
# D-Bus session.
#   run_e2e.sh <ravelo-tablet> <ravelo-scoresheet-sim> <case>
# Exit code 77 (skipped) only when Xvfb, D-Bus, xdotool or python3-pyatspi are missing.
here="$(cd "$(dirname "$0")" && pwd)"

# Under ThreadSanitizer the whole program runs, with the display and accessibility libraries:
# add their suppressions to those the tests already use.
if [[ "${TSAN_OPTIONS:-}" == *suppressions=* ]]; then
  combined="$(mktemp "${TMPDIR:-/tmp}/ravelo-tsan-supp.XXXXXX")"
  trap 'rm -f "$combined"' EXIT
  given="${TSAN_OPTIONS##*suppressions=}"
  given="${given%%:*}"
  cat "$given" "$here/tsan-gui.supp" >"$combined" 2>/dev/null
  export TSAN_OPTIONS="${TSAN_OPTIONS/suppressions=$given/suppressions=$combined}"
elif [ -n "${TSAN_OPTIONS+x}" ]; then
  export TSAN_OPTIONS="${TSAN_OPTIONS}:suppressions=$here/tsan-gui.supp"
fi

E2E_SCREEN=1080x1920 "$here/with_display.sh" /usr/bin/python3 "$here/e2e_cases.py" "$@"
