"""Start-up time and resident memory of the real ravelo-tablet.

    measure_startup.py <ravelo-tablet> <ravelo-scoresheet-sim> [runs]

For each run a fresh process with a settings folder that names a server (so the menu, not the
settings overlay, is the first thing shown):
  - start to menu (log): from the process start to the log line written when the start timer
    has shown the menu ("Enable TimerDeviceStatus"), without the accessibility bridge;
  - start to menu (AT-SPI): from the process start until the "Bench" button is on the screen as
    the accessibility bus reports it, with the bridge on;
  - VmRSS idle on the menu, 2 s after the menu is shown;
  - VmRSS connected: after "Referee" is tapped, the tablet has identified itself to the
    substitute server playing its demo match, and 5 s of the match have been received.
Runs inside with_display.sh (an X display and a D-Bus session). Goals: menu within 1 s
(the 300 ms start timer included), resident memory at most 150 MB.
"""

import datetime
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "tests", "e2e"))

from ravelo_e2e import Session, tablet_preferences, wait_until  # noqa: E402

MENU_LINE = "Enable TimerDeviceStatus"


def log_time(line):
    """The wall-clock time of a log line "[HH:MM:SS:mmm] ..." on the day it was written."""
    stamp = line[line.index("[") + 1:line.index("]")]
    hours, minutes, seconds, millis = (int(part) for part in stamp.split(":"))
    today = datetime.datetime.now()
    return today.replace(hour=hours, minute=minutes, second=seconds,
                         microsecond=millis * 1000).timestamp()


def start_to_menu_by_log(session, port):
    started = time.time()
    tablet = session.tablet(tablet_preferences(port, "1234"), accessible=False)
    line = wait_until("the menu line in the log",
                      lambda: next((l for l in tablet.log_text().splitlines() if MENU_LINE in l),
                                   None), 15)
    elapsed = log_time(line) - started
    time.sleep(2)
    rss = tablet.rss_kib()
    tablet.stop()
    return elapsed, rss


def start_to_menu_by_atspi(session, server):
    started = time.monotonic()
    tablet = session.tablet(tablet_preferences(server.port, "1234"))
    tablet.wait_for("Bench", "push button", timeout=15)
    elapsed = time.monotonic() - started
    time.sleep(2)
    idle = tablet.rss_kib()
    mark = server.mark()
    tablet.tap("Referee")
    server.received("the referee's identification", "SET_CLIENT_TYPE", "6", start=mark)
    time.sleep(5)
    connected = tablet.rss_kib()
    tablet.stop()
    return elapsed, idle, connected


def summary(values, unit, scale=1.0):
    values = [v * scale for v in values]
    return (f"median {statistics.median(values):7.1f} {unit}   min {min(values):7.1f}   "
            f"max {max(values):7.1f}")


def main():
    tablet_program, server_program = sys.argv[1:3]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    session = Session(tablet_program, server_program)
    try:
        server = session.server("--pace-ms", "500")
        by_log, idle_plain, by_atspi, idle_a11y, connected = [], [], [], [], []
        for _ in range(runs):
            elapsed, rss = start_to_menu_by_log(session, server.port)
            by_log.append(elapsed)
            idle_plain.append(rss)
        for _ in range(runs):
            elapsed, idle, busy = start_to_menu_by_atspi(session, server)
            by_atspi.append(elapsed)
            idle_a11y.append(idle)
            connected.append(busy)
        print(f"ravelo-tablet start-up, {runs} runs each, screen 1080x1920 (Xvfb)")
        print(f"  start to menu (log line)            {summary(by_log, 'ms', 1000)}")
        print(f"  start to menu (AT-SPI, bridge on)   {summary(by_atspi, 'ms', 1000)}")
        print(f"  VmRSS idle on the menu              {summary(idle_plain, 'MB', 1 / 1024)}")
        print(f"  VmRSS idle on the menu, bridge on   {summary(idle_a11y, 'MB', 1 / 1024)}")
        print(f"  VmRSS connected (referee, demo)     {summary(connected, 'MB', 1 / 1024)}")
        print("  goals: menu <= 1000 ms (300 ms start timer included), VmRSS <= 150 MB")
        return 0
    finally:
        session.close(remove_workdir=True)


if __name__ == "__main__":
    sys.exit(main())
