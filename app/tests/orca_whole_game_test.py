#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A whole game of ten hands played from the keyboard alone and heard through Orca, as a blind
player plays it: the cards are learnt from what Orca says, each formula comes from the build's
quorix-solve, and every moment of the game is checked by what Orca says and where the focus
goes (the control Orca reads next).

    orca_whole_game_test.py PATH-TO-QUORIX PATH-TO-QUORIX-SOLVE [--transcript FILE]

Run by orca_session.sh. The game starts at Game/New, then takes deal 1 through Game/Deal
number so that the run can be repeated; the hands are played by what they allow: a hand with
no solution is claimed as such, the others each show another moment (entry messages, a wrong
formula and Erase, Hint, Solver, a wrong claim, Next in the middle of a hand, the windows
opened in the middle of a hand), and the tenth hand is played with Tab and Space alone, since
the game ignores typing there. Then the end of the game, the name box, and the Top Ten, Game
review and Statistics windows as they are left. A failed check ends the run with what was
expected and what Orca said instead; the whole transcript is printed either way, and
--transcript writes a condensed one, one line per moment.
"""

import argparse
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orca_driver import Failure, OrcaDriver, run_checks  # noqa: E402

DEAL = 1
PLAYER = "Blind Tester"
VALUE_NAMES = ["Ace", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine", "Ten"]
SUITS = "(clubs|diamonds|hearts|spades)"
# The order in which Tab visits the table's controls, with the names Orca reads for them.
TAB_ORDER = ["plus", "minus", "times", "divided by", "close bracket", "open bracket",
             "No Solution", "Erase", "card0", "card1", "card2", "card3", "Next", "Hint", "Solver"]
OPERATOR_BUTTONS = {"+": "plus", "-": "minus", "x": "times", "%": "divided by",
                    "(": "open bracket", ")": "close bracket"}
OPERATOR_KEYS = {"+": "plus", "-": "minus", "x": "x", "%": "percent", "(": "parenleft",
                 ")": "parenright"}
# What Orca says after a control's name when it takes the focus: a few words for the keyboard.
DESCRIPTIONS = {"Erase": "Clear the formula", "No Solution": "Claim that no formula makes 24",
                "Next": "Deal the next hand", "Hint": "One more piece, 70 seconds",
                "Solver": "Shows a solution, scores nothing"}
HAND = re.compile(r"^Hand (\d+): (\d+), (\d+), (\d+), (\d+)\.$")
STANDING = r"^Hand %d, bonus (\d+), score %d$"


def tokens(formula):
    """The tokens of a formula in the game's notation: card values, operators, brackets."""
    return re.findall(r"10|[1-9]|[-+x%()]", formula)


# How each sign of a formula is to be heard: Orca has the game's messages spoken with no
# punctuation, and the synthesizer drops the signs it takes for punctuation, brackets and minus
# signs among them.
SIGN_WORDS = {"(": "open bracket", ")": "close bracket", "+": "plus", "-": "minus",
              "x": "times", "%": "divided by", "=": "equals"}


def spoken(formula):
    """A formula as the game shows it ("(7-3)x6 = 24") as it is to be heard: every sign a
    word ("open bracket 7 minus 3 close bracket times 6 equals 24")."""
    return " ".join(SIGN_WORDS.get(t, t)
                    for t in re.findall(r"\d+(?:\.\d+)?|[-+x%()=]", formula))


def heard_formula(formula):
    """The pattern of an utterance that is exactly `formula` in words."""
    return "^%s$" % re.escape(spoken(formula))


class Quorix:
    """The game as the test knows it from what it has heard: the hand and its cards, what is
    used, the formula, the total, and where the focus is."""

    def __init__(self, orca, solver):
        self.orca = orca
        self.solver = solver
        self.hand = 0
        self.values = []
        self.used = [True] * 4
        self.formula = ""
        self.in_play = False
        self.total = 0
        self.shown_score = 0  # what the score label shows: 0 in a hand, the total once scored
        self.focus = "status"
        self.moments = []  # (what, what was said), for the condensed transcript
        self.growing = []  # what was said as the formula grew, until it is judged
        self.covered = set()

    # ---- what the game says

    def note(self, what, utterances):
        """Keeps what was said at a moment (key echoes left out) for the condensed transcript;
        what was said as the formula grew goes first, on a line of its own."""
        if self.growing:
            self.moments.append(("the formula as it grew", " | ".join(self.growing)))
            self.growing = []
        said = " | ".join(u.text for u in utterances if not u.key_echo)
        self.moments.append((what, said))

    def solve(self, values):
        """The game's own answer for these values in this order: a formula or None."""
        result = subprocess.run([self.solver] + [str(v) for v in values], check=True,
                                stdout=subprocess.PIPE, text=True).stdout.strip()
        if result == "No solution!":
            return None
        if not result.endswith("=24"):
            raise Failure("quorix-solve answered %r" % result)
        return result[:-len("=24")]

    def judged(self, formula):
        """What the game shows for a finished wrong formula: "F = V"."""
        result = subprocess.run([self.solver, "--check", formula], check=True,
                                stdout=subprocess.PIPE, text=True).stdout.strip()
        return result.split(",")[0]

    # ---- the table as the test tracks it

    def usable(self, control):
        """Whether the game lets the player use `control` now, so that Tab stops there."""
        if control.startswith("card"):
            return self.in_play and not self.used[int(control[4:])]
        if control == "Next":
            return 0 < self.hand < 10
        if control in ("Hint", "Solver") or control in OPERATOR_BUTTONS.values() or \
                control in ("No Solution", "Erase"):
            return self.in_play
        return False

    def focus_pattern(self, control):
        """What Orca says when `control` takes the focus (its first utterance)."""
        if control == "status":
            return r"^Status status ?bar\.?$"
        if control.startswith("card"):
            value = self.values[int(control[4:])]
            return r"^%s of %s (?:push )?button\.$" % (VALUE_NAMES[value - 1], SUITS)
        return r"^%s (?:push )?button\.$" % re.escape(control)

    def step_and_back(self, row):
        """Down and Up in a table, each once Orca has read the row it reaches (`row`)."""
        self.orca.press_expect("Down", row, echo=False)
        self.orca.press_expect("Up", row, echo=False)

    def back_on_table(self):
        """What Orca says as the table's window comes back: its name. Orca 48, still busy with
        what came before, may go straight on to the focused control instead (the callers check
        the focus next)."""
        frame = r"^Quorix( frame)?\.?$"
        if self.orca.version < 48:
            return frame
        return "%s|%s" % (frame, self.focus_pattern(self.focus))

    def card_keys(self, value):
        """The keys that type a card of `value`: "a" for an ace, "1" "0" for a ten while an
        ace is there too ("1" alone then waits for a "0"), else the first digit."""
        ace_left = any(not self.used[i] and self.values[i] == 1 for i in range(4))
        if value == 1:
            return ["a"]
        if value == 10 and ace_left:
            return ["1", "0"]
        return [str(value)[0]]

    def next_card_after(self, position):
        """Where the focus goes when the card at `position` is played: the next card left."""
        for step in range(1, 4):
            candidate = (position + step) % 4
            if not self.used[candidate]:
                return "card%d" % candidate
        return None

    # ---- moving the focus as a player does

    def tab_to(self, target):
        """Tab or Shift+Tab, whichever is shorter, until `target` has the focus; every stop
        on the way is checked by what Orca reads there."""
        chain = [c for c in TAB_ORDER if self.usable(c)]
        if target not in chain:
            raise Failure("the test wants to reach %s, which the game does not offer" % target)
        here = chain.index(self.focus) if self.focus in chain else None
        if here is None:
            raise Failure("the focus is on %s, outside the Tab order" % self.focus)
        forward = (chain.index(target) - here) % len(chain)
        backward = (here - chain.index(target)) % len(chain)
        key, steps, direction = ("Tab", forward, 1) if forward <= backward else \
            ("shift+Tab", backward, -1)
        for _ in range(steps):
            here = (here + direction) % len(chain)
            self.move_focus(key, chain[here])

    def arrow_to(self, target):
        """Left or Right among the cards until the card `target` has the focus."""
        cards = [c for c in TAB_ORDER if c.startswith("card") and self.usable(c)]
        here, there = cards.index(self.focus), cards.index(target)
        key = "Right" if there > here else "Left"
        for step in range(abs(there - here)):
            self.move_focus(key, cards[here + (step + 1) * (1 if there > here else -1)])

    def move_focus(self, key, control):
        """Presses `key` and waits until Orca reads `control` as focused."""
        self.orca.mark()
        self.orca.press(key)
        self.orca.expect(self.focus_pattern(control), echo=False)
        self.focus = control

    def access_key(self, letter, control):
        """Alt and `letter`, an access key two controls share: the focus goes to `control`."""
        self.orca.settle()
        start = self.orca.mark()
        self.orca.chord("Alt_L", letter)
        self.orca.expect(self.focus_pattern(control), start=start, echo=False)
        self.focus = control

    def menu(self, letter, first_item=r"^New\.$"):
        """Opens the Game menu by Alt+G and picks the item with access key `letter`."""
        self.orca.settle()
        self.orca.chord("Alt_L", "g")
        self.orca.expect(first_item, echo=False)
        start = self.orca.mark()
        self.orca.press(letter)
        return start

    # ---- playing

    def expect_deal(self, start, what):
        """After New, Deal number or Next: the hand and its four cards are said, and the focus
        is on the first card."""
        heard = self.orca.expect(r"^Hand \d+: ", start=start, echo=False)
        match = HAND.match(heard.text)
        if match is None:
            raise Failure("the deal was said as %r" % heard.text)
        hand = int(match.group(1))
        if hand != self.hand + 1 and what != "new":
            raise Failure("after hand %d came %r" % (self.hand, heard.text))
        self.hand = hand
        self.values = [int(v) for v in match.group(2, 3, 4, 5)]
        self.used = [False] * 4
        self.formula = ""
        self.in_play = True
        self.shown_score = 0
        focus = self.orca.expect(self.focus_pattern("card0"), start=start, echo=False)
        self.focus = "card0"
        self.orca.position = max(heard.index, focus.index) + 1
        self.note("%s: hand %d dealt, focus on the first card" % (what, hand),
                  self.orca.heard(start, self.orca.position))

    def enter(self, token, by, what=None):
        """Enters one token of the formula: by "key" (typed) or "button" (Tab and Space);
        checks the formula said after it, and where the focus goes when a card is used."""
        start = self.orca.mark()
        card = None
        if token in OPERATOR_BUTTONS:
            if by == "key":
                self.orca.press(OPERATOR_KEYS[token])
            else:
                self.tab_to(OPERATOR_BUTTONS[token])
                start = self.orca.mark()
                self.orca.press("space")
        else:
            value = int(token)
            card = next(i for i in range(4) if not self.used[i] and self.values[i] == value)
            if by == "key":
                for key in self.card_keys(value):
                    self.orca.press(key)
            else:
                target = "card%d" % card
                if self.focus.startswith("card") and self.focus != target:
                    self.arrow_to(target)
                else:
                    self.tab_to(target)
                start = self.orca.mark()
                # Space plays a focused card, and so does Enter.
                self.orca.press("Return" if card == 3 else "space")
        self.formula += token
        if card is None:
            heard = self.orca.expect(heard_formula(self.formula), start=start, echo=False)
            self.growing.append(heard.text)
            return
        self.used[card] = True
        if not all(self.used):
            expected = [heard_formula(self.formula)]
            if self.focus == "card%d" % card:
                self.focus = self.next_card_after(card)
                expected.append(self.focus_pattern(self.focus))
            self.growing += [u.text for u in self.orca.expect_all(expected, start=start)]
            return
        # The fourth card: the formula is judged.
        self.in_play = False
        solution = self.solve(self.values)
        closed = self.formula + ")" * (self.formula.count("(") - self.formula.count(")"))
        if solution is not None and self.judged(closed).endswith(" = 24"):
            return self.expect_right("^%s\\. " % re.escape(spoken(closed + " = 24")), start,
                                     what or "the fourth card, right")
        self.in_play = True
        verdict = self.judged(closed)
        heard = self.orca.expect_all(["^%s\\. Wrong, try again!$" % re.escape(spoken(verdict)),
                                      self.focus_pattern("Erase")], start=start)
        self.verdict_first(start, heard[0], heard[1])
        self.focus = "Erase"
        self.note(what or "the fourth card, wrong; focus on Erase", heard)
        self.covered.add("wrong formula")

    def expect_right(self, said, start, what):
        """A hand ended with points: "Right!", the hand's score and the total, the end of the
        hand or of the game, and the focus on Next (the status line after the tenth)."""
        # The box at the end of a game says the total: the last card's words leave it out.
        pattern = said + (r"Right! Hand score (\d+), total (\d+)\. Hand over\.$" if self.hand < 10
                          else r"Right! Hand score (\d+)\. Game over\.$")
        self.in_play = False
        if self.hand < 10:
            self.focus = "Next"
            expected = [pattern, self.focus_pattern(self.focus)]
        else:
            # The end-of-game box opens at once and carries what the last card said: the
            # focus is on its OK, back on the status line once the boxes have closed.
            self.focus = "status"
            expected = [pattern, r"^alert Quorix\.$", r"^Congratulation! You got \d+\.?$",
                        r"^OK (?:push )?button\.$"]
        heard = self.orca.expect_all(expected, start=start)
        match = re.search(pattern, heard[0].text)
        score = int(match.group(1))
        total = int(match.group(2)) if self.hand < 10 else self.total + score
        if total != self.total + score or not 0 < score <= 70000:
            raise Failure("hand score %d and total %d after a total of %d"
                          % (score, total, self.total))
        if self.hand < 10:
            self.verdict_first(start, heard[0], heard[1])
        elif heard[2].text.rstrip(".") != "Congratulation! You got %d" % total:
            raise Failure("the game ends with %r and %r" % (heard[0].text, heard[2].text))
        else:
            said_total = self.orca.count(r"\b(total|got) %d\b" % total, start, self.orca.position)
            if said_total != 1:
                raise Failure("the end of the game said its total %d times: %s"
                              % (said_total, self.orca.heard(start, self.orca.position)))
        self.total = total
        self.shown_score = total
        self.note(what, self.orca.heard(start, self.orca.position))
        self.covered.add("right")
        return score

    def verdict_first(self, start, verdict, focused):
        """The verdict of the fourth card is the first thing the game has Orca say after the key:
        heard behind the focus that moves on, it came late and a key pressed meanwhile cut it
        off. The game tells it before it moves the focus. Orca 48 handles a focus event ahead
        of any announcement waiting with it, so there the focus line comes first: it must be
        only the control's name and its few words for the keyboard (`focused`, the utterance
        heard for the control, and the one after it), nothing more."""
        before = [u for u in self.orca.heard(start, verdict.index) if not u.key_echo]
        # The end of the line of the control the key was pressed on, which may still come.
        while before and before[0].text.rstrip(".") in DESCRIPTIONS.values() and \
                before[0].index < focused.index:
            before.pop(0)
        if self.orca.version >= 48 and before and before[0].index == focused.index:
            # The focus line: the name, then a short description, if any.
            described = len(before) > 1 and before[1].index == focused.index + 1 and \
                len(before[1].text) <= 40
            before = before[2:] if described else before[1:]
        if before:
            raise Failure("before the verdict %r came %s" % (verdict.text, before))
        self.covered.add("verdict first")

    def say_formula(self):
        """F3 says the formula so far in words, with how many brackets are still open."""
        start = self.orca.mark()
        self.orca.press("F3")
        opened = self.formula.count("(") - self.formula.count(")")
        pattern = heard_formula(self.formula)
        if opened > 0:
            pattern = pattern[:-1] + r"\. %d brackets? open$" % opened
        heard = self.orca.expect(pattern, start=start, echo=False)
        self.note("F3 with %s entered" % self.formula, [heard])
        self.covered.add("formula said")

    def key_for_no_card(self):
        """A digit that no card on the table starts with enters nothing, and says so."""
        digit = next(d for d in range(2, 10)
                     if all(str(v)[0] != str(d) for i, v in enumerate(self.values)
                            if not self.used[i]))
        start = self.orca.mark()
        self.orca.press(str(digit))
        self.note("%d typed, no such card" % digit,
                  [self.orca.expect(r"^No %d left$" % digit, start=start, echo=False)])
        self.covered.add("key for no card")

    def type_formula(self, formula, what=None):
        """Types `formula` token by token until the hand is judged."""
        for token in tokens(formula):
            self.enter(token, "key", what)
            if not self.in_play:
                break

    def standing(self, score):
        """F2 says the hand, the bonus and the score."""
        start = self.orca.mark()
        self.orca.press("F2")
        heard = self.orca.expect(STANDING % (self.hand, score), start=start, echo=False)
        self.note("F2 in hand %d" % self.hand, [heard])
        self.covered.add("standing")
        return heard

    def press_focused(self, pattern, what):
        """Space on the focused control; waits for `pattern`."""
        start = self.orca.mark()
        self.orca.press("space")
        heard = self.orca.expect(pattern, start=start, echo=False)
        self.note(what, [heard])
        return heard

    def next_hand(self, what="Next"):
        """Next, from wherever the focus is."""
        self.tab_to("Next")
        start = self.orca.mark()
        self.orca.press("space")
        self.expect_deal(start, what)

    def where_am_i(self):
        """Checks that the focus is where the test has it: Orca's Where Am I (KP_Enter) reads
        the focused control. On a card, the arrows tell instead: Orca lets a key of its own
        through to the program when it answers too slowly, as on a loaded machine, and the
        keypad's Enter plays a focused card."""
        if not self.focus.startswith("card"):
            start = self.orca.mark()
            self.orca.press("KP_Enter")
            heard = self.orca.expect(self.focus_pattern(self.focus), start=start, echo=False)
            self.note("Where Am I", [heard])
            return
        cards = [c for c in TAB_ORDER if c.startswith("card") and self.usable(c)]
        here = self.focus
        beside = cards[cards.index(here) + 1] if cards.index(here) + 1 < len(cards) else None
        if beside is None:
            beside = cards[cards.index(here) - 1]
        start = self.orca.mark()
        self.arrow_to(beside)
        self.arrow_to(here)
        self.note("the arrows beside and back", self.orca.heard(start, self.orca.position))

    def say_status_bar(self, status):
        """Orca's status-bar command (Insert+KP_Enter twice) reads the status line; the
        first press alone reads the window's title."""
        start = self.orca.mark()
        self.orca.press("Insert+KP_Enter", "Insert+KP_Enter")
        heard = self.orca.expect_all([r"^Status status ?bar\.?$",
                                      "^%s\\.?$" % re.escape(status)], start=start)
        self.note("Orca's status-bar command", heard)
        self.covered.add("status bar")

    def open_and_close(self, letter, opened, what, keys_inside=(), focused=(),
                       look_again=None):
        """Opens a window from the Game menu, checks what Orca says as it opens (`opened`, and
        `focused` for the control with the focus; see OrcaDriver.expect_window) and at each
        key inside it, closes it with Escape and checks that the focus is back where it was."""
        start = self.menu(letter)
        heard = self.orca.expect_window(list(opened), list(focused), start, look_again)
        for key, patterns in keys_inside:
            start = self.orca.mark()
            self.orca.press(key)
            heard += self.orca.expect_all(patterns, start=start)
        start = self.orca.mark()
        self.orca.press("Escape")
        heard += self.orca.expect_all([self.back_on_table()], start=start)
        self.note(what, heard)
        # Orca may take the focus back silently with the window: Where Am I tells.
        self.where_am_i()
        self.covered.add("window " + letter)

    # ---- the hands

    def claim_no_solution(self):
        """No Solution, by Tab and Space, on a hand that has none: it scores."""
        self.tab_to("No Solution")
        start = self.orca.mark()
        self.orca.press("space")
        self.expect_right(r"^No solution! ", start, "hand %d: No Solution, rightly" % self.hand)
        self.covered.add("no solution right")

    def hand_with_entry_messages(self, solution):
        """Every entry message, twice where it repeats, the status-bar command, a wrong
        formula, Erase, then the solution typed."""
        first, second = self.values[0], self.values[1]
        for key, message in [("plus", "Select a numeric number"),
                             ("plus", "Select a numeric number"),
                             ("parenright", "Select an Operator")]:
            start = self.orca.mark()
            self.orca.press(key)
            self.note("%s typed first" % key,
                      [self.orca.expect("^%s$" % re.escape(message), start=start, echo=False)])
        self.enter(str(first), "key")
        for keys, message in [(self.card_keys(second), "Select an operator"),
                              (["parenright"], "Too many ')'!"),
                              (["parenright"], "Too many ')'!")]:
            start = self.orca.mark()
            self.orca.press(*keys)
            key = " ".join(keys)
            self.note("%s after a card" % key,
                      [self.orca.expect("^%s$" % re.escape(message), start=start, echo=False)])
        self.covered.add("entry messages")
        self.key_for_no_card()
        # A wrong formula: the cards in table order, added up, or subtracted where that sum
        # would make 24.
        operator = "+" if sum(self.values) != 24 else "-"
        for value in self.values[1:]:
            self.enter(operator, "key")
            self.enter(str(value), "key")
        if self.focus != "Erase":
            raise Failure("the wrong formula left the focus on %s" % self.focus)
        # Not on a card: a key of Orca's that it lets through would play the card.
        self.say_status_bar("Wrong, try again!")
        self.orca.settle()
        start = self.orca.mark()
        self.orca.chord("Alt_L", "e")
        self.note("Alt+E, Erase",
                  [self.orca.expect(r"^Erased\.$", start=start, echo=False)])
        self.formula = ""
        self.used = [False] * 4
        self.type_formula(solution, "the solution typed after Erase")

    def hand_with_hints(self, solution):
        """Two hints, then the rest of the solution typed; the score has the penalty."""
        # Alt+H is Hint's and the Help menu's: the first press moves the focus to Hint.
        self.access_key("h", "Hint")
        hinted = tokens(solution)
        for count in (1, 2):
            start = self.orca.mark()
            self.orca.press("space")
            piece = "".join(hinted[:count])
            heard = self.orca.expect("^Hint: %s$" % re.escape(spoken(piece)), start=start,
                                     echo=False)
            self.note("Hint %d" % count, [heard])
            # A hinted card goes from the table as a played one does.
            if hinted[count - 1].isdigit():
                value = int(hinted[count - 1])
                self.used[next(i for i in range(4)
                               if not self.used[i] and self.values[i] == value)] = True
        self.formula = "".join(hinted[:2])
        self.covered.add("hint")
        self.say_formula()
        score = None
        for token in hinted[2:]:
            if not self.in_play:
                break
            score = self.enter(token, "key", "the rest of the hinted solution typed")
        # Two hints add 140 seconds: the hand scores in the third band.
        if score != 40000:
            raise Failure("two hints and a quick solution scored %s" % score)

    def hand_with_wrong_claim_about_and_solver(self, solution):
        """No Solution claimed wrongly, twice; About opened and closed; the Solver."""
        # Alt+N is No Solution's and Next's: each press moves the focus to the other.
        for control in ("No Solution", "Next", "No Solution"):
            self.access_key("n", control)
        for count in (1, 2):
            self.press_focused(r"^Wrong, try again!$", "No Solution, wrongly (%d)" % count)
        self.covered.add("no solution wrong")
        # About through the menu bar: Help is two menus to the right of Game.
        self.orca.settle()
        self.orca.chord("Alt_L", "g")
        self.orca.expect(r"^New\.$", echo=False)
        self.orca.press_expect("Right", r"^Background music", echo=False)
        self.orca.press_expect("Right", r"^About\.$", echo=False)
        start = self.orca.mark()
        self.orca.press("Return")
        heard = self.orca.expect_all([r"^About Quorix dialog"], start=start)
        start = self.orca.mark()
        self.orca.press("Escape")
        heard += self.orca.expect_all([self.back_on_table()], start=start)
        self.note("About opened and closed in hand %d" % self.hand, heard)
        self.where_am_i()
        self.covered.add("window about")
        self.orca.settle()
        self.orca.chord("Alt_L", "s")
        self.focus = "Next"
        self.in_play = False
        heard = self.orca.expect_all(["^Solver: %s\\. Hand over\\.$"
                                      % re.escape(spoken(solution + "=24")),
                                      self.focus_pattern("Next")])
        self.note("Alt+S, the Solver", heard)
        self.covered.add("solver")

    def hand_left_by_next(self, solution):
        """One card, then Next in the middle of the hand."""
        self.enter(str(self.values[0]), "key")
        self.next_hand("Next in the middle of a hand")
        self.covered.add("next in play")
        return True

    def hand_with_review(self, solution):
        """The Game review opened and closed with a card focused, then the solution typed."""
        # The table of hands takes the focus: Orca 43 names it, Orca 48 reads the current row
        # instead (the hand's number, then its cards).
        if self.orca.version < 48:
            hands = [r"^Hands of the game\.$"]
        else:
            hands = [r"^Hand \d+\.$", r"^Cards: (%s) of %s(, (%s) of %s){3}\.$"
                     % ("|".join(VALUE_NAMES), SUITS, "|".join(VALUE_NAMES), SUITS)]
        # Read again, a step down and back, each heard before the next: Tab would leave the
        # table for the solutions, and Orca 48 would read a row left at once as it is then,
        # not selected, and keep that for the next time.
        # Orca 48 says a list that has no current item by its name, its size and its name again.
        solutions = (r"^Solutions of hand (\d+)"
                     r"(\.| [Ll]ist with \d+ items?( Solutions of hand \1)?)$")
        self.open_and_close("r", [r"^Game Review dialog Deal %d \(a number you chose\): in "
                                  r"play" % DEAL],
                            "Game review opened and closed in hand %d" % self.hand,
                            [("Tab", [solutions])],
                            focused=hands,
                            look_again=lambda: self.step_and_back(r"^Hand \d+\.$"))
        self.type_formula(solution)

    def review_after_game(self):
        """The Game review of the finished game, read as a player reads it: a row by the arrows,
        each cell with its column and the hand it is, the focus kept on the table; Tab to the
        solutions, read from their current line. A cell read as a bare number fails."""
        start = self.orca.mark()
        row = [r"^Hand 9\.$", r"^Cards: (%s) of %s(, (%s) of %s){3}\.$"
               % ("|".join(VALUE_NAMES), SUITS, "|".join(VALUE_NAMES), SUITS),
               r"^How it ended: \S.*$", r"^Seconds: \d+\.$", r"^Hints: \d+\.$",
               r"^Points: \d+\.$", r"^Difficulty: [1-5] of 5\.$", r"^Solutions: \d+\.$"]
        solutions = r"^Solutions of hand 9(\.| [Ll]ist with \d+ items?)$"
        self.open_and_close("r", [r"^Game Review dialog Deal %d \(a number you chose\): "
                                  r"finished on .* with %d points\.?$" % (DEAL, self.total)],
                            "Game review after the game",
                            [("Up", row), ("Tab", [solutions, r"(=| equals )24\b"])])
        bare = [u.text for u in self.orca.heard(start)
                if not u.key_echo and re.match(r"^(\d+|\d of 5|empty|not dealt)\.$", u.text)]
        if bare:
            raise Failure("review cells were read without their columns: %s" % bare)
        list_taken = self.orca.count(r"^Solutions of hand", start)
        if list_taken != 1:
            raise Failure("the solutions were presented %d times, not once, as Tab reached "
                          "them" % list_taken)

    def hand_typed(self, solution):
        """The solution typed, nothing else."""
        self.type_formula(solution)

    def tenth_hand(self, solution):
        """Typing is ignored in the tenth hand; Tab, the arrows, Space and Enter play it."""
        start = self.orca.mark()
        self.orca.press(str(self.values[0])[0])
        self.orca.press("plus")
        heard = self.standing(0)
        said = [u for u in self.orca.heard(start, heard.index) if not u.key_echo]
        if said:
            raise Failure("keys typed in the tenth hand were heard: %s" % said)
        self.covered.add("tenth hand ignores typing")
        for token in tokens(solution):
            self.enter(token, "button", "the tenth hand's last card, by Tab and Space")
            if not self.in_play:
                break
        self.covered.add("tenth hand by keyboard")


# The figures of Statistics in the order Tab reaches them, each read by its caption and then
# the figure (Orca 43 adds the role, "label").
STATISTICS_CAPTIONS = ["Games finished", "Best total", "Mean total", "Mean of the last ten",
                       "Hands you solved", "No Solution claims", "Solver used", "Hints taken",
                       "Fastest solved hand", "Mean seconds of a solved hand",
                       "Today's daily deal", "Daily streak", "Longest daily streak",
                       "Practice hands"]


def statistics_figures_again(total):
    """Tab from Close, once round every figure of Statistics, as keys_inside of open_and_close:
    each figure read again, the game's own where the test knows them. A figure that Tab does
    not reach, or that is read without its figure, fails."""
    known = {"Games finished": r"1, and 1 left unfinished", "Best total": str(total),
             "Mean total": str(total), "Mean of the last ten": r"%d \(of 1 game\)" % total}
    return [("Tab", [r"^%s: %s( label\.)?$" % (re.escape(caption), known.get(caption, r"\S.*?"))])
            for caption in STATISTICS_CAPTIONS]


def play(table, quorix):
    orca = table.orca
    game = orca.start([quorix])
    heard = orca.expect_all([r"^Quorix( frame)?\.?$", r"^Status status ?bar\.?$",
                             r"^To start, select menu Game/New\.$"])
    table.note("start: the status line has the focus", heard)
    if not game.running():
        raise Failure("quorix ended at once: %s" % game.output())
    start = orca.mark()
    orca.press("F2")
    table.note("F2 before a game", [orca.expect(r"^To start, select menu Game/New$",
                                                start=start, echo=False)])

    # Game/New: a hand of a random deal.
    start = table.menu("n")
    table.expect_deal(start, "new")
    table.standing(0)
    table.covered.add("new")

    # A deal number that is none, then deal 1.
    start = table.menu("d")
    box = [r"^Quorix dialog\.?$"]
    # Read again after Orca 48 took it silently (see expect_window), it can be called read
    # only.
    field = [r"^Deal number \(1 to 2147483647\): (read only )?text\.$"]
    heard = orca.expect_window(box, field, start)
    orca.type("0")
    start = orca.mark()
    orca.press("Return")
    # Refused, the box stays open with the entry selected for mending, and says why.
    heard += orca.expect_all([r"^'0' is not a deal number: deal numbers are whole numbers from "
                              r"1 to 2147483647\.?$"], start=start)
    table.note("Deal number 0: refused, the box still open", heard)
    orca.type(str(DEAL))
    start = orca.mark()
    orca.press("Return")
    table.hand = 0
    table.expect_deal(start, "deal number %d" % DEAL)
    table.covered.add("deal number")

    plans = [table.hand_with_entry_messages, table.hand_with_hints,
             table.hand_with_wrong_claim_about_and_solver, table.hand_left_by_next,
             table.hand_with_review]
    while True:
        solution = table.solve(table.values)
        if table.hand == 10:
            if solution is None:
                raise Failure("the tenth hand of deal %d has no solution" % DEAL)
            table.tenth_hand(solution)
            break
        if solution is None:
            table.claim_no_solution()
        else:
            plan = plans.pop(0) if plans else table.hand_typed
            if plan == table.hand_with_entry_messages:
                # Top Ten opened and closed in the middle of a hand, focus on a card.
                table.open_and_close("t", [r"^Top Ten Names dialog\.?$"],
                                     "Top Ten opened and closed in hand %d" % table.hand)
            if plan(solution):
                continue  # the plan dealt the next hand itself
        if table.hand in (1, 2):
            table.standing(table.shown_score)
        table.next_hand()
    if plans:
        raise Failure("deal %d left moments unplayed: %s" % (DEAL, [p.__name__ for p in plans]))

    # The end of the game: OK on the box, the name box, the name stored.
    start = orca.mark()
    orca.press("Return")
    heard = orca.expect_window([r"^Enter Your Name dialog\.?$"],
                               [r"^You have reached the top ten list, Please enter your name "
                                r"(read only )?text\.$"], start)
    table.note("OK on the end-of-game box: the name box", heard)
    orca.type(PLAYER)
    start = orca.mark()
    orca.press("Return")
    heard = orca.expect_all([table.back_on_table(), r"^Saved in the top ten, place 1$"],
                            start=start)
    table.note("the name stored", heard)
    table.where_am_i()
    table.covered.add("game over")

    # The windows as a player leaves them, focus back on the status line.
    table.open_and_close("t", [r"^Top Ten Names dialog\.?$"], "Top Ten after the game",
                         [("Down", [r"^2\.$"] + [r"^empty\.$"] * 3),
                          ("Up", [r"^1\.$", r"^%s\.$" % PLAYER, r"^\d\d-\w\w\w-\d\d\.$",
                                  r"^%d\.$" % table.total]),
                          ("Tab", [r"^OK (?:push )?button\.$"])])
    table.review_after_game()
    # The figures are read as the window opens: this game, and the one left by Deal number
    # (Orca 48 says them with the window's name, and twice). Tab from Close goes back to each
    # figure, then the chart, which says the game of the bar that the arrows choose.
    figures = r"Games finished: 1, and 1 left unfinished\. Best total: %d\. " % table.total
    statistics = ([r"^Statistics dialog", "^" + figures] if orca.version < 48 else
                  [r"^Statistics dialog " + figures])
    table.open_and_close("s", statistics, "Statistics after the game",
                         statistics_figures_again(table.total) +
                         [("Tab", [r"^Total of the last game\b"]),
                          ("Left", [r"^Game 1 of 1, .+: %d points" % table.total])])

    wanted = {"new", "deal number", "entry messages", "status bar", "wrong formula", "right",
              "standing", "hint", "solver", "no solution right", "no solution wrong",
              "next in play", "tenth hand ignores typing", "tenth hand by keyboard", "game over",
              "window t", "window r", "window s", "window about", "verdict first",
              "formula said", "key for no card"}
    if wanted - table.covered:
        raise Failure("moments not reached: %s" % sorted(wanted - table.covered))

    # The daily deal and practice, in the same game, then Exit.
    play_daily_and_practice(table, game)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("quorix")
    parser.add_argument("solver")
    parser.add_argument("--transcript", help="write the moments and what was said there")
    args = parser.parse_args()
    orca = OrcaDriver.from_environment()
    table = Quorix(orca, args.solver)
    status = run_checks(orca, "orca whole game", lambda: play(table, args.quorix))
    if args.transcript:
        with open(args.transcript, "w", encoding="utf-8") as out:
            for what, said in table.moments:
                out.write("%s: %s\n" % (what, said))
    return status



# ---- the daily deal and a practice hand, after the whole game

DAILY = re.compile(r"^Daily deal of (\d{4}-\d\d-\d\d)\. Hand 1: (\d+), (\d+), (\d+), (\d+)\.$")
PRACTICE_HAND = re.compile(r"^Practice hand: (\d+), (\d+), (\d+), (\d+)\.$")


def take_hand(table, heard, match, start, what):
    """The hand that `match` (of `heard`) told, with the focus on the first card."""
    table.values = [int(v) for v in match.groups()[-4:]]
    table.used = [False] * 4
    table.formula = ""
    table.in_play = True
    table.shown_score = 0
    focus = table.orca.expect(table.focus_pattern("card0"), start=start, echo=False)
    table.focus = "card0"
    table.orca.position = max(heard.index, focus.index) + 1
    table.note(what, table.orca.heard(start, table.orca.position))


def play_daily_and_practice(table, game):
    """Game/Daily deal played to its end, its result copied and its streak heard in Statistics;
    then a practice hand, its solutions' window, and Game/New leaving practice without a word;
    then Exit."""
    orca = table.orca
    table.hand, table.total = 0, 0
    start = table.menu("l")
    heard = orca.expect(DAILY.pattern, start=start, echo=False)
    match = DAILY.match(heard.text)
    day = match.group(1)
    table.hand = 1
    take_hand(table, heard, match, start, "Daily deal: its day and hand 1 said")
    while True:
        solution = table.solve(table.values)
        if table.hand == 10:
            if solution is None:
                table.claim_no_solution()
            else:
                table.tenth_hand(solution)
            break
        if solution is None:
            table.claim_no_solution()
        else:
            table.type_formula(solution)
        table.next_hand("Next in the daily deal")
    # Scored like any game: the end box, the name box, the top ten.
    start = orca.mark()
    orca.press("Return")
    orca.expect_window([r"^Enter Your Name dialog\.?$"],
                       [r"^You have reached the top ten list, Please enter your name "
                        r"(read only )?text\.$"], start)
    orca.type(PLAYER)
    start = orca.mark()
    orca.press("Return")
    heard = orca.expect_all([table.back_on_table(), r"^Saved in the top ten, place \d+$"],
                            start=start)
    table.note("the daily deal's total in the top ten", heard)

    # Copy result is said as it is copied, the hands in words, never a card or a formula.
    start = table.menu("c")
    heard = orca.expect(r"^Result copied: Quorix daily %s: %d\. Hands: \d+ solved"
                        % (day, table.total), start=start, echo=False)
    table.note("Copy result", [heard])

    # Statistics: today's result and a streak of one day.
    # Orca 48 says the figures with the window's name, in one utterance.
    daily = (r"Today's daily deal: %d points\. Daily streak: 1 day\. "
             r"Longest daily streak: 1 day\." % table.total)
    statistics = ([r"^Statistics dialog", daily] if orca.version < 48 else
                  [r"^Statistics dialog .*" + daily])
    table.open_and_close("s", statistics, "Statistics after the daily deal")

    # A practice hand of any difficulty: judged, never scored, its solutions listed after.
    table.orca.settle()
    table.orca.chord("Alt_L", "g")
    orca.expect(r"^New\.$", echo=False)
    orca.press("p")
    orca.expect(r"^Any difficulty\.$", echo=False)
    start = orca.mark()
    orca.press("a")
    heard = orca.expect(PRACTICE_HAND.pattern, start=start, echo=False)
    take_hand(table, heard, PRACTICE_HAND.match(heard.text), start, "Practice: the hand said")
    solution = table.solve(table.values)
    start = orca.mark()
    if solution is None:
        table.tab_to("No Solution")
        start = orca.mark()
        orca.press("space")
    else:
        # Typed key by key; what is said as it grows is the game's, as in any hand.
        for token in tokens(solution):
            if token in OPERATOR_KEYS:
                orca.press(OPERATOR_KEYS[token])
                continue
            value = int(token)
            keys = table.card_keys(value)
            card = next(i for i in range(4) if not table.used[i] and table.values[i] == value)
            table.used[card] = True
            for key in keys:
                orca.press(key)
    # Heard with the window that lists every solution: the verdict, and no score.
    # The verdict is in the summary read with the window's name; the table's own words for it
    # follow as the window's description, which a loaded Orca may pass over.
    heard = orca.expect_all([r"^Practice dialog Practice hand [\d ]+ \(any difficulty\): "
                             r"(solved with your formula|No Solution claimed, rightly)\. "
                             r"Distinct solutions: \d+\.$"],
                            start=start)
    if any("score" in u.text.lower() for u in heard):
        raise Failure("a practice hand was scored: %s" % [u.text for u in heard])
    table.note("Practice: the hand over, its solutions' window", heard)
    start = orca.mark()
    orca.press("Escape")
    heard = orca.expect_all([table.back_on_table()], start=start)
    table.note("Practice window closed", heard)

    # Game/New leaves practice at once: no question, a game's first hand.
    start = table.menu("n")
    table.hand = 0
    table.expect_deal(start, "new after practice")
    table.menu("x")
    if game.wait_exit() != 0:
        raise Failure("quorix ended badly: %s" % game.output()[-2000:])


if __name__ == "__main__":
    sys.exit(main())
