"""Takes the README's pictures of the referee screen from the real program: in a rally, with
the benches' requests over it, with the scorer's count-down, and the press tablet's starting
sixes before the match.

    shots_referee.py <ravelo-tablet> <ravelo-scoresheet-sim> <output folder>

Runs inside with_display.sh (an X display of the tablet's size and a D-Bus session).
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from ravelo_e2e import Session, tablet_preferences  # noqa: E402
from referee_cases import (DAY_COUNT_EPOCH_MS, PASSWORD, open_screen, send,  # noqa: E402
                           token_centres, wait_for_label)
from take_screenshots import shoot  # noqa: E402


def referee_pictures(session, folder):
    server = session.server("--timeout-ms", "0", "--challenge-expiry-ms", "0",
                            "--challenge-review-ms", "0", "--scenario", session.scenario(
                                "referee", [
                                    "expect 20000 SET_CLIENT_TYPE 6", "wait 300", "set start",
                                    "point 1", "point 2", "point 2", "point 1", "point 1",
                                    "status 5 8"]))
    tablet = open_screen(session, server)
    token_centres(tablet, ["10", "8"])
    tablet.wait_for("8''", "label")
    shoot(folder, "referee-rally")

    left = session.fake_bench(server.port, "7", PASSWORD)
    right = session.fake_bench(server.port, "8", PASSWORD)
    for side in ("7", "8"):
        server.wait_line(f"bench {side}", lambda line, s=side: f"identified as bench {s}" in line,
                         10)
    # A time-out of the left bench and a substitution of the right one.
    send(left, "7\t\tREQ_TO\t1\t\t", server)
    send(right, "8\t\tREQ_SUB\t1\tS;16;6;\x0bS;19;11;\t", server)
    tablet.wait_for("TIME OUT", "label")
    tablet.wait_for("SUBSTITUTION", "label")
    shoot(folder, "referee-requests")
    tablet.click(tablet.wait_for("Touch the screen to close this window", "label"))
    tablet.wait_gone("Touch the screen to close this window", "label")

    # Two challenges, the left bench's 350 ms before the right one's.
    first = time.time() * 1000 + DAY_COUNT_EPOCH_MS
    send(left, f"7\t\tREQ_VC\t{first:.0f},1\t\t", server)
    send(right, f"8\t\tREQ_VC\t{first + 350:.0f},1\t\t", server)
    send(left, f"7\t\tREQ_VC\t{first:.0f},1\t2 Ball in/out\t", server)
    send(right, f"8\t\tREQ_VC\t{first + 350:.0f},1\t1 Net touch\t", server)
    wait_for_label(tablet, r"2# \(.*\)", "the second challenge's order")
    wait_for_label(tablet, r".*Net touch", "the right bench's reason")
    shoot(folder, "referee-challenges")

    tablet.click(tablet.wait_for("Touch the screen to close this window", "label"))
    tablet.wait_gone("Touch the screen to close this window", "label")
    # The time-out asked by the left bench runs the scorer's count-down.
    wait_for_label(tablet, r"Count-down 2\d''", "the count-down")
    shoot(folder, "referee-countdown")


def press_picture(session, folder):
    server = session.server("--starting-six", "--scenario", session.scenario("press", [
        "expect 20000 SET_CLIENT_TYPE 6", "wait 300", "status 1"]))
    tablet = session.tablet(tablet_preferences(server.port, PASSWORD), name="press")
    tablet.tap("Press")
    tablet.wait_for("STARTING SIX", "label", timeout=20)
    token_centres(tablet, ["1", "4", "7", "9", "10", "12", "13", "17"])
    shoot(folder, "press-starting-six")


def main():
    tablet_program, server_program, folder = sys.argv[1:4]
    os.makedirs(folder, exist_ok=True)
    for take in (referee_pictures, press_picture):
        session = Session(tablet_program, server_program)
        try:
            take(session, folder)
        finally:
            session.close(remove_workdir=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
