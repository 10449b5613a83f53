#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes Quorix's sound effects (assets/sounds/1002.wav .. 1008.wav) and its background music
(assets/quorix.abc, a standard MIDI file). Deterministic: the same run gives the same bytes.

Usage: tools/make_sounds.py [--out ASSETS_FOLDER]
"""

import argparse
import math
import os
import random
import struct

# ---------------------------------------------------------------------------------------------
# Wave images


def wav_bytes(samples, rate, bits):
    """A whole RIFF WAVE image of mono PCM; samples are floats in [-1, 1]."""
    if bits == 8:
        # 8-bit PCM is unsigned with 128 as silence.
        data = bytes(max(0, min(255, 128 + round(s * 127))) for s in samples)
    else:
        data = b"".join(struct.pack("<h", max(-32767, min(32767, round(s * 32767))))
                        for s in samples)
    block = bits // 8
    fmt = struct.pack("<HHIIHH", 1, 1, rate, rate * block, block, bits)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt
    body += b"data" + struct.pack("<I", len(data)) + data
    if len(data) % 2:
        body += b"\0"
    return b"RIFF" + struct.pack("<I", len(body)) + body


def envelope(t, length, attack, decay):
    """Raised-cosine attack (no click), exponential decay, and a short fade that reaches zero
    exactly at the note's end so nothing is cut off mid-wave."""
    if t < 0 or t >= length:
        return 0.0
    a = 0.5 - 0.5 * math.cos(math.pi * t / attack) if t < attack else 1.0
    fade = 0.03
    f = 0.5 - 0.5 * math.cos(math.pi * (length - t) / fade) if length - t < fade else 1.0
    return a * f * math.exp(-t / decay)


def bright(phase):
    """A bell-like tone: the fundamental with soft even and odd partials."""
    return (math.sin(phase) + 0.35 * math.sin(2 * phase) + 0.12 * math.sin(3 * phase)
            + 0.05 * math.sin(4 * phase))


def buzzy(phase):
    """A reedy, band-limited square: odd partials only, the sound of a wrong answer."""
    return sum(math.sin(k * phase) / k for k in (1, 3, 5, 7, 9))


def midi_hz(note):
    return 440.0 * 2 ** ((note - 69) / 12)


def render(rate, length, notes, timbre, vibrato=0.0):
    """Mixes notes (start s, duration s, midi note, gain, decay s, slide semitones) and scales
    the result to a peak of 0.8 so that nothing clips."""
    n = int(rate * length)
    out = [0.0] * n
    for start, dur, note, gain, decay, slide in notes:
        phase = 0.0
        first = int(start * rate)
        last = min(n, int((start + dur) * rate))
        for i in range(first, last):
            t = (i - first) / rate
            pitch = note + slide * (t / dur) + vibrato * math.sin(2 * math.pi * 5.5 * t)
            phase += 2 * math.pi * midi_hz(pitch) / rate
            out[i] += gain * envelope(t, dur, 0.008, decay) * timbre(phase)
    peak = max(abs(s) for s in out) or 1.0
    return [0.8 * s / peak for s in out]


def bad_sounds():
    rate = 11025
    # A falling two-note "uh-oh" in a minor third.
    s1002 = render(rate, 0.8, [(0.0, 0.3, 55, 1.0, 0.5, 0.0),
                               (0.32, 0.48, 52, 1.0, 0.45, -1.0)], buzzy)
    # Three sinking steps, the last one sagging further: a deflated trombone.
    s1003 = render(rate, 1.0, [(0.0, 0.25, 56, 1.0, 0.4, 0.0),
                               (0.27, 0.25, 55, 1.0, 0.4, 0.0),
                               (0.54, 0.46, 54, 1.0, 0.5, -2.0)], buzzy, vibrato=0.25)
    # A low tritone that droops: plainly not the right answer.
    s1004 = render(rate, 0.8, [(0.0, 0.8, 46, 1.0, 0.45, -3.0),
                               (0.0, 0.8, 52, 0.7, 0.45, -3.0)], buzzy)
    return {1002: (s1002, rate, 8), 1003: (s1003, rate, 8), 1004: (s1004, rate, 8)}


def good_sounds():
    rate = 11025
    # C major arpeggio up to the octave.
    c = [72, 76, 79, 84]
    s1006 = render(rate, 0.9, [(i * 0.09, 0.9 - i * 0.09, n, 1.0, 0.35, 0.0)
                               for i, n in enumerate(c)], bright)
    # A short fanfare: G C E G, then a ringing C major chord.
    fan = [(0.0, 0.14, 67), (0.14, 0.14, 72), (0.28, 0.14, 76), (0.42, 0.14, 79)]
    notes = [(s, d, n, 0.9, 0.3, 0.0) for s, d, n in fan]
    notes += [(0.56, 1.04, n, 0.8, 0.45, 0.0) for n in (72, 76, 79, 84)]
    s1007 = render(rate, 1.6, notes, bright)
    # F major rising sparkle, finishing high.
    f = [77, 81, 84, 89]
    s1008 = render(rate, 1.0, [(i * 0.11, 1.0 - i * 0.11, n, 1.0, 0.4, 0.0)
                               for i, n in enumerate(f)], bright)
    return {1006: (s1006, rate, 8), 1007: (s1007, rate, 8), 1008: (s1008, rate, 8)}


def click_sound():
    rate = 8000
    length = 0.2
    n = int(rate * length)
    noise = random.Random(1005)
    out = []
    for i in range(n):
        t = i / rate
        # A wood block: two inharmonic partials and a breath of noise, soft onset, quick fall.
        env = envelope(t, length, 0.0015, 0.06)
        tone = math.sin(2 * math.pi * 1250 * t) + 0.5 * math.sin(2 * math.pi * 2010 * t)
        hiss = 0.3 * (noise.random() * 2 - 1) * math.exp(-t / 0.01)
        out.append(env * (tone + hiss))
    peak = max(abs(s) for s in out)
    return {1005: ([0.7 * s / peak for s in out], rate, 16)}


# ---------------------------------------------------------------------------------------------
# Music

TICKS = 480  # per quarter note
BPM = 100


def vlq(value):
    """A MIDI variable-length quantity."""
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def track(events, end_tick):
    """A track chunk from (tick, order, bytes) events; the End of Track lies exactly on
    end_tick, the bar line, so the repeat comes in time."""
    events = sorted(events, key=lambda e: (e[0], e[1]))
    data = b""
    now = 0
    for tick, _, msg in events:
        data += vlq(tick - now) + msg
        now = tick
    data += vlq(end_tick - now) + b"\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(data)) + data


def notes_to_events(channel, notes):
    """(start beat, length in beats, note, velocity) to note-on/off events. Offs sort before
    ons at the same tick so repeated notes restart cleanly."""
    ev = []
    for start, length, note, vel in notes:
        on = round(start * TICKS)
        off = round((start + length) * TICKS) - 10  # a hair of air between notes
        ev.append((on, 1, bytes([0x90 | channel, note, vel])))
        ev.append((off, 0, bytes([0x80 | channel, note, 0])))
    return ev


def setup(channel, program, volume, reverb, pan):
    return [(0, -1, bytes([0xB0 | channel, 7, volume])),
            (0, -1, bytes([0xB0 | channel, 10, pan])),
            (0, -1, bytes([0xB0 | channel, 91, reverb])),
            (0, -1, bytes([0xC0 | channel, program]))]


# Note names in F major around the fourth octave.
N = {"G3": 55, "A3": 57, "Bb3": 58, "C4": 60, "D4": 62, "E4": 64, "F4": 65, "G4": 67,
     "A4": 69, "Bb4": 70, "C5": 72, "D5": 74, "E5": 76, "F5": 77, "G5": 79, "A5": 81,
     "Bb5": 82, "C6": 84}

# Chords: root (bass, octave 2) and the triad (pad and harp, octave 3-4).
CHORDS = {
    "F": (41, [53, 57, 60]), "Dm": (38, [50, 53, 57]), "Bb": (46, [50, 53, 58]),
    "C": (48, [52, 55, 60]), "Am": (45, [52, 57, 60]), "Gm": (43, [50, 55, 58]),
    "Gm7": (43, [50, 53, 58]), "C7": (48, [52, 58, 60]),
}

A_CHORDS = ["F", "Dm", "Bb", "C", "F", "Am", ["Bb", "C"], "C"]
A_TUNE = [
    [("A4", 1), ("C5", 1), ("F5", 1.5), ("E5", 0.5)],
    [("D5", 2), ("C5", 1), ("A4", 1)],
    [("Bb4", 1), ("D5", 1), ("F5", 1), ("D5", 1)],
    [("C5", 2), ("Bb4", 1), ("G4", 1)],
    [("A4", 1), ("C5", 1), ("F5", 1), ("G5", 1)],
    [("A5", 2), ("G5", 1), ("E5", 1)],
    [("F5", 1), ("D5", 1), ("Bb4", 1), ("D5", 1)],
    [("C5", 4)],
]
B_CHORDS = ["Bb", "C", "Am", "Dm", "Gm", "C", "F", "C"]
B_TUNE = [
    [("D5", 1.5), ("C5", 0.5), ("Bb4", 1), ("D5", 1)],
    [("E5", 1.5), ("D5", 0.5), ("C5", 1), ("E5", 1)],
    [("F5", 1), ("E5", 1), ("C5", 1), ("A4", 1)],
    [("D5", 3), ("F5", 1)],
    [("G5", 1.5), ("F5", 0.5), ("D5", 1), ("Bb4", 1)],
    [("C5", 1), ("E5", 1), ("G5", 1), ("Bb5", 1)],
    [("A5", 2), ("G5", 1), ("F5", 1)],
    [("E5", 2), ("G5", 2)],
]
# The last section turns to the dominant so the end leads straight back into the first bar.
A2_CHORDS = A_CHORDS[:6] + ["Gm7", "C7"]
A2_TUNE = A_TUNE[:6] + [[("Bb4", 1), ("D5", 1), ("F5", 1), ("E5", 1)],
                        [("C5", 2), ("Bb4", 1), ("G4", 1)]]


def music_bytes():
    chords = A_CHORDS + B_CHORDS + A2_CHORDS
    tune = A_TUNE + B_TUNE + A2_TUNE
    bars = len(chords)
    end = bars * 4 * TICKS

    melody, harp, pad, bass = [], [], [], []
    for bar, (chord, line) in enumerate(zip(chords, tune)):
        beat = bar * 4
        # Melody: a little louder on the strong beats, a soft swell into the held notes.
        t = beat
        for name, length in line:
            strong = (t - beat) in (0, 2)
            melody.append((t, length, N[name], 84 if strong else 74))
            t += length
        halves = chord if isinstance(chord, list) else [chord, chord]
        for half, name in enumerate(halves):
            root, triad = CHORDS[name]
            start = beat + 2 * half
            # Harp: broken chord in eighths, up and back down.
            pattern = [triad[0], triad[1], triad[2], triad[0] + 12]
            for i, note in enumerate(pattern):
                harp.append((start + 0.5 * i, 0.5, note, 58 if i == 0 else 48))
            # Bass: root, then fifth on the second beat of the half bar.
            bass.append((start, 1, root, 78))
            bass.append((start + 1, 1, root + 7, 62))
        # Strings: the bar's first chord held softly under everything.
        first = chord[0] if isinstance(chord, list) else chord
        for note in CHORDS[first][1]:
            pad.append((beat, 4, note + 12, 40))

    tempo = 60_000_000 // BPM
    conductor = [(0, -2, b"\xff\x51\x03" + struct.pack(">I", tempo)[1:]),
                 (0, -2, b"\xff\x58\x04\x04\x02\x18\x08")]
    tracks = [
        track(conductor, end),
        track(setup(0, 73, 92, 50, 64) + notes_to_events(0, melody), end),  # flute
        track(setup(1, 46, 78, 40, 44) + notes_to_events(1, harp), end),  # harp
        track(setup(2, 48, 62, 60, 84) + notes_to_events(2, pad), end),  # strings
        track(setup(3, 32, 90, 20, 64) + notes_to_events(3, bass), end),  # acoustic bass
    ]
    header = b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), TICKS)
    return header + b"".join(tracks), bars * 4 * 60 / BPM


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "assets"))
    args = parser.parse_args()
    sounds = os.path.join(args.out, "sounds")
    os.makedirs(sounds, exist_ok=True)
    effects = {}
    effects.update(bad_sounds())
    effects.update(click_sound())
    effects.update(good_sounds())
    for rid, (samples, rate, bits) in sorted(effects.items()):
        with open(os.path.join(sounds, f"{rid}.wav"), "wb") as f:
            f.write(wav_bytes(samples, rate, bits))
        print(f"{rid}.wav: {bits}-bit mono {rate} Hz, {len(samples) / rate:.2f} s")
    music, seconds = music_bytes()
    with open(os.path.join(args.out, "quorix.abc"), "wb") as f:
        f.write(music)
    print(f"quorix.abc: standard MIDI file, {seconds:.1f} s")


if __name__ == "__main__":
    main()
