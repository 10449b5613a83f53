#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""What Orca says about the techniques the game's windows rest on, heard on the probe window
(orca_probe.cpp): focus moves on standard and custom widgets, the announcer (a text once, a
repeat again, the texts of one pass together, with focus on a widget that has a description
of its own, in the same handler as a focus move, with no widget focused, inside an open menu),
the status line on Orca's status bar command, a caption naming its box, and a menu opened by
Alt+letter with the late Alt press that would close it.

Run by orca_session.sh:  orca_probe_test.py PATH-TO-ORCA-PROBE.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orca_driver import Failure, OrcaDriver  # noqa: E402

# Orca's status bar command in its desktop layout: Insert+KP_Enter pressed twice quickly (once
# reads the window title).
STATUS_BAR = ["Insert+KP_Enter", "Insert+KP_Enter"]


def check(condition, message):
    if not condition:
        raise Failure(message)


def start(orca, probe, *options):
    program = orca.start([probe] + list(options), name="orca-probe")
    orca.expect(r"^Orca probe frame\.?$")
    orca.settle()
    return program


def spoken_between(orca, pattern, start, end):
    return orca.count(pattern, start, end.index)


def focus_and_announcer(orca, probe):
    program = start(orca, probe)
    # The probe starts on Plain; Tab walks Tipped, the name box, then the custom cards.
    orca.press_expect("Tab", r"^Tipped (?:push )?button\.$")
    orca.expect(r"^Tip of the button\.$")

    # On a button with a description of its own: the text, the same text again, and not the
    # button's own description after either of them.
    first = orca.mark()
    orca.press_expect("F5", r"^Seven plus three$")
    orca.press_expect("F5", r"^Seven plus three$")
    # Moving on: the button gets its description back in silence.
    orca.press("Tab")
    orca.press_expect("Tab", r"^Seven of spades (?:push )?button\.$")
    moved = orca.heard()[-1]
    check(spoken_between(orca, r"^Seven plus three$", first, moved) == 2,
          "the text announced twice was not spoken exactly twice")
    check(spoken_between(orca, r"Tip of the button", first, moved) == 0,
          "the description given back to Tipped was spoken")

    # On the custom card (read with its name and role above): three texts in one handler,
    # one of them twice, come as one utterance with each once.
    joined = orca.press_expect("F6", r"Right!")
    check(joined.text == "Right! Score 120",
          "the texts of one pass came as %r, not 'Right! Score 120'" % joined.text)
    check(orca.count(r"Score 120", first) == 1, "the texts of one pass were spoken again")
    # Space presses the focused card, and what it announces is heard.
    orca.press_expect("space", r"^Played Seven of spades$")

    # Back on Tipped: its own description is read again, not the announcement.
    orca.press("shift+Tab")
    orca.press_expect("shift+Tab", r"^Tipped (?:push )?button\.$")
    described = orca.expect(r".")
    check(described.text == "Tip of the button.",
          "after the announcement Tipped was described as %r" % described.text)

    # A deal: the focus moves to a card and the hand is announced in the same handler. The
    # focus is read, then the hand once.
    deal = orca.mark()
    orca.press("F9")
    orca.expect(r"^Seven of spades (?:push )?button\.$")
    orca.expect(r"^Hand 2\. Seven of spades, Ace of hearts$")
    after = orca.press_expect("F5", r"^Seven plus three$")
    check(spoken_between(orca, r"Hand 2", deal, after) == 1,
          "the hand announced with the focus move was not spoken exactly once")

    # The status line is found by Orca's status bar command and read with its text, also after
    # the text changed; a status that is shown and announced is spoken, and again when it
    # repeats.
    orca.press_expect(STATUS_BAR, r"^To start, press F2 status ?bar\.?$")
    orca.press("F7")
    orca.press_expect(STATUS_BAR, r"^Wrong, try again! status ?bar\.?$")
    orca.press_expect("F8", r"^Select a numeric number$")
    orca.press_expect("F8", r"^Select a numeric number$")

    # A caption with its box as buddy names the box: Where Am I (KP_Enter) on the box reads
    # the caption and its access key (Orca 48 says the letter alone).
    orca.press_expect("shift+Tab", r"^Your name text\.$")
    orca.press_expect("KP_Enter", r"^Your name text\.$")
    orca.expect(r"^(Alt\+n|N)$")
    program.stop()


def without_focus(orca, probe):
    # Nothing can take the focus: an announcement goes to the window and is spoken.
    program = start(orca, probe, "--start-disabled")
    orca.press_expect("F5", r"^Seven plus three$")
    orca.press_expect("F5", r"^Seven plus three$")
    orca.press_expect("F12", r"^Plain (?:push )?button\.$")
    program.stop()


def in_menu(orca, probe):
    # An announcement while the menu has the focus; and the menu opened by Alt+P in one burst
    # while nothing has the focus, where the late Alt press would close it at once.
    program = start(orca, probe, "--start-disabled", "--announce-in-menu", "--keep-menus")
    for _ in range(3):
        orca.press("alt+p")
        orca.expect(r"^Menu opened$")
        orca.press_expect("Down", r"^Second\.$")
        orca.press_expect("Escape", r"^Probe\.$")
        orca.press("Escape")
        orca.settle()
    program.stop()


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: orca_probe_test.py PATH-TO-ORCA-PROBE")
    orca = OrcaDriver.from_environment()
    status = 0
    try:
        for case in (focus_and_announcer, without_focus, in_menu):
            try:
                case(orca, sys.argv[1])
            except Failure as failure:
                print("FAIL: %s: %s" % (case.__name__, failure))
                status = 1
            else:
                print("PASS: %s" % case.__name__)
            orca.stop_all()
    finally:
        orca.stop_all()
        print("---- what Orca said\n" + orca.transcript())
    return status


if __name__ == "__main__":
    sys.exit(main())
