"""End-to-end cases of ravelo-tablet, each played with real clicks against the substitute
score-sheet server.

    e2e_cases.py <ravelo-tablet> <ravelo-scoresheet-sim> <case>

Prints PASS or the failure with what was on the screen, the server's output and the program's
log; on failure a screenshot and the logs are kept in $E2E_ARTIFACTS/<case>/ when it is set.
"""

import importlib
import os
import shutil
import socket
import subprocess
import sys
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from ravelo_e2e import (E2EFailure, Session, pyatspi, tablet_preferences,  # noqa: E402
                        wait_until)

PASSWORD = "1234"


def check(condition, message):
    if not condition:
        raise E2EFailure(message)


def reception_indicator(tablet):
    """The status bar's reception indicator ("Reception") while it shows an image; it reads as
    a bare label when it shows none."""
    return tablet.find("Reception", "image")


def identified(server, client_type, what, start=0):
    """Waits for the tablet's SET_CLIENT_TYPE with this type and the server's acceptance."""
    message = server.received(f'SET_CLIENT_TYPE with C1 "{client_type}" ({what})',
                              "SET_CLIENT_TYPE", client_type, start=start)
    server.wait_line(f"client #{message.client} accepted",
                     lambda line: f"client #{message.client} identified as" in line, 10,
                     start)
    return message


def exit_through_confirmation(tablet):
    """The status bar's exit image, then "Yes": the program ends with code 0."""
    tablet.tap("Exit", role=None)
    tablet.wait_for("Do you want to close the App?", "label")
    tablet.tap("Yes", role=None)
    code = wait_until("the program to end", lambda: tablet.process.poll() is not None and
                      (tablet.process.returncode,), 15)[0]
    check(code == 0, f"the program ended with code {code}")


def case_referee_identifies(session):
    """Referee mode identifies as "6" once the server has given the team password."""
    server = session.server()
    tablet = session.tablet(tablet_preferences(server.port, PASSWORD))
    tablet.tap("Referee")
    password = server.wait_line("SET_PASSWORD sent to the tablet",
                                lambda line: "SET_PASSWORD" in line and ">>" in line, 15)
    message = identified(server, "6", "referee")
    check(message.c2 == PASSWORD, f"identified with password {message.c2!r}")
    check(server.lines.index(password) < server.lines.index(
        next(line for line in server.lines if "SET_CLIENT_TYPE" in line)),
        "the tablet identified before it had the team password")
    tablet.wait_log("Start Referee Module")


def case_bench_takes_free_side(session):
    """With the left bench held by another tablet, the side choice offers only the right one,
    has it chosen already, and "Ok" identifies the tablet as bench "8"."""
    server = session.server()
    session.fake_bench(server.port, "7", PASSWORD)
    server.wait_line("the other tablet on the left bench",
                     lambda line: "identified as bench 7" in line, 10)
    tablet = session.tablet(tablet_preferences(server.port, PASSWORD, TEAM_POSITION=0))
    tablet.tap("Bench")
    tablet.wait_for("Team Position", "label")
    tablet.wait_for(f"PC 1 http://127.0.0.1:{server.port}", "label")
    wait_until("the reception indicator", lambda: reception_indicator(tablet), 10)
    left = tablet.wait_for("LEFT", "push button")
    wait_until("LEFT to be disabled", lambda: not tablet.enabled(tablet.find("LEFT")), 10)
    right = tablet.find("RIGHT", "push button")
    check(right is not None and tablet.enabled(right), "RIGHT is not available")

    def chosen_height(name):
        return tablet.find(name).queryComponent().getExtents(pyatspi.DESKTOP_COORDS).height
    wait_until("RIGHT to be chosen (the taller button)",
               lambda: chosen_height("RIGHT") > chosen_height("LEFT"), 10)
    tablet.click(left)  # a tap on the taken side changes nothing
    mark = server.mark()
    tablet.tap("Ok")
    message = identified(server, "8", "the free right bench", start=mark)
    check(message.c2 == PASSWORD, f"identified with password {message.c2!r}")
    tablet.wait_log("Connect with team 8")


def case_wrong_password_asks(session):
    """A stored password that differs from the team's brings the password prompt; typing the
    right one on the keypad and "Apply" identifies the bench."""
    server = session.server()
    tablet = session.tablet(tablet_preferences(server.port, "9999"))
    tablet.tap("Bench")
    tablet.tap("Ok")
    tablet.wait_for("Password required", "label")
    tablet.wait_for("Type the configuration password", "label")
    check(not any("SET_CLIENT_TYPE" in line for line in server.lines),
          "the tablet identified with the wrong password")
    mark = server.mark()
    for digit in PASSWORD:
        tablet.tap(digit)
    wait_until("the typed password in the prompt",
               lambda: any(role == "text" and node.queryText().getText(0, -1) == PASSWORD
                           for role, _, node in tablet.controls()), 10)
    tablet.tap("Apply", role=None)
    message = identified(server, "7", "after the password prompt", start=mark)
    check(message.c2 == PASSWORD, f"identified with password {message.c2!r}")
    tablet.wait_gone("Password required", "label")
    tablet.wait_gone("Wait server reply...", "label")
    # Leaving through the exit confirmation stores the accepted password for this server.
    exit_through_confirmation(tablet)
    check(f"PASSWORD_EDITED_SERVER1={PASSWORD}" in
          tablet.settings_text().replace(" ", ""),
          "the accepted password is not in the settings file")


def case_server_gone(session):
    """The server going away brings "Device disconnected." with "Try to reconnect", which
    connects and identifies again once the server is back."""
    server = session.server("--pace-ms", "600000")  # the match state, then silence
    port = server.port
    tablet = session.tablet(tablet_preferences(port, PASSWORD))
    tablet.tap("Bench")
    tablet.tap("Ok")
    identified(server, "7", "bench")
    # The server goes while the tablet may still be working through the match state it sent:
    # lines processed after the drop must not light the indicator again.
    server.stop()
    tablet.wait_for("Device disconnected.", "label")
    tablet.wait_for("Exit from APP", "push button")
    wait_until("the reception indicator to go", lambda: reception_indicator(tablet) is None, 10)
    again = session.server(port=port)
    tablet.tap("Try to reconnect")
    identified(again, "7", "bench after reconnecting")
    tablet.wait_gone("Device disconnected.", "label")
    wait_until("the reception indicator", lambda: reception_indicator(tablet), 10)


def case_exit_while_waiting(session):
    """A server that accepts the referee but never sends the match state leaves "Wait server
    reply..." over the window: the status bar's exit image still takes a tap, so a touch user
    can leave."""
    server = session.server("--scenario", session.scenario("no-state", ["auto state off"]))
    tablet = session.tablet(tablet_preferences(server.port, PASSWORD))
    tablet.tap("Referee")
    identified(server, "6", "referee")
    tablet.wait_for("Wait server reply...", "label")
    exit_through_confirmation(tablet)


def closed_port():
    """A port of this machine on which nothing listens: a connection to it is refused."""
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def case_toasts_are_read(session):
    """A screen reader reads each toast while it shows: an alert named by its text."""
    port = closed_port()
    tablet = session.tablet(tablet_preferences(port, PASSWORD))
    tablet.tap("Referee")
    tablet.wait_for("Unable to connect with the server.", "alert")
    server = session.server(port=port)
    tablet.tap("Referee")
    tablet.wait_for("Connected.", "alert")
    identified(server, "6", "referee")


CASES = {
    "RefereeIdentifies": case_referee_identifies,
    "BenchTakesFreeSide": case_bench_takes_free_side,
    "WrongPasswordAsks": case_wrong_password_asks,
    "ServerGone": case_server_gone,
    "ExitWhileWaiting": case_exit_while_waiting,
    "ToastsAreRead": case_toasts_are_read,
}


def report_failure(session, name):
    print("--- controls on the screen:")
    for tablet in session.tablets:
        try:
            for role, control, _ in tablet.controls():
                if control:
                    print(f"  {role} {control!r}")
        except Exception as error:  # the program may have ended
            print(f"  (not readable: {error})")
    for server in session.servers:
        print(f"--- last lines of {server.log_path}:")
        print("\n".join("  " + line for line in server.lines[-25:]))
    for tablet in session.tablets:
        print(f"--- last lines of {tablet.log_path}:")
        print("\n".join("  " + line for line in tablet.log_text().splitlines()[-25:]))
    artifacts = os.environ.get("E2E_ARTIFACTS")
    if artifacts:
        folder = os.path.join(artifacts, name)
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        subprocess.run(["import", "-window", "root", os.path.join(folder, "screen.png")],
                       timeout=20, check=False)
        for server in session.servers:
            shutil.copy(server.log_path, folder)
        for index, tablet in enumerate(session.tablets):
            if os.path.exists(tablet.log_path):
                shutil.copy(tablet.log_path, os.path.join(folder, f"tablet{index}.log"))
        print(f"--- screenshot and logs kept in {folder}")


# The screens' cases live in modules of their own, next to this file; each has a CASES table
# like the one above and may use the helpers of this module.
CASE_MODULES = ("bench_cases", "lineup_cases", "substitution_cases", "referee_cases",
                "network_cases")


def all_cases():
    cases = dict(CASES)
    for module_name in CASE_MODULES:
        if os.path.exists(os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                       f"{module_name}.py")):
            cases.update(importlib.import_module(module_name).CASES)
    return cases


def main():
    cases = all_cases()
    if len(sys.argv) != 4 or sys.argv[3] not in cases:
        print(f"usage: {sys.argv[0]} <ravelo-tablet> <ravelo-scoresheet-sim> "
              f"<{'|'.join(cases)}>")
        return 2
    tablet_program, server_program, name = sys.argv[1:4]
    session = Session(tablet_program, server_program)
    try:
        cases[name](session)
        print(f"PASS {name}")
        return 0
    except Exception as error:
        print(f"FAIL {name}: {error}")
        if not isinstance(error, E2EFailure):
            traceback.print_exc(file=sys.stdout)
        report_failure(session, name)
        return 1
    finally:
        session.close(remove_workdir=True)


if __name__ == "__main__":
    sys.exit(main())
