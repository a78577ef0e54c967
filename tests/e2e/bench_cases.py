"""End-to-end cases of the coach's bench screen: a time-out, a video challenge with its reason
(and one that expires), and the end of the match. The scorer's side is typed on the substitute
server's standard input, so each step happens when the case asks for it.
"""

import os
import subprocess

from e2e_cases import PASSWORD, check, identified
from ravelo_e2e import pyatspi, tablet_preferences, wait_until

CHALLENGE = "Video challenge"  # the caption the substitute server gives the video challenge
FRAME_TEXTS = ("Sending", "SENT", "MESSAGE NOT SENT")


def bench_in_set(session, *server_args):
    """A tablet on the left bench (team 1), its bench screen in the first set. The demo match
    stays at its first step; the scorer acts only on the case's commands."""
    server = session.server("--password", PASSWORD, "--commands", "--pace-ms", "600000",
                            *server_args)
    tablet = session.tablet(tablet_preferences(server.port, PASSWORD, TEAM_POSITION=0))
    tablet.tap("Bench")
    tablet.tap("Ok")
    identified(server, "7", "the left bench")
    tablet.wait_for("LINE UP", "push button", timeout=15)
    server.command("set start")
    tablet.wait_for("TIME OUT", "push button")
    return server, tablet


def enabled(tablet, name):
    node = tablet.find(name, "push button")
    return node is not None and tablet.enabled(node)


def wait_enabled(tablet, name, state, why):
    wait_until(f"{name} to be {'enabled' if state else 'disabled'} ({why})",
               lambda: enabled(tablet, name) == state and tablet.find(name, "push button"), 10)


def wait_frame_gone(tablet):
    """The confirmation frame lies over the screen and takes its taps while it shows."""
    wait_until("the confirmation frame to close",
               lambda: all(tablet.find(text, "label") is None for text in FRAME_TEXTS), 10)


def colour_at(tablet, node, dx=2, dy=2):
    """The colour (r, g, b) on the screen just inside the control's top-left corner."""
    extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    path = os.path.join(tablet.folder, "colour.png")
    tablet.screenshot(path)
    text = subprocess.run(["convert", path, "-format",
                           f"%[fx:int(255*p{{{extents.x + dx},{extents.y + dy}}}.r)],"
                           f"%[fx:int(255*p{{{extents.x + dx},{extents.y + dy}}}.g)],"
                           f"%[fx:int(255*p{{{extents.x + dx},{extents.y + dy}}}.b)]", "info:"],
                          check=True, capture_output=True, text=True, timeout=30).stdout
    return tuple(int(part) for part in text.strip().split(","))


def case_bench_time_out(session):
    """TIME OUT, Confirm: REQ_TO with the time-outs used plus one. A request the scorer never
    acknowledges shows "MESSAGE NOT SENT" on red and keeps TIME OUT (and the challenge)
    disabled until the scorer's SET_TO_STATUS; an acknowledged one shows "Sending", then
    "SENT"."""
    server, tablet = bench_in_set(session, "--timeout-ms", "0")

    server.command("ack off")
    mark = server.mark()
    tablet.tap("TIME OUT")
    tablet.tap("Confirm")
    server.received("REQ_TO for the first time-out", "REQ_TO", "1", start=mark)
    tablet.wait_for("Sending", "label")
    wait_enabled(tablet, "TIME OUT", False, "the time-out is pending")
    wait_enabled(tablet, CHALLENGE, False, "a pending time-out blocks the challenge")
    not_sent = tablet.wait_for("MESSAGE NOT SENT", "label", timeout=5)
    red, green, blue = colour_at(tablet, not_sent)
    check(red > 200 and green < 60 and blue < 60,
          f"the frame of the lost request is not red: {(red, green, blue)}")
    tablet.wait_gone("MESSAGE NOT SENT", "label")
    check(not enabled(tablet, "TIME OUT"), "TIME OUT enabled while its request is pending")

    # The scorer enters the time-out itself: its SET_TO_STATUS ends the pending request.
    server.command("timeout 1")
    server.command("timeout end")
    wait_enabled(tablet, "TIME OUT", True, "one of two time-outs used")

    server.command("ack on")
    mark = server.mark()
    tablet.tap("TIME OUT")
    tablet.tap("Confirm")
    server.received("REQ_TO for the second time-out", "REQ_TO", "2", start=mark)
    tablet.wait_for("Sending", "label")
    tablet.wait_for("SENT", "label", timeout=5)
    wait_enabled(tablet, "TIME OUT", False, "both time-outs used")


def case_bench_video_challenge(session):
    """The challenge goes out in two REQ_VC with the same request time, the second with the
    reason the coach picks; the video check shows on the bench. A challenge whose reason does
    not come in time is declared expired: the reasons close and "Time Expired" shows."""
    server, tablet = bench_in_set(session, "--challenge-expiry-ms", "0",
                                  "--challenge-review-ms", "0")
    mark = server.mark()
    tablet.tap(CHALLENGE)
    tablet.wait_for(CHALLENGE, "label")
    tablet.tap("Confirm")
    first = server.received("the challenge's first REQ_VC", "REQ_VC", start=mark)
    check(first.c2 == "", f"the first REQ_VC carries a reason: {first.c2!r}")
    tablet.wait_for("1 Net touch", "push button")
    mark = server.mark()
    tablet.tap("2 Ball in/out")
    second = server.received("the REQ_VC with the reason", "REQ_VC", start=mark)
    check(second.c1 == first.c1,
          f"the two REQ_VC differ in request time or number: {first.c1!r}, {second.c1!r}")
    check(second.c2 == "2 Ball in/out", f"the reason sent is {second.c2!r}")
    tablet.wait_gone("1 Net touch", "push button")
    tablet.wait_for(f"{CHALLENGE}\nin progress", "label")
    check(tablet.find("TIME OUT", "push button") is None,
          "the request buttons show during the video check")
    server.command("challenge end")
    tablet.wait_gone(f"{CHALLENGE}\nin progress", "label")
    wait_enabled(tablet, CHALLENGE, True, "one challenge left")
    wait_frame_gone(tablet)

    mark = server.mark()
    tablet.tap(CHALLENGE)
    tablet.tap("Confirm")
    server.received("the second challenge's first REQ_VC", "REQ_VC", start=mark)
    tablet.wait_for("1 Net touch", "push button")
    server.command("challenge expire 7")
    tablet.wait_for("Time Expired", "label")
    tablet.wait_gone("1 Net touch", "push button")


def case_bench_match_end(session):
    """The end of the match replaces the bench screen, with the confirmation panel it had
    open; a new match brings a fresh bench screen without panel or frame."""
    server, tablet = bench_in_set(session)
    tablet.tap("TIME OUT")
    tablet.wait_for("Confirm", "push button")
    server.command("match end")
    tablet.wait_for("THE MATCH IS OVER", "label")
    check(tablet.find("Confirm") is None, "the confirmation panel stays over the match end")
    check(tablet.find("TIME OUT", "push button") is None, "the bench screen stays")
    server.command("match new")
    tablet.wait_for("LINE UP", "push button")
    tablet.wait_gone("THE MATCH IS OVER", "label")
    for name in ("Confirm", "Cancel", "Apri Sostituzioni") + FRAME_TEXTS:
        check(tablet.find(name) is None, f'"{name}" left on the new bench screen')


CASES = {
    "BenchTimeOut": case_bench_time_out,
    "BenchVideoChallenge": case_bench_video_challenge,
    "BenchMatchEnd": case_bench_match_end,
}
