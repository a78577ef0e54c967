"""Takes the README's pictures of the coach's bench screen from the real program with real
clicks: the bench screen in a set, the reasons of a video challenge, the video check, and the
end of the match in Chinese.

    shots_bench.py <ravelo-tablet> <ravelo-scoresheet-sim> <output folder>

Runs inside with_display.sh (an X display of the tablet's size and a D-Bus session).
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from ravelo_e2e import Session, tablet_preferences, wait_until  # noqa: E402
from take_screenshots import PASSWORD, shoot  # noqa: E402

CHALLENGE = "Video challenge"


def bench_in_set(session, *server_args, language=None):
    """The left bench's screen before the first set; with language "16" all in Chinese."""
    chinese = language == "16"
    server = session.server("--password", PASSWORD, "--commands", "--pace-ms", "600000",
                            "--timeout-ms", "0", "--challenge-review-ms", "0",
                            "--challenge-expiry-ms", "0", *server_args)
    extra = {"LANGUAGE": language} if language else {}
    tablet = session.tablet(tablet_preferences(server.port, PASSWORD, TEAM_POSITION=0, **extra))
    tablet.tap("教练员" if chinese else "Bench")
    tablet.tap("确定" if chinese else "Ok")
    server.wait_line("the bench identified", lambda line: "identified as bench 7" in line, 15)
    tablet.wait_for("阵容" if chinese else "LINE UP", "push button", timeout=15)
    return server, tablet


def main():
    tablet_program, server_program, folder = sys.argv[1:4]
    os.makedirs(folder, exist_ok=True)

    session = Session(tablet_program, server_program)
    try:
        server, tablet = bench_in_set(session)
        server.command("set start")
        tablet.wait_for("TIME OUT", "push button")
        # A few rallies, a time-out and a substitution of the scorer: the counters in use.
        for team in ("1", "2", "1", "1"):
            server.command(f"point {team}")
        server.command("timeout 1")
        server.command("timeout end")
        server.command("sub 1 3 4")
        tablet.wait_for("1 of 2", timeout=10)
        tablet.wait_for("1 of 6", timeout=10)
        shoot(folder, "bench-set")

        tablet.tap(CHALLENGE)
        tablet.tap("Confirm")
        tablet.wait_for("1 Net touch", "push button")
        shoot(folder, "bench-challenge-reasons")

        tablet.tap("3 Antenna")
        tablet.wait_for(f"{CHALLENGE}\nin progress", "label")
        wait_until("the confirmation frame to close",
                   lambda: tablet.find("SENT", "label") is None and
                   tablet.find("Sending", "label") is None, 10)
        shoot(folder, "bench-video-check")
    finally:
        session.close(remove_workdir=True)

    session = Session(tablet_program, server_program)
    try:
        server, tablet = bench_in_set(session, language="16")
        server.command("match end")
        tablet.wait_for("比赛结束", "label")
        shoot(folder, "end-of-match-chinese")
    finally:
        session.close(remove_workdir=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
