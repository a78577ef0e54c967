"""Soak run: the substitute server plays its demo match at its fastest pace while a referee
tablet and a bench tablet follow it, and the tablets' cost is measured over time.

    soak.sh [seconds] [--pace-ms N] [--build FOLDER]     (default 600 s, pace 200 ms,
                                                          build/default)

Reports for each tablet:
  - CPU: the process's user + system time over the run after both tablets joined, as a
    percentage of one core;
  - memory: resident size at minute 2 (or a third of a shorter run) and at the end, and the
    growth between them;
  - lag: for every line the server sent to the tablet, the time from the server's send (its
    printed timestamp) to the end of the main window's refresh after that line (the tablet's
    "UpDateConfig done." log line), per minute: median, 95th percentile and maximum, plus the
    lines still waiting at the end.
Runs inside tests/e2e/with_display.sh (an X display and a D-Bus session): the tablets' modes are
chosen with real taps, found through the accessibility bus.
"""

import argparse
import os
import re
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
sys.path.insert(0, os.path.join(ROOT, "benchmarks"))

from e2e_cases import PASSWORD, identified  # noqa: E402
from ravelo_e2e import Session, programs, tablet_preferences  # noqa: E402
from tablet_log import TabletLog, seconds_of_day  # noqa: E402

SERVER_SENT = re.compile(r"^(\d\d):(\d\d):(\d\d)\.(\d\d\d) \[#(\d+)\] >> (.*)$")
TICKS = os.sysconf("SC_CLK_TCK")


class LogTail(TabletLog):
    """Keeps, in order, when each received line was taken up and when each refresh ended."""

    def __init__(self, path):
        super().__init__(path, self._keep)
        self.events = []  # ("enter", t, key) or ("done", t, None)

    def _keep(self, when, message):
        if message.startswith("Enter elaboraComandoRV: "):
            fields = message[len("Enter elaboraComandoRV: "):].split("\t")
            self.events.append(("enter", when, tuple(fields[:3])))
        elif message.startswith("UpDateConfig done."):
            self.events.append(("done", when, None))


def sent_lines(server, client):
    """(time, first three fields) of every line the server sent to that client, in order."""
    result = []
    for line in list(server.lines):
        match = SERVER_SENT.match(line)
        if match and int(match.group(5)) == client:
            fields = match.group(6).split("\\t")
            result.append((seconds_of_day(*match.groups()[:4]), tuple(fields[:3])))
    return result


def lags(sent, events):
    """Pairs each line the tablet took up with the next line of the same kind that the server
    sent it (both keep the order), and measures until the refresh after it ended."""
    result = []  # (time sent, lag)
    index = 0
    pending_enter = None
    for kind, when, key in events:
        if kind == "enter":
            pending_enter = None
            for probe in range(index, min(index + 5000, len(sent))):
                if sent[probe][1] == key:
                    pending_enter = sent[probe][0]
                    index = probe + 1
                    break
        elif kind == "done" and pending_enter is not None:
            result.append((pending_enter, when - pending_enter))
            pending_enter = None
    return result, len(sent) - index


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def percentile(values, share):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(share * len(ordered)))]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("seconds", nargs="?", type=float, default=600)
    # The fastest demo pace whose line rate (about 24 lines a second per tablet) stays within the
    # 50 lines a second that a tablet takes up by design (one line every 20 ms); faster paces
    # only measure how the queue of lines waiting grows.
    parser.add_argument("--pace-ms", default="200")
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "default"))
    args = parser.parse_args()
    session = Session(*programs(args.build))
    try:
        # No pause between sets for a line-up the bench tablet is never asked to send.
        server = session.server("--pace-ms", args.pace_ms, "--lineup-wait-ms", "0")
        bench = session.tablet(tablet_preferences(server.port, PASSWORD), name="bench")
        bench.tap("Bench", timeout=20)
        bench.tap("Ok", timeout=20)
        bench_client = identified(server, "7", "bench").client
        referee = session.tablet(tablet_preferences(server.port, PASSWORD), name="referee")
        referee.tap("Referee", timeout=20)
        referee_client = identified(server, "6", "referee").client
        tablets = {"referee": (referee, referee_client), "bench": (bench, bench_client)}
        tails = {name: LogTail(tablet.log_path) for name, (tablet, _) in tablets.items()}

        start = time.monotonic()
        cpu_start = {name: cpu_seconds(t.process.pid) for name, (t, _) in tablets.items()}
        baseline_at = 120 if args.seconds >= 180 else args.seconds / 3
        rss = {name: [] for name in tablets}
        print(f"soak: {args.seconds:.0f} s at a demo pace of {args.pace_ms} ms", flush=True)
        next_sample = 0.0
        while (elapsed := time.monotonic() - start) < args.seconds:
            for name, (tablet, _) in tablets.items():
                if tablet.process.poll() is not None:
                    raise RuntimeError(f"the {name} tablet ended with code "
                                       f"{tablet.process.returncode}")
                tails[name].poll()
            if elapsed >= next_sample:
                next_sample += 10
                for name, (tablet, _) in tablets.items():
                    rss[name].append((elapsed, tablet.rss_kib()))
                print(f"  {elapsed:5.0f} s  " + "  ".join(
                    f"{name} {rss[name][-1][1] / 1024:.1f} MiB" for name in tablets), flush=True)
            time.sleep(0.2)
        wall = time.monotonic() - start

        print(f"\nresults after {wall:.0f} s (pace {args.pace_ms} ms):")
        for name, (tablet, client) in tablets.items():
            tails[name].poll()
            cpu = (cpu_seconds(tablet.process.pid) - cpu_start[name]) / wall * 100
            base = next((kib for at, kib in rss[name] if at >= baseline_at), rss[name][0][1])
            end = tablet.rss_kib()
            sent = sent_lines(server, client)
            first_sent = sent[0][0] if sent else 0
            measured, waiting = lags(sent, tails[name].events)
            if waiting > 100:
                print(f"{name}: NOT KEEPING UP - {waiting} lines received but not yet processed "
                      "(the queue takes one line per 20 ms plus its processing)")
            print(f"{name}: CPU {cpu:.1f} % of one core; resident {base / 1024:.1f} MiB at "
                  f"{baseline_at:.0f} s, {end / 1024:.1f} MiB at the end, growth "
                  f"{(end - base) / 1024:+.2f} MiB; {len(measured)} lines measured, "
                  f"{waiting} still waiting")
            buckets = {}
            for when, lag in measured:
                buckets.setdefault(int((when - first_sent) // 60), []).append(lag * 1000)
            for minute in sorted(buckets):
                values = buckets[minute]
                print(f"  minute {minute + 1:2d}: lag median {statistics.median(values):7.0f} ms"
                      f"  p95 {percentile(values, 0.95):7.0f} ms  max {max(values):7.0f} ms"
                      f"  ({len(values)} lines)")
        return 0
    finally:
        session.close(remove_workdir=True)


if __name__ == "__main__":
    sys.exit(main())
