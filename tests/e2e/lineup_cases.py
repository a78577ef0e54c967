"""End-to-end cases of the line-up and starting-six screens: a coach's bench tablet against
the substitute score-sheet server, operated with real clicks on what AT-SPI shows."""

from e2e_cases import PASSWORD, check, identified
from ravelo_e2e import pyatspi, tablet_preferences, wait_until


def token(tablet, container, number):
    """The showing token with this shirt number among the children of the court ("Court") or
    the roster ("Roster"); None when there is none."""
    holder = tablet.find(container)
    if holder is None:
        return None
    for i in range(holder.childCount):
        child = holder.getChildAtIndex(i)
        try:
            if child is None or child.name != number:
                continue
            if not child.getState().contains(pyatspi.STATE_SHOWING):
                continue
            extents = child.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            if extents.width > 0 and extents.height > 0:
                return child
        except Exception:
            continue  # a token that goes away while it is read
    return None


def tap_token(tablet, container, number):
    node = wait_until(f'token "{number}" in {container}',
                      lambda: token(tablet, container, number), 10)
    tablet.click(node)


def court_numbers(tablet):
    """The shirt numbers on the court, zone 1 first ("" for an empty zone)."""
    court = tablet.find("Court")
    if court is None:
        return []
    names = []
    for i in range(court.childCount):
        child = court.getChildAtIndex(i)
        names.append("" if child is None or child.name.startswith("Empty position")
                     else child.name)
    return names


def bench_server(session, *args):
    """The substitute server before the first set; the demo match stays at its first step and
    the scorer acts only on the case's commands."""
    return session.server("--password", PASSWORD, "--commands", "--pace-ms", "600000", *args)


def bench_tablet(session, server):
    """A bench tablet on the left side, identified as "7" and showing the bench screen."""
    tablet = session.tablet(tablet_preferences(server.port, PASSWORD, TEAM_POSITION=0))
    tablet.tap("Bench")
    tablet.tap("Ok")
    identified(server, "7", "the left bench")
    return tablet


def case_line_up_between_sets(session):
    """Between sets LINE UP opens the line-up; six players tapped on the roster fill zones 1
    to 6, a clockwise rotation moves each one zone back, SEND gives SET_LUP_ROSTER with the six
    in zone order and the bench screen comes back."""
    server = bench_server(session)
    tablet = bench_tablet(session, server)
    tablet.wait_for("LINE UP", "push button", timeout=15)
    server.command("status 1")
    wait_until("LINE UP to be enabled", lambda: (lambda node: node is not None and
               tablet.enabled(node))(tablet.find("LINE UP", "push button")), 15)
    tablet.tap("LINE UP")
    tablet.wait_for("LINE UP", "label")
    send = tablet.wait_for("SEND")
    for number in ["4", "7", "9", "10", "12"]:
        tap_token(tablet, "Roster", number)
    wait_until("five players on the court",
               lambda: court_numbers(tablet)[:5] == ["4", "7", "9", "10", "12"], 10)
    check(not tablet.enabled(send), "SEND is enabled with five players on the court")
    tap_token(tablet, "Roster", "1")
    wait_until("SEND to be enabled", lambda: tablet.enabled(tablet.find("SEND")), 10)
    tablet.tap("Rotate clockwise")
    wait_until("the six rotated", lambda: court_numbers(tablet) ==
               ["7", "9", "10", "12", "1", "4"], 10)
    mark = server.mark()
    tablet.tap("SEND")
    message = server.received("the line-up", "SET_LUP_ROSTER", start=mark)
    check(message.source == "7", f"the line-up came from {message.source!r}")
    check(message.c1 == "7;9;10;12;1;4", f"the line-up sent was {message.c1!r}")
    tablet.wait_gone("LINE UP", "label")
    tablet.wait_for("LINE UP", "push button")
    tablet.wait_log("Send LineUp")


def case_starting_six_before_the_match(session):
    """Before the first set STARTING SIX opens the choice with the six the server stored; a
    seventh player disables SEND until one is taken off; SEND gives SET_STARTINGSIX with the
    six in roster order, the server stores it, and the bench screen comes back."""
    server = bench_server(session, "--starting-six")
    tablet = bench_tablet(session, server)
    tablet.tap("STARTING SIX")
    tablet.wait_for("STARTING SIX", "label")
    send = tablet.wait_for("SEND")
    wait_until("the stored six to make SEND available", lambda: tablet.enabled(send), 10)
    tap_token(tablet, "Roster", "15")
    wait_until("SEND to be disabled with seven", lambda: not tablet.enabled(send), 10)
    tap_token(tablet, "Roster", "12")
    wait_until("SEND to be enabled again", lambda: tablet.enabled(send), 10)
    mark = server.mark()
    tablet.tap("SEND")
    message = server.received("the starting six", "SET_STARTINGSIX", start=mark)
    check(message.c1 == "1,4,7,9,10,15", f"the starting six sent was {message.c1!r}")
    server.wait_line("the new six stored and sent back",
                     lambda line: ">>" in line and "SET_STORED_STARTINGSIX" in line and
                     "1,4,7,9,10,15" in line, 10, mark)
    tablet.wait_gone("STARTING SIX", "label")
    tablet.wait_for("STARTING SIX", "push button")
    tablet.wait_for("Already sent", "label")


def line_up_between_sets(session, team_position, client_type):
    """A bench tablet on the line-up screen between sets, on the side of team_position."""
    server = bench_server(session)
    tablet = session.tablet(tablet_preferences(server.port, PASSWORD,
                                               TEAM_POSITION=team_position))
    tablet.tap("Bench")
    tablet.tap("Ok")
    identified(server, client_type, "the bench")
    tablet.wait_for("LINE UP", "push button", timeout=15)
    server.command("status 1")
    wait_until("LINE UP to be enabled", lambda: (lambda node: node is not None and
               tablet.enabled(node))(tablet.find("LINE UP", "push button")), 15)
    tablet.tap("LINE UP")
    tablet.wait_for("LINE UP", "label")
    return server, tablet


def case_line_up_without_liberi(session):
    """The liberi 13 and 17 of the home team are on none of the line-up's roster tokens: a
    line-up with a libero cannot be entered, and the six without them is sent."""
    server, tablet = line_up_between_sets(session, 0, "7")
    wait_until("the roster", lambda: token(tablet, "Roster", "4"), 10)
    for libero in ["13", "17"]:
        check(token(tablet, "Roster", libero) is None, f"the libero {libero} is on the roster")
    for number in ["4", "7", "9", "10", "12", "1"]:
        tap_token(tablet, "Roster", number)
    wait_until("SEND to be enabled", lambda: tablet.enabled(tablet.find("SEND")), 10)
    mark = server.mark()
    tablet.tap("SEND")
    message = server.received("the line-up", "SET_LUP_ROSTER", start=mark)
    check(message.c1 == "4;7;9;10;12;1", f"the line-up sent was {message.c1!r}")
    tablet.wait_for("SENT", "label")


def case_line_up_with_a_foreign_under(session):
    """The guest team's 20 is foreign and under: with the foreign 16, 18 and 19 he makes a six
    of three foreign players, which keeps the minimum of three nationals. SEND is enabled, the
    band counts 3, and the server stores and acknowledges the line-up."""
    server, tablet = line_up_between_sets(session, 1, "8")
    for number in ["16", "18", "19", "20", "6", "8"]:
        tap_token(tablet, "Roster", number)
    tablet.wait_for("Foreign players: 3", "label")
    wait_until("SEND to be enabled", lambda: tablet.enabled(tablet.find("SEND")), 10)
    mark = server.mark()
    tablet.tap("SEND")
    message = server.received("the line-up", "SET_LUP_ROSTER", start=mark)
    check(message.c1 == "16;18;19;20;6;8", f"the line-up sent was {message.c1!r}")
    server.wait_line("the line-up stored",
                     lambda line: "line-up of team 2 stored" in line, 10, mark)
    tablet.wait_for("SENT", "label")


CASES = {
    "LineUpBetweenSets": case_line_up_between_sets,
    "StartingSixBeforeTheMatch": case_starting_six_before_the_match,
    "LineUpWithoutLiberi": case_line_up_without_liberi,
    "LineUpWithAForeignUnder": case_line_up_with_a_foreign_under,
}
