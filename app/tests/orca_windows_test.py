#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The Top Ten and About windows as a blind player meets them, heard through Orca: the rows of
the list read without the names' padding and an empty row as empty, never as a bare column
heading; Tab leaves the list for OK. In About, Tab goes from the rules to the home-page link and
on to OK, and back. The Options menu opens by its access key and reads its check marks, set or
not, and its submenu as a menu.

Run by orca_session.sh:  orca_windows_test.py PATH-TO-QUORIX PATH-TO-TOPTEN-SAVER.  The saver
puts two entries into the session's own top ten, as finished games store them.
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orca_driver import Failure, OrcaDriver, run_checks  # noqa: E402


def check(condition, message):
    if not condition:
        raise Failure(message)


def save_two_entries(saver):
    """r1-p0-k1 with 103 and r1-p0-k0 with 101, on the saver's fixed day."""
    path = os.path.join(os.environ["XDG_DATA_HOME"], "quorix", "quorix.ini")
    result = subprocess.run([saver, path, "0"], input="1 2\n", capture_output=True, text=True)
    check(result.returncode == 0 and "done" in result.stdout,
          "the saver could not store the entries: %s%s" % (result.stdout, result.stderr))


def back_on_table(orca):
    """What Orca says as the game's window comes back: its name; Orca 48, still busy with what
    came before, may go straight on to the focused control, the status line."""
    frame = r"^Quorix( frame)?\.?$"
    return frame if orca.version < 48 else frame + r"|^Status status ?bar\.?$"


def grid_taken(orca, row):
    """What Orca says as the list takes the focus: Orca 43 its size, Orca 48 the current row
    (`row`, the rank and each cell)."""
    if orca.version < 48:
        return [r"^table with 11 rows 4 columns\.$"]
    return row


def top_ten(orca):
    orca.chord("Alt_L", "g")
    orca.expect(r"^New\.$")
    start = orca.mark()
    orca.press("t")
    # Read again where Orca 48 took the list silently (expect_window): a step down and back,
    # each heard before the next; Orca 48 would read a row left at once as it is then, not
    # selected, and keep that for the next time.
    orca.expect_window([r"^Top Ten Names dialog\.?$"],
                       grid_taken(orca, [r"^1\.$", r"^r1-p0-k1\.$", r"^17-May-24\.$", r"^103\.$"]),
                       start, look_again=lambda: (orca.press_expect("Down", r"^2\.$"),
                                                  orca.press_expect("Up", r"^1\.$")))
    orca.settle()
    # Down moves a row: the rank, then each cell of the row as it shows, blanks left out.
    orca.press_expect("Down", r"^2\.$")
    orca.expect(r"^r1-p0-k0\.$")
    orca.expect(r"^17-May-24\.$")
    orca.expect(r"^101\.$")
    orca.press_expect("Down", r"^3\.$")
    for _ in range(3):
        orca.expect(r"^empty\.$")
    # Right moves a column: its heading, then the cell.
    orca.press_expect("Right", r"^Date column header empty\.$")
    check(orca.count(r"column header\.$", start) == 0,
          "an empty cell was read as its column heading alone")
    orca.press_expect("Tab", r"^OK (?:push )?button\.$")
    start = orca.mark()
    orca.press("Tab")
    orca.expect_all(grid_taken(orca, [r"^3\.$"] + [r"^empty\.$"] * 3),
                    start=start)
    check(orca.count(r"not selected", start) == 0,
          "the cells of the current row were read as not selected")
    orca.press_expect("Escape", back_on_table(orca))
    orca.settle()


def about(orca):
    orca.chord("Alt_L", "h")
    orca.expect(r"^About\.$")
    start = orca.mark()
    orca.press("a")
    orca.expect_window([r"^About Quorix dialog\.?$"], [r"^Rules of the game read only text\.$"],
                       start, beside=r"^https://\S+ link\.$")
    orca.settle()
    orca.press_expect("Tab", r"^https://\S+ link\.$")
    orca.expect(r"^Click here to visit author's home page\.$")
    orca.press_expect("Tab", r"^OK (?:push )?button\.$")
    orca.press_expect("shift+Tab", r"^https://\S+ link\.$")
    orca.press_expect("shift+Tab", r"^Rules of the game read only text\.$")
    orca.press_expect("Escape", back_on_table(orca))
    orca.settle()


def options_menu(orca):
    """Alt+O opens the Options menu as Alt+G opens the Game menu. Its switches are read as
    things that take a check mark, the mark there or not; Table size as a menu of its own, its
    sizes as check marks too, the unchecked ones "not checked"."""
    orca.chord("Alt_L", "o")
    switch = r"^%s check box (not )?checked\.$"
    orca.expect(switch % "Background music", echo=False)
    orca.press_expect("Down", switch % "Sound effects", echo=False)
    orca.press_expect("Down", r"^Table size (popup )?menu\.$", echo=False)
    orca.press_expect("Right", r"^100 % check box checked\.$", echo=False)
    orca.press_expect("Down", r"^150 % check box not checked\.$", echo=False)
    # The submenu closes without a word; the menu closes onto its name in the menu bar, and that
    # closes onto the status line, where the focus was.
    orca.press("Escape")
    orca.settle()
    orca.press_expect("Escape", r"^Options\.$", echo=False)
    orca.press_expect("Escape", r"^Status status ?bar\.?$", echo=False)
    orca.settle()


def play(orca, quorix, saver):
    save_two_entries(saver)
    game = orca.start([quorix])
    orca.expect(r"^Quorix( frame)?\.?$")
    if not game.running():
        raise Failure("quorix ended at once: %s" % game.output())
    orca.settle()
    top_ten(orca)
    about(orca)
    options_menu(orca)
    orca.chord("Alt_L", "g")
    orca.expect(r"^New\.$")
    game.quit_by_keys("x")


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: orca_windows_test.py PATH-TO-QUORIX PATH-TO-TOPTEN-SAVER")
    orca = OrcaDriver.from_environment()
    return run_checks(orca, "orca windows", lambda: play(orca, sys.argv[1], sys.argv[2]))


if __name__ == "__main__":
    sys.exit(main())
