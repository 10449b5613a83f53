#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Plays a hand of the real game as a screen reader user would, through AT-SPI: names, roles,
relations and states of the table, and where the focus is after each step.

Run by a11y_session.sh, inside a private X server and D-Bus session with the accessibility
bus:  a11y_test.py PATH-TO-QUORIX.  Every check that fails ends the run with a line saying
what was expected and what the program offered; so does a client or bus that cannot start.
"""

import argparse
import os
import re
import tempfile
import subprocess
import sys
import time

try:
    import pyatspi
    from gi.repository import GLib
except ImportError as missing:
    sys.exit("FAIL: %s cannot load the AT-SPI client (python3-pyatspi): %s" % (sys.executable,
                                                                             missing))

VALUES = ["Ace", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine", "Ten"]
CARD_NAME = re.compile(r"^(%s) of (clubs|diamonds|hearts|spades)$" % "|".join(VALUES))
TIMEOUT = 20.0


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def pump(seconds=0.0):
    """Delivers the events that have arrived, for up to `seconds`."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while True:
        while context.pending():
            context.iteration(False)
        if time.monotonic() >= end:
            return
        time.sleep(0.02)


def wait_for(what, probe, timeout=TIMEOUT):
    """Polls `probe` until it returns something true; fails naming `what` after `timeout`."""
    end = time.monotonic() + timeout
    last = None
    while time.monotonic() < end:
        try:
            last = probe()
        except Failure:
            raise
        except Exception as error:  # the tree changes under us while windows open and close
            last = error
        else:
            if last:
                return last
        pump(0.05)
    raise Failure("timed out waiting for %s (last seen: %r)" % (what, last))


def children(node):
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is not None:
            yield child


def find(node, predicate):
    """The first node below `node`, depth first, for which `predicate` holds."""
    for child in children(node):
        if predicate(child):
            return child
        found = find(child, predicate)
        if found is not None:
            return found
    return None


# Roles that at-spi2-core renamed, by their new names (2.56 calls a push button "button").
RENAMED_ROLES = {"button": "push button"}


def role_of(node):
    """The node's role name as this test writes it, whichever at-spi2-core names it."""
    name = node.getRoleName()
    return RENAMED_ROLES.get(name, name)


def named(role, name):
    return lambda node: role_of(node) == role and node.name == name


def text_of(node):
    text = node.queryText()
    return text.getText(0, -1)


def press(node, action="Press"):
    actions = node.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    check(action in names, "%s %r offers %s, not %r" % (role_of(node), node.name, names, action))
    actions.doAction(names.index(action))


def describe(node, depth=0, lines=None):
    """The accessible tree below `node`, one line a node: role, name, value or text, state."""
    if lines is None:
        lines = []
    interfaces = pyatspi.listInterfaces(node)
    line = "%s%s %r" % ("  " * depth, role_of(node), node.name)
    if "Text" in interfaces:
        line += " text=%r" % text_of(node)
    if "Action" in interfaces:
        actions = node.queryAction()
        names = [actions.getName(i) for i in range(actions.nActions)]
        if names:
            line += " actions=%s" % ",".join(names)
    states = node.getState()
    if not states.contains(pyatspi.STATE_ENABLED):
        line += " disabled"
    if states.contains(pyatspi.STATE_FOCUSABLE):
        line += " focusable"
    lines.append(line)
    for child in children(node):
        describe(child, depth + 1, lines)
    return lines


def find_application(program):
    def probe():
        check(program.poll() is None, "the program ended with status %s" % program.returncode)
        desktop = pyatspi.Registry.getDesktop(0)
        for app in children(desktop):
            try:
                if app.get_process_id() == program.pid:
                    return app
            except Exception:
                continue
        return None

    return wait_for("the program on the accessibility bus", probe)


def window(app, name):
    return wait_for("the window %r" % name,
                    lambda: next((w for w in children(app) if w.name == name and
                                  w.getState().contains(pyatspi.STATE_SHOWING)), None))


def card_value(name):
    match = CARD_NAME.match(name)
    check(match, "card name %r does not say a value and a suit" % name)
    return VALUES.index(match.group(1)) + 1


def focused_in(node):
    """The object below `node` that has the keyboard focus, or None."""
    return find(node, lambda n: n.getState().contains(pyatspi.STATE_FOCUSED))


def expect_focus(node, what, predicate):
    """Waits until the focused object below `node` satisfies `predicate`; fails naming `what`
    and the object that has the focus instead."""
    def probe():
        focused = focused_in(node)
        if focused is not None and predicate(focused):
            return focused
        return None

    try:
        return wait_for("the focus on %s" % what, probe)
    except Failure:
        focused = focused_in(node)
        raise Failure("the focus is not on %s but on %s" % (
            what, "nothing" if focused is None else "%s %r" % (role_of(focused),
                                                               focused.name))) from None


def related(node, relation):
    """The targets of `node`'s relation of the given type."""
    for each in node.getRelationSet():
        if each.getRelationType() == relation:
            return [each.getTarget(i) for i in range(each.getNTargets())]
    return []


def key(*names):
    subprocess.run(["xdotool", "key", "--clearmodifiers", "--delay", "40", *names], check=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("quorix", help="the program to play")
    args = parser.parse_args()

    log = tempfile.TemporaryFile(mode="w+", encoding="utf-8", errors="replace")
    program = subprocess.Popen([args.quorix], stdin=subprocess.DEVNULL, stdout=log,
                               stderr=subprocess.STDOUT)

    def program_log():
        log.seek(0)
        return log.read()

    try:
        return play(program)
    except Failure as failure:
        print("FAIL:", failure, file=sys.stderr)
    except Exception as error:
        print("FAIL: the accessibility client broke: %r" % (error,), file=sys.stderr)
    finally:
        if program.poll() is None:
            program.terminate()
            try:
                program.wait(10)
            except subprocess.TimeoutExpired:
                program.kill()
    print("program output:\n" + program_log(), file=sys.stderr)
    return 1


def play(program):
    """The steps of the test; raises Failure at the first that does not hold."""
    app = find_application(program)
    main_window = window(app, "Quorix")
    area = wait_for("the table", lambda: find(main_window, named("status bar", "Status")))
    table = area.parent

    def control(role, name):
        found = find(table, named(role, name))
        check(found is not None, "no %s named %r on the table" % (role, name))
        return found

    status = control("status bar", "Status")
    formula = control("label", "Formula")
    check(text_of(status) == "To start, select menu Game/New",
          "status before a game reads %r" % text_of(status))
    # A screen reader's status-bar command reads the items inside the bar.
    check(status.childCount == 1 and role_of(status[0]) == "label" and
          text_of(status[0]) == text_of(status) and status[0].name == text_of(status),
          "the status bar holds %s" % [(role_of(c), c.name) for c in children(status)])
    # The outlines are painted: nothing on the table is a nameless shape.
    nameless = [role_of(c) for c in children(table) if not c.name]
    check(not nameless, "nameless objects on the table: %s" % nameless)
    # Each caption labels its value, and the value knows its label.
    for caption_text in ("Bonus", "Score"):
        caption = find(table, lambda n, t=caption_text: role_of(n) == "label" and
                       n.name == t and related(n, pyatspi.RELATION_LABEL_FOR))
        check(caption is not None, "the caption %r labels nothing" % caption_text)
        value = related(caption, pyatspi.RELATION_LABEL_FOR)[0]
        check(value.name == caption_text and value != caption and
              related(value, pyatspi.RELATION_LABELLED_BY) == [caption],
              "the caption %r labels %s %r, labelled by %s" % (
                  caption_text, role_of(value), value.name,
                  [n.name for n in related(value, pyatspi.RELATION_LABELLED_BY)]))

    # The window manager that would give the keyboard focus is missing, so the test gives it
    # once here and never again.
    window_id = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid",
                                str(program.pid), "--name", "^Quorix$"], check=True,
                               capture_output=True, text=True).stdout.split()[0]
    subprocess.run(["xdotool", "windowfocus", "--sync", window_id], check=True)
    # Nothing can be used yet: the status line holds the focus.
    expect_focus(table, "the status line", lambda n: role_of(n) == "status bar")
    cards = [n for n in children(table) if role_of(n) == "push button" and
             (CARD_NAME.match(n.name) or n.name in ("Face-down card", "Used card"))]
    check(len(cards) == 4, "want four cards on the table, found %s" % [c.name for c in cards])
    check(all(c.name == "Face-down card" for c in cards),
          "before a game the cards read %s" % [c.name for c in cards])
    check(not any(c.getState().contains(pyatspi.STATE_ENABLED) for c in cards),
          "a face-down card is enabled before the game starts")

    # Game/New through the menu item's own action.
    new = find(main_window, named("menu item", "New"))
    check(new is not None, "no menu item New")
    press(new)
    wait_for("the first hand", lambda: text_of(control("label", "Hand")) == "1")
    names = wait_for("four faces on the table",
                     lambda: [c.name for c in cards] if all(CARD_NAME.match(c.name)
                                                           for c in cards) else None)
    check(len(set(names)) == 4, "the four cards are not four cards of a deck: %s" % names)
    check(all(c.getState().contains(pyatspi.STATE_ENABLED) for c in cards),
          "a dealt card is not enabled")
    values = [card_value(n) for n in names]
    print("hand 1:", ", ".join(names))
    # A deal puts the focus on the first card.
    expect_focus(table, "the first card", lambda n: n == cards[0])

    # Two cards and an operator, pressed the way a screen reader presses.
    plus = control("push button", "plus")
    press(cards[0])
    wait_for("the first card in the formula", lambda: text_of(formula) == str(values[0]))
    # The card played hands the focus on to the next one.
    expect_focus(table, "the second card", lambda n: n == cards[1])
    check(cards[0].name == "Used card", "a used card reads %r" % cards[0].name)
    check(not cards[0].getState().contains(pyatspi.STATE_ENABLED), "a used card is enabled")
    press(plus)
    # A button's press is an animated click that lands a moment later.
    wait_for("plus in the formula", lambda: text_of(formula) == "%d+" % values[0])
    press(cards[1])
    want = "%d+%d" % (values[0], values[1])
    wait_for("formula %r" % want, lambda: text_of(formula) == want)
    expect_focus(table, "the third card", lambda n: n == cards[2])
    print("formula after two cards and plus: %r" % text_of(formula))

    print("accessible tree of the main window during a hand:")
    for line in describe(main_window):
        print("  " + line)

    press(control("push button", "Erase"))
    wait_for("the formula erased", lambda: text_of(formula) == "")
    expect_focus(table, "the third card, still", lambda n: n == cards[2])

    heard = []

    def on_text(event):
        if event.source.name == "Status" and event.type.endswith("insert"):
            heard.append(event.any_data)

    pyatspi.Registry.registerEventListener(on_text, "object:text-changed:insert")
    pump(0.3)

    # Top Ten from the keyboard.
    key("alt+g")
    key("t")
    top_ten = window(app, "Top Ten Names")
    grid = wait_for("the Top Ten grid", lambda: find(top_ten, lambda n: role_of(n) == "table"))
    grid_table = grid.queryTable()
    headers = []
    for column in range(grid_table.nColumns):
        header = grid_table.getColumnHeader(column)
        headers.append(header.name if header is not None else None)
    print("Top Ten column headers:", headers)
    check(headers[1:] == ["Name", "Date", "Score"], "Top Ten column headers %r" % headers)
    # The throw-away home has no top ten: every row reads as empty, never as nothing.
    empty_row = [grid_table.getAccessibleAt(1, column).name for column in range(1, 4)]
    check(empty_row == ["empty"] * 3, "an empty Top Ten row reads %r" % empty_row)
    ok = find(top_ten, named("push button", "OK"))
    check(ok is not None, "the Top Ten window has no OK button")
    # The grid is one stop of the Tab order: the next Tab reaches OK.
    wait_for("the Top Ten grid to have the focus",
             lambda: grid.getState().contains(pyatspi.STATE_FOCUSED))
    key("Tab")
    wait_for("OK to have the focus after one Tab from the grid",
             lambda: ok.getState().contains(pyatspi.STATE_FOCUSED))
    print("Top Ten: an empty row reads %r; Tab goes from the grid to OK" % empty_row)
    press(ok)
    wait_for("the Top Ten window to close",
             lambda: not any(w.name == "Top Ten Names" and
                             w.getState().contains(pyatspi.STATE_SHOWING)
                             for w in children(app)))
    window(app, "Quorix")
    expect_focus(table, "the card that had it before", lambda n: n == cards[2])

    # The Game review and Statistics from the keyboard: what a screen reader finds in them.
    key("alt+g")
    key("r")
    review = window(app, "Game Review")
    hands = wait_for("the review's hands",
                     lambda: find(review, named("table", "Hands of the game")))
    hands_table = hands.queryTable()
    headers = [hands_table.getColumnHeader(c).name for c in range(hands_table.nColumns)]
    print("Game review column headers:", headers)
    check(headers[:3] == ["Hand", "Cards", "How it ended"], "review column headers %r" % headers)
    check(hands_table.nRows == 10, "the review lists %d hands" % hands_table.nRows)
    # Read with its column, as a row is read cell after cell.
    first_cards = hands_table.getAccessibleAt(0, 1).name
    check(first_cards.startswith("Cards: ") and
          all(CARD_NAME.match(card) for card in first_cards[len("Cards: "):].split(", ")),
          "the review's cards of hand 1 read %r" % first_cards)
    solutions = find(review, named("list", "Solutions of hand 1"))
    check(solutions is not None, "no list of the solutions of hand 1")
    texts = [child.name for child in children(solutions)]
    print("Game review, hand 1 on the table:", texts)
    check(texts and "on the table" in texts[0] and not any("=24" in t for t in texts),
          "the solutions of the hand on the table show: %r" % texts)
    check(find(review, named("push button", "Play this deal again")) is not None,
          "the review has no Play this deal again button")
    key("Escape")
    wait_for("the review to close",
             lambda: not any(w.name == "Game Review" and
                             w.getState().contains(pyatspi.STATE_SHOWING)
                             for w in children(app)))
    window(app, "Quorix")
    expect_focus(table, "the card that had it before", lambda n: n == cards[2])
    key("alt+g")
    key("s")
    statistics = window(app, "Statistics")
    chart = wait_for("the chart", lambda: find(statistics, lambda n: role_of(n) == "chart"))
    check(chart.name == "Totals of the last games", "the chart is named %r" % chart.name)
    # A figure is found by its caption, which labels it, and read by its name, the figure.
    caption = find(statistics, named("label", "Games finished:"))
    labelled = related(caption, pyatspi.RELATION_LABEL_FOR) if caption is not None else []
    finished = labelled[0] if labelled else None
    # Nothing recorded yet; the game in play is counted with it.
    check(finished is not None and text_of(finished) == "0, and 1 in play" and
          finished.name == "0, and 1 in play" and
          finished.getState().contains(pyatspi.STATE_FOCUSABLE),
          "Games finished reads %r" % (finished and (finished.name, text_of(finished)),))
    check(find(statistics, named("push button", "Reset")) is not None, "no Reset button")
    press(find(statistics, named("push button", "Close")))
    wait_for("Statistics to close",
             lambda: not any(w.name == "Statistics" and
                             w.getState().contains(pyatspi.STATE_SHOWING)
                             for w in children(app)))
    window(app, "Quorix")
    expect_focus(table, "the card that had it before", lambda n: n == cards[2])

    # A wrong formula typed on the keyboard, heard through the status line's event. Tens go
    # first: while an ace is left, "1" waits for a "0".
    ordered = sorted(values, key=lambda v: v != 10)
    has_ace = 1 in values
    tokens = []
    operator = "+" if sum(values) != 24 else "-"
    for value in ordered:
        if tokens:
            tokens.append("plus" if operator == "+" else "minus")
        if value == 10:
            tokens.extend(["1", "0"] if has_ace else ["1"])
        elif value == 1:
            tokens.append("a")
        else:
            tokens.append(str(value))
    key(*tokens)
    typed = operator.join(str(v) for v in ordered)
    wait_for("the judged formula %r" % typed,
             lambda: text_of(formula).startswith(typed + " = "))
    wait_for('"Wrong, try again!" announced by the status line',
             lambda: "Wrong, try again!" in heard)
    check(text_of(status) == "Wrong, try again!", "status reads %r" % text_of(status))
    print("typed %r, formula reads %r, status announced %r" % (typed, text_of(formula), heard))
    # The way on from a wrong formula is Erase; Space on it erases, and the focus stays.
    expect_focus(table, "Erase", lambda n: n.name == "Erase")
    key("space")
    wait_for("the formula erased by Space", lambda: text_of(formula) == "")
    expect_focus(table, "Erase, still", lambda n: n.name == "Erase")
    # The Solver by its access key ends the hand: on to Next, and from Next to the new hand's
    # first card.
    key("alt+s")
    # The deal is Game/New's: the hand may have no solution.
    wait_for("the Solver's answer", lambda: text_of(formula).endswith("=24") or
             text_of(formula) == "No solution!")
    expect_focus(table, "Next", lambda n: n.name == "Next")
    key("space")
    wait_for("the second hand", lambda: text_of(control("label", "Hand")) == "2")
    expect_focus(table, "the first card of the second hand", lambda n: n == cards[0])
    return 0


if __name__ == "__main__":
    sys.exit(main())
