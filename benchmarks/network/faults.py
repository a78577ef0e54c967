"""A sports hall's network, measured: the substitute server plays its demo match and deals a
random fault every 30-90 s (--faults SEED: stalls, drops, latency, chopped lines, restarts)
while a bench tablet and a referee tablet follow it, and the bench asks for a time-out now and
then, with real taps found through the accessibility bus.

    faults.sh [seconds] [--seed N] [--gap MIN-MAX] [--pace-ms N] [--build FOLDER]
              (default 1200 s, seed 7, gap 30000-90000 ms, pace 3000 ms, build/default)

Reports:
  - the faults dealt, of each kind;
  - for each kind and each tablet it cost the connection: the time from the fault to the loss
    shown (the tablet's "Disconnect Event Verified"), and from the link's return (the tablet
    connected again; after a restart, the server listening again) to the screen up to date
    (the refresh after the last line of the state the server sent on identification): median
    and worst;
  - the bench's time-outs: confirmed, acknowledged within the verdict, reported not sent,
    duplicated (the server got one twice) and delivered late (the server got one after the
    tablet had said it was not sent), which must both be 0;
  - screens stuck at the end, once the faults have stopped (must be 0): the disconnected box,
    the wait panel, or no match screen;
  - each tablet's resident memory at minute 2 and at the end;
  - that both tablets still run, and any sanitizer report they printed (a sanitizer build).
Exit code 1 when something that must hold does not.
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

from e2e_cases import PASSWORD, exit_through_confirmation, identified  # noqa: E402
from ravelo_e2e import E2EFailure, Session, programs, tablet_preferences  # noqa: E402
from tablet_log import TabletLog, seconds_of_day  # noqa: E402

SERVER_LINE = re.compile(r"^(\d\d):(\d\d):(\d\d)\.(\d\d\d) (.*)$")
FAULT = re.compile(r"^-- fault (\d+): (.*)$")
FAULT_OVER = re.compile(r"^-- fault (\d+) over")
IDENTIFIED = re.compile(r"^-- client #(\d+) identified as (?:bench (\d)|referee/press)")
SENT = re.compile(r"^\[#(\d+)\] >> ")
RECEIVED_TIME_OUT = re.compile(r"^\[#(\d+)\] << [^\\]*\\t[^\\]*\\tREQ_TO\\t")
SANITIZER = re.compile(r"ERROR: (Address|Leak|Thread)Sanitizer|runtime error:")
# A time-out request is asked for every this many seconds, when the bench offers it.
REQUEST_EVERY_S = 10
# After the faults stop: the longest fault still under way, then time to come back.
SETTLE_S = 45


class TabletEvents:
    """What the benchmark reads in one tablet's log: (time, message) of the lines below."""

    KINDS = ("Disconnect Event Verified", "Server Connected", "UpDateConfig done.",
             "Send String: ", "Request NOT SENT", "Enter elaboraComandoRV: ")

    def __init__(self, tablet):
        self.lines = []
        self.log = TabletLog(tablet.log_path, self._keep)

    def _keep(self, when, message):
        if message.startswith(self.KINDS):
            self.lines.append((when, message))

    def first(self, prefix, after, before=float("inf")):
        return next((t for t, m in self.lines if after <= t < before and m.startswith(prefix)),
                    None)


def server_events(server):
    """(time, text) of every timestamped line the server printed."""
    events = []
    with server.cond:
        lines = list(server.lines)
    for line in lines:
        match = SERVER_LINE.match(line)
        if match:
            events.append((seconds_of_day(*match.groups()[:4]), match.group(5)))
    return events


def fault_targets(command):
    """The client types a fault reaches: "link <kind> <to> ..." or "server restart <ms>"."""
    words = command.split()
    if words[0] == "server":
        return ["7", "6"], "restart"
    return (["7", "6"] if words[2] == "all" else [words[2]]), words[1]


def measure_faults(events, tablets):
    """Per kind: the count, and per tablet the times to show the loss and to recover."""
    faults = [(t, int(m.group(1)), m.group(2)) for t, text in events
              if (m := FAULT.match(text))]
    kinds = {}
    for index, (at, number, command) in enumerate(faults):
        targets, kind = fault_targets(command)
        entry = kinds.setdefault(kind, {"count": 0, "loss": [], "recovery": [], "no loss": 0,
                                        "not back": 0})
        entry["count"] += 1
        following = faults[index + 1][0] if index + 1 < len(faults) else float("inf")
        for client_type in targets:
            if client_type not in tablets:
                continue
            log = tablets[client_type]
            loss = log.first("Disconnect Event Verified", at, following)
            if loss is None:
                entry["no loss"] += 1
                continue
            entry["loss"].append(loss - at)
            if kind == "restart":
                back = next((t for t, text in events if t >= at and "listening again" in text),
                            None)
            else:
                back = log.first("Server Connected", loss)
            up = back and state_refreshed(events, log, client_type, back)
            if up is None:
                entry["not back"] += 1
            else:
                entry["recovery"].append(up - back)
    return kinds


def state_refreshed(events, log, client_type, back):
    """When the tablet had refreshed its screen after taking up the last line of the state
    its new connection got on identification."""
    for index, (at, text) in enumerate(events):
        if at < back:
            continue
        match = IDENTIFIED.match(text)
        if not match or (match.group(2) or "6") != client_type:
            continue
        client = match.group(1)
        last_at, last_line = at, None
        for later, line in events[index + 1:]:
            if later > at + 1:
                break
            sent = SENT.match(line)
            if sent and sent.group(1) == client:
                last_at, last_line = later, line[sent.end():]
        if last_line is None:
            return None
        # The tablet logs a line taken up with its TABs; the server prints them as \t.
        shown = "Enter elaboraComandoRV: " + "\t".join(last_line.split("\\t")[:3])
        taken = log.first(shown, last_at)
        return taken and log.first("UpDateConfig done.", taken)
    return None


def measure_requests(events, bench_log):
    """The bench's time-outs, from its log and from what the server received."""
    confirmed = [t for t, m in bench_log.lines if m.startswith("Send String: ") and
                 "\tREQ_TO\t" in m]
    not_sent = {}
    for index, at in enumerate(confirmed):
        following = confirmed[index + 1] if index + 1 < len(confirmed) else float("inf")
        verdict = bench_log.first("Request NOT SENT", at, min(following, at + 5))
        if verdict is not None:
            not_sent[index] = verdict
    received = {}
    for at, text in events:
        if RECEIVED_TIME_OUT.match(text):
            # The confirmation it belongs to: the last one before it (same clock).
            index = max((i for i, c in enumerate(confirmed) if c <= at + 0.05), default=None)
            received.setdefault(index, []).append(at)
    late = sum(1 for index, times in received.items()
               if index in not_sent and any(t > not_sent[index] for t in times))
    return {
        "confirmed": len(confirmed),
        "acknowledged": len(confirmed) - len(not_sent),
        "not sent": len(not_sent),
        "duplicated": sum(len(times) - 1 for times in received.values() if len(times) > 1),
        "late": late,
        "unmatched": len(received.get(None, [])),
    }


def ask_for_time_out(bench):
    """TIME OUT, Confirm when the bench screen offers it; quietly nothing otherwise."""
    button = bench.find("TIME OUT", "push button")
    if button is None or not bench.enabled(button) or bench.find("Device disconnected.", "label"):
        return False
    try:
        bench.click(button)
        bench.tap("Confirm", timeout=3)
        return True
    except E2EFailure:
        return False


def stuck(tablet, log):
    """Why the tablet is not following the match, or None: a box or panel over its screen, no
    connection, or no line taken up for the last 20 s (the demo sends one every few)."""
    for text in ("Device disconnected.", "Connecting to", "Wait server reply..."):
        if tablet.find(text, "label"):
            return f'"{text}" is showing'
    lost = [t for t, m in log.lines if m.startswith("Disconnect Event Verified")]
    connected = [t for t, m in log.lines if m.startswith("Server Connected")]
    if lost and (not connected or connected[-1] < lost[-1]):
        return "not connected"
    taken = [t for t, m in log.lines if m.startswith("Enter elaboraComandoRV: ")]
    now = time.localtime()
    if not taken or seconds_of_day(now.tm_hour, now.tm_min, now.tm_sec, 0) - taken[-1] > 20:
        return "no line taken up for 20 s"
    return None


def summary(values):
    if not values:
        return "-"
    return f"median {statistics.median(values):5.2f} s, worst {max(values):5.2f} s"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("seconds", nargs="?", type=float, default=1200)
    parser.add_argument("--seed", default="7")
    parser.add_argument("--gap", default="30000-90000")
    parser.add_argument("--pace-ms", default="3000")
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "default"))
    args = parser.parse_args()
    session = Session(*programs(args.build))
    failures = []
    try:
        server = session.server("--password", PASSWORD, "--pace-ms", args.pace_ms,
                                "--lineup-wait-ms", "0", "--commands", "--faults", args.seed,
                                "--fault-gap-ms", args.gap)
        # The bench's window opens last, over the referee's: the taps go to the bench.
        referee = session.tablet(tablet_preferences(server.port, PASSWORD), name="referee")
        referee.tap("Referee", timeout=20)
        identified(server, "6", "referee")
        bench = session.tablet(tablet_preferences(server.port, PASSWORD), name="bench")
        bench.tap("Bench", timeout=20)
        bench.tap("Ok", timeout=20)
        identified(server, "7", "bench")
        tablets = {"7": bench, "6": referee}
        logs = {client_type: TabletEvents(tablet) for client_type, tablet in tablets.items()}

        print(f"faults: {args.seconds:.0f} s, seed {args.seed}, a fault every {args.gap} ms, "
              f"demo pace {args.pace_ms} ms", flush=True)
        start = time.monotonic()
        rss = {client_type: [] for client_type in tablets}
        next_sample = next_request = 0.0
        taps = 0

        def follow():
            for client_type, tablet in tablets.items():
                if tablet.process.poll() is not None:
                    raise RuntimeError(f"tablet {client_type} ended with code "
                                       f"{tablet.process.returncode}")
                logs[client_type].log.poll()

        while (elapsed := time.monotonic() - start) < args.seconds:
            follow()
            if elapsed >= next_sample:
                next_sample += 10
                for client_type, tablet in tablets.items():
                    rss[client_type].append((elapsed, tablet.rss_kib()))
                faults = sum(1 for _, text in server_events(server) if FAULT.match(text))
                print(f"  {elapsed:5.0f} s  {faults} faults  " + "  ".join(
                    f"tablet {t} {rss[t][-1][1] / 1024:.1f} MiB" for t in tablets), flush=True)
            if elapsed >= next_request:
                # When the bench does not offer it now, it is asked again a little later.
                asked = ask_for_time_out(bench)
                taps += asked
                next_request = time.monotonic() - start + (REQUEST_EVERY_S if asked else 2)
            time.sleep(0.2)

        # The faults stop; the tablets must come back by themselves from the last one.
        server.command("faults off")
        settle_end = time.monotonic() + SETTLE_S
        while time.monotonic() < settle_end:
            follow()
            time.sleep(0.2)
        follow()
        events = server_events(server)
        wall = time.monotonic() - start

        print(f"\nresults after {wall:.0f} s (seed {args.seed}):")
        for kind, entry in sorted(measure_faults(events, logs).items()):
            print(f"  {kind:8s} x{entry['count']:3d}: loss shown {summary(entry['loss'])}; "
                  f"screen up to date {summary(entry['recovery'])}; "
                  f"{entry['no loss']} kept the link, {entry['not back']} not back")
            if entry["not back"]:
                failures.append(f"{entry['not back']} {kind} faults without recovery")
        requests = measure_requests(events, logs["7"])
        print(f"  time-outs asked with {taps} taps; " + ", ".join(f"{value} {name}" for name, value in requests.items()))
        for must_be_zero in ("duplicated", "late", "unmatched"):
            if requests[must_be_zero]:
                failures.append(f"{requests[must_be_zero]} time-outs {must_be_zero}")
        stuck_count = 0
        for client_type, tablet in tablets.items():
            why = stuck(tablet, logs[client_type])
            if why:
                stuck_count += 1
                failures.append(f"tablet {client_type} stuck: {why}")
        print(f"  screens stuck at the end: {stuck_count}")
        baseline_at = 120 if args.seconds >= 180 else args.seconds / 3
        for client_type, tablet in tablets.items():
            base = next((kib for at, kib in rss[client_type] if at >= baseline_at),
                        rss[client_type][0][1])
            end = tablet.rss_kib()
            print(f"  tablet {client_type}: resident {base / 1024:.1f} MiB at {baseline_at:.0f} s, "
                  f"{end / 1024:.1f} MiB at the end, growth {(end - base) / 1024:+.2f} MiB")
        # Each tablet leaves through its exit question, the bench's window (in front) first, so
        # that a sanitizer build checks for leaks as the program ends.
        for client_type in ("7", "6"):
            try:
                exit_through_confirmation(tablets[client_type])
            except E2EFailure as failure:
                failures.append(f"tablet {client_type} did not end cleanly: {failure}")
        print("  both tablets ended through their exit question" if not any(
            "ended cleanly" in f for f in failures) else "  A TABLET DID NOT END CLEANLY")
        for name, path in [(f"tablet {t}", os.path.join(tab.folder, "stdout.log"))
                           for t, tab in tablets.items()] + [("server", server.log_path)]:
            with open(path, errors="replace") as output:
                reports = [line for line in output if SANITIZER.search(line)]
            if reports:
                failures.append(f"{name}: sanitizer report: {reports[0].strip()}")
        print("  " + ("no sanitizer report" if not any(
            "sanitizer" in f for f in failures) else "SANITIZER REPORTS"))
        for failure in failures:
            print(f"FAILED: {failure}")
        return 1 if failures else 0
    finally:
        session.close(remove_workdir=not failures)


if __name__ == "__main__":
    sys.exit(main())
