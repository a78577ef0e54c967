"""End-to-end cases of the referee and press screen, played with real clicks against the
substitute score-sheet server (loaded by e2e_cases.py)."""

import re
import socket
import time

import pyatspi

from e2e_cases import PASSWORD, check, identified
from ravelo_e2e import tablet_preferences, wait_until

# The demo teams' line-ups of the first set (positions 1 to 6) as the substitute server plays
# them; the second player of each is replaced by its libero, so it is not looked up.
HOME_SIX = ["4", "7", "9", "10", "12", "1"]
GUEST_SIX = ["3", "5", "6", "8", "11", "14"]
HOME = "Ravelo Volley"
GUEST = "Z\u00fcrich Lakers"
# Milliseconds between 1899-12-30 and 1970-01-01: request times travel as day counts.
DAY_COUNT_EPOCH_MS = 25569 * 86400000


def nudge(server, step):
    """Lets the server's scenario go on past its "expect <ms> GO <step>" line: an unknown
    command from a short-lived client, which the server only notes."""
    with socket.create_connection(("127.0.0.1", server.port), timeout=5) as client:
        client.sendall(f"9\t\tGO\t{step}\t\t".encode())
        server.wait_line(f"GO {step} received",
                         lambda line: "unknown command \"GO\"" in line, 10, 0)
        time.sleep(0.1)


def send(bench, line, server=None):
    """Sends a bench's message; with the server given, also waits until the server has read
    it, so that messages of two benches arrive in the order they were sent."""
    mark = server.mark() if server else 0
    bench.socket.sendall(line.encode())
    if server:
        # The server prints a TAB as backslash and t; source, destination and command suffice.
        shown = "\\t".join(line.split("\t")[:3])
        server.wait_line(f"the server reading {shown}", lambda l: "<< " + shown in l, 10, mark)


def open_screen(session, server, mode="Referee"):
    tablet = session.tablet(tablet_preferences(server.port, PASSWORD))
    tablet.tap(mode)
    identified(server, "6", mode.lower())
    tablet.wait_for("Switch teams", "push button", timeout=20)
    return tablet


def left_bench(session, server):
    """A bench tablet of the left bench, once the server has identified it."""
    bench = session.fake_bench(server.port, "7", PASSWORD)
    server.wait_line("the left bench", lambda line: "identified as bench 7" in line, 10)
    return bench


def centre(tablet, name):
    """The centre of the control with this name; None while there is none. The court's tokens
    are made anew at every update, so a token found may be gone when it is read."""
    try:
        node = tablet.find(name)
        if node is None:
            return None
        extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return (extents.x + extents.width / 2, extents.y + extents.height / 2)
    except Exception:
        return None


def x_of(tablet, name):
    """The horizontal centre of the control with this name, once it can be read."""
    return wait_until(f'"{name}" on the screen', lambda: centre(tablet, name), 10)[0]


def token_centres(tablet, numbers):
    """The centres of the tokens with these shirt numbers once all of them are on the screen."""
    def probe():
        found = {number: centre(tablet, number) for number in numbers}
        return found if all(found.values()) else None
    return wait_until(f"tokens {', '.join(numbers)} on the court", probe, 20)


def check_half(six, where, net_on_right):
    """Positions 4-3-2 form the front row at the net, 5-6-1 the back row; seen from behind the
    team, the left half has 4 and 5 at the top, the right half has them at the bottom."""
    pos = {p + 1: where[number] for p, number in enumerate(six) if number in where}
    front, back = (pos[4], pos[3]), (pos[5], pos[6], pos[1])
    x_front = sum(c[0] for c in front) / len(front)
    x_back = sum(c[0] for c in back) / len(back)
    check((x_front > x_back) == net_on_right,
          f"front row {front} and back row {back} on the wrong sides of the half")
    top_to_bottom = [pos[5], pos[6], pos[1]] if net_on_right else [pos[1], pos[6], pos[5]]
    ys = [c[1] for c in top_to_bottom]
    check(ys == sorted(ys) and len(set(round(y) for y in ys)) == 3,
          f"back row not in zone order from the top: {top_to_bottom}")
    check((pos[4][1] < pos[3][1]) == net_on_right,
          f"position 4 at {pos[4]} and 3 at {pos[3]} in the wrong order")


def case_referee_court(session):
    """A referee tablet shows both teams on the court with every player in the zone of his
    position; after the teams change sides the home team is drawn on the right."""
    server = session.server("--scenario", session.scenario("court", [
        "expect 20000 SET_CLIENT_TYPE 6", "wait 300", "set start",
        "expect 60000 GO 1", "sides switch"]))
    tablet = open_screen(session, server)
    home = [n for n in HOME_SIX if n != "7"]
    guest = [n for n in GUEST_SIX if n != "5"]
    where = token_centres(tablet, home + guest)
    check_half(HOME_SIX, where, net_on_right=True)
    check_half(GUEST_SIX, where, net_on_right=False)
    check(max(where[n][0] for n in home) < min(where[n][0] for n in guest),
          "the home team is not on the left half")
    check(x_of(tablet, HOME) < x_of(tablet, GUEST), "team names on the wrong sides")
    tablet.wait_for("Score left 0")
    wait_until("the scoreboard read as a whole",
               lambda: any((name or "").startswith("SET I, 0 \u2013 0, serve")
                           for _, name, _ in tablet.controls()), 10)

    nudge(server, 1)
    wait_until("the home team on the right half",
               lambda: (centre(tablet, "10") or (0, 0))[0] > (centre(tablet, "8") or (1e9, 0))[0],
               20)
    where = token_centres(tablet, home + guest)
    check_half(HOME_SIX, where, net_on_right=False)
    check_half(GUEST_SIX, where, net_on_right=True)
    check(x_of(tablet, GUEST) < x_of(tablet, HOME), "team names not switched")


def case_referee_time_out_request(session):
    """A bench's time-out request shows on the request panel on that bench's side; a tap on
    the panel closes it."""
    server = session.server("--timeout-ms", "0", "--scenario", session.scenario("time-out", [
        "expect 20000 SET_CLIENT_TYPE 6", "wait 300", "set start"]))
    tablet = open_screen(session, server)
    token_centres(tablet, ["10"])
    bench = left_bench(session, server)
    send(bench, "7\t\tREQ_TO\t1\t\t")
    tablet.wait_for("TIME OUT", "label")
    name = tablet.wait_for(HOME, "label")
    def home_labels():
        found = []
        for role, name_, node in tablet.controls():
            if role == "label" and name_ == HOME:
                extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                found.append(extents.x + extents.width / 2)
        return found if len(found) >= 2 else None
    # The header's team box and the panel's time-out name are both on the left.
    xs = wait_until("the team name in the header and on the panel", home_labels, 10)
    check(all(x < 1080 / 2 for x in xs), f"the left bench's request is not on the left: {xs}")
    check(tablet.find("SUBSTITUTION", "label") is None, "the substitution section shows")
    tablet.click(name)  # a finger on the panel
    tablet.wait_gone("TIME OUT", "label")
    tablet.wait_log("Request panel closed")
    # The time-out's count-down stays on the screen.
    wait_for_label(tablet, r"Count-down \d+''", "the time-out's count-down")


def case_referee_challenge_order(session):
    """Two video challenges, the right bench's 350 ms before the left one's: the right one is
    shown first, the left one second with the time between them."""
    server = session.server("--challenge-expiry-ms", "0", "--challenge-review-ms", "0",
                            "--scenario", session.scenario("challenges", [
                                "expect 20000 SET_CLIENT_TYPE 6", "wait 300", "set start"]))
    tablet = open_screen(session, server)
    token_centres(tablet, ["10"])
    left = session.fake_bench(server.port, "7", PASSWORD)
    right = session.fake_bench(server.port, "8", PASSWORD)
    for side in ("7", "8"):
        server.wait_line(f"bench {side}", lambda line, s=side: f"identified as bench {s}" in line,
                         10)
    first = time.time() * 1000 + DAY_COUNT_EPOCH_MS
    send(right, f"8\t\tREQ_VC\t{first:.0f},1\t\t", server)
    send(left, f"7\t\tREQ_VC\t{first + 350:.0f},1\t\t", server)
    send(right, f"8\t\tREQ_VC\t{first:.0f},1\t2 Ball in/out\t", server)
    send(left, f"7\t\tREQ_VC\t{first + 350:.0f},1\t1 Net touch\t", server)
    # A reason reads as the bench sent it ("1 Net touch"), then as the score sheet names it
    # ("Net touch"): the labels are found by what they read at each moment.
    net, ball = r".*Net touch", r".*Ball in/out"
    wait_for_label(tablet, net, "the left bench's reason")
    wait_for_label(tablet, ball, "the right bench's reason")
    tablet.wait_for("1#", "label")
    second = wait_for_label(tablet, r"2# \(3(49|50|51)msec\)", "the second challenge's order")
    check(x_of(tablet, "1#") > 1080 / 2, "the right bench's challenge is not first")
    check(x_of(tablet, second) < 1080 / 2, "the left bench's challenge is not second")
    check(x_of_label(tablet, net) < x_of_label(tablet, ball),
          "the reasons are not on their benches' sides")


def x_of_label(tablet, pattern):
    """The horizontal centre of the label whose whole text matches the pattern now."""
    def probe():
        for role, name, node in tablet.controls():
            if role == "label" and re.fullmatch(pattern, name or ""):
                try:
                    extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                    return (extents.x + extents.width / 2,)
                except Exception:
                    return None  # gone while it was read: the next turn finds it again
        return None
    return wait_until(f"a label reading {pattern}", probe, 10)[0]


def wait_for_label(tablet, pattern, what):
    """The name of the label whose whole text matches the pattern, once it shows."""
    def probe():
        return next((name for role, name, _ in tablet.controls()
                     if role == "label" and re.fullmatch(pattern, name or "")), None)
    return wait_until(what, probe, 10)


def case_referee_count_down(session):
    """The scorer's count-down shows its bar from the full time, counts down each second and
    goes when the scorer stops it."""
    server = session.server("--scenario", session.scenario("count-down", [
        "expect 20000 SET_CLIENT_TYPE 6", "wait 300", "set start",
        "expect 60000 GO 1", "countdown start 6", "expect 60000 GO 2", "countdown stop"]))
    tablet = open_screen(session, server)
    token_centres(tablet, ["10"])
    nudge(server, 1)
    tablet.wait_for("Count-down 6''", "label")
    check(tablet.find("Switch teams", "push button") is None,
          "the switch button shows beside the count-down")
    tablet.wait_for("Count-down 4''", "label", timeout=6)
    nudge(server, 2)
    wait_until("the count-down to go",
               lambda: not any((name or "").startswith("Count-down")
                               for _, name, _ in tablet.controls()), 10)
    tablet.wait_for("Switch teams", "push button")
    tablet.wait_log("Count-down started: 6 s")


def case_press_starting_sixes(session):
    """A press tablet shows the stored starting six before the match, with the team's liberi."""
    server = session.server("--starting-six", "--scenario", session.scenario("press", [
        "expect 20000 SET_CLIENT_TYPE 6", "wait 300", "status 1"]))
    tablet = session.tablet(tablet_preferences(server.port, PASSWORD))
    tablet.tap("Press")
    identified(server, "6", "press")
    tablet.wait_for("STARTING SIX", "label", timeout=20)
    six = ["1", "4", "7", "9", "10", "12"]
    where = token_centres(tablet, six + ["13", "17"])
    ys = [where[n][1] for n in six]
    check(ys == sorted(ys), f"the starting six is not listed in order: {ys}")
    check(len({round(where[n][0]) for n in six + ["13", "17"]}) == 1,
          "the starting six and the liberi are not one column")
    check(where["13"][1] > ys[-1], "the liberi are not below the six")
    libero = [node for role, name, node in tablet.controls() if role == "label" and name == "Libero"]
    check(len(libero) == 1, f"{len(libero)} libero captions for one stored six")


def case_referee_server_gone(session):
    """The server going away brings "Device disconnected." with "Try to reconnect" over the
    referee screen."""
    server = session.server("--pace-ms", "600000")
    tablet = open_screen(session, server)
    server.stop()
    tablet.wait_for("Device disconnected.", "label")
    tablet.wait_for("Try to reconnect", "push button")


def case_press_expired_challenge_closes(session):
    """On a press tablet, which nobody touches, the panel that an expired challenge opens
    closes by itself."""
    server = session.server("--challenge-expiry-ms", "0", "--challenge-review-ms", "0",
                            "--scenario", session.scenario("expired", [
                                "expect 20000 SET_CLIENT_TYPE 6", "wait 300", "set start",
                                "expect 60000 GO 1", "challenge expire 7"]))
    tablet = open_screen(session, server, "Press")
    token_centres(tablet, ["10"])
    bench = left_bench(session, server)
    first = time.time() * 1000 + DAY_COUNT_EPOCH_MS
    send(bench, f"7\t\tREQ_VC\t{first:.0f},1\t\t", server)
    closer = tablet.wait_for("Touch the screen to close this window", "label")
    tablet.click(closer)
    tablet.wait_gone("Touch the screen to close this window", "label")
    nudge(server, 1)
    tablet.wait_for("REQUEST NOT COMPLETED", "label")
    tablet.wait_gone("REQUEST NOT COMPLETED", "label", timeout=20)
    tablet.wait_log("Request panel closed")


def case_referee_time_out_then_substitution(session):
    """A bench's time-out and then its substitution, before the referee taps: both show, each
    in its own section."""
    server = session.server("--timeout-ms", "0", "--scenario", session.scenario("to-sub", [
        "expect 20000 SET_CLIENT_TYPE 6", "wait 300", "set start"]))
    tablet = open_screen(session, server)
    token_centres(tablet, ["10"])
    bench = left_bench(session, server)
    send(bench, "7\t\tREQ_TO\t1\t\t", server)
    tablet.wait_for("TIME OUT", "label")
    send(bench, "7\t\tREQ_SUB\t1\tS;14;4;\x0b\t", server)
    tablet.wait_for("SUBSTITUTION", "label")
    check(tablet.find("TIME OUT", "label") is not None, "the substitution erased the time-out")
    tablet.click(tablet.wait_for("Touch the screen to close this window", "label"))
    tablet.wait_gone("SUBSTITUTION", "label")
    check(tablet.find("TIME OUT", "label") is None, "the time-out stayed after the tap")


def case_referee_count_down_runs_out(session):
    """A count-down that runs out by itself gives the rally value back: the next rally status
    shows its value."""
    server = session.server("--scenario", session.scenario("count-out", [
        "expect 20000 SET_CLIENT_TYPE 6", "wait 300", "set start", "status 5 40",
        "expect 60000 GO 1", "countdown start 2", "expect 60000 GO 2", "status 5 75"]))
    tablet = open_screen(session, server)
    token_centres(tablet, ["10"])
    tablet.wait_for("40''", "label")
    nudge(server, 1)
    tablet.wait_for("Count-down 2''", "label")
    wait_until("the count-down to run out",
               lambda: not any((name or "").startswith("Count-down")
                               for _, name, _ in tablet.controls()), 10)
    nudge(server, 2)
    tablet.wait_for("1' 15''", "label")


CASES = {
    "RefereeCourt": case_referee_court,
    "RefereeTimeOutRequest": case_referee_time_out_request,
    "RefereeChallengeOrder": case_referee_challenge_order,
    "RefereeCountDown": case_referee_count_down,
    "PressStartingSixes": case_press_starting_sixes,
    "RefereeServerGone": case_referee_server_gone,
    "PressExpiredChallengeCloses": case_press_expired_challenge_closes,
    "RefereeTimeOutThenSubstitution": case_referee_time_out_then_substitution,
    "RefereeCountDownRunsOut": case_referee_count_down_runs_out,
}
