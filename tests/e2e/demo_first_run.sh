#!/usr/bin/env bash
# The demo as a newcomer starts it, without a display, at a fast pace: its two tablets identify
# with device identifiers of their own, and the logs they upload land in the demo's folder,
# nothing in the folder the demo was started from.
#   demo_first_run.sh <build folder>
# Exit code 77 (skipped) only when Xvfb, D-Bus, xdotool or python3-pyatspi are missing.
set -u
build="$1"
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
for tool in Xvfb dbus-daemon xdotool; do
  command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "no python3-pyatspi: skipped"; exit 77; }

work="$(mktemp -d "${TMPDIR:-/tmp}/ravelo-demo-run.XXXXXX")"
demo_pid=""
finish() {
  if [ -n "$demo_pid" ]; then
    kill -TERM "$demo_pid" 2>/dev/null
    wait "$demo_pid" 2>/dev/null
  fi
  rm -rf "$work"
}
trap finish EXIT

before="$(ls -A "$source_dir")"
(cd "$source_dir" && exec env -u DISPLAY -u WAYLAND_DISPLAY TMPDIR="$work" RAVELO_BUILD="$build" \
  RAVELO_DEMO_SHOTS="$work/shots" scripts/demo.sh --port 0 --log-port 0 --pace-ms 100 \
  --lineup-wait-ms 0) >"$work/demo.out" 2>&1 &
demo_pid=$!

# The server's log shows "SET_CLIENT_UNIQUE\t<id>" for each tablet.
device_ids() {
  grep -ho 'SET_CLIENT_UNIQUE\\t[^\\]*' "$work"/ravelo-demo.*/server.log 2>/dev/null | sort -u
}
uploads() { ls "$work"/ravelo-demo.*/uploads 2>/dev/null; }
ok=0
for _ in $(seq 180); do
  if [ "$(device_ids | wc -l)" -ge 2 ] && [ "$(uploads | wc -l)" -ge 2 ]; then
    ok=1
    break
  fi
  kill -0 "$demo_pid" 2>/dev/null || break
  sleep 0.5
done
status=0
if ((ok)); then
  echo "device identifiers:"; device_ids
  echo "uploads in the demo's folder:"; uploads
else
  echo "FAILED: two device identifiers and two uploads in the demo's folder expected"
  echo "device identifiers:"; device_ids
  echo "uploads:"; uploads
  echo "--- demo output (end)"; tail -n 40 "$work/demo.out"
  status=1
fi
after="$(ls -A "$source_dir")"
if [ "$before" != "$after" ]; then
  echo "FAILED: the demo left files in $source_dir:"
  diff <(echo "$before") <(echo "$after")
  status=1
fi
exit $status
