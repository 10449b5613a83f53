#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The game as a blind player meets it, heard through Orca: the window is announced with the
status line, the Game menu opens by its access key and reads its items, Escape closes it,
Game/Exit ends the game.

Run by orca_session.sh:  orca_game_test.py PATH-TO-QUORIX.  A failed check ends the run with
what was expected and what Orca said instead; the whole transcript is printed either way.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orca_driver import Failure, OrcaDriver, run_checks  # noqa: E402


def play(orca, quorix):
    game = orca.start([quorix])
    orca.expect(r"^Quorix( frame)?\.?$")
    if not game.running():
        raise Failure("quorix ended at once: %s" % game.output())
    # Nothing on the table can be used yet: the status line has the focus and is read.
    orca.expect(r"^Status status ?bar\.?$")
    orca.expect(r"^To start, select menu Game/New\.$")
    orca.settle()

    # The Game menu by its access key, Alt held down as a player holds it: the first item is
    # read, the others as the arrows reach them.
    orca.chord("Alt_L", "g")
    orca.expect(r"^New\.$")
    orca.press_expect("Down", r"^Daily deal\.$")
    orca.press_expect("Down", r"^Practice\b")
    orca.press_expect("Down", r"^Deal number\.\.\.$")
    orca.press_expect("Down", r"^Top Ten\.$")
    orca.press_expect("Down", r"^Review\.$")
    orca.press_expect("Down", r"^Statistics\.$")
    orca.press_expect("Down", r"^Exit\.$")
    # Escape leaves the menu open at the bar: Down opens it again at its first item.
    orca.press_expect("Escape", r"^escape$")
    orca.press_expect("Down", r"^New\.$")
    # Out of the menu bar, the focus is back on the status line. Orca drops a focus change
    # that a later one overtakes, so the next key waits until it has been heard.
    # One Escape at a time: the first closes the menu onto the bar ("Game."), the second
    # leaves the bar; pressed in one burst, the second can reach the menu as it closes.
    orca.press_expect("Escape", r"^Game\.$", echo=False)
    orca.settle()
    orca.press_expect("Escape", r"^Status status ?bar\.?$", echo=False)
    orca.settle()

    # Game/Exit by the keyboard; the program ends well.
    orca.chord("Alt_L", "g")
    orca.expect(r"^New\.$")
    game.quit_by_keys("x")


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: orca_game_test.py PATH-TO-QUORIX")
    orca = OrcaDriver.from_environment()
    return run_checks(orca, "orca game", lambda: play(orca, sys.argv[1]))


if __name__ == "__main__":
    sys.exit(main())
