"""End-to-end cases of the coach's bench screen: a time-out, a video challenge with its reason
(and one that expires), and the end of the match. The scorer's side is typed on the substitute
server's standard input, so each step happens when the case asks for it.
"""

import os
import re
import subprocess
import time

from e2e_cases import (PASSWORD, check, exit_through_confirmation, identified,
                       reception_indicator)
from ravelo_e2e import ServerMessage, pyatspi, tablet_preferences, wait_until

CHALLENGE = "Video challenge"  # the caption the substitute server gives the video challenge
FRAME_TEXTS = ("Sending", "SENT", "MESSAGE NOT SENT")


def bench_in_set(session, *server_args, team_position=0):
    """A tablet on the left bench (team 1), or the right one (team 2) for team_position 1, its
    bench screen in the first set. The demo match stays at its first step; the scorer acts
    only on the case's commands."""
    server = session.server("--password", PASSWORD, "--commands", "--pace-ms", "600000",
                            *server_args)
    tablet = session.tablet(tablet_preferences(server.port, PASSWORD,
                                               TEAM_POSITION=team_position))
    tablet.tap("Bench")
    tablet.tap("Ok")
    identified(server, "8" if team_position else "7",
               "the right bench" if team_position else "the left bench")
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
    acknowledges shows "MESSAGE NOT SENT" on red, after which TIME OUT can be asked again; an
    acknowledged one shows "Sending", then "SENT"."""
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
    wait_enabled(tablet, "TIME OUT", True, "the lost request can be asked again")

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


def case_bench_challenge_double_tap(session):
    """A double tap on Confirm of the challenge panel sends one challenge with no reason: the
    reasons open under the finger, and the second tap picks none of them. The reason the
    coach then picks is the only other REQ_VC."""
    server, tablet = bench_in_set(session)
    mark = server.mark()
    tablet.tap(CHALLENGE)
    tablet.click(tablet.wait_for("Confirm", "push button"), times=2)
    first = server.received("the challenge's first REQ_VC", "REQ_VC", start=mark)
    check(first.c2 == "", f"the double tap sent the reason {first.c2!r}")
    tablet.wait_for("1 Net touch", "push button")
    check(tablet.find("Confirm", "push button") is None, "the challenge panel stays")
    tablet.tap("2 Ball in/out")
    wait_until("the REQ_VC with the picked reason",
               lambda: any(m.c2 == "2 Ball in/out" for m in challenges(server, mark)), 15)
    sent = challenges(server, mark)
    check([m.c2 for m in sent] == ["", "2 Ball in/out"],
          f"the challenges sent carry the reasons {[m.c2 for m in sent]!r}")


def challenges(server, start):
    """The REQ_VC messages the server received since the mark."""
    with server.cond:
        lines = server.lines[start:]
    messages = (ServerMessage.parse(line) for line in lines)
    return [m for m in messages if m is not None and m.command == "REQ_VC"]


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


def bench_screen_gone(tablet, why):
    for name in ("TIME OUT", CHALLENGE, "LINE UP"):
        check(tablet.find(name, "push button") is None, f'"{name}" of the bench screen {why}')


def not_refreshed_after_match_end(tablet, server):
    """No bench screen lives on under the end of the match: a message that comes after it
    refreshes no bench screen."""
    tablet.wait_log("Start End Match Window....")
    done = tablet.log_text().count("UpDateConfig done.")
    server.command("status 3")
    wait_until("the next message worked through",
               lambda: tablet.log_text().count("UpDateConfig done.") > done, 10)
    # The bench screen itself opens the end of the match from its refresh: what counts is
    # what comes after that message.
    after_end = tablet.log_text().split("Start End Match Window....")[-1]
    after_end = after_end.split("UpDateConfig done.", 1)[1]
    check("WindowFBench_Scouting Updated" not in after_end,
          "a bench screen is refreshed under the end of the match")


def case_bench_challenge_at_match_end(session):
    """A challenge on the final point: the match ends while the coach's reasons are open. The
    end of the match replaces the reasons and the bench screen; a new match brings a fresh
    bench screen without reasons, panel or frame."""
    server, tablet = bench_in_set(session, "--challenge-expiry-ms", "0")
    mark = server.mark()
    tablet.tap(CHALLENGE)
    tablet.wait_for(CHALLENGE, "label")
    tablet.tap("Confirm")
    server.received("the challenge's first REQ_VC", "REQ_VC", start=mark)
    tablet.wait_for("1 Net touch", "push button")

    server.command("match end")
    tablet.wait_for("THE MATCH IS OVER", "label")
    check(tablet.find("1 Net touch") is None, "the reasons stay over the end of the match")
    bench_screen_gone(tablet, "stays under the end of the match")
    not_refreshed_after_match_end(tablet, server)

    server.command("match new")
    tablet.wait_for("LINE UP", "push button")
    tablet.wait_gone("THE MATCH IS OVER", "label")
    wait_frame_gone(tablet)
    for name in ("1 Net touch", "2 Ball in/out", "Confirm", "Cancel") + FRAME_TEXTS:
        check(tablet.find(name) is None, f'"{name}" left on the new bench screen')


FRAME_MS = 4000  # how long the frame of a time-out stays


def pixel_at(tablet, node):
    """The colour (r, g, b) on the screen just inside the control's top-left corner; quicker
    than colour_at, for looks that must be taken within the frame's time."""
    extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    text = subprocess.run(["import", "-display", tablet.display, "-window", "root",
                           "-crop", f"1x1+{extents.x + 2}+{extents.y + 2}", "-depth", "8",
                           "txt:-"], check=True, capture_output=True, text=True,
                          timeout=30).stdout
    match = re.search(r"\((\d+),(\d+),(\d+)", text.splitlines()[-1])
    check(match is not None, f"no pixel read from the screen: {text!r}")
    return tuple(int(part) for part in match.groups())


def frame_blue(colour):
    """The frame's box (0x00AFF0); the LINE UP button beneath is a darker blue (0x1E96CA)."""
    return all(abs(part - want) <= 8 for part, want in zip(colour, (0x00, 0xAF, 0xF0)))


def case_bench_frame_at_match_end(session):
    """A confirmation frame is up when the match ends, and the next match begins within its
    time: the end of the match and the new bench screen lie in front of the frame, which is
    hidden when its time ends."""
    server, tablet = bench_in_set(session)
    mark = server.mark()
    tablet.tap("TIME OUT")
    confirm = tablet.wait_for("Confirm", "push button")
    tapped = time.monotonic()  # the frame shows after this tap, so it lasts at least until
    tablet.click(confirm)      # tapped + FRAME_MS
    server.received("REQ_TO", "REQ_TO", "1", start=mark)
    server.wait_line("the time-out acknowledged", lambda line: "ACK_TO" in line, 5, mark)
    state = tablet.wait_for("Sending", "label")
    colour = pixel_at(tablet, state)
    check(frame_blue(colour), f"the frame is not in front of the bench screen: {colour}")

    def frame_behind(what):
        colour = pixel_at(tablet, state)
        elapsed = time.monotonic() - tapped
        check(elapsed * 1000 < FRAME_MS,
              f"{what} showed {elapsed:.1f} s after the request: the frame's time was over")
        check(not frame_blue(colour), f"the frame lies over {what}: {colour}")

    server.command("match end")
    tablet.wait_for("THE MATCH IS OVER", "label")
    frame_behind("the end of the match")
    server.command("match new")
    tablet.wait_for("LINE UP", "push button")
    frame_behind("the new bench screen")

    # Its time over, the frame is hidden, whatever screen is open (a covered frame still
    # reads its texts, so they tell when it goes).
    tablet.wait_gone("Time Out", "label")
    elapsed = time.monotonic() - tapped
    check(elapsed * 1000 < FRAME_MS + 3000, f"the frame stayed up {elapsed:.1f} s")
    wait_frame_gone(tablet)
    check(tablet.find("THE MATCH IS OVER", "label") is None, "the end of the match stays")
    for name in ("Confirm", "Cancel"):
        check(tablet.find(name) is None, f'"{name}" left on the new bench screen')


CASES = {
    "BenchTimeOut": case_bench_time_out,
    "BenchVideoChallenge": case_bench_video_challenge,
    "BenchChallengeDoubleTap": case_bench_challenge_double_tap,
    "BenchMatchEnd": case_bench_match_end,
    "BenchChallengeAtMatchEnd": case_bench_challenge_at_match_end,
    "BenchFrameAtMatchEnd": case_bench_frame_at_match_end,
}


# --- A coach's requests across a lost request, a restart and the right bench -----------------


def case_bench_restart_keeps_the_side(session):
    """A left bench that leaves and starts again still serves the left bench: the settings it
    saved say the left side was taken (by itself), but only the server's word on the new
    connection counts, and "Ok" identifies the tablet as bench "7" again."""
    server = session.server("--password", PASSWORD, "--pace-ms", "600000")
    first = session.tablet(tablet_preferences(server.port, PASSWORD, TEAM_POSITION=0))
    first.tap("Bench")
    first.tap("Ok")
    message = identified(server, "7", "the left bench")
    first.wait_for("LINE UP", "push button", timeout=15)
    exit_through_confirmation(first)
    saved = first.settings_text()
    check("CONNECTED_SX=1" in saved.replace(" ", ""),
          "the settings saved at exit do not hold the left side as taken")
    server.wait_line("the first run's connection closed",
                     lambda line: f"client #{message.client} disconnected" in line, 10)

    # The same settings, as the next start finds them.
    values = {}
    for line in saved.split("[Settings]", 1)[1].split("\n[", 1)[0].splitlines():
        key, sep, value = line.partition("=")
        if sep:
            values[key.strip()] = value.strip()
    restarted = session.tablet(values, name="restarted")
    restarted.tap("Bench")
    restarted.wait_for("Team Position", "label")
    wait_until("the reception indicator", lambda: reception_indicator(restarted), 10)

    def chosen_height(name):
        node = restarted.find(name, "push button")
        return node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).height if node else 0
    wait_until("LEFT enabled and chosen",
               lambda: restarted.find("LEFT", "push button") is not None
               and restarted.enabled(restarted.find("LEFT", "push button"))
               and chosen_height("LEFT") > chosen_height("RIGHT"), 10)
    mark = server.mark()
    restarted.tap("Ok")
    identified(server, "7", "the restarted left bench", start=mark)
    restarted.wait_for("LINE UP", "push button", timeout=15)


def case_bench_ask_again_after_not_sent(session):
    """A lost time-out: after "MESSAGE NOT SENT" TIME OUT and the challenge follow the counts
    again, and the time-out asked again carries the same number as the lost one."""
    server, tablet = bench_in_set(session, "--timeout-ms", "0")
    server.command("ack off")
    mark = server.mark()
    tablet.tap("TIME OUT")
    tablet.tap("Confirm")
    server.received("the lost REQ_TO", "REQ_TO", "1", start=mark)
    tablet.wait_for("MESSAGE NOT SENT", "label", timeout=5)
    wait_enabled(tablet, "TIME OUT", True, "the lost time-out can be asked again")
    wait_enabled(tablet, CHALLENGE, True, "no time-out is pending any more")
    wait_frame_gone(tablet)

    server.command("ack on")
    mark = server.mark()
    tablet.tap("TIME OUT")
    tablet.tap("Confirm")
    again = server.received("the time-out asked again", "REQ_TO", start=mark)
    check(again.c1 == "1", f"the time-out asked again carries {again.c1!r}, the lost one 1")
    tablet.wait_for("SENT", "label", timeout=5)
    server.wait_line("the time-out granted", lambda line: "time-out of team" in line
                     and "not granted" not in line, 10, mark)


def case_bench_right_time_out(session):
    """A tablet on the right bench (team 2) asks for its time-outs: REQ_TO from bench "8"
    with its own team's count plus one, "SENT", and TIME OUT back once the time-out ends."""
    server, tablet = bench_in_set(session, "--timeout-ms", "0", team_position=1)
    for number in ("1", "2"):
        wait_frame_gone(tablet)
        wait_enabled(tablet, "TIME OUT", True, f"time-out {number} can be asked")
        mark = server.mark()
        tablet.tap("TIME OUT")
        tablet.tap("Confirm")
        message = server.received(f"REQ_TO {number}", "REQ_TO", start=mark)
        check(message.source == "8" and message.c1 == number,
              f"time-out {number} sent as {message.fields[:4]}")
        tablet.wait_for("SENT", "label", timeout=5)
        server.command("timeout end")
    wait_enabled(tablet, "TIME OUT", False, "both time-outs used")


CASES.update({
    "BenchRestartKeepsTheSide": case_bench_restart_keeps_the_side,
    "BenchAskAgainAfterNotSent": case_bench_ask_again_after_not_sent,
    "BenchRightTimeOut": case_bench_right_time_out,
})
