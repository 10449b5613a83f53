#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws every picture of Quorix as SVG: the 40 card faces, 4 backs, the table and two icons.

Usage: tools/make_art.py [output-folder]   (default: assets/art beside this script's parent)

The output is deterministic (the felt's texture comes from a fixed-seed generator), so running
it again leaves the committed files unchanged unless the drawing code changed. Everything stays
inside the small SVG subset the toolkit's renderer draws: paths, basic shapes, linear and radial
gradients, opacity; no filters, patterns, clip paths, CSS or fonts (numerals are stroked paths).
"""

import math
import os
import random
import sys

CARD_W, CARD_H = 71, 96
RED = "#c8102e"
BLACK = "#1b1b1b"
SUITS = ["club", "diamond", "heart", "spade"]  # index % 4, in this order


def fmt(x):
    """Short, stable number text: the files diff cleanly when a drawing changes."""
    s = f"{x:.2f}".rstrip("0").rstrip(".")
    return "0" if s == "-0" else s


# ---- suit symbols, drawn in a 100 x 100 box centred on (50, 50)

SUIT_PATHS = {
    "heart": "M50,92 C38,80 4,56 4,30 C4,14 16,4 29,4 C39,4 46,10 50,19 "
    "C54,10 61,4 71,4 C84,4 96,14 96,30 C96,56 62,80 50,92 Z",
    "diamond": "M50,2 C60,20 72,36 88,50 C72,64 60,80 50,98 C40,80 28,64 12,50 "
    "C28,36 40,20 50,2 Z",
    "spade": "M50,2 C60,20 96,38 96,62 C96,77 85,86 73,86 C64,86 57,81 54,74 "
    "C55,86 59,94 68,98 L32,98 C41,94 45,86 46,74 C43,81 36,86 27,86 "
    "C15,86 4,77 4,62 C4,38 40,20 50,2 Z",
    # Three lobes and a stem, as separate shapes: one outline would need its windings matched.
    "club": [
        "M50,27 m-20,0 a20,20 0 1 0 40,0 a20,20 0 1 0 -40,0 Z",
        "M26,56 m-20,0 a20,20 0 1 0 40,0 a20,20 0 1 0 -40,0 Z",
        "M74,56 m-20,0 a20,20 0 1 0 40,0 a20,20 0 1 0 -40,0 Z",
        "M50,48 m-13,0 a13,13 0 1 0 26,0 a13,13 0 1 0 -26,0 Z",
        "M47,50 C47,74 43,88 32,98 L68,98 C57,88 53,74 53,50 Z",
    ],
}


def suit_shape(suit, cx, cy, size, color, flip=False):
    """One suit symbol of the given width, centred at (cx, cy); flipped for the lower half."""
    s = size / 100.0
    rot = f" rotate(180 50 50)" if flip else ""
    paths = SUIT_PATHS[suit]
    if isinstance(paths, str):
        paths = [paths]
    return (
        f'<g transform="translate({fmt(cx - size / 2)} {fmt(cy - size / 2)}) scale({fmt(s)})'
        f'{rot}" fill="{color}">' + "".join(f'<path d="{d}"/>' for d in paths) + "</g>"
    )


# ---- numerals as strokes in a 10 x 14 box (origin top left), with their advance widths

GLYPHS = {
    "A": ("M0.6,14 L5,0 L9.4,14 M2.2,9.2 L7.8,9.2", 10),
    "1": ("M1.2,3 L5,0 L5,14", 7),
    "0": ("M5,0 C8,0 9.4,3 9.4,7 C9.4,11 8,14 5,14 C2,14 0.6,11 0.6,7 C0.6,3 2,0 5,0 Z", 10),
    "2": ("M0.9,3.4 C1.1,1.2 2.9,0 5,0 C7.4,0 9.1,1.5 9.1,3.8 C9.1,6.6 6.4,8.6 0.6,14 L9.5,14", 10),
    "3": (
        "M1,1.6 C2,0.5 3.4,0 5,0 C7.5,0 9,1.4 9,3.5 C9,5.6 7.3,6.7 4.4,6.7 "
        "C7.6,6.7 9.4,8.2 9.4,10.4 C9.4,12.7 7.5,14 5,14 C3.2,14 1.7,13.4 0.6,12.3",
        10,
    ),
    "4": ("M7.3,14 L7.3,0 L0.4,9.6 L9.8,9.6", 10),
    "5": (
        "M8.8,0 L1.9,0 L1.1,6.3 C2.3,5.5 3.6,5.1 5,5.1 C7.7,5.1 9.4,6.9 9.4,9.5 "
        "C9.4,12.2 7.5,14 4.8,14 C3.1,14 1.6,13.4 0.6,12.4",
        10,
    ),
    "6": (
        "M8.6,1.1 C7.7,0.4 6.6,0 5.4,0 C2.3,0 0.6,3 0.6,7.5 C0.6,11.7 2.4,14 5.1,14 "
        "C7.7,14 9.4,12.1 9.4,9.6 C9.4,7 7.7,5.3 5.2,5.3 C3.2,5.3 1.5,6.4 0.7,8.1",
        10,
    ),
    "7": ("M0.5,0 L9.5,0 C6.6,4 4.6,8.6 3.9,14", 10),
    "8": (
        "M5,6.6 C2.6,6.6 1.1,5.3 1.1,3.3 C1.1,1.3 2.6,0 5,0 C7.4,0 8.9,1.3 8.9,3.3 "
        "C8.9,5.3 7.4,6.6 5,6.6 C2.3,6.6 0.6,8.1 0.6,10.3 C0.6,12.6 2.5,14 5,14 "
        "C7.5,14 9.4,12.6 9.4,10.3 C9.4,8.1 7.7,6.6 5,6.6 Z",
        10,
    ),
}
# A 9 is a 6 turned half a turn.
GLYPHS["9"] = (None, 10)


def text_width(text):
    """Width of a numeral string in glyph units, with a narrow gap between glyphs."""
    return sum(GLYPHS[c][1] for c in text) + 1.6 * (len(text) - 1)


def numeral(text, x, y, height, color, stroke=2.4, squeeze=1.0):
    """Strokes `text` with its top left at (x, y), `height` pixels tall."""
    s = height / 14.0
    parts = []
    pen = 0.0
    for c in text:
        d, adv = GLYPHS[c]
        if c == "9":
            d = GLYPHS["6"][0]
            parts.append(f'<path transform="translate({fmt(pen)} 0) rotate(180 5 7)" d="{d}"/>')
        else:
            parts.append(f'<path transform="translate({fmt(pen)} 0)" d="{d}"/>')
        pen += adv + 1.6
    return (
        f'<g transform="translate({fmt(x)} {fmt(y)}) scale({fmt(s * squeeze)} {fmt(s)})" '
        f'fill="none" stroke="{color}" stroke-width="{fmt(stroke)}" stroke-linecap="round" '
        f'stroke-linejoin="round">' + "".join(parts) + "</g>"
    )


# ---- card faces

def card_outline(fill="#ffffff"):
    return (
        f'<rect x="0.5" y="0.5" width="{CARD_W - 1}" height="{CARD_H - 1}" rx="5" ry="5" '
        f'fill="{fill}" stroke="#8c8c8c" stroke-width="1"/>'
    )


def svg_document(width, height, body):
    return (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        f'<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
        f'width="{width}" height="{height}" viewBox="0 0 {width} {height}">\n'
        + "\n".join(body)
        + "\n</svg>\n"
    )


# Pip positions per value as (column, row): column -1/0/1 is left/centre/right,
# row 0..1 runs from the top pip to the bottom pip. Pips below the middle are turned round.
PIP_LAYOUTS = {
    2: [(0, 0), (0, 1)],
    3: [(0, 0), (0, 0.5), (0, 1)],
    4: [(-1, 0), (1, 0), (-1, 1), (1, 1)],
    5: [(-1, 0), (1, 0), (0, 0.5), (-1, 1), (1, 1)],
    6: [(-1, 0), (1, 0), (-1, 0.5), (1, 0.5), (-1, 1), (1, 1)],
    7: [(-1, 0), (1, 0), (0, 0.25), (-1, 0.5), (1, 0.5), (-1, 1), (1, 1)],
    8: [(-1, 0), (1, 0), (0, 0.25), (-1, 0.5), (1, 0.5), (0, 0.75), (-1, 1), (1, 1)],
    9: [(c, r) for c in (-1, 1) for r in (0, 1 / 3, 2 / 3, 1)] + [(0, 0.5)],
    10: [(c, r) for c in (-1, 1) for r in (0, 1 / 3, 2 / 3, 1)] + [(0, 1 / 6), (0, 5 / 6)],
}


def corner_index(label, suit, color):
    """The value and a small suit in the top left corner, and the same turned round below."""
    height = 12.0
    squeeze = 0.78 if len(label) > 1 else 1.0
    width = text_width(label) * height / 14.0 * squeeze
    cx = 8.6
    parts = [
        numeral(label, cx - width / 2, 4.2, height, color, stroke=2.5, squeeze=squeeze),
        suit_shape(suit, cx, 23.5, 8.6, color),
    ]
    group = "".join(parts)
    return [group, f'<g transform="rotate(180 {CARD_W / 2} {CARD_H / 2})">{group}</g>']


def face_svg(index):
    value = index // 4 + 1
    suit = SUITS[index % 4]
    color = RED if suit in ("heart", "diamond") else BLACK
    label = "A" if value == 1 else str(value)
    body = [f"<!-- {label} of {suit}s: card index {index} -->", card_outline()]
    body += corner_index(label, suit, color)
    if value == 1:
        # The ace carries one large suit, ringed once, so it reads apart from the pip cards.
        body.append(
            f'<circle cx="{CARD_W / 2}" cy="{CARD_H / 2}" r="23" fill="none" '
            f'stroke="{color}" stroke-width="0.8" stroke-opacity="0.5"/>'
        )
        body.append(suit_shape(suit, CARD_W / 2, CARD_H / 2, 34, color))
    else:
        # As large as the layout allows without neighbouring pips touching.
        size = 13.0 if value >= 9 else 14.0 if value >= 7 else 15.5
        top, bottom = 18.0, 78.0
        for col, row in PIP_LAYOUTS[value]:
            x = CARD_W / 2 + col * 12.6
            y = top + row * (bottom - top)
            body.append(suit_shape(suit, x, y, size, color, flip=row > 0.5))
    return svg_document(CARD_W, CARD_H, body)


# ---- card backs: four designs on a white rim

INSET = 4.5
PANEL = (INSET, INSET, CARD_W - 2 * INSET, CARD_H - 2 * INSET)


def clip_segment(x0, y0, x1, y1, rect):
    """Cuts the segment to the rectangle (Liang-Barsky); None when nothing is left."""
    rx, ry, rw, rh = rect
    dx, dy = x1 - x0, y1 - y0
    t0, t1 = 0.0, 1.0
    for p, q in ((-dx, x0 - rx), (dx, rx + rw - x0), (-dy, y0 - ry), (dy, ry + rh - y0)):
        if p == 0:
            if q < 0:
                return None
            continue
        t = q / p
        if p < 0:
            t0 = max(t0, t)
        else:
            t1 = min(t1, t)
        if t0 > t1:
            return None
    return (x0 + t0 * dx, y0 + t0 * dy, x0 + t1 * dx, y0 + t1 * dy)


def diagonal_lines(rect, spacing, slope, color, width, opacity=1.0):
    """Parallel lines of the given slope filling the rectangle, cut to its edges."""
    rx, ry, rw, rh = rect
    segs = []
    span = rw + rh
    k = -span
    while k <= span * 2:
        x0, y0 = rx + k, ry
        x1, y1 = rx + k + slope * rh, ry + rh
        seg = clip_segment(x0, y0, x1, y1, rect)
        if seg and math.hypot(seg[2] - seg[0], seg[3] - seg[1]) > 0.5:
            segs.append("M{},{} L{},{}".format(*map(fmt, seg)))
        k += spacing
    return (
        f'<path fill="none" stroke="{color}" stroke-width="{fmt(width)}" '
        f'stroke-opacity="{fmt(opacity)}" d="{" ".join(segs)}"/>'
    )


def panel_rect(fill, stroke, rx=3.0):
    x, y, w, h = PANEL
    return (
        f'<rect x="{fmt(x)}" y="{fmt(y)}" width="{fmt(w)}" height="{fmt(h)}" rx="{fmt(rx)}" '
        f'ry="{fmt(rx)}" fill="{fill}" stroke="{stroke}" stroke-width="1"/>'
    )


def back_lattice():
    """Navy with a fine diamond lattice and a white medallion holding a spade."""
    x, y, w, h = PANEL
    inner = (x + 1.5, y + 1.5, w - 3, h - 3)
    body = [
        '<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="#2a55b8"/><stop offset="1" stop-color="#15307a"/>'
        "</linearGradient></defs>",
        panel_rect("url(#g)", "#0e2260"),
        diagonal_lines(inner, 6, 0.8, "#8fb0f0", 0.7, 0.8),
        diagonal_lines(inner, 6, -0.8, "#8fb0f0", 0.7, 0.8),
        f'<rect x="{fmt(x + 3)}" y="{fmt(y + 3)}" width="{fmt(w - 6)}" height="{fmt(h - 6)}" '
        'rx="2" ry="2" fill="none" stroke="#ffffff" stroke-width="1"/>',
        '<ellipse cx="35.5" cy="48" rx="15" ry="19" fill="#ffffff" stroke="#15307a" '
        'stroke-width="1.2"/>',
        '<ellipse cx="35.5" cy="48" rx="12" ry="16" fill="none" stroke="#2a55b8" '
        'stroke-width="0.8"/>',
        suit_shape("spade", 35.5, 48, 15, "#15307a"),
    ]
    return body


def back_rosette():
    """Crimson with a gold rosette of petals and rings, and corner fans."""
    body = [
        '<defs><radialGradient id="g" cx="35.5" cy="48" r="50" gradientUnits="userSpaceOnUse">'
        '<stop offset="0" stop-color="#d0283c"/><stop offset="1" stop-color="#7a0f1e"/>'
        "</radialGradient></defs>",
        panel_rect("url(#g)", "#5c0a16"),
    ]
    cx, cy = CARD_W / 2, CARD_H / 2
    for ring, (r, col, wdt) in enumerate(((27, "#f2cc6b", 1.2), (23, "#ffe9b0", 0.6))):
        body.append(
            f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{r}" fill="none" stroke="{col}" '
            f'stroke-width="{wdt}"/>'
        )
    for i in range(16):
        a = i * 360 / 16
        body.append(
            f'<ellipse cx="{fmt(cx)}" cy="{fmt(cy - 12.5)}" rx="3.2" ry="9" fill="#f2cc6b" '
            f'fill-opacity="0.9" stroke="#7a0f1e" stroke-width="0.5" '
            f'transform="rotate({fmt(a)} {fmt(cx)} {fmt(cy)})"/>'
        )
    body.append(
        f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="6" fill="#ffe9b0" stroke="#7a0f1e" '
        'stroke-width="0.8"/>'
    )
    body.append(f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="2.4" fill="#c8102e"/>')
    x, y, w, h = PANEL
    for px, py, rot in ((x, y, 0), (x + w, y, 90), (x + w, y + h, 180), (x, y + h, 270)):
        for r in (9, 6, 3):
            body.append(
                f'<path transform="rotate({rot} {fmt(px)} {fmt(py)})" fill="none" '
                f'stroke="#f2cc6b" stroke-width="0.8" '
                f'd="M{fmt(px + r)},{fmt(py + 1.5)} A{r},{r} 0 0 1 {fmt(px + 1.5)},{fmt(py + r)}"/>'
            )
    # The dots between the rosette and the rim make the ring read as a medallion.
    for i in range(24):
        a = math.radians(i * 15)
        body.append(
            f'<circle cx="{fmt(cx + 31 * math.sin(a))}" cy="{fmt(cy - 37 * math.cos(a))}" '
            f'r="0.9" fill="#ffe9b0"/>'
        )
    return body


def back_tartan():
    """Forest green plaid: bands of two widths crossing, with a thin gold overcheck."""
    x, y, w, h = PANEL
    body = [panel_rect("#1e5f36", "#123d22")]
    inner = (x + 1, y + 1, w - 2, h - 2)
    ix, iy, iw, ih = inner
    bands = []
    for i, pos in enumerate(range(0, 100, 12)):
        for horizontal in (False, True):
            wide = 5.0 if i % 2 == 0 else 2.0
            col = "#0c2e18" if i % 2 == 0 else "#3f8f5a"
            if horizontal:
                yy = iy + pos + 3
                if yy + wide > iy + ih:
                    continue
                bands.append(
                    f'<rect x="{fmt(ix)}" y="{fmt(yy)}" width="{fmt(iw)}" height="{fmt(wide)}" '
                    f'fill="{col}" fill-opacity="0.55"/>'
                )
            else:
                xx = ix + pos + 2.5
                if xx + wide > ix + iw:
                    continue
                bands.append(
                    f'<rect x="{fmt(xx)}" y="{fmt(iy)}" width="{fmt(wide)}" height="{fmt(ih)}" '
                    f'fill="{col}" fill-opacity="0.55"/>'
                )
    body += bands
    gold = []
    for pos in range(8, 100, 24):
        if ix + pos < ix + iw:
            gold.append(f"M{fmt(ix + pos)},{fmt(iy)} L{fmt(ix + pos)},{fmt(iy + ih)}")
        if iy + pos < iy + ih:
            gold.append(f"M{fmt(ix)},{fmt(iy + pos)} L{fmt(ix + iw)},{fmt(iy + pos)}")
    body.append(
        f'<path fill="none" stroke="#e6c35c" stroke-width="0.6" d="{" ".join(gold)}"/>'
    )
    body.append(
        '<rect x="22" y="35" width="27" height="26" rx="3" ry="3" fill="#f7f1dc" '
        'stroke="#e6c35c" stroke-width="1.2"/>'
    )
    body.append(suit_shape("club", 35.5, 48, 16, "#1e5f36"))
    return body


def back_operators():
    """Deep violet tiled with the four operators in gold around a '24' diamond."""
    x, y, w, h = PANEL
    body = [
        '<defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="1">'
        '<stop offset="0" stop-color="#6a3fa8"/><stop offset="1" stop-color="#32185e"/>'
        "</linearGradient></defs>",
        panel_rect("url(#g)", "#24103f"),
    ]
    gold = "#f0c75a"
    marks = []
    cols, rows = 5, 7
    for r in range(rows):
        for c in range(cols):
            cx = x + 5.5 + c * (w - 11) / (cols - 1)
            cy = y + 5.5 + r * (h - 11) / (rows - 1)
            if abs(cx - CARD_W / 2) < 17 and abs(cy - CARD_H / 2) < 22:
                continue
            kind = (r + c) % 4
            s = 2.3
            if kind == 0:
                marks.append(f"M{fmt(cx - s)},{fmt(cy)} L{fmt(cx + s)},{fmt(cy)} "
                             f"M{fmt(cx)},{fmt(cy - s)} L{fmt(cx)},{fmt(cy + s)}")
            elif kind == 1:
                marks.append(f"M{fmt(cx - s)},{fmt(cy)} L{fmt(cx + s)},{fmt(cy)}")
            elif kind == 2:
                d = s * 0.8
                marks.append(f"M{fmt(cx - d)},{fmt(cy - d)} L{fmt(cx + d)},{fmt(cy + d)} "
                             f"M{fmt(cx + d)},{fmt(cy - d)} L{fmt(cx - d)},{fmt(cy + d)}")
            else:
                marks.append(f"M{fmt(cx - s)},{fmt(cy)} L{fmt(cx + s)},{fmt(cy)}")
                body.append(f'<circle cx="{fmt(cx)}" cy="{fmt(cy - 1.9)}" r="0.75" fill="{gold}"/>')
                body.append(f'<circle cx="{fmt(cx)}" cy="{fmt(cy + 1.9)}" r="0.75" fill="{gold}"/>')
    body.append(
        f'<path fill="none" stroke="{gold}" stroke-width="1.1" stroke-linecap="round" '
        f'd="{" ".join(marks)}"/>'
    )
    cx, cy = CARD_W / 2, CARD_H / 2
    body.append(
        f'<path d="M{fmt(cx)},{fmt(cy - 20)} L{fmt(cx + 15)},{fmt(cy)} L{fmt(cx)},{fmt(cy + 20)} '
        f'L{fmt(cx - 15)},{fmt(cy)} Z" fill="#fbf3da" stroke="{gold}" stroke-width="1.4"/>'
    )
    width = text_width("24") * 11 / 14.0
    body.append(numeral("24", cx - width / 2, cy - 5.5, 11, "#4a2380", stroke=2.6))
    return body


BACKS = [back_lattice, back_rosette, back_tartan, back_operators]


def back_svg(index):
    design = BACKS[index - 40]
    body = [f"<!-- card back {index}: {design.__doc__} -->", card_outline()]
    body += design()
    return svg_document(CARD_W, CARD_H, body)


# ---- the table: 640 x 420, of which the window shows the top left 511 x 247

def background_svg():
    rng = random.Random(24)
    vis_w, vis_h = 511, 247
    body = [
        "<!-- felt table; the window shows only the top left 511 x 247 -->",
        "<defs>",
        f'<radialGradient id="felt" cx="{vis_w / 2}" cy="{vis_h * 0.45}" r="420" '
        'gradientUnits="userSpaceOnUse">'
        '<stop offset="0" stop-color="#5fb070"/><stop offset="0.55" stop-color="#4c9c5e"/>'
        '<stop offset="1" stop-color="#2f7441"/></radialGradient>',
        # The vignette is an ellipse over the visible part, so its edges darken evenly.
        f'<radialGradient id="shade" cx="0" cy="0" r="1" gradientUnits="userSpaceOnUse" '
        f'gradientTransform="translate({vis_w / 2} {vis_h / 2}) scale({vis_w * 0.78} '
        f'{vis_h * 1.0})">'
        '<stop offset="0" stop-color="#000000" stop-opacity="0"/>'
        '<stop offset="0.75" stop-color="#000000" stop-opacity="0"/>'
        '<stop offset="1" stop-color="#000000" stop-opacity="0.2"/></radialGradient>',
        "</defs>",
        '<rect x="0" y="0" width="640" height="420" fill="url(#felt)"/>',
    ]
    # Felt weave: faint crossing hatches, then flecks of lighter and darker fibre. They are the
    # dearest part of the picture to draw, and the window shows only the top left, so the weave
    # covers that part alone (at the same density); the rest of the cloth is never seen.
    weave = (0, 0, vis_w + 4, vis_h + 4)
    for slope, col in ((1.0, "#ffffff"), (-1.0, "#000000")):
        body.append(diagonal_lines(weave, 6, slope, col, 0.7, 0.045))
    light, dark = [], []
    for _ in range(round(1800 * weave[2] * weave[3] / (640 * 420))):
        fx, fy = rng.uniform(0, weave[2]), rng.uniform(0, weave[3])
        a = rng.uniform(0, math.pi)
        ln = rng.uniform(1.0, 2.6)
        seg = "M{},{} L{},{}".format(
            fmt(fx), fmt(fy), fmt(fx + ln * math.cos(a)), fmt(fy + ln * math.sin(a))
        )
        (light if rng.random() < 0.5 else dark).append(seg)
    body.append(
        f'<path fill="none" stroke="#d8f5d0" stroke-width="0.6" stroke-opacity="0.16" '
        f'd="{" ".join(light)}"/>'
    )
    body.append(
        f'<path fill="none" stroke="#0b3016" stroke-width="0.6" stroke-opacity="0.16" '
        f'd="{" ".join(dark)}"/>'
    )
    body.append(f'<rect x="0" y="0" width="640" height="420" fill="url(#shade)"/>')
    # A worn rail of lighter felt where the cards lie, with a stitched edge and four faint
    # card places, so a used card leaves a visible place rather than bare cloth.
    body.append(
        '<rect x="9" y="105" width="327" height="112" rx="10" ry="10" fill="#ffffff" '
        'fill-opacity="0.07" stroke="#e8f7d8" stroke-opacity="0.35" stroke-width="1" '
        'stroke-dasharray="3,3"/>'
    )
    for k in range(4):
        body.append(
            f'<rect x="{16 + 80 * k + 2.5}" y="114.5" width="68" height="93" rx="5" ry="5" '
            'fill="#000000" fill-opacity="0.06" stroke="#e8f7d8" stroke-opacity="0.3" '
            'stroke-width="1"/>'
        )
    # The side panel sits on a slightly lighter board so its labels read like a score sheet.
    body.append(
        '<rect x="348" y="4" width="159" height="209" rx="8" ry="8" fill="#ffffff" '
        'fill-opacity="0.08" stroke="#e8f7d8" stroke-opacity="0.3" stroke-width="1"/>'
    )
    return svg_document(640, 420, body)


# ---- icons

def icon_main_svg():
    """Two fanned cards, a back behind a face showing 24."""
    body = [
        "<!-- main icon: a card back behind a face that shows 24 -->",
        '<g transform="rotate(-14 32 40)">'
        '<rect x="9" y="8" width="32" height="44" rx="4" ry="4" fill="#1d3f8f" '
        'stroke="#0e2260" stroke-width="1.5"/>'
        '<rect x="13" y="12" width="24" height="36" rx="2" ry="2" fill="none" stroke="#8fb0f0" '
        'stroke-width="1.5"/></g>',
        '<g transform="rotate(10 32 40)">'
        '<rect x="22" y="10" width="34" height="48" rx="4" ry="4" fill="#ffffff" '
        'stroke="#555555" stroke-width="1.5"/></g>',
    ]
    width = text_width("24") * 20 / 14.0
    body.append(
        '<g transform="rotate(10 32 40)">'
        + numeral("24", 39 - width / 2, 24, 20, RED, stroke=3.0)
        + suit_shape("heart", 28.5, 16.5, 7, RED)
        + suit_shape("heart", 49.5, 51.5, 7, RED, flip=True)
        + "</g>"
    )
    return svg_document(64, 64, body)


def icon_operators_svg():
    """Plus, minus, times and divide in four colours on white."""
    w = 3.2
    body = [
        "<!-- the four operators on white -->",
        '<rect x="0" y="0" width="32" height="32" fill="#ffffff"/>',
        '<rect x="0.5" y="0.5" width="31" height="31" fill="none" stroke="#b0b0b0"/>',
        f'<g fill="none" stroke-width="{w}" stroke-linecap="round">',
        '<path stroke="#c8102e" d="M4.5,9 L13.5,9 M9,4.5 L9,13.5"/>',
        '<path stroke="#1d3f8f" d="M18.5,9 L27.5,9"/>',
        '<path stroke="#1e7a3a" d="M5.5,19.5 L12.5,26.5 M12.5,19.5 L5.5,26.5"/>',
        '<path stroke="#6a3fa8" d="M18.5,23 L27.5,23"/>',
        "</g>",
        '<circle cx="23" cy="18.6" r="1.9" fill="#6a3fa8"/>',
        '<circle cx="23" cy="27.4" r="1.9" fill="#6a3fa8"/>',
    ]
    return svg_document(32, 32, body)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "assets", "art")
    os.makedirs(out, exist_ok=True)
    files = {f"card-{i:02d}.svg": face_svg(i) for i in range(40)}
    files.update({f"back-{i}.svg": back_svg(i) for i in range(40, 44)})
    files["background.svg"] = background_svg()
    files["icon-main.svg"] = icon_main_svg()
    files["icon-operators.svg"] = icon_operators_svg()
    for name, text in files.items():
        with open(os.path.join(out, name), "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
    print(f"wrote {len(files)} pictures to {os.path.normpath(out)}")


if __name__ == "__main__":
    main()
