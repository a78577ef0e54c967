#!/usr/bin/env bash
# Sets everything up, then plays the demo match: the substitute score-sheet server on port
# 50120 with its traffic on this terminal, and two tablets, a bench tablet and a referee
# tablet, each in a portrait window of 540 x 960 with its own settings folder and device
# identifier. Ctrl-C ends all.
#   scripts/demo.sh [server options, see ravelo-scoresheet-sim --help]
# The options go to the server after the demo's own (--port 50120 --password 1234
# --starting-six --upload-dir <demo folder>/uploads), so they override them; the tablets join
# the port the server listens on.
# The demo folder, ${TMPDIR:-/tmp}/ravelo-demo.XXXXXX, keeps the server's log and the uploaded
# logs after the end. Without a display ($DISPLAY empty) the tablets run in virtual displays and
# a screenshot of each is written every few seconds to $RAVELO_DEMO_SHOTS (default
# /tmp/ravelo-demo-screens). $RAVELO_BUILD names an already built tree to use instead of setting
# up build/default.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${RAVELO_BUILD:-}"  # an already built tree instead of setting up build/default
if [ -z "$build" ]; then
  scripts/setup.sh default
  build=build/default
fi

port=50120
password=1234
size=540x960
every=5
work="$(mktemp -d "${TMPDIR:-/tmp}/ravelo-demo.XXXXXX")"
uploads="$work/uploads"
mkdir -p "$uploads"
pids=()
driver_pid=""
cleanup() {
  trap - EXIT INT TERM
  local pid
  # The tablets' driver first: it closes the tablets it started.
  if [ -n "$driver_pid" ]; then
    kill "$driver_pid" 2>/dev/null || true
    wait "$driver_pid" 2>/dev/null || true
  fi
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# One X server per tablet, so that each sees a portrait screen of its own: a window on this
# display (Xephyr) when there is one, a virtual display (Xvfb) otherwise.
headless=1
if [ -n "${DISPLAY:-}" ]; then
  if ! command -v Xephyr >/dev/null; then
    echo "Installing xserver-xephyr to show the tablets in windows ..."
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq \
      --no-install-recommends xserver-xephyr >/dev/null || true
  fi
  command -v Xephyr >/dev/null && headless=0
fi

start_display() {  # <name> <title> <window position>: starts an X server; its display name
                   # goes to $display
  local name="$1" title="$2" position="$3" number_file="$work/$1.display"
  if ((headless)); then
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$number_file" \
      >"$work/$name.xlog" 2>&1 &
  else
    Xephyr -displayfd 3 -screen "$size$position" -title "$title" -no-host-grab -nolisten tcp \
      3>"$number_file" >"$work/$name.xlog" 2>&1 &
  fi
  pids+=($!)
  for _ in $(seq 200); do
    [ -s "$number_file" ] && break
    sleep 0.05
  done
  [ -s "$number_file" ] || { echo "The X server for the $name tablet did not start:" >&2
                             cat "$work/$name.xlog" >&2; exit 1; }
  display=":$(head -n1 "$number_file")"
}

start_display bench "Ravelo Tablet - bench" +20+20
bench_display="$display"
start_display referee "Ravelo Tablet - referee" +580+20
referee_display="$display"

# The server's traffic goes to this terminal; a copy tells when it listens. The demo offers
# the starting six before the first set.
"$build/tools/scoresheet-sim/ravelo-scoresheet-sim" --port "$port" --password "$password" \
  --starting-six --upload-dir "$uploads" "$@" > >(tee "$work/server.log") 2>&1 &
server_pid=$!
pids+=("$server_pid")
for _ in $(seq 200); do
  grep -q '^LISTENING' "$work/server.log" 2>/dev/null && break
  kill -0 "$server_pid" 2>/dev/null || { echo "The server did not start (port $port busy?)" >&2; exit 1; }
  sleep 0.05
done
# "LISTENING <port> <log port>": the port in use, also when an option chose another.
port="$(awk '/^LISTENING/ { print $2; exit }' "$work/server.log")"
[ -n "$port" ] || { echo "The server did not say which port it listens on" >&2; exit 1; }

shots=()
if ((headless)); then
  shots_dir="${RAVELO_DEMO_SHOTS:-/tmp/ravelo-demo-screens}"
  shots=("$shots_dir" "$every")
  echo "No display (\$DISPLAY is empty): the two tablets run in virtual displays" \
       "$bench_display (bench) and $referee_display (referee)."
  echo "A screenshot of each is written every ${every} s to $shots_dir/bench.png and" \
       "$shots_dir/referee.png; or take one yourself: import -display $referee_display -window root shot.png"
fi

# The tablets are put into their modes with real taps, found through the accessibility bus
# of a private D-Bus session.
DISPLAY="$bench_display" dbus-daemon --session --fork --nosyslog --print-address=3 --print-pid=4 \
  3>"$work/bus.address" 4>"$work/bus.pid" 2>/dev/null
pids+=("$(cat "$work/bus.pid")")
DBUS_SESSION_BUS_ADDRESS="$(head -n1 "$work/bus.address")" DISPLAY="$bench_display" \
  /usr/bin/python3 tests/e2e/demo_tablets.py \
  "$build/src/app/ravelo-tablet" "$bench_display" "$referee_display" "$port" "$password" \
  "${shots[@]}" 2> >(grep -v -e 'X connection to' >&2) &
driver_pid=$!
echo "Demo running: server on port $port, password $password; uploaded logs go to $uploads." \
     "Ctrl-C ends all."
wait "$server_pid"
