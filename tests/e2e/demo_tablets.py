"""Two tablets for the demo: a bench tablet and a referee tablet, each in its own X display and
with its own settings folder, put into their modes with real taps. Runs until interrupted.

    demo_tablets.py <ravelo-tablet> <bench display> <referee display> <port> <password>
                    [<screenshot folder> <seconds between screenshots>]

Needs a D-Bus session for the accessibility bus through which it finds the
buttons to tap.
"""

import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from ravelo_e2e import E2EFailure, Session, tablet_preferences  # noqa: E402

DEMO_DEVICES = {"bench": "7100001", "referee": "7100002"}


def main():
    program, bench_display, referee_display, port, password = sys.argv[1:6]
    shots = sys.argv[6] if len(sys.argv) > 6 else ""
    every = float(sys.argv[7]) if len(sys.argv) > 7 else 5.0
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    session = Session(program, "", keep_dir=None)
    try:
        # Two devices for the server: each tablet has its own device identifier.
        bench = session.tablet(tablet_preferences(port, password, DEVICEID=DEMO_DEVICES["bench"]),
                               "bench", bench_display)
        referee = session.tablet(
            tablet_preferences(port, password, DEVICEID=DEMO_DEVICES["referee"]), "referee",
            referee_display)
        try:
            bench.tap("Bench", timeout=20)
            bench.tap("Ok", timeout=20)
            referee.tap("Referee", timeout=20)
            print("demo: bench tablet on the left bench, referee tablet in referee mode; their "
                  f"logs: {bench.log_path} and {referee.log_path}", flush=True)
        except E2EFailure as error:
            print(f"demo: could not choose the tablets' modes ({error}); tap them yourself",
                  flush=True)
        if shots:
            os.makedirs(shots, exist_ok=True)
        parent = os.getppid()
        next_shot = 0.0
        # Runs while both tablets and the script that started this one run.
        while all(t.process.poll() is None for t in session.tablets) and os.getppid() == parent:
            if shots and time.monotonic() >= next_shot:
                next_shot = time.monotonic() + every
                for tablet, name in ((bench, "bench"), (referee, "referee")):
                    partial = os.path.join(shots, f"{name}.tmp.png")
                    try:
                        tablet.screenshot(partial)
                        os.replace(partial, os.path.join(shots, f"{name}.png"))
                    except subprocess.SubprocessError as error:
                        print(f"demo: no screenshot of the {name} tablet ({error})", flush=True)
            time.sleep(0.5)
        print("demo: the tablets are closed", flush=True)
        return 0
    except KeyboardInterrupt:
        return 0
    finally:
        session.close()


if __name__ == "__main__":
    sys.exit(main())
