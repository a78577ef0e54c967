"""Takes the README's pictures of the substitution entry from the real program with real
clicks: the entry with two pairs prepared, the bench screen showing the prepared pairs, and
the entry in Italian with a fourth foreign player that breaks the foreign-player rule.

    shots_substitution.py <ravelo-tablet> <ravelo-scoresheet-sim> <output folder>

Runs inside with_display.sh (an X display of the tablet's size and a D-Bus session).
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from ravelo_e2e import Session  # noqa: E402
from substitution_cases import (bench_in_set, open_substitutions, pair,  # noqa: E402
                                wait_enabled)
from take_screenshots import shoot  # noqa: E402


def main():
    tablet_program, server_program, folder = sys.argv[1:4]
    os.makedirs(folder, exist_ok=True)
    session = Session(tablet_program, server_program)
    try:
        _, tablet = bench_in_set(session)
        open_substitutions(tablet)
        pair(tablet, "4", "14")
        pair(tablet, "9", "3")
        wait_enabled(tablet, "SEND")
        tablet.wait_for("Foreign players: 1", "label")
        shoot(folder, "substitution-entry")

        tablet.tap("PREPARE")
        tablet.wait_for("14-4, 3-9", "label")
        shoot(folder, "bench-prepared-substitutions")
    finally:
        session.close(remove_workdir=True)

    session = Session(tablet_program, server_program)
    try:
        _, tablet = bench_in_set(session, language="0")
        open_substitutions(tablet, language="0")
        for court, bench in (("1", "3"), ("4", "5"), ("9", "8"), ("10", "11")):
            pair(tablet, court, bench)
        tablet.wait_for("Stranieri: 4", "label")
        wait_enabled(tablet, "INVIA", False)
        shoot(folder, "substitution-foreign-rule-italian")
        return 0
    finally:
        session.close(remove_workdir=True)


if __name__ == "__main__":
    sys.exit(main())
