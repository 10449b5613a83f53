# SPDX-License-Identifier: GPL-3.0-or-later
"""Drives a program under Orca from the keyboard and listens to what Orca says.

Used by the scripts that orca_session.sh runs (import it with its folder on sys.path):

    orca = OrcaDriver.from_environment()
    game = orca.start([path_to_quorix])
    orca.expect(r"^Quorix frame")          # waits until Orca has said it
    orca.settle()                          # until Orca keeps up with the keyboard again
    orca.press_expect("Tab", r"^Next push button")
    orca.chord("Alt_L", "g")               # Alt+G, Alt held down as a player holds it
    orca.expect(r"^New\\.$")
    game.quit_by_keys("x")                 # Exit, in the open Game menu

What a player hears is Orca's "SPEECH OUTPUT:" lines in its debug file. The words Orca adds
itself differ between its versions, and patterns allow for both: "push button" (Orca 43) is
"button" (Orca 48), "statusbar" is "status bar", a window's role may go without its full stop
or, when the window comes back, be left out. Where Orca 48 presents a thing otherwise (a table
that takes the focus is read by its current row), a test asks `orca.version`. Every wait is bounded
and ends as soon as the speech has come; a wait that runs out fails with a `Failure` naming
what was expected and what was heard instead. Nothing here sleeps to let time pass.
"""

import os
import re
import subprocess
import time

DEFAULT_TIMEOUT = 15.0
# How often, and how long each time, a window's focused control is read again (expect_window).
LOOK_AGAIN_TRIES = 3
LOOK_AGAIN_TIMEOUT = 5.0


def installed_orca_version():
    """The major version of the Orca that orca_session.sh starts (43 on Debian 12, 48 on
    Debian 13)."""
    from orca import orca_platform  # constants only: nothing of Orca starts
    return int(orca_platform.version.split(".")[0])
POLL_SECONDS = 0.02

# One utterance: "12:14:24.241151 - SPEECH OUTPUT: 'Quorix frame.'{'established': False}".
# After the closing quote may come " voice=uppercase" and the voice's settings, {...} or [{...}].
_SPEECH = re.compile(
    r"^(\d\d):(\d\d):(\d\d\.\d+) - SPEECH OUTPUT: '(.*)'(?: voice=(\w+))? ?(\[?\{.*\}\]?)?$")
_SPEECH_START = " - SPEECH OUTPUT: '"
# Orca 48 writes this just before the utterance of a key's echo (Orca 43 ends the echo in a
# blank instead); nothing else of its comes between them but a line or two.
_KEY_EVENT_PRESENTED = " - DEFAULT: Presenting keyboard event"
_KEY_ECHO_WITHIN_LINES = 4
# Orca indents the continuation lines of one debug entry by 18 blanks.
_CONTINUATION = " " * 18


class Failure(Exception):
    """A check failed; the message says what was expected and what happened."""


class Utterance:
    """One thing Orca said: its text without the blanks around it (`raw` keeps them), when
    (seconds since midnight, Orca's clock), the voice if not the default one, and its place in
    the run (0 for the first)."""

    def __init__(self, index, seconds, raw, voice):
        self.index = index
        self.seconds = seconds
        self.raw = raw
        # Key echo ends in a blank; a repeated announcement may end in a no-break space.
        self.text = raw.strip()
        self.voice = voice
        self.spoken_as_key = False

    @property
    def key_echo(self):
        """Whether this is Orca echoing a key ("plus ", "left shift "): Orca 43 ends those with
        a blank, and nothing a program has it say; Orca 48 notes that it presents a key just
        before."""
        return self.raw.endswith(" ") or self.spoken_as_key

    def __repr__(self):
        voice = " (%s)" % self.voice if self.voice else ""
        return "%d %.3f %r%s" % (self.index, self.seconds, self.text, voice)


class SpeechLog:
    """What Orca has said so far, read from its debug file as it grows."""

    def __init__(self, path):
        self.path = path
        self.utterances = []
        self._offset = 0
        self._partial = ""
        self._pending = None  # an utterance whose text goes on over more lines
        self._echo_lines = 0  # lines left in which the next utterance is a key's echo

    def _add(self, match):
        hours, minutes, seconds, text, voice = match.group(1, 2, 3, 4, 5)
        when = int(hours) * 3600 + int(minutes) * 60 + float(seconds)
        utterance = Utterance(len(self.utterances), when, text, voice)
        utterance.spoken_as_key = self._echo_lines > 0
        self._echo_lines = 0
        self.utterances.append(utterance)

    def _take_line(self, line):
        if self._pending is not None:
            if line.startswith(_CONTINUATION):
                self._pending += "\n" + line[len(_CONTINUATION):]
                match = _SPEECH.match(self._pending)
                if match:
                    self._add(match)
                    self._pending = None
                return
            self._pending = None
        if _KEY_EVENT_PRESENTED in line:
            self._echo_lines = _KEY_ECHO_WITHIN_LINES + 1
            return
        if _SPEECH_START not in line:
            self._echo_lines = max(self._echo_lines - 1, 0)
        if _SPEECH_START in line:
            match = _SPEECH.match(line)
            if match:
                self._add(match)
            else:
                self._pending = line

    def read(self):
        """Takes in what Orca has written since the last call; returns the new utterances."""
        before = len(self.utterances)
        try:
            with open(self.path, "rb") as debug_file:
                debug_file.seek(self._offset)
                data = debug_file.read()
        except FileNotFoundError:
            return []
        self._offset += len(data)
        text = self._partial + data.decode("utf-8", errors="replace")
        lines = text.split("\n")
        self._partial = lines.pop()  # a line Orca has not finished writing
        for line in lines:
            self._take_line(line)
        return self.utterances[before:]


class Program:
    """A program started under Orca, with its output kept in a log file."""

    def __init__(self, driver, argv, log_path, env):
        self.driver = driver
        self.argv = argv
        self.log_path = log_path
        self._log = open(log_path, "wb")
        self.process = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=self._log,
                                        stderr=subprocess.STDOUT, env=env)

    def output(self):
        """What the program has printed so far."""
        with open(self.log_path, "rb") as log:
            return log.read().decode("utf-8", errors="replace")

    def running(self):
        """Whether the program still runs."""
        return self.process.poll() is None

    def wait_exit(self, timeout=DEFAULT_TIMEOUT):
        """Waits until the program ends; returns its exit status."""
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure("%s did not end within %.0f s" % (self.argv[0], timeout)) from None

    def quit_by_keys(self, *keys, timeout=DEFAULT_TIMEOUT):
        """Presses `keys` one after the other (a menu's exit command, say), then waits until the
        program has ended, and fails unless it ended well."""
        for key in keys:
            # The window may be gone before the last key comes up.
            self.driver.press(key, check=False)
        status = self.wait_exit(timeout)
        if status != 0:
            raise Failure("%s ended with status %d: %s" % (self.argv[0], status,
                                                           self.output()[-2000:]))

    def stop(self):
        """Ends the program if it still runs.

        Orca ignores a window that becomes active right after a key that Orca itself used up
        (Where Am I, say), taking it for a side effect of its key grab, and with no window left
        it echoes no key; so while this program's window is still there, a key that Orca leaves
        alone goes last (see OrcaDriver.settle), and the next program's window is heard."""
        if self.running() and self.driver.pressed_keys:
            try:
                self.driver.settle(timeout=5)
            except Failure:
                pass
        if self.running():
            self.process.terminate()
            try:
                self.process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self._log.close()


class OrcaDriver:
    """Keys in through xdotool, speech out of Orca's debug file."""

    def __init__(self, debug_file, orca_pid=None, work_dir=None):
        self.speech = SpeechLog(debug_file)
        self.orca_pid = orca_pid
        self.work_dir = work_dir or os.path.dirname(debug_file)
        self.position = 0  # the first utterance a wait may still match
        self.programs = []
        self.pressed_keys = False
        self.version = installed_orca_version()
        self.speech.read()

    @classmethod
    def from_environment(cls):
        """The Orca that orca_session.sh started for this run."""
        debug_file = os.environ.get("QUORIX_ORCA_DEBUG_FILE")
        if not debug_file:
            raise Failure("QUORIX_ORCA_DEBUG_FILE is not set: run this through orca_session.sh")
        pid = os.environ.get("QUORIX_ORCA_PID")
        return cls(debug_file, int(pid) if pid else None)

    # ---- programs

    def start(self, argv, env=None, name=None):
        """Starts `argv` with accessibility on (the session's environment plus `env`)."""
        full_env = dict(os.environ)
        full_env.update(env or {})
        name = name or os.path.basename(argv[0])
        log_path = os.path.join(self.work_dir, "%s-%d.log" % (name, len(self.programs)))
        program = Program(self, argv, log_path, full_env)
        self.programs.append(program)
        return program

    def stop_all(self):
        """Ends every program this driver started that still runs."""
        for program in self.programs:
            program.stop()

    # ---- keys

    def press(self, *keys, check=True):
        """Sends each key chord ("Tab", "alt+g", "Insert+KP_Enter") as a press and release to
        the window that has the keyboard, one after the other."""
        self.pressed_keys = True
        result = subprocess.run(["xdotool", "key"] + list(keys), stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        if check and result.returncode != 0:
            raise Failure("xdotool key %s failed: %s" % (" ".join(keys),
                                                         result.stdout.decode(errors="replace")))

    def chord(self, modifier, key, echo=None, timeout=DEFAULT_TIMEOUT):
        """Presses `key` while `modifier` ("Alt_L", "Control_L") is held, as a player does:
        the modifier goes down, Orca echoes it (`echo`, a pattern; "left alt" for Alt_L), and
        only then comes the key. Sent in one burst instead, the chord can overtake its own
        modifier (see settle)."""
        if echo is None:
            name = modifier.lower().replace("_l", "").replace("_r", "")
            echo = r"^(left |right )?%s$" % re.escape(name)
        self.mark()
        self._xdotool("keydown", modifier)
        try:
            self.expect(echo, timeout)
            self._xdotool("key", key)
        finally:
            self._xdotool("keyup", modifier)

    def _xdotool(self, command, *keys):
        self.pressed_keys = True
        result = subprocess.run(["xdotool", command] + list(keys), stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        if result.returncode != 0:
            raise Failure("xdotool %s %s failed: %s" % (command, " ".join(keys),
                                                        result.stdout.decode(errors="replace")))

    def settle(self, timeout=DEFAULT_TIMEOUT):
        """Waits until Orca is keeping up with the keyboard again: presses the left Shift key,
        which no program here reacts to, and waits for Orca to echo it. Right after a window
        appears Orca is busy presenting it and answers key events late; Qt holds every key but
        shortcuts until Orca has answered, so keys pressed then can reach the program out of
        order (an Alt+letter menu then closes at once)."""
        self.press_expect("Shift_L", r"^(left )?shift$", timeout)

    def type(self, text):
        """Types `text` as a player would, key by key."""
        subprocess.run(["xdotool", "type", "--delay", "30", text], stdin=subprocess.DEVNULL,
                       check=True)

    # ---- speech

    def mark(self):
        """The position after everything heard so far: later waits match only what comes
        after it."""
        self.speech.read()
        self.position = len(self.speech.utterances)
        return self.position

    def heard(self, start=0, end=None):
        """The utterances from index `start` up to (not including) `end`."""
        self.speech.read()
        return self.speech.utterances[start:end]

    def _orca_alive(self):
        if self.orca_pid is None:
            return True
        try:
            os.kill(self.orca_pid, 0)
        except ProcessLookupError:
            return False
        # A dead child that nobody has reaped yet still answers; look at its state.
        try:
            with open("/proc/%d/stat" % self.orca_pid) as stat:
                return stat.read().split(") ", 1)[1][0] != "Z"
        except OSError:
            return False

    def wait_for(self, predicate, what, timeout=DEFAULT_TIMEOUT, start=None, echo=True):
        """Waits until an utterance at or after `start` (the current position when None)
        satisfies `predicate`; returns it and moves the position past it. With `echo` false,
        Orca's echo of the keys pressed is passed over: a typed "8" is not the program saying
        "8"."""
        start = self.position if start is None else start
        deadline = time.monotonic() + timeout
        while True:
            self.speech.read()
            for utterance in self.speech.utterances[start:]:
                if not echo and utterance.key_echo:
                    continue
                if predicate(utterance.text):
                    self.position = utterance.index + 1
                    return utterance
            if time.monotonic() >= deadline:
                break
            if not self._orca_alive():
                raise Failure("Orca died while waiting for %s; heard: %s"
                              % (what, self._describe(start)))
            time.sleep(POLL_SECONDS)
        raise Failure("did not hear %s within %.1f s; heard instead: %s"
                      % (what, timeout, self._describe(start)))

    def expect(self, pattern, timeout=DEFAULT_TIMEOUT, start=None, echo=True):
        """Waits until Orca says something matching the regular expression `pattern`
        (searched, so anchor it with ^ and $ to match a whole utterance); with `echo` false,
        only what the program has it say counts, not the echo of a key."""
        regex = re.compile(pattern)
        return self.wait_for(lambda text: regex.search(text) is not None,
                             "speech matching %r" % pattern, timeout, start, echo)

    def expect_all(self, patterns, timeout=DEFAULT_TIMEOUT, start=None, echo=False):
        """Waits until Orca has said something matching each of `patterns`, in any order, after
        `start` (the current position when None), each by an utterance of its own; returns the
        utterances in the order of `patterns` and moves the position past the last of them.
        Key echoes count only with `echo` true."""
        start = self.position if start is None else start
        regexes = [re.compile(pattern) for pattern in patterns]
        found = [None] * len(regexes)
        deadline = time.monotonic() + timeout
        while True:
            self.speech.read()
            taken = set(u.index for u in found if u is not None)
            for i, regex in enumerate(regexes):
                if found[i] is not None:
                    continue
                for utterance in self.speech.utterances[start:]:
                    if utterance.index in taken or (not echo and utterance.key_echo):
                        continue
                    if regex.search(utterance.text):
                        found[i] = utterance
                        taken.add(utterance.index)
                        break
            if all(u is not None for u in found):
                self.position = max(u.index for u in found) + 1
                return found
            if time.monotonic() >= deadline:
                break
            if not self._orca_alive():
                raise Failure("Orca died while waiting for %s; heard: %s"
                              % (patterns, self._describe(start)))
            time.sleep(POLL_SECONDS)
        missing = [patterns[i] for i, u in enumerate(found) if u is None]
        raise Failure("did not hear %s within %.1f s; heard instead: %s"
                      % (" and ".join(repr(p) for p in missing), timeout, self._describe(start)))

    def expect_window(self, window, focused, start, look_again=None,
                      beside=r"^OK (?:push )?button\.$", timeout=DEFAULT_TIMEOUT):
        """Waits until Orca has presented a window that a key opened or brought back: what it
        says of the window (the patterns `window`), and of the control that has the focus in
        it (`focused`), each after `start`; returns the utterances in that order.

        Orca 48 may skip the control: it hears keys beside the program, not before it, so it
        can echo the key that opened the window after it has presented the window, and then it
        makes the focused control its own without a word; the control's focus event finds it
        there and says nothing. A player then has the control read again; so does this, once
        Orca keeps up with the keyboard: by Tab, to the control that Orca reads as `beside`,
        and once that has been heard, Shift+Tab (sooner, Orca 48 drops the first focus change
        for the second); or by `look_again`, a function. Not by Where Am I: Orca 48 lets the
        keypad's Enter through to the program as well, which presses the box's default button
        (or plays a card). Events of the window's opening that Orca has yet to handle can take
        the control silently again (a caret moved in it, say), so this is tried a few times."""
        self.expect_all(window, timeout, start=start)
        if self.version >= 48 and focused:
            for _ in range(LOOK_AGAIN_TRIES):
                self.settle(timeout)
                if self._heard_all(window + focused, start):
                    break
                if look_again is None:
                    self.press_expect("Tab", beside, timeout, echo=False)
                    self.press("shift+Tab")
                else:
                    look_again()
                if self._hear_all(window + focused, start, LOOK_AGAIN_TIMEOUT):
                    break
        return self.expect_all(window + focused, timeout, start=start)

    def _hear_all(self, patterns, start, timeout):
        """Whether each of `patterns` is heard after `start` within `timeout` seconds."""
        deadline = time.monotonic() + timeout
        while not self._heard_all(patterns, start):
            if time.monotonic() >= deadline:
                return False
            time.sleep(POLL_SECONDS)
        return True

    def _heard_all(self, patterns, start):
        """Whether each of `patterns` matches an utterance of its own after `start`, key echoes
        left out (as expect_all takes them)."""
        self.speech.read()
        taken = set()
        for pattern in patterns:
            regex = re.compile(pattern)
            match = next((u for u in self.speech.utterances[start:]
                          if u.index not in taken and not u.key_echo and regex.search(u.text)),
                         None)
            if match is None:
                return False
            taken.add(match.index)
        return True

    def press_expect(self, keys, pattern, timeout=DEFAULT_TIMEOUT, echo=True):
        """Presses `keys` (one chord or a list of them) and waits for speech matching
        `pattern` that comes after the press (not a key's echo, with `echo` false)."""
        self.mark()
        self.press(*([keys] if isinstance(keys, str) else keys))
        return self.expect(pattern, timeout, echo=echo)

    def count(self, pattern, start, end=None):
        """How many utterances from index `start` up to `end` match `pattern`."""
        regex = re.compile(pattern)
        return sum(1 for u in self.heard(start, end) if regex.search(u.text))

    def _describe(self, start):
        utterances = self.speech.utterances[start:]
        if not utterances:
            return "nothing"
        return "; ".join(repr(u.text) for u in utterances[-25:])

    def transcript(self):
        """Everything heard in this run, one utterance a line."""
        self.speech.read()
        return "\n".join("%12.3f  %s" % (u.seconds, u.text) for u in self.speech.utterances)


def run_checks(orca, name, checks):
    """Runs `checks()`, prints whether `name` passed and then everything Orca said, and stops
    every program of the session whatever happened; the exit status of the test."""
    try:
        checks()
    except Failure as failure:
        print("FAIL: %s" % failure)
        return 1
    else:
        print("%s: PASS" % name)
        return 0
    finally:
        orca.stop_all()
        print("---- what Orca said\n" + orca.transcript())
