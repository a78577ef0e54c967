"""Takes the README's pictures of the line-up and starting-six screens from the real program
with real clicks: the line-up between sets in Italian, and the starting six before the match.

    shots_lineup.py <ravelo-tablet> <ravelo-scoresheet-sim> <output folder>

Runs inside with_display.sh (an X display of the tablet's size and a D-Bus session).
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from lineup_cases import court_numbers, tap_token  # noqa: E402
from ravelo_e2e import Session, tablet_preferences, wait_until  # noqa: E402
from take_screenshots import PASSWORD, shoot  # noqa: E402


def bench_before_the_match(session, *server_args, italian=False):
    """The left bench's screen before the first set; with italian all in Italian."""
    server = session.server("--password", PASSWORD, "--commands", "--pace-ms", "600000",
                            *server_args)
    extra = {"LANGUAGE": "0"} if italian else {}
    tablet = session.tablet(tablet_preferences(server.port, PASSWORD, TEAM_POSITION=0, **extra))
    tablet.tap("Panchina" if italian else "Bench")
    tablet.tap("OK" if italian else "Ok")
    server.wait_line("the bench identified", lambda line: "identified as bench 7" in line, 15)
    tablet.wait_for("FORMAZIONE" if italian else "LINE UP", "push button", timeout=15)
    return server, tablet


def main():
    tablet_program, server_program, folder = sys.argv[1:4]
    os.makedirs(folder, exist_ok=True)

    session = Session(tablet_program, server_program)
    try:
        server, tablet = bench_before_the_match(session, italian=True)
        server.command("status 1")
        tablet.tap("FORMAZIONE")
        tablet.wait_for("FORMAZIONE", "label")
        # Two foreign players among the six: the warning counts them, the rule holds.
        six = ["4", "3", "7", "5", "10", "12"]
        for number in six:
            tap_token(tablet, "Roster", number)
        wait_until("the six on the court", lambda: court_numbers(tablet) == six, 10)
        tablet.wait_for("Stranieri: 2", "label")
        shoot(folder, "lineup-italian")
    finally:
        session.close(remove_workdir=True)

    session = Session(tablet_program, server_program)
    try:
        server, tablet = bench_before_the_match(session, "--starting-six")
        tablet.tap("STARTING SIX")
        tablet.wait_for("STARTING SIX", "label")
        send = tablet.wait_for("SEND")
        wait_until("the stored six chosen", lambda: tablet.enabled(send), 10)
        shoot(folder, "starting-six")
    finally:
        session.close(remove_workdir=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
