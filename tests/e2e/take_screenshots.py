"""Takes the README's screenshots from the real program with real clicks: the menu, the
settings overlay with the keypad, the side choice, the password prompt and a message box.

    take_screenshots.py <ravelo-tablet> <ravelo-scoresheet-sim> <output folder>

Runs inside with_display.sh (an X display of the tablet's size and a D-Bus session).
"""

import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from ravelo_e2e import E2EFailure, Session, tablet_preferences, wait_until  # noqa: E402

PASSWORD = "1234"
CLOCK = re.compile(r"^\d\d[:.]\d\d$")
MAX_BYTES = 300 * 1024
SETTLE = 0.6  # the control is on the accessibility bus; let the last paint reach the screen


def shoot(folder, name):
    time.sleep(SETTLE)
    path = os.path.join(folder, name + ".png")
    subprocess.run(["import", "-window", "root", "-strip", path], check=True, timeout=30)
    if os.path.getsize(path) > MAX_BYTES:
        subprocess.run(["convert", path, "-strip", "-colors", "256", "-define",
                        "png:compression-level=9", path], check=True, timeout=60)
    print(f"{path}: {os.path.getsize(path) // 1024} KB")


def main():
    tablet_program, server_program, folder = sys.argv[1:4]
    os.makedirs(folder, exist_ok=True)
    session = Session(tablet_program, server_program)
    try:
        try:  # the usual port reads better in the pictures; any free one will do
            server = session.server("--password", PASSWORD, port=50120)
        except E2EFailure:
            server = session.server("--password", PASSWORD, port=0)
        # A stored password that is not the team's, so that the bench is asked for it.
        tablet = session.tablet(tablet_preferences(server.port, "0000"))
        tablet.wait_for("Bench")
        wait_until("the clock in the status bar",
                   lambda: any(role == "label" and CLOCK.match(name)
                               for role, name, _ in tablet.controls()), 10)
        shoot(folder, "menu")

        tablet.tap("Change")
        tablet.wait_for("PC Settings 1", "label")
        edits = [node for role, _, node in tablet.controls() if role == "text"]
        tablet.click(edits[0])
        tablet.wait_for("1")
        shoot(folder, "settings-keypad")
        tablet.tap("Cancel")
        tablet.wait_gone("PC Settings 1", "label")

        tablet.tap("Bench")
        tablet.wait_for("Team Position", "label")
        tablet.wait_for("Ok")
        shoot(folder, "side-choice")

        tablet.tap("Ok")
        tablet.wait_for("Password required", "label")
        shoot(folder, "password-prompt")

        tablet.tap("Cancel", role=None)
        tablet.wait_gone("Password required", "label")
        server.stop()
        tablet.wait_for("Device disconnected.", "label")
        tablet.wait_for("Try to reconnect")
        tablet.wait_for("Trying again by itself every 5 seconds.", "label")
        shoot(folder, "device-disconnected")
        return 0
    finally:
        session.close(remove_workdir=True)


if __name__ == "__main__":
    sys.exit(main())
