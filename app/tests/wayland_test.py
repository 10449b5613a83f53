#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The game on a Wayland desktop: a private headless sway, the game as its native client, a
whole game played from the keyboard through wtype, and the table shot by grim at output scale 2.

    wayland_test.py PATH-TO-QUORIX PATH-TO-QUORIX-SOLVE PATH-TO-QUORIX-WAYLAND-HELPER

What it checks, in order:
- Which window system the game takes by itself (QT_QPA_PLATFORM unset, whatever the caller
  exported): with only an X server (XDG_SESSION_TYPE=x11, DISPLAY) it is an X11 client, its
  window on Xvfb; in a Wayland session that also has an X server, as one with XWayland has,
  its window is an xdg_shell toplevel of sway (which runs without XWayland) and none is on Xvfb.
- A whole game of a known deal from the keyboard: Top Ten, Game Review and Statistics opened from
  the Game menu in the first three hands and closed with Escape, and after each the table takes
  the keys again: the hand is played by typing right after the window closes. The hands are
  typed from quorix-solve's formulas, a hand without one claimed with Alt+N and Space, the
  tenth shown by the Solver (Alt+S); the end-of-game box is answered with Enter and the name
  box with a name and Enter. The record the game writes must tell each hand exactly as typed
  (solved with that formula, claimed rightly, shown by the Solver) and the top ten the name.
  Then the three windows again, and Game/Exit, which ends the game with status 0.
- At output scale 2 the cards are drawn from the pictures for pixel ratio 2, pixel for pixel;
  the same comparison must reject the shot shrunk to scale 1 and enlarged again, smoothed or not,
  as a compositor shows a window drawn at ratio 1.

sway refuses to run as root: as root, sway, the game and the tools run as `nobody` with a
runtime folder and a home of their own. A missing sway, swaymsg, wtype, grim or Qt's Wayland
plugin skips the test (exit 77) unless QUORIX_WAYLAND_REQUIRED=1, where it fails. Every wait
polls with a deadline; no check depends on how fast anything is.
"""

import json
import os
import pwd
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

DEAL = 4
PLAYER = "Wayland Tester"
MAIN_TITLE = "Quorix"
MAIN_WIDTH = 511  # logical pixels, at 100 % table size
TABLE_HEIGHT = 247  # the window below its menu bar
TIMEOUT = 20.0
# wtype makes a virtual keyboard for each call; the game takes keys from it only once it has
# had the keyboard's layout, which takes up to a second.
KEYBOARD_READY_MS = "1000"
KEY_GAP_MS = "20"
WAYLAND_PLUGIN = "libqwayland-generic.so"


class Failure(Exception):
    """A check failed; the message says what was expected and what happened."""


def skip_or_fail(reason):
    if os.environ.get("QUORIX_WAYLAND_REQUIRED") == "1":
        print("FAIL: %s (QUORIX_WAYLAND_REQUIRED=1)" % reason, file=sys.stderr)
        sys.exit(1)
    print("SKIP: %s" % reason)
    sys.exit(77)


def wait_until(what, condition, timeout=TIMEOUT):
    """Polls `condition` until it returns something true, and returns that; fails naming
    `what` when the deadline passes."""
    deadline = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failure("timed out waiting for %s" % what)
        time.sleep(0.1)


def qt_wayland_plugin(quorix):
    """The Qt Wayland platform plugin beside the Qt the game links, or None."""
    libs = subprocess.run(["ldd", quorix], stdout=subprocess.PIPE, text=True).stdout
    match = re.search(r"=> (\S*/)libQt6Gui\.so", libs)
    if not match:
        return None
    plugin = os.path.join(match.group(1), "qt6", "plugins", "platforms", WAYLAND_PLUGIN)
    return plugin if os.path.exists(plugin) else None


def tokens(formula):
    """The tokens of a formula in the game's notation: card values, operators, brackets."""
    return re.findall(r"10|[1-9]|[-+x%()]", formula)


KEY_NAMES = {"+": "plus", "-": "minus", "x": "x", "%": "percent", "(": "parenleft",
             ")": "parenright"}


def formula_keys(formula, values):
    """The keys that type `formula` on a table of `values`, as wtype arguments: "a" for an ace,
    "1" "0" for a ten while an ace is left ("1" alone then waits for the "0"), else the first
    digit of the value; the operators and brackets by their key names."""
    left = list(values)
    keys = []
    for token in tokens(formula):
        if token in KEY_NAMES:
            keys += ["-k", KEY_NAMES[token]]
            continue
        value = int(token)
        if value == 1:
            typed = ["a"]
        elif value == 10 and 1 in left:
            typed = ["1", "0"]
        else:
            typed = [token[0]]
        left.remove(value)
        for key in typed:
            keys += ["-k", key]
    return keys


def alt(letter):
    return ["-M", "alt", "-k", letter, "-m", "alt"]


class Session:
    """Xvfb, sway and the programs run inside them, as the unprivileged player."""

    def __init__(self, work):
        self.work = work
        self.processes = []
        self.runtime = os.path.join(work, "runtime")
        self.home = os.path.join(work, "home")
        self.user = None
        if os.geteuid() == 0:
            self.user = pwd.getpwnam("nobody")
        os.chmod(work, 0o755)
        for folder in (self.runtime, self.home):
            os.mkdir(folder, 0o700)
            self.own(folder)
        # Where the player's tools write their pictures.
        self.shots = self.folder("shots")
        self.wayland_display = None
        self.sway_socket = None
        self.x_display = None

    def own(self, path):
        if self.user:
            os.chown(path, self.user.pw_uid, self.user.pw_gid)

    def folder(self, name):
        path = os.path.join(self.work, name)
        os.mkdir(path, 0o755)
        self.own(path)
        return path

    def game_for_player(self, quorix):
        """The game where the player can run it: a build below a folder only root may enter
        (root's home, say) is copied with what the program looks for beside itself."""
        if not self.user:
            return quorix
        folder = self.folder("game")
        beside = os.path.dirname(os.path.abspath(quorix))
        for name in (os.path.basename(quorix), "libquorix_audio.so", "quorix.abc",
                     "quorix.flac", "readme.txt"):
            if os.path.exists(os.path.join(beside, name)):
                shutil.copy2(os.path.join(beside, name), folder)
        return os.path.join(folder, os.path.basename(quorix))

    def command(self, argv, **env):
        """`argv` as the player, in an environment of only `env`, the runtime folder and home."""
        full = {"PATH": "/usr/local/bin:/usr/bin:/bin", "HOME": self.home,
                "XDG_RUNTIME_DIR": self.runtime, "LANG": "C.UTF-8"}
        if self.sway_socket:
            full["SWAYSOCK"] = self.sway_socket
        # A sanitizer build keeps the options its tests run with (no leak check for the toolkit).
        for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"):
            if name in os.environ:
                full[name] = os.environ[name]
        full.update(env)
        prefix = []
        if self.user:
            prefix = ["setpriv", "--reuid=%d" % self.user.pw_uid,
                      "--regid=%d" % self.user.pw_gid, "--clear-groups"]
        return prefix + ["env", "-i"] + ["%s=%s" % item for item in sorted(full.items())] + argv

    def start(self, argv, log, **env):
        out = open(os.path.join(self.work, log), "wb")
        process = subprocess.Popen(self.command(argv, **env), stdin=subprocess.DEVNULL,
                                   stdout=out, stderr=subprocess.STDOUT)
        out.close()
        self.processes.append(process)
        return process

    def run(self, argv, **env):
        result = subprocess.run(self.command(argv, **env), stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
        return result

    def log(self, name, tail=2000):
        try:
            with open(os.path.join(self.work, name), errors="replace") as text:
                return text.read()[-tail:]
        except OSError:
            return ""

    def stop_all(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()

    # ---- the X server

    def start_xvfb(self):
        read, write = os.pipe()
        out = open(os.path.join(self.work, "xvfb.log"), "wb")
        process = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0",
                                    "1024x768x24", "-nolisten", "tcp", "-ac"],
                                   pass_fds=[write], stdin=subprocess.DEVNULL, stdout=out,
                                   stderr=subprocess.STDOUT)
        out.close()
        os.close(write)
        self.processes.append(process)
        number = b""
        with os.fdopen(read, "rb") as pipe:
            number = pipe.readline().strip()
        if not number:
            raise Failure("Xvfb did not start: %s" % self.log("xvfb.log"))
        self.x_display = ":" + number.decode()

    def x_windows(self, title):
        """The visible X windows named `title` on the Xvfb."""
        result = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % title],
                                env=dict(os.environ, DISPLAY=self.x_display),
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        return result.stdout.split()

    # ---- the compositor

    def start_sway(self):
        config = os.path.join(self.work, "sway.config")
        with open(config, "w") as out:
            # No XWayland: an X11 client could not show here at all. No borders, so that a
            # window's rectangle is its content.
            out.write("output HEADLESS-1 mode 1600x1200 position 0 0 scale 1\n"
                      "xwayland disable\n"
                      "default_border none\n"
                      "default_floating_border none\n"
                      "focus_follows_mouse no\n")
        os.chmod(config, 0o644)
        self.sway = self.start(["sway", "--config", config], "sway.log",
                               WLR_BACKENDS="headless", WLR_LIBINPUT_NO_DEVICES="1",
                               WLR_RENDERER="pixman")

        def sockets():
            if self.sway.poll() is not None:
                raise Failure("sway ended at once: %s" % self.log("sway.log"))
            names = os.listdir(self.runtime)
            display = [n for n in names if re.fullmatch(r"wayland-\d+", n)]
            ipc = [n for n in names if n.startswith("sway-ipc.") and n.endswith(".sock")]
            return (display[0], os.path.join(self.runtime, ipc[0])) if display and ipc else None

        self.wayland_display, self.sway_socket = wait_until("sway's sockets", sockets)
        wait_until("sway to answer", lambda: self.run(["swaymsg", "-t", "get_version"])
                   .returncode == 0)

    def swaymsg(self, *args):
        result = self.run(["swaymsg"] + list(args))
        if result.returncode != 0:
            raise Failure("swaymsg %s: %s%s" % (" ".join(args), result.stdout.decode(),
                                                result.stderr.decode()))
        return result.stdout.decode()

    def views(self):
        """Every window sway shows: dicts with name, shell, focused, pid and rect (logical)."""
        found = []

        def walk(node):
            if node.get("type") in ("con", "floating_con") and node.get("pid"):
                rect, inner = node["rect"], node.get("window_rect", {})
                found.append({"name": node.get("name"), "shell": node.get("shell"),
                              "focused": node.get("focused"), "pid": node.get("pid"),
                              "x": rect["x"] + inner.get("x", 0),
                              "y": rect["y"] + inner.get("y", 0),
                              "width": inner.get("width") or rect["width"],
                              "height": inner.get("height") or rect["height"]})
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                walk(child)

        walk(json.loads(self.swaymsg("-t", "get_tree")))
        return found

    def type(self, keys):
        """One wtype call: a pause for the game to take the new keyboard, then `keys`."""
        result = self.run(["wtype", "-s", KEYBOARD_READY_MS, "-d", KEY_GAP_MS] + keys,
                          WAYLAND_DISPLAY=self.wayland_display)
        if result.returncode != 0:
            raise Failure("wtype %s: %s" % (" ".join(keys), result.stderr.decode()))


def describe(views):
    return ", ".join("%r (%s%s, %dx%d)" % (v["name"], v["shell"], ", focused" if v["focused"]
                                            else "", v["width"], v["height"]) for v in views) \
        or "no window"


class Game:
    """One run of the game on the session's Wayland display, told apart by its process."""

    def __init__(self, session, quorix, name, extra_args=(), **env):
        self.session = session
        self.name = name
        self.data = session.folder(name + "-data")
        self.config = session.folder(name + "-config")
        # Without sound: a sound effect holds the game for its length, as the game means it to,
        # and a test of the window system has no use for that.
        settings = os.path.join(session.folder(name + "-config/Quorix"), "Quorix.ini")
        with open(settings, "w") as out:
            out.write("[Settings]\nBackSong=Off\nSoundEffect=Off\n")
        session.own(settings)
        self.log = name + ".log"
        self.process = session.start([quorix] + list(extra_args), self.log,
                                     XDG_DATA_HOME=self.data, XDG_CONFIG_HOME=self.config,
                                     SDL_AUDIODRIVER="dummy", **env)

    def output(self):
        return self.session.log(self.log)

    def mine(self):
        if self.process.poll() is not None:
            raise Failure("%s ended with status %s: %s" % (self.name, self.process.returncode,
                                                           self.output()))
        return [v for v in self.session.views() if v["pid"] == self.process.pid]

    def is_main(self, view):
        return view["name"] == MAIN_TITLE and view["width"] == MAIN_WIDTH

    def focused(self, what, test, alone=False):
        """Waits until the focused window of the game is the one `test` accepts (and, if
        `alone`, no other window of the game is left open); returns it."""
        seen = []

        def check():
            views = self.mine()
            seen[:] = views
            focused = [v for v in views if v["focused"]]
            if alone and len(views) != 1:
                return None
            return focused[0] if focused and test(focused[0]) else None

        try:
            view = wait_until(what, check)
        except Failure:
            raise Failure("%s never came; the game shows %s" % (what, describe(seen)))
        if view["shell"] != "xdg_shell":
            raise Failure("%s is a %s window, not a native Wayland one" % (what, view["shell"]))
        return view

    def main_focused(self, after):
        return self.focused("the table with the keyboard focus after %s" % after, self.is_main,
                            alone=True)

    def titled(self, title):
        return self.focused("the window %r with the keyboard focus" % title,
                            lambda v: v["name"] == title)

    def open_and_close(self, letter, title, when):
        """Opens a window from the Game menu by Alt+G and its letter and closes it by Escape;
        the table must have the keyboard focus again."""
        self.session.type(alt("g") + ["-k", letter])
        self.titled(title)
        self.session.type(["-k", "Escape"])
        self.main_focused("%s closed %s" % (title, when))

    def wait_exit(self):
        try:
            status = self.process.wait(TIMEOUT)
        except subprocess.TimeoutExpired:
            raise Failure("%s did not end after Game/Exit" % self.name)
        if status != 0:
            raise Failure("%s ended with status %d: %s" % (self.name, status, self.output()))


# ---- the checks

def check_window_system(session, quorix):
    """X11 on an X session, Wayland on a Wayland session that also has an X server."""
    x_game = Game(session, quorix, "x11-session", DISPLAY=session.x_display,
                  XDG_SESSION_TYPE="x11")
    try:
        wait_until("the game's window on the X server", lambda: x_game.mine() == [] and
                   session.x_windows(MAIN_TITLE))
    except Failure:
        raise Failure("on an X11 session the game's window never came to the X server; sway "
                      "shows %s: %s" % (describe(session.views()), x_game.output()))
    print("X11 session: the game is an X11 client")
    x_game.process.terminate()
    x_game.process.wait(TIMEOUT)


def play_whole_game(session, quorix, solver, helper):
    hands = [[int(card) for card in line.split()] for line in
             subprocess.run([helper, "hands", str(DEAL)], check=True, stdout=subprocess.PIPE,
                            text=True).stdout.splitlines()]
    if len(hands) != 10:
        raise Failure("the helper gave %d hands for deal %d" % (len(hands), DEAL))
    values = [[card // 4 + 1 for card in hand] for hand in hands]

    game = Game(session, quorix, "wayland-session", ["--deal", str(DEAL)],
                WAYLAND_DISPLAY=session.wayland_display, XDG_SESSION_TYPE="wayland",
                DISPLAY=session.x_display)
    main = game.main_focused("the start")
    if session.x_windows(MAIN_TITLE):
        raise Failure("on a Wayland session the game put a window on the X server as well")
    print("Wayland session: the game is a native client (%s), %dx%d" %
          (main["shell"], main["width"], main["height"]))

    windows = {1: ("t", "Top Ten Names"), 2: ("r", "Game Review"), 3: ("s", "Statistics")}
    expected = []
    for hand in range(1, 11):
        if hand in windows:
            letter, title = windows[hand]
            game.open_and_close(letter, title, "in hand %d" % hand)
        if hand == 10:
            # Typing is ignored in the tenth hand; the Solver's key works in every hand.
            session.type(alt("s"))
            expected.append(("solverShown", None))
            break
        formula = subprocess.run([solver] + [str(v) for v in values[hand - 1]], check=True,
                                 stdout=subprocess.PIPE, text=True).stdout.strip()
        if formula == "No solution!":
            # Alt+N first moves the focus to No Solution; Space claims.
            keys = alt("n") + ["-k", "space"]
            expected.append(("noSolutionRight", None))
        else:
            formula = formula[:-len("=24")]
            keys = formula_keys(formula, values[hand - 1])
            # The record keeps the formula as the table shows it, with its value.
            expected.append(("solved", formula + " = 24"))
        # The hand over, the focus is on Next: Space deals the next hand.
        session.type(keys + ["-k", "space"])

    # The end of the game: a box with the last verdict, then the name box.
    game.focused("the end-of-game box", lambda v: not game.is_main(v))
    session.type(["-k", "Return"])
    game.titled("Enter Your Name")
    session.type([PLAYER] + ["-k", "Return"])
    game.main_focused("the name box")

    total = check_record(game, hands, expected)
    # Read from a copy in a folder of this test's own: the game keeps its files in a folder only
    # the player may use, and refuses, rightly, to read them in a folder of another owner.
    own = tempfile.mkdtemp(prefix="top-ten-", dir=session.work)
    shutil.copy(os.path.join(game.data, "quorix", "quorix.ini"), own)
    top_ten = subprocess.run([helper, "top-ten", os.path.join(own, "quorix.ini")],
                             check=True, stdout=subprocess.PIPE, text=True).stdout
    if top_ten != "%d\t%s\n" % (total, PLAYER):
        raise Failure("the top ten holds %r, want %s with %d" % (top_ten, PLAYER, total))
    print("ten hands played from the keyboard, the game recorded as typed")

    for letter, title in windows.values():
        game.open_and_close(letter, title, "after the game")
    session.type(alt("g") + ["-k", "x"])
    game.wait_exit()
    print("Top Ten, Game Review and Statistics opened and closed; Game/Exit ended the game")


def check_record(game, hands, expected):
    """The game's record of the game just finished: every hand as the keys played it."""
    path = os.path.join(game.data, "quorix", "record.jsonl")
    try:
        with open(path) as lines:
            games = [json.loads(line) for line in lines if line.strip()]
    except OSError as error:
        raise Failure("no record of the game: %s" % error)
    if len(games) != 1:
        raise Failure("the record holds %d games, want the one played" % len(games))
    record = games[0]
    if record.get("deal") != DEAL or not record.get("finished") or not record.get("chosen"):
        raise Failure("the record tells deal %s, finished %s, chosen %s" %
                      (record.get("deal"), record.get("finished"), record.get("chosen")))
    recorded = record.get("hands", [])
    if len(recorded) != 10:
        raise Failure("the record tells %d hands" % len(recorded))
    for number, (hand, (ending, formula)) in enumerate(zip(recorded, expected), 1):
        if hand.get("cards") != hands[number - 1]:
            raise Failure("hand %d: recorded cards %s, dealt %s" % (number, hand.get("cards"),
                                                                   hands[number - 1]))
        if hand.get("ending") != ending or (formula and hand.get("formula") != formula):
            raise Failure("hand %d was played by keys as %s %s, the game recorded %s %r: keys "
                          "went astray" % (number, ending, formula or "", hand.get("ending"),
                                           hand.get("formula")))
    if not isinstance(record.get("total"), int) or record["total"] <= 0:
        raise Failure("the game's total is %r; the hands typed should have scored" %
                      record.get("total"))
    return record["total"]


def check_scale_two(session, quorix, helper):
    """At output scale 2 the cards are the pictures for ratio 2, not ratio 1 enlarged."""
    session.swaymsg("output", "HEADLESS-1", "scale", "2")
    hand = subprocess.run([helper, "hands", str(DEAL)], check=True, stdout=subprocess.PIPE,
                          text=True).stdout.splitlines()[0].split()
    game = Game(session, quorix, "scale-two", ["--deal", str(DEAL)],
                WAYLAND_DISPLAY=session.wayland_display, XDG_SESSION_TYPE="wayland")
    main = game.main_focused("the start at scale 2")
    shot = os.path.join(session.shots, "scale-two.png")
    helper_runtime = os.path.join(session.work, "helper-runtime")
    os.mkdir(helper_runtime, 0o700)
    helper_env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=helper_runtime)
    # The table's top left in the shot's device pixels, below the menu bar.
    left = str(main["x"] * 2)
    top = str((main["y"] + main["height"] - TABLE_HEIGHT) * 2)

    def compare(path):
        return subprocess.run([helper, "sharp", path, left, top, "2"] + hand, env=helper_env,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)

    last = []

    def sharp():
        taken = session.run(["grim", "-o", "HEADLESS-1", shot],
                            WAYLAND_DISPLAY=session.wayland_display)
        if taken.returncode != 0:
            raise Failure("grim: %s" % taken.stderr.decode())
        result = compare(shot)
        if result.returncode not in (0, 1):
            raise Failure("the comparison failed: %s" % result.stdout)
        last[:] = [result.stdout]
        return result.returncode == 0

    try:
        wait_until("the cards drawn sharp at scale 2", sharp)
    except Failure:
        raise Failure("at output scale 2 the cards are not the pictures for ratio 2:\n%s" %
                      "".join(last))
    print("scale 2: the cards are drawn at device pixel ratio 2\n" + last[0].rstrip())
    # The same comparison must see through a window drawn at ratio 1 and enlarged.
    for how in ("smooth", "nearest"):
        blurred = os.path.join(session.work, "scale-two-%s.png" % how)
        subprocess.run([helper, "degrade", shot, "2", how, blurred], env=helper_env, check=True)
        result = compare(blurred)
        if result.returncode != 1:
            raise Failure("the shot drawn at ratio 1 and enlarged (%s) passed for sharp:\n%s" %
                          (how, result.stdout))
        print("drawn at ratio 1 and enlarged (%s), told apart:\n%s" % (how,
                                                                       result.stdout.rstrip()))
    session.type(alt("g") + ["-k", "x"])
    game.wait_exit()


def main():
    if len(sys.argv) != 4:
        print("usage: %s QUORIX QUORIX-SOLVE QUORIX-WAYLAND-HELPER" % sys.argv[0],
              file=sys.stderr)
        return 2
    quorix, solver, helper = sys.argv[1:]
    for tool in ("sway", "swaymsg", "wtype", "grim"):
        if not shutil.which(tool):
            skip_or_fail("%s is not installed (tools/install-deps.sh)" % tool)
    if not qt_wayland_plugin(quorix):
        skip_or_fail("Qt's Wayland platform plugin (qt6-wayland) is not installed")
    for tool in ("Xvfb", "xdotool", "setpriv"):
        if not shutil.which(tool):
            print("FAIL: %s is not installed (tools/install-deps.sh)" % tool, file=sys.stderr)
            return 1

    work = tempfile.mkdtemp(prefix="quorix-wayland-")
    session = Session(work)
    status = 0
    try:
        quorix = session.game_for_player(quorix)
        session.start_xvfb()
        session.start_sway()
        check_window_system(session, quorix)
        play_whole_game(session, quorix, solver, helper)
        check_scale_two(session, quorix, helper)
        print("PASS")
    except (Failure, subprocess.SubprocessError, OSError) as error:
        print("FAIL: %s" % error, file=sys.stderr)
        keep = os.environ.get("QUORIX_WAYLAND_KEEP")
        if keep and session.wayland_display:
            shot = os.path.join(session.shots, "failure.png")
            session.run(["grim", shot], WAYLAND_DISPLAY=session.wayland_display)
            if os.path.exists(shot):
                shutil.copy(shot, keep)
                print("the screen at the failure: %s" % keep, file=sys.stderr)
        sway_log = session.log("sway.log", 1500)
        if sway_log:
            print("--- sway's log ends:\n%s" % sway_log, file=sys.stderr)
        status = 1
    finally:
        session.stop_all()
        shutil.rmtree(work, ignore_errors=True)
    return status


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    sys.exit(main())
