"""End-to-end cases of the substitution entry, played as a coach on the left bench with real
clicks: pairs prepared by tapping a player on court and a player on the bench, sent from the
bench screen, and a list that breaks the foreign-player rule refused.

The substitute server runs a scenario that only waits, and takes the scorer's named commands
("set start", "sub 1 <in> <out>") from its standard input, so each step happens when the case
asks for it. The home team of the server: 4 7 9 10 12 1 on court (the libero 13 in for 7),
on the bench the nationals 14 and 15 (an under) and the foreign players 3 5 8 11; at least 3
nationals on court.
"""

from e2e_cases import PASSWORD, check, identified
from ravelo_e2e import tablet_preferences, wait_until

FOREIGN_PANEL = ("La sostituzione viola la regola degli stranieri in campo. "
                 "E' necessario modificare le sostituzioni.")


def player(tablet, number):
    """A player token that can be tapped, on the court or on the bench."""
    return tablet.wait_for(number, "push button")


def tap_player(tablet, number):
    tablet.click(player(tablet, number))


def wait_enabled(tablet, name, enabled=True, timeout=10):
    state = "enabled" if enabled else "disabled"
    wait_until(f'"{name}" {state}',
               lambda: (node := tablet.find(name, "push button")) is not None
               and tablet.enabled(node) == enabled, timeout)


# The captions the cases tap, in English and in Italian (LANGUAGE "0").
CAPTIONS = {
    None: {"Bench": "Bench", "Ok": "Ok", "LINE UP": "LINE UP", "SUBST": "SUBST",
           "SUBSTITUTION": "SUBSTITUTION", "ABORT": "ABORT"},
    "0": {"Bench": "Panchina", "Ok": "OK", "LINE UP": "FORMAZIONE", "SUBST": "CAMBI",
          "SUBSTITUTION": "SOSTITUZIONE", "ABORT": "ANNULLA"},
}


def bench_in_set(session, language=None):
    """A left-bench tablet on the bench screen with the first set under way."""
    text = CAPTIONS[language]
    server = session.server("--commands", "--scenario",
                            session.scenario("wait", ["# the scorer's commands come from stdin"]))
    extra = {"LANGUAGE": language} if language else {}
    tablet = session.tablet(tablet_preferences(server.port, PASSWORD, TEAM_POSITION=0, **extra))
    tablet.tap(text["Bench"])
    tablet.tap(text["Ok"])
    identified(server, "7", "left bench")
    tablet.wait_for(text["LINE UP"])
    server.command("set start")
    wait_enabled(tablet, text["SUBST"], timeout=15)
    return server, tablet


def open_substitutions(tablet, language=None):
    text = CAPTIONS[language]
    tablet.tap(text["SUBST"])
    tablet.wait_for(text["SUBSTITUTION"], "label")
    wait_enabled(tablet, text["ABORT"])


def pair(tablet, court, bench):
    tap_player(tablet, court)
    tap_player(tablet, bench)


def case_substitutions_sent(session):
    """Two pairs, SEND: the bench screen sends REQ_SUB with both pairs, the confirmation frame
    shows SENT on the acknowledgement, and the scorer applies them."""
    server, tablet = bench_in_set(session)
    open_substitutions(tablet)
    check(not tablet.enabled(tablet.find("SEND", "push button")), "SEND enabled with no pair")
    pair(tablet, "4", "14")
    pair(tablet, "9", "3")
    wait_enabled(tablet, "SEND")
    mark = server.mark()
    tablet.tap("SEND")
    message = server.received("REQ_SUB from the bench", "REQ_SUB", start=mark)
    check(message.c1 == "2", f"REQ_SUB counts {message.c1!r} substitutions, not 2")
    check("S;14;4;" in message.c2 and "S;3;9;" in message.c2,
          f"REQ_SUB lists {message.c2!r}")
    tablet.wait_for("SENT", "label")
    server.wait_line("the scorer's new substitution status",
                     lambda line: "SET_SUB_STATUS" in line and "14-4" in line, 10, mark)
    tablet.wait_gone("SUBSTITUTION", "label")
    tablet.wait_for("SUBST")


def case_substitutions_foreign_refused(session):
    """A fourth foreign player disables SEND and PREPARE on the substitution entry; a prepared
    list that a substitution of the scorer turns into a breach is refused by the bench screen's
    panel, whose button leads back to the pairs, where one is undone and the rest is sent."""
    server, tablet = bench_in_set(session)
    open_substitutions(tablet)
    pair(tablet, "1", "3")
    pair(tablet, "4", "5")
    pair(tablet, "9", "8")
    wait_enabled(tablet, "PREPARE")
    tablet.wait_for("Foreign players: 3", "label")
    pair(tablet, "10", "11")
    wait_enabled(tablet, "SEND", False)
    wait_enabled(tablet, "PREPARE", False)
    tablet.wait_for("Foreign players: 4", "label")
    tap_player(tablet, "11")  # undone
    wait_enabled(tablet, "PREPARE")
    tablet.tap("PREPARE")
    tablet.wait_for("3-1, 5-4, 8-9", "label")

    mark = server.mark()
    server.command("sub 1 11 10")
    server.wait_line("the scorer's substitution",
                     lambda line: "SET_SUB_STATUS" in line and "11-10" in line, 10, mark)
    tablet.tap("SUBST")
    tablet.wait_for(FOREIGN_PANEL, "label")
    check(not any("<< " in line and "REQ_SUB" in line for line in server.lines[mark:]),
          "a request left while the list broke the rule")
    tablet.tap("Apri Sostituzioni")
    tablet.wait_for("SUBSTITUTION", "label")
    tablet.wait_for("Foreign players: 4", "label")
    wait_enabled(tablet, "SEND", False)
    tap_player(tablet, "9")  # the pair 8 for 9 is undone
    wait_enabled(tablet, "SEND")
    mark = server.mark()
    tablet.tap("SEND")
    message = server.received("REQ_SUB from the bench", "REQ_SUB", start=mark)
    check("S;3;1;" in message.c2 and "S;5;4;" in message.c2 and ";8;" not in message.c2,
          f"REQ_SUB lists {message.c2!r}")


def case_substitutions_broken_after_undo(session):
    """Four foreign players brought on break the limit; choosing a court player and letting
    him go again leaves SEND and PREPARE off and the band red, a tap on SEND sends nothing, and
    only the list that an undone pair mends leaves the tablet."""
    server, tablet = bench_in_set(session)
    open_substitutions(tablet)
    pair(tablet, "1", "3")
    pair(tablet, "4", "5")
    pair(tablet, "9", "8")
    pair(tablet, "10", "11")
    tablet.wait_for("Foreign players: 4", "label")
    wait_enabled(tablet, "SEND", False)
    tap_player(tablet, "12")  # chosen
    tap_player(tablet, "12")  # let go
    tablet.wait_for("Foreign players: 4", "label")
    wait_enabled(tablet, "SEND", False)
    wait_enabled(tablet, "PREPARE", False)
    mark = server.mark()
    tablet.click(tablet.find("SEND", "push button"))
    tablet.wait_for("SUBSTITUTION", "label")
    tap_player(tablet, "11")  # the pair 11 for 10 is undone: three foreign players
    wait_enabled(tablet, "SEND")
    tablet.tap("SEND")
    message = server.received("REQ_SUB from the bench", "REQ_SUB", start=mark)
    check(";11;" not in message.c2, f"the broken list left the tablet: {message.c2!r}")
    check(len([line for line in server.lines[mark:]
               if "<< " in line and "REQ_SUB" in line]) == 1,
          "more than one REQ_SUB left the tablet")


CASES = {
    "SubstitutionsBrokenAfterUndo": case_substitutions_broken_after_undo,
    "SubstitutionsSent": case_substitutions_sent,
    "SubstitutionsForeignRefused": case_substitutions_foreign_refused,
}
