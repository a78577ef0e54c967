#!/usr/bin/env bash
# Runs a command in a private X display (Xvfb on a free display number, screen
# ${E2E_SCREEN:-1080x1920}) and a private D-Bus session with the accessibility bus, then ends
# them. Exit code 77 when Xvfb, D-Bus, xdotool or python3-pyatspi are missing.
#   with_display.sh <command> [args...]
set -uo pipefail

for tool in Xvfb dbus-run-session xdotool; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
/usr/bin/python3 -c "import pyatspi" 2>/dev/null ||
  { echo "SKIP: python3-pyatspi is not installed"; exit 77; }

workdir="$(mktemp -d "${TMPDIR:-/tmp}/ravelo-display.XXXXXX")"
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  rm -rf "$workdir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Xvfb picks a free display number itself and writes it to the given descriptor.
Xvfb -displayfd 3 -screen 0 "${E2E_SCREEN:-1080x1920}x24" -nolisten tcp -noreset \
  3>"$workdir/display" 2>"$workdir/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 200); do
  [ -s "$workdir/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { echo "Xvfb did not start:"; cat "$workdir/xvfb.log"; exit 1; }
  sleep 0.05
done
[ -s "$workdir/display" ] || { echo "Xvfb gave no display number"; exit 1; }
export DISPLAY=":$(head -n1 "$workdir/display")"
unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS

# The session bus and the accessibility bus chat on stderr when they start; keep the rest.
dbus-run-session -- "$@" 2> >(grep -v -e 'Failed to set fd limit' -e 'Activating service' \
  -e 'Successfully activated' -e 'SpiRegistry daemon' -e 'X connection to' >&2)
