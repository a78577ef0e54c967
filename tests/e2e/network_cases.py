"""End-to-end cases of a tablet on a sports hall's network: links that go silent, slow down,
arrive in pieces, a scorer's PC that restarts and a first PC that is gone. The substitute
server injects each fault on the case's command (loaded by e2e_cases.py)."""

import re
import time

from bench_cases import bench_in_set, wait_frame_gone
from e2e_cases import PASSWORD, check, identified, reception_indicator
from ravelo_e2e import ServerMessage, tablet_preferences, wait_until

# The keep-alive asks for a sign of life after 10 s without a line and gives up 2 s later.
KEEP_ALIVE_S = 12
# Pause between two attempts of a tablet that shows "Device disconnected.".
RETRY_S = 5


def score(tablet):
    """The bench header's points, own team first, as the labels around the "-" read."""
    names = [name for role, name, _ in tablet.controls() if role == "label"]
    if "-" not in names:
        return None
    at = names.index("-")
    return (names[at - 1], names[at + 1]) if 0 < at < len(names) - 1 else None


def wait_score(tablet, expected, why, timeout=10):
    wait_until(f"the score {expected[0]}-{expected[1]} ({why})",
               lambda: score(tablet) == expected, timeout)


def time_out_confirmed(server, tablet):
    """TIME OUT, Confirm; returns the server's mark from before the tap."""
    mark = server.mark()
    tablet.tap("TIME OUT")
    tablet.tap("Confirm")
    return mark


def requests_received(server, command, start=0):
    with server.cond:
        lines = server.lines[start:]
    return [m for m in map(ServerMessage.parse, lines) if m is not None and m.command == command]


def stall_after_a_point(server, tablet, ms):
    """A point for the left team, shown, then the bench's link stalls for ms: the keep-alive,
    10 s of silence away, starts counting just before. Returns the server's mark from before
    the stall and when it began."""
    server.command("point 1")
    wait_score(tablet, ("1", "0"), "before the stall")
    mark = server.mark()
    server.command(f"link stall 7 {ms}")
    server.wait_line("the stall", lambda line: "link stalled" in line, 5, mark)
    return mark, time.monotonic()


def case_network_half_open_link(session):
    """The link goes silent in both directions without closing. The coach sees the loss
    within the keep-alive's 12 s; the tablet comes back by itself, the bench screen shows what
    the scorer did meanwhile, and a time-out confirmed afterwards is acknowledged."""
    server, tablet = bench_in_set(session)
    mark, stalled = stall_after_a_point(server, tablet, 40000)
    server.command("point 1")
    server.command("point 2")
    tablet.wait_for("Disconnected.", "alert", timeout=KEEP_ALIVE_S + 2)
    shown = time.monotonic() - stalled
    check(shown <= KEEP_ALIVE_S + 0.5, f"the loss showed {shown:.1f} s after the link went silent")
    identified(server, "7", "the left bench, back by itself", start=mark)
    wait_score(tablet, ("2", "1"), "the state the scorer moved on to during the stall")
    wait_until("the reception indicator", lambda: reception_indicator(tablet), 10)
    check(tablet.find("Device disconnected.", "label") is None, "the tablet did not come back")

    mark = time_out_confirmed(server, tablet)
    server.received("the time-out after the link came back", "REQ_TO", "1", start=mark)
    tablet.wait_for("SENT", "label", timeout=5)


def case_network_time_out_during_stall(session):
    """A time-out confirmed while the link is silent gets no acknowledgement: "MESSAGE NOT
    SENT". The link comes back before the keep-alive would have noticed, and the request must
    not reach the scorer then: the coach was told it was not sent."""
    server, tablet = bench_in_set(session)
    mark, stalled = stall_after_a_point(server, tablet, 8000)
    time_out_confirmed(server, tablet)
    tablet.wait_for("MESSAGE NOT SENT", "label", timeout=5)
    # Past the stall's end, with time for what it held to be read.
    time.sleep(max(0.0, 8 - (time.monotonic() - stalled)) + 3)
    late = requests_received(server, "REQ_TO", mark)
    check(not late, "the time-out reported not sent reached the server: "
          f"{late[0].fields if late else ''}")
    wait_frame_gone(tablet)
    identified(server, "7", "the left bench after the stall", start=mark)
    tablet.wait_for("TIME OUT", "push button")


def case_network_server_restart(session):
    """The scorer's PC restarts: nothing listens for 30 s. The bench tablet and a press tablet
    that nobody touches both show "Device disconnected." and come back by themselves within
    5 s of the server listening again."""
    server = session.server("--password", PASSWORD, "--commands", "--pace-ms", "600000")
    press = session.tablet(tablet_preferences(server.port, PASSWORD), name="press")
    press.tap("Press")
    identified(server, "6", "the press tablet")
    press.wait_for("Switch teams", "push button", timeout=20)
    bench = session.tablet(tablet_preferences(server.port, PASSWORD), name="bench")
    bench.tap("Bench")
    bench.tap("Ok")
    identified(server, "7", "the left bench")
    bench.wait_for("LINE UP", "push button", timeout=15)

    mark = server.mark()
    server.command("server restart 30000")
    for tablet in (bench, press):
        tablet.wait_for("Device disconnected.", "label", timeout=10)
        tablet.wait_for("Trying again by itself every 5 seconds.", "label")
    listening = server.wait_line("the server listening again",
                                 lambda line: "listening again" in line, 40, mark)
    back = time.monotonic()
    mark = server.lines.index(listening)
    for client_type, tablet in (("7", bench), ("6", press)):
        identified(server, client_type, f"tablet {client_type} back by itself", start=mark)
    took = time.monotonic() - back
    check(took <= RETRY_S + 1, f"the tablets came back {took:.1f} s after the server listened")
    for tablet in (bench, press):
        tablet.wait_gone("Device disconnected.", "label")
    bench.wait_for("LINE UP", "push button")
    press.wait_for("Switch teams", "push button")
    check("Trying again to connect to" in press.log_text(), "the press tablet logged no attempt")


def case_network_latency(session):
    """300 ms each way: a time-out is still acknowledged within its 2 s verdict."""
    server, tablet = bench_in_set(session)
    server.command("link latency 7 300")
    server.wait_line("the latency", lambda line: "latency" in line, 5)
    mark = time_out_confirmed(server, tablet)
    server.received("the time-out over the slow link", "REQ_TO", "1", start=mark)
    tablet.wait_for("SENT", "label", timeout=5)
    check(tablet.find("MESSAGE NOT SENT", "label") is None, "the slow link lost the time-out")
    wait_until("the time-out counted", lambda: tablet.find("1 of 2"), 10)


def screen_names(tablet):
    """What the screen shows, but the clock."""
    return sorted((role, name) for role, name, _ in tablet.controls()
                  if name and role in ("label", "push button", "filler")
                  and not re.fullmatch(r"\d\d:\d\d", name))


def case_network_chopped_lines(session):
    """Lines that arrive a byte at a time show the same screen as whole lines."""
    server, tablet = bench_in_set(session, "--timeout-ms", "0")
    server.command("link chop 7 on")
    for command in ("point 1", "point 2", "point 1", "timeout 2", "timeout end", "sub 1 14 4"):
        server.command(command)
    wait_score(tablet, ("2", "1"), "over a chopped link", timeout=20)
    wait_until("the scorer's substitution counted", lambda: tablet.find("1 of 6"), 20)
    time.sleep(1)
    chopped = screen_names(tablet)

    server.command("link chop 7 off")
    mark = server.mark()
    server.command("state 7")
    server.wait_line("the whole state again", lambda line: "SET_SUB_STATUS" in line, 10, mark)
    time.sleep(2)
    whole = screen_names(tablet)
    check(chopped == whole, "the screen differs from the one of whole lines:\n"
          f"  chopped only: {sorted(set(chopped) - set(whole))}\n"
          f"  whole only:   {sorted(set(whole) - set(chopped))}")


def case_network_second_server(session):
    """PC 1 is gone and PC 2 is configured: "Connect on PC 2" on the disconnected box reaches
    the second server while the tablet is trying PC 1 again by itself."""
    first = session.server("--password", PASSWORD, "--pace-ms", "600000")
    second = session.server("--password", PASSWORD, "--pace-ms", "600000")
    tablet = session.tablet(tablet_preferences(first.port, PASSWORD, IPADDRESS2="127.0.0.1",
                                               PORT2=second.port,
                                               PASSWORD_EDITED_SERVER2=PASSWORD))
    tablet.tap("Bench")
    tablet.tap("Ok")
    identified(first, "7", "the left bench on PC 1")
    first.stop()
    tablet.wait_for("Device disconnected.", "label")
    tablet.wait_for("Trying again by itself every 5 seconds.", "label")
    tablet.wait_log("Trying again to connect to 127.0.0.1:%d" % first.port, timeout=RETRY_S + 3)
    tablet.tap("Connect on PC 2")
    identified(second, "7", "the left bench on PC 2")
    tablet.wait_gone("Device disconnected.", "label")
    tablet.wait_for("LINE UP", "push button", timeout=15)


CASES = {
    "NetworkHalfOpenLink": case_network_half_open_link,
    "NetworkTimeOutDuringStall": case_network_time_out_during_stall,
    "NetworkServerRestart": case_network_server_restart,
    "NetworkLatency": case_network_latency,
    "NetworkChoppedLines": case_network_chopped_lines,
    "NetworkSecondServer": case_network_second_server,
}
