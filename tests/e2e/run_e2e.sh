#!/usr/bin/env bash
# Runs one end-to-end case of the real ravelo-tablet in a private X display (Xvfb, 1080x1920,
# on a free display number) and a private D-Bus session with the accessibility bus.
#   run_e2e.sh <ravelo-tablet> <ravelo-scoresheet-sim> <case>
# Exit code 77 (skipped) only when Xvfb, D-Bus, xdotool or python3-pyatspi are missing.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
tablet="$1" server="$2" case_name="$3"

for tool in Xvfb dbus-run-session xdotool; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
/usr/bin/python3 -c "import pyatspi" 2>/dev/null ||
  { echo "SKIP: python3-pyatspi is not installed"; exit 77; }

workdir="$(mktemp -d "${TMPDIR:-/tmp}/ravelo-e2e-x.XXXXXX")"
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$workdir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Xvfb picks a free display number itself and writes it to the given descriptor.
Xvfb -displayfd 3 -screen 0 1080x1920x24 -nolisten tcp -noreset \
  3>"$workdir/display" 2>"$workdir/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$workdir/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { echo "Xvfb did not start:"; cat "$workdir/xvfb.log"; exit 1; }
  sleep 0.05
done
[ -s "$workdir/display" ] || { echo "Xvfb gave no display number"; exit 1; }
export DISPLAY=":$(head -n1 "$workdir/display")"
unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS

dbus-run-session -- /usr/bin/python3 "$here/e2e_cases.py" "$tablet" "$server" "$case_name" \
  2> >(grep -v -e 'Failed to set fd limit' -e 'Activating service' -e 'Successfully activated' \
                -e 'SpiRegistry daemon' >&2)
