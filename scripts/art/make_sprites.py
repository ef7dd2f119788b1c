#!/usr/bin/env python3
"""Draws the game's UI sprites and upgrade icons and writes them as PNGs under assets/.

Standard library only. Shapes are signed-distance functions; each pixel is covered by
supersampling near the edge (exact inside and outside), so every edge is anti-aliased.
Sliced sprites get a sidecar (X.sprite.json) with their 9-slice border.

usage: make_sprites.py [--out ASSETS_DIR] [--only SUBSTRING] [--check]"""
import argparse
import filecmp
import json
import math
import os
import struct
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.normpath(os.path.join(HERE, "..", "..", "assets"))
SS = 4  # subsamples per axis at edge pixels


# ---- colours ---------------------------------------------------------------------------------


def rgb(hex_text, a=1.0):
    h = hex_text.lstrip("#")
    return (int(h[0:2], 16) / 255, int(h[2:4], 16) / 255, int(h[4:6], 16) / 255, a)


def mix(c0, c1, t):
    return tuple(c0[i] + (c1[i] - c0[i]) * t for i in range(4))


def shade(c, k):
    """k > 0 lightens towards white, k < 0 darkens towards black."""
    if k >= 0:
        return mix(c, (1, 1, 1, c[3]), k)
    return mix(c, (0, 0, 0, c[3]), -k)


def alpha(c, a):
    return (c[0], c[1], c[2], c[3] * a)


def vgrad(top, bottom, y0, y1):
    """A paint that runs from top (y0) to bottom (y1); y grows downwards."""
    span = max(1e-6, y1 - y0)
    return lambda x, y: mix(top, bottom, min(1.0, max(0.0, (y - y0) / span)))


def radial(inner, outer, cx, cy, r):
    return lambda x, y: mix(inner, outer, min(1.0, math.hypot(x - cx, y - cy) / r))


# ---- shapes: d(x, y) < 0 inside, in pixels ----------------------------------------------------


class Shape:
    def __init__(self, d, bbox):
        self.d = d
        self.bbox = bbox  # x0, y0, x1, y1

    def __or__(self, other):
        return union(self, other)

    def __sub__(self, other):
        a, b = self.d, other.d
        return Shape(lambda x, y: max(a(x, y), -b(x, y)), self.bbox)

    def __and__(self, other):
        a, b = self.d, other.d
        x0, y0, x1, y1 = self.bbox
        u0, v0, u1, v1 = other.bbox
        return Shape(lambda x, y: max(a(x, y), b(x, y)), (max(x0, u0), max(y0, v0), min(x1, u1), min(y1, v1)))

    def grow(self, k):
        d = self.d
        x0, y0, x1, y1 = self.bbox
        return Shape(lambda x, y: d(x, y) - k, (x0 - k, y0 - k, x1 + k, y1 + k))

    def outline(self, width):
        d = self.d
        x0, y0, x1, y1 = self.bbox
        w = width / 2
        return Shape(lambda x, y: abs(d(x, y)) - w, (x0 - w, y0 - w, x1 + w, y1 + w))

    def move(self, dx, dy):
        d = self.d
        x0, y0, x1, y1 = self.bbox
        return Shape(lambda x, y: d(x - dx, y - dy), (x0 + dx, y0 + dy, x1 + dx, y1 + dy))


def union(*shapes):
    ds = [s.d for s in shapes]
    bb = (min(s.bbox[0] for s in shapes), min(s.bbox[1] for s in shapes),
          max(s.bbox[2] for s in shapes), max(s.bbox[3] for s in shapes))
    return Shape(lambda x, y: min(d(x, y) for d in ds), bb)


def circle(cx, cy, r):
    return Shape(lambda x, y: math.hypot(x - cx, y - cy) - r, (cx - r, cy - r, cx + r, cy + r))


def ellipse(cx, cy, rx, ry):
    k = min(rx, ry)
    return Shape(lambda x, y: (math.hypot((x - cx) / rx, (y - cy) / ry) - 1) * k, (cx - rx, cy - ry, cx + rx, cy + ry))


def rrect(x0, y0, x1, y1, r=0.0):
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r

    def d(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r

    return Shape(d, (x0, y0, x1, y1))


def capsule(ax, ay, bx, by, r):
    dx, dy = bx - ax, by - ay
    ll = max(1e-9, dx * dx + dy * dy)

    def d(x, y):
        t = min(1.0, max(0.0, ((x - ax) * dx + (y - ay) * dy) / ll))
        return math.hypot(x - ax - dx * t, y - ay - dy * t) - r

    return Shape(d, (min(ax, bx) - r, min(ay, by) - r, max(ax, bx) + r, max(ay, by) + r))


def polyline(pts, r):
    return union(*[capsule(*pts[i], *pts[i + 1], r) for i in range(len(pts) - 1)])


def poly(pts):
    n = len(pts)

    def d(x, y):
        best = float("inf")
        inside = False
        for i in range(n):
            ax, ay = pts[i]
            bx, by = pts[(i + 1) % n]
            ex, ey = bx - ax, by - ay
            t = min(1.0, max(0.0, ((x - ax) * ex + (y - ay) * ey) / max(1e-9, ex * ex + ey * ey)))
            best = min(best, math.hypot(x - ax - ex * t, y - ay - ey * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / (by - ay):
                inside = not inside
        return -best if inside else best

    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    return Shape(d, (min(xs), min(ys), max(xs), max(ys)))


def arc(cx, cy, r, a0, a1, width):
    """A stroke along a circle from angle a0 to a1 (degrees, 0 = right, counter-clockwise on screen)."""
    w = width / 2
    p0 = (cx + r * math.cos(math.radians(a0)), cy - r * math.sin(math.radians(a0)))
    p1 = (cx + r * math.cos(math.radians(a1)), cy - r * math.sin(math.radians(a1)))
    span = (a1 - a0) % 360

    def d(x, y):
        a = math.degrees(math.atan2(cy - y, x - cx))
        if (a - a0) % 360 <= span:
            return abs(math.hypot(x - cx, y - cy) - r) - w
        return min(math.hypot(x - p0[0], y - p0[1]), math.hypot(x - p1[0], y - p1[1])) - w

    return Shape(d, (cx - r - w, cy - r - w, cx + r + w, cy + r + w))


def star(cx, cy, r_out, r_in, points=5, rot=-90):
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / points)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return poly(pts)


# ---- canvas --------------------------------------------------------------------------------


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [0.0] * (w * h * 4)  # premultiplied RGBA, rows from the top

    def fill(self, shape, paint):
        """Paints a shape over what is there; paint is a colour or a function (x, y) -> colour."""
        x0, y0, x1, y1 = shape.bbox
        x0, y0 = max(0, int(math.floor(x0)) - 1), max(0, int(math.floor(y0)) - 1)
        x1, y1 = min(self.w, int(math.ceil(x1)) + 1), min(self.h, int(math.ceil(y1)) + 1)
        d = shape.d
        solid = None if callable(paint) else paint
        step = 1.0 / SS
        offs = [(i + 0.5) * step for i in range(SS)]
        px = self.px
        for y in range(y0, y1):
            for x in range(x0, x1):
                dc = d(x + 0.5, y + 0.5)
                if dc >= 0.75:
                    continue
                if dc <= -0.75:
                    cov = 1.0
                else:
                    hits = 0
                    for oy in offs:
                        for ox in offs:
                            if d(x + ox, y + oy) < 0:
                                hits += 1
                    cov = hits / (SS * SS)
                    if cov <= 0:
                        continue
                c = solid if solid else paint(x + 0.5, y + 0.5)
                a = c[3] * cov
                i = (y * self.w + x) * 4
                k = 1 - a
                px[i] = c[0] * a + px[i] * k
                px[i + 1] = c[1] * a + px[i + 1] * k
                px[i + 2] = c[2] * a + px[i + 2] * k
                px[i + 3] = a + px[i + 3] * k

    def soft(self, shape, color, radius):
        """A blurred shadow or glow: alpha falls off over radius pixels outside the shape."""
        x0, y0, x1, y1 = shape.grow(radius).bbox
        x0, y0 = max(0, int(x0)), max(0, int(y0))
        x1, y1 = min(self.w, int(math.ceil(x1))), min(self.h, int(math.ceil(y1)))
        px = self.px
        for y in range(y0, y1):
            for x in range(x0, x1):
                dd = shape.d(x + 0.5, y + 0.5)
                t = 1.0 if dd <= 0 else max(0.0, 1 - dd / radius)
                if t <= 0:
                    continue
                a = color[3] * t * t * (3 - 2 * t)
                i = (y * self.w + x) * 4
                k = 1 - a
                px[i] = color[0] * a + px[i] * k
                px[i + 1] = color[1] * a + px[i + 1] * k
                px[i + 2] = color[2] * a + px[i + 2] * k
                px[i + 3] = a + px[i + 3] * k

    def png(self):
        raw = bytearray()
        for y in range(self.h):
            raw.append(0)
            for x in range(self.w):
                i = (y * self.w + x) * 4
                a = self.px[i + 3]
                if a <= 1e-6:
                    raw += b"\0\0\0\0"
                    continue
                raw += bytes(min(255, int(round(self.px[i + c] / a * 255))) for c in range(3))
                raw.append(min(255, int(round(a * 255))))

        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


# ---- palette ---------------------------------------------------------------------------------

INK = rgb("#4A2E16")        # outlines and dark text
CREAM = rgb("#FFF3D6")
CREAM_DARK = rgb("#F2D9A8")
WOOD = rgb("#9A6230")
GOLD = rgb("#FFC93C")
GOLD_DARK = rgb("#D88A12")
GREEN = rgb("#6CCB3F")
GREEN_DARK = rgb("#3C8F22")
RED = rgb("#EE5A3E")
RED_DARK = rgb("#B0341F")
BLUE = rgb("#45B2EA")
BLUE_DARK = rgb("#2377B5")
WHITE = (1, 1, 1, 1)
SHADOW = (0.12, 0.07, 0.02, 0.35)

# One badge colour per building, so a popup's cards read as one family. Every tile configuration
# needs one, and every upgrade of it a glyph in UPGRADE_GLYPHS.
TILE_COLOURS = {
    "Hotel": rgb("#F08A4B"), "FerrisWheel": rgb("#E95C8B"), "MilitaryBase": rgb("#7A9A3A"),
    "District1": rgb("#4FB0C6"), "District2": rgb("#8C6BD6"), "District3": rgb("#E2A13A"),
    "District4": rgb("#4C8FD9"), "Reactor": rgb("#5DBB7A"),
}


# ---- writing ---------------------------------------------------------------------------------

OUTPUTS = []


def sprite(path, w, h, border=None):
    """Registers a drawing function as the sprite at assets/<path>.png."""
    def wrap(fn):
        OUTPUTS.append((path, w, h, border, fn))
        return fn
    return wrap


def write_all(out, only, verbose=True):
    for path, w, h, border, fn in OUTPUTS:
        if only and only not in path:
            continue
        c = Canvas(w, h)
        fn(c)
        file = os.path.join(out, path + ".png")
        os.makedirs(os.path.dirname(file), exist_ok=True)
        with open(file, "wb") as f:
            f.write(c.png())
        side = os.path.join(out, path + ".sprite.json")
        if border:
            meta = {"border": border, "pixelsPerUnit": 100, "rect": [0, 0, w, h], "pivot": [0.5, 0.5]}
            with open(side, "w") as f:
                f.write(json.dumps(meta) + "\n")
        elif os.path.exists(side):
            os.remove(side)
        if verbose:
            print(path)


# ---- panels and buttons (9-sliced) ----------------------------------------------------------


def raised(c, w, h, r, face, lip, rim=INK, lip_h=6, gloss=0.35, pad=2):
    """A chunky button/panel body: dark rim, a darker lip under the face, a glossy top half."""
    body = rrect(pad, pad, w - pad, h - pad, r)
    c.fill(body, rim)
    c.fill(rrect(pad + 3, pad + 3, w - pad - 3, h - pad - 3, r - 3), lip)
    top, bottom = pad + 3, h - pad - 3 - lip_h
    c.fill(rrect(pad + 3, top, w - pad - 3, bottom, r - 3), vgrad(shade(face, 0.15), face, top, bottom))
    if gloss:
        c.fill(rrect(pad + 8, top + 4, w - pad - 8, top + (bottom - top) * 0.45, max(2, r - 8)),
               alpha(WHITE, gloss))


# Each is drawn near the size it is shown at, so it looks right stretched as well as 9-sliced.


@sprite("Sprites/UI/Panel", 360, 280, border=[48, 48, 48, 48])
def panel(c):
    w, h = 360, 280
    c.fill(rrect(2, 8, w - 2, h - 1, 34), alpha(INK, 0.35))  # drop shadow
    c.fill(rrect(2, 2, w - 2, h - 6, 34), WOOD)
    c.fill(rrect(9, 9, w - 9, h - 13, 27), vgrad(CREAM, CREAM_DARK, 9, h - 13))
    c.fill(rrect(9, 9, w - 9, h - 13, 27).outline(2), alpha(WHITE, 0.6))


@sprite("Sprites/UI/PanelDark", 220, 64, border=[32, 32, 32, 32])
def panel_dark(c):
    c.fill(rrect(1, 1, 219, 63, 31), alpha(rgb("#2B1C10"), 0.78))
    c.fill(rrect(2, 2, 218, 62, 30).outline(2), alpha(WHITE, 0.22))


def card_body(c, w, h, rim, top, bottom, inset=3):
    c.fill(rrect(2, 4, w - 2, h - 1, 18), alpha(INK, 0.25))
    c.fill(rrect(2, 2, w - 2, h - 3, 18), rim)
    c.fill(rrect(2 + inset, 2 + inset, w - 2 - inset, h - 3 - inset, 18 - inset),
           vgrad(top, bottom, 2 + inset, h - 3 - inset))


@sprite("Sprites/UI/Card", 220, 84, border=[24, 24, 24, 24])
def card(c):
    card_body(c, 220, 84, rgb("#D9B27A"), rgb("#FFF9EA"), rgb("#F7E6C2"))


@sprite("Sprites/UI/CardSelected", 220, 84, border=[24, 24, 24, 24])
def card_selected(c):
    card_body(c, 220, 84, GOLD_DARK, rgb("#FFF6C8"), rgb("#FFE28A"), inset=4)


@sprite("Sprites/UI/Inset", 380, 200, border=[24, 24, 24, 24])
def inset(c):
    c.fill(rrect(1, 1, 379, 199, 22), alpha(rgb("#C9A46A"), 0.35))
    c.fill(rrect(1, 1, 379, 199, 22).outline(2), alpha(rgb("#A07A45"), 0.35))


@sprite("Sprites/UI/ButtonGreen", 240, 72, border=[32, 30, 32, 30])
def button_green(c):
    raised(c, 240, 72, 28, GREEN, GREEN_DARK)


@sprite("Sprites/UI/ButtonYellow", 240, 72, border=[32, 30, 32, 30])
def button_yellow(c):
    raised(c, 240, 72, 28, GOLD, GOLD_DARK)


@sprite("Sprites/UI/ButtonGrey", 240, 72, border=[32, 30, 32, 30])
def button_grey(c):
    raised(c, 240, 72, 28, rgb("#B9B2A6"), rgb("#857D70"), gloss=0.2)


@sprite("Sprites/UI/Pill", 56, 40, border=[20, 20, 20, 20])
def pill(c):
    c.fill(rrect(1, 1, 55, 39, 19), alpha(rgb("#2B1C10"), 0.8))


@sprite("Sprites/UI/PillWide", 220, 42, border=[21, 21, 21, 21])
def pill_wide(c):
    c.fill(rrect(1, 1, 219, 41, 20), alpha(rgb("#2B1C10"), 0.8))


def round_button(c, face, lip):
    s = 96
    c.fill(circle(48, 50, 46), alpha(INK, 0.35))
    c.fill(circle(48, 47, 45), INK)
    c.fill(circle(48, 47, 41), lip)
    c.fill(circle(48, 44, 38), vgrad(shade(face, 0.2), face, 6, 82))
    c.fill(ellipse(48, 26, 26, 14), alpha(WHITE, 0.35))
    return s


@sprite("Sprites/UI/CloseButton", 96, 96)
def close_button(c):
    round_button(c, RED, RED_DARK)
    cross = capsule(32, 28, 64, 60, 7) | capsule(64, 28, 32, 60, 7)
    c.fill(cross.grow(3).move(0, 2), alpha(RED_DARK, 0.9))
    c.fill(cross, WHITE)


@sprite("Sprites/UI/Close", 64, 64)
def close_glyph(c):
    cross = capsule(16, 16, 48, 48, 6) | capsule(48, 16, 16, 48, 6)
    c.fill(cross.grow(4), INK)
    c.fill(cross, WHITE)


@sprite("Sprites/UI/RoundButtonBlue", 96, 96)
def round_blue(c):
    round_button(c, BLUE, BLUE_DARK)


def chart(c, x, y, s, outline=True):
    """Three rising bars with a trend arrow; x, y is the top-left of an s-by-s box."""
    k = s / 64
    bars = [rrect(x + 8 * k, y + 36 * k, x + 20 * k, y + 56 * k, 3 * k),
            rrect(x + 26 * k, y + 26 * k, x + 38 * k, y + 56 * k, 3 * k),
            rrect(x + 44 * k, y + 14 * k, x + 56 * k, y + 56 * k, 3 * k)]
    line = polyline([(x + 8 * k, y + 28 * k), (x + 24 * k, y + 16 * k), (x + 34 * k, y + 22 * k),
                     (x + 50 * k, y + 8 * k)], 3 * k)
    head = poly([(x + 56 * k, y + 3 * k), (x + 54 * k, y + 16 * k), (x + 43 * k, y + 6 * k)])
    if outline:
        c.fill(union(*bars, line, head).grow(3 * k), INK)
    colours = [GOLD, rgb("#8FE06A"), rgb("#FF8A5C")]
    for b, col in zip(bars, colours):
        c.fill(b, col)
    c.fill(line | head, WHITE)


@sprite("Sprites/UI/StatisticsButton", 96, 96)
def statistics_button(c):
    round_button(c, BLUE, BLUE_DARK)
    chart(c, 18, 14, 60)


def gear(c, cx, cy, r, teeth=8):
    """A cog: a ring with square-ish teeth and a hole."""
    body = circle(cx, cy, r * 0.72)
    for i in range(teeth):
        a = 2 * math.pi * i / teeth
        tx, ty = cx + math.cos(a) * r * 0.82, cy + math.sin(a) * r * 0.82
        body = body | capsule(cx + math.cos(a) * r * 0.5, cy + math.sin(a) * r * 0.5, tx, ty, r * 0.17)
    c.fill(body.grow(3), INK)
    c.fill(body - circle(cx, cy, r * 0.3), vgrad(WHITE, rgb("#D8CCB8"), cy - r, cy + r))
    c.fill(circle(cx, cy, r * 0.3), INK)


@sprite("Sprites/UI/SettingsButton", 96, 96)
def settings_button(c):
    round_button(c, BLUE, BLUE_DARK)
    gear(c, 48, 44, 28)


@sprite("Sprites/UI/SwitchKnob", 80, 80)
def switch_knob(c):
    c.fill(circle(40, 42, 38), alpha(INK, 0.35))
    c.fill(circle(40, 40, 38), INK)
    c.fill(circle(40, 40, 34), vgrad(WHITE, rgb("#E8DCC8"), 6, 74))


@sprite("Sprites/UI/Chart", 64, 64)
def chart_icon(c):
    chart(c, 0, 0, 64)


# ---- the coin ------------------------------------------------------------------------------


def coin(c, cx, cy, r):
    c.fill(circle(cx, cy + r * 0.08, r), alpha(INK, 0.35))
    c.fill(circle(cx, cy, r), rgb("#A8600A"))
    c.fill(circle(cx, cy, r * 0.9), vgrad(rgb("#FFE27A"), GOLD_DARK, cy - r, cy + r))
    c.fill(circle(cx, cy, r * 0.66), vgrad(GOLD_DARK, rgb("#FFD34D"), cy - r, cy + r))
    c.fill(star(cx, cy + r * 0.04, r * 0.46, r * 0.2), rgb("#FFF2B0"))
    c.fill(ellipse(cx - r * 0.3, cy - r * 0.45, r * 0.3, r * 0.16), alpha(WHITE, 0.55))


@sprite("Sprites/UI/Coin", 96, 96)
def coin_sprite(c):
    coin(c, 48, 46, 44)


# ---- progress bars and level pips -----------------------------------------------------------


@sprite("Sprites/UI/BarFrame", 432, 36, border=[18, 18, 18, 18])
def bar_frame(c):
    c.fill(rrect(1, 1, 431, 35, 17), alpha(rgb("#1E140A"), 0.75))
    c.fill(rrect(1, 1, 431, 35, 17).outline(2.5), alpha(CREAM, 0.85))


def bar_fill(c, w, h, top, bottom):
    c.fill(rrect(1, 1, w - 1, h - 1, h / 2 - 1), vgrad(top, bottom, 1, h - 1))
    c.fill(rrect(h / 3, 3, w - h / 3, h * 0.4, h * 0.15), alpha(WHITE, 0.45))


@sprite("Sprites/UI/BarFill", 432, 28, border=[14, 14, 14, 14])
def bar_fill_yellow(c):
    bar_fill(c, 432, 28, rgb("#FFE46B"), rgb("#F29A1E"))


@sprite("Sprites/UI/BarFillGreen", 432, 28, border=[14, 14, 14, 14])
def bar_fill_green(c):
    bar_fill(c, 432, 28, rgb("#B6F06A"), rgb("#4FA82A"))


@sprite("Sprites/UI/LevelFrame", 140, 18)
def level_frame(c):
    c.fill(rrect(0.5, 0.5, 139.5, 17.5, 8.5), alpha(rgb("#120C06"), 0.9))
    c.fill(rrect(0.5, 0.5, 139.5, 17.5, 8.5).outline(1.5), alpha(CREAM, 0.5))


@sprite("Sprites/UI/LevelFill", 134, 12)
def level_fill(c):
    bar_fill(c, 134, 12, rgb("#B6F06A"), rgb("#4FA82A"))


@sprite("Sprites/UI/Pip", 32, 32)
def pip(c):
    c.fill(circle(16, 16, 14), INK)
    c.fill(circle(16, 16, 11), vgrad(rgb("#FFE27A"), GOLD_DARK, 5, 27))
    c.fill(ellipse(13, 11, 5, 3), alpha(WHITE, 0.6))


@sprite("Sprites/UI/PipEmpty", 32, 32)
def pip_empty(c):
    c.fill(circle(16, 16, 14), alpha(INK, 0.6))
    c.fill(circle(16, 16, 11), alpha(rgb("#FFF3D6"), 0.35))


@sprite("Sprites/UI/ArrowUp", 48, 48)
def arrow_up(c):
    a = poly([(24, 4), (44, 24), (32, 24), (32, 44), (16, 44), (16, 24), (4, 24)])
    c.fill(a.grow(2.5), GREEN_DARK)
    c.fill(a, vgrad(rgb("#B8F58A"), GREEN, 4, 44))


@sprite("Sprites/UI/Pointer", 40, 40)
def pointer(c):
    a = poly([(8, 6), (34, 20), (8, 34), (14, 20)])
    c.fill(a.grow(2.5), RED_DARK)
    c.fill(a, vgrad(rgb("#FF9A6A"), RED, 6, 34))


# The loading screen's canvas is 1080 units tall: its bars are 48 units high with round ends.
@sprite("Sprites/UI/LoadingFrame", 768, 48, border=[24, 24, 24, 24])
def loading_frame(c):
    c.fill(rrect(1, 1, 767, 47, 23), alpha(rgb("#1E140A"), 0.7))
    c.fill(rrect(1, 1, 767, 47, 23).outline(3), alpha(CREAM, 0.85))


@sprite("Sprites/UI/LoadingFill", 768, 48, border=[24, 24, 24, 24])
def loading_fill(c):
    bar_fill(c, 768, 48, rgb("#FFE46B"), rgb("#F29A1E"))


@sprite("Sprites/UI/SoftShadow", 256, 96)
def soft_shadow(c):
    c.soft(rrect(48, 36, 208, 60, 12), rgb("#000000", 0.8), 34)


@sprite("Sprites/UI/Plus", 48, 48)
def plus(c):
    p = capsule(24, 14, 24, 34, 5) | capsule(14, 24, 34, 24, 5)
    c.fill(circle(24, 24, 22), INK)
    c.fill(circle(24, 24, 19), GREEN)
    c.fill(p, WHITE)


@sprite("Sprites/UI/Star", 64, 64)
def star_sprite(c):
    s = star(32, 34, 29, 13)
    c.fill(s.grow(3), rgb("#A8600A"))
    c.fill(s, vgrad(rgb("#FFE27A"), GOLD_DARK, 5, 63))


@sprite("Sprites/UI/Ribbon", 420, 80, border=[72, 28, 72, 28])
def ribbon(c):
    w = 420
    # Folded tails behind the band, then the band.
    for flip in (False, True):
        def fx(x):
            return w - x if flip else x
        tail = poly([(fx(3), 26), (fx(46), 26), (fx(46), 74), (fx(3), 74), (fx(20), 50)])
        c.fill(tail.grow(2), INK)
        c.fill(tail, RED_DARK)
    band = rrect(26, 6, w - 26, 64, 12)
    c.fill(band.grow(3), INK)
    c.fill(band, vgrad(rgb("#FF7A55"), RED, 6, 64))
    c.fill(rrect(34, 11, w - 34, 28, 7), alpha(WHITE, 0.3))


@sprite("Sprites/UI/Glow", 128, 128)
def glow(c):
    c.soft(circle(64, 64, 26), rgb("#FFF0A0", 0.95), 36)


@sprite("Sprites/UI/Backdrop", 8, 8)
def backdrop(c):
    c.fill(rrect(-2, -2, 10, 10), rgb("#000000", 1))


@sprite("UserConsent/GDPR/btn_gdpr_ok", 192, 72, border=[36, 28, 36, 28])
def consent_ok(c):
    raised(c, 192, 72, 28, GREEN, GREEN_DARK)


@sprite("UserConsent/GDPR/btn_gdpr_ok_grey", 192, 72, border=[36, 28, 36, 28])
def consent_ok_grey(c):
    raised(c, 192, 72, 28, rgb("#B9B2A6"), rgb("#857D70"), gloss=0.2)


@sprite("Sprites/UI/SwitchTrack", 300, 110, border=[54, 54, 54, 54])
def switch_track(c):
    c.fill(rrect(2, 2, 298, 108, 52), INK)
    c.fill(rrect(7, 7, 293, 103, 47), vgrad(rgb("#5A4A3A"), rgb("#8A7A66"), 7, 103))


@sprite("Sprites/UI/SwitchFill", 284, 94, border=[46, 46, 46, 46])
def switch_fill(c):
    c.fill(rrect(1, 1, 283, 93, 46), vgrad(rgb("#9BE66A"), GREEN_DARK, 1, 93))
    c.fill(rrect(22, 8, 262, 36, 14), alpha(WHITE, 0.35))
    c.fill(circle(236, 47, 38), INK)
    c.fill(circle(236, 47, 34), vgrad(WHITE, rgb("#E8DCC8"), 13, 81))


# ---- hand markers and interaction icons ------------------------------------------------------


def hand(c, ox, oy, s):
    """A pointing hand (index finger up) in an s-by-s box at ox, oy."""
    k = s / 128

    def P(x, y):
        return ox + x * k, oy + y * k

    finger = capsule(*P(56, 16), *P(56, 64), 11 * k)
    knuckles = [capsule(*P(74, 56), *P(74, 76), 10 * k), capsule(*P(90, 62), *P(90, 80), 9.5 * k),
                capsule(*P(104, 70), *P(104, 86), 8.5 * k)]
    palm = rrect(*P(44, 58), *P(112, 118), 22 * k)
    thumb = capsule(*P(44, 96), *P(26, 74), 10 * k)
    whole = union(finger, palm, thumb, *knuckles)
    c.fill(whole.grow(6 * k).move(0, 4 * k), alpha(INK, 0.35))
    c.fill(whole.grow(6 * k), INK)
    c.fill(whole, vgrad(WHITE, rgb("#FFE1C4"), oy + 10 * k, oy + 118 * k))
    for kn in knuckles:
        c.fill((kn.outline(2.2 * k)) & rrect(*P(60, 72), *P(118, 100)), alpha(INK, 0.55))
    c.fill(capsule(*P(50, 22), *P(50, 40), 3 * k), alpha(WHITE, 0.9))
    c.fill(capsule(*P(50, 100), *P(96, 100), 2 * k), alpha(rgb("#E8B48A"), 0.8))


@sprite("Sprites/UI/Hand", 128, 128)
def hand_sprite(c):
    hand(c, 0, 0, 128)


# The tutorial's hand: a gloved hand tilted to point up and left, so it reads as a guide and not
# as the white markers over the areas. Its fingertip is at (28, 22) of the 160-pixel sprite.
@sprite("Sprites/UI/TutorialHand", 160, 160)
def tutorial_hand(c):
    k, a = 1.1, math.radians(-32)

    def P(x, y):
        # The marker hand's geometry (index finger up at (56, 16)), turned about its fingertip.
        dx, dy = (x - 56) * k, (y - 16) * k
        return 34 + dx * math.cos(a) - dy * math.sin(a), 18 + dx * math.sin(a) + dy * math.cos(a)

    finger = capsule(*P(56, 20), *P(56, 64), 11 * k)
    knuckles = [capsule(*P(74, 56), *P(74, 76), 10 * k), capsule(*P(90, 62), *P(90, 80), 9.5 * k),
                capsule(*P(104, 70), *P(104, 86), 8.5 * k)]
    palm = poly([P(44, 70), P(56, 58), P(112, 66), P(112, 104), P(96, 116), P(56, 116), P(44, 104)])
    thumb = capsule(*P(46, 96), *P(28, 74), 10 * k)
    cuff = poly([P(50, 108), P(114, 108), P(118, 132), P(46, 132)])
    whole = union(finger, palm, thumb, cuff, *knuckles)
    c.fill(whole.grow(7).move(3, 5), alpha(INK, 0.3))
    c.fill(whole.grow(5), INK)
    c.fill(union(finger, palm, thumb, *knuckles), vgrad(rgb("#FFE45C"), rgb("#F2A516"), 8, 130))
    for kn in knuckles:
        c.fill(kn.outline(2.4), alpha(rgb("#9A5A00"), 0.55))
    c.fill(cuff, vgrad(rgb("#5AA8FF"), BLUE_DARK, 100, 150))
    c.fill(capsule(*P(52, 115), *P(112, 115), 3), alpha(WHITE, 0.8))
    c.fill(capsule(*P(50, 26), *P(50, 44), 3.2), alpha(WHITE, 0.85))


# The bubble over a building that shows what it needs next; its tail points down at the roof.
@sprite("Sprites/UI/NeedBubble", 128, 128)
def need_bubble(c):
    body = circle(64, 56, 50) | poly([(48, 98), (80, 98), (64, 124)])
    c.fill(body.grow(4).move(2, 4), alpha(INK, 0.3))
    c.fill(body.grow(4), INK)
    c.fill(body, vgrad(WHITE, rgb("#EDE3D0"), 6, 120))
    c.fill(circle(64, 56, 42).outline(3), alpha(rgb("#FFD23C"), 0.8))


# The ring the tutorial puts on the squad and on its target.
@sprite("Sprites/UI/TutorialRing", 160, 160)
def tutorial_ring(c):
    c.fill(circle(80, 80, 74).outline(10), alpha(rgb("#FFE45C"), 0.35))
    c.fill(circle(80, 80, 66).outline(9), INK)
    c.fill(circle(80, 80, 66).outline(6), rgb("#FFD23C"))
    c.fill(circle(80, 80, 58).outline(3), alpha(WHITE, 0.7))


def badge(c, cx, cy, r, face, dark):
    c.fill(circle(cx, cy, r + 4), INK)
    c.fill(circle(cx, cy, r), vgrad(shade(face, 0.25), face, cy - r, cy + r))
    c.fill(circle(cx, cy, r).outline(3) & circle(cx, cy + 4, r), alpha(dark, 0.5))


def broom(c, x, y, s, outline=True):
    k = s / 64
    stick = capsule(x + 50 * k, y + 6 * k, x + 30 * k, y + 34 * k, 3.5 * k)
    head = poly([(x + 24 * k, y + 30 * k), (x + 38 * k, y + 40 * k), (x + 26 * k, y + 60 * k),
                 (x + 4 * k, y + 52 * k)])
    band = capsule(x + 24 * k, y + 32 * k, x + 37 * k, y + 41 * k, 3.5 * k)
    if outline:
        c.fill(union(stick, head, band).grow(3 * k), INK)
    c.fill(stick, rgb("#B07A40"))
    c.fill(head, vgrad(rgb("#FFE08A"), rgb("#E3A83A"), y + 30 * k, y + 60 * k))
    for i in range(3):
        t = 0.3 + 0.2 * i
        c.fill(capsule(x + (24 + 14 * t) * k - 4 * k, y + (30 + 10 * t) * k + 4 * k,
                       x + (4 + 22 * t) * k + 2 * k, y + (52 + 8 * t) * k - 2 * k, 1.2 * k), alpha(INK, 0.35))
    c.fill(band, RED)
    for bx, by, br in ((50, 40, 5), (58, 28, 3.5), (44, 54, 3)):
        c.fill(circle(x + bx * k, y + by * k, br * k), BLUE)
        c.fill(circle(x + (bx - br * 0.3) * k, y + (by - br * 0.3) * k, br * 0.35 * k), WHITE)


def shield(c, x, y, s, outline=True):
    k = s / 64
    sh = poly([(x + 32 * k, y + 4 * k), (x + 56 * k, y + 12 * k), (x + 54 * k, y + 36 * k),
               (x + 32 * k, y + 60 * k), (x + 10 * k, y + 36 * k), (x + 8 * k, y + 12 * k)])
    if outline:
        c.fill(sh.grow(3 * k), INK)
    c.fill(sh, vgrad(rgb("#8FB7E8"), BLUE_DARK, y, y + 60 * k))
    half = sh & rrect(x + 32 * k, y, x + 64 * k, y + 64 * k)
    c.fill(half, alpha(rgb("#1A4D80"), 0.35))
    c.fill(star(x + 32 * k, y + 30 * k, 12 * k, 5 * k), GOLD)


@sprite("Sprites/UI/Interaction/Base", 128, 128)
def icon_base(c):
    hand(c, 8, 4, 112)


@sprite("Sprites/UI/Interaction/Cleaning", 128, 128)
def icon_cleaning(c):
    hand(c, 0, 10, 108)
    badge(c, 94, 36, 30, rgb("#DFF4FF"), BLUE)
    broom(c, 70, 12, 48, outline=False)


@sprite("Sprites/UI/Interaction/Fighting", 128, 128)
def icon_fighting(c):
    hand(c, 0, 10, 108)
    badge(c, 94, 36, 30, rgb("#FFE9D6"), RED)
    shield(c, 72, 14, 44, outline=False)


def trefoil(c, cx, cy, r, colour):
    c.fill(circle(cx, cy, r * 0.18), colour)
    for a in (90, 210, 330):
        blade = poly([(cx, cy), (cx + 2 * r * math.cos(math.radians(a - 30)), cy - 2 * r * math.sin(math.radians(a - 30))),
                      (cx + 2 * r * math.cos(math.radians(a + 30)), cy - 2 * r * math.sin(math.radians(a + 30)))])
        c.fill(blade & circle(cx, cy, r) - circle(cx, cy, r * 0.3), colour)


@sprite("Sprites/UI/Radiation", 64, 64)
def radiation(c):
    c.fill(circle(32, 32, 30), INK)
    c.fill(circle(32, 32, 27), vgrad(rgb("#FFE46B"), GOLD_DARK, 5, 59))
    trefoil(c, 32, 32, 21, INK)


@sprite("Sprites/UI/GasMask", 96, 96)
def gas_mask(c):
    strap = capsule(8, 40, 88, 40, 5)
    face = ellipse(48, 46, 32, 36)
    canister = rrect(36, 74, 60, 92, 5)
    c.fill(union(strap, face, canister).grow(3), INK)
    c.fill(strap, rgb("#6B5A48"))
    c.fill(canister, vgrad(rgb("#9AA7AF"), rgb("#5E6A70"), 74, 92))
    c.fill(face, vgrad(rgb("#8FA070"), rgb("#55702E"), 10, 82))
    for ex in (34, 62):
        c.fill(circle(ex, 40, 11), INK)
        c.fill(circle(ex, 40, 8), vgrad(rgb("#CFEFFF"), rgb("#6FB0D0"), 32, 48))
        c.fill(ellipse(ex - 3, 37, 3, 2), alpha(WHITE, 0.8))
    c.fill(circle(48, 66, 8), INK)
    c.fill(circle(48, 66, 5.5), rgb("#9AA7AF"))


@sprite("Sprites/UI/Broom", 64, 64)
def broom_sprite(c):
    broom(c, 0, 0, 64)


@sprite("Sprites/UI/Shield", 64, 64)
def shield_sprite(c):
    shield(c, 0, 0, 64)


# ---- portraits -----------------------------------------------------------------------------


def portrait(c, helmet, helmet_dark, suit, skin, extra=None):
    s = 128
    c.fill(circle(64, 64, 62), INK)
    c.fill(circle(64, 64, 58), vgrad(rgb("#CDEBC0"), rgb("#8CC58A"), 6, 122))
    clip = circle(64, 64, 58)
    c.fill(ellipse(64, 128, 50, 36) & clip, suit)
    c.fill((ellipse(64, 128, 50, 36).outline(3)) & clip, alpha(INK, 0.5))
    c.fill(rrect(54, 78, 74, 96, 6), shade(skin, -0.1))
    c.fill(ellipse(64, 64, 26, 29).grow(3), INK)
    c.fill(ellipse(64, 64, 26, 29), skin)
    for ex in (54, 74):
        c.fill(circle(ex, 66, 3.6), INK)
        c.fill(circle(ex + 1, 65, 1.2), WHITE)
    c.fill(arc(64, 70, 11, 210, 330, 3), INK)
    c.fill(ellipse(48, 76, 5, 3), alpha(rgb("#FF8A7A"), 0.5))
    c.fill(ellipse(80, 76, 5, 3), alpha(rgb("#FF8A7A"), 0.5))
    dome = ellipse(64, 50, 32, 26) & rrect(0, 0, 128, 52)
    brim = rrect(26, 46, 102, 56, 5)
    c.fill(union(dome, brim).grow(3), INK)
    c.fill(dome, vgrad(shade(helmet, 0.3), helmet, 24, 52))
    c.fill(brim, helmet_dark)
    c.fill(ellipse(52, 34, 10, 5), alpha(WHITE, 0.5))
    if extra:
        extra(c)
    return s


@sprite("Sprites/UI/Portraits/Worker", 128, 128)
def worker_portrait(c):
    def radiation_sign(c):
        c.fill(circle(64, 40, 8), INK)
        for a in (90, 210, 330):
            ca, sa = math.cos(math.radians(a)), math.sin(math.radians(a))
            blade = poly([(64, 40), (64 + 7 * math.cos(math.radians(a - 30)), 40 - 7 * math.sin(math.radians(a - 30))),
                          (64 + 7 * math.cos(math.radians(a + 30)), 40 - 7 * math.sin(math.radians(a + 30)))])
            c.fill(blade & circle(64, 40, 7), GOLD)
            del ca, sa
        c.fill(circle(64, 40, 2), INK)
    portrait(c, GOLD, GOLD_DARK, rgb("#F08A2B"), rgb("#F5C9A0"), radiation_sign)


@sprite("Sprites/UI/Portraits/Soldier", 128, 128)
def soldier_portrait(c):
    def badge_star(c):
        c.fill(star(64, 40, 8, 3.5), GOLD)
    portrait(c, rgb("#6E8B3D"), rgb("#4B6328"), rgb("#55702E"), rgb("#E8B98E"), badge_star)


@sprite("Sprites/UI/Portraits/Visitor", 128, 128)
def visitor_portrait(c):
    portrait(c, rgb("#5AB4E8"), rgb("#2F7FB8"), rgb("#E85A8B"), rgb("#F5D0A8"))


# The demo cheats' three workers.
@sprite("Sprites/UI/Portraits/AdrianSmith", 128, 128)
def adrian(c):
    portrait(c, rgb("#F0F0F0"), rgb("#B8B8B8"), rgb("#3F8FD9"), rgb("#F5C9A0"))


@sprite("Sprites/UI/Portraits/AnnaTom", 128, 128)
def anna(c):
    portrait(c, rgb("#FF8FB0"), rgb("#D85A80"), rgb("#8C6BD6"), rgb("#F0C090"))


@sprite("Sprites/UI/Portraits/DwightJonson", 128, 128)
def dwight(c):
    portrait(c, GOLD, GOLD_DARK, GREEN_DARK, rgb("#C68A5E"))


# ---- upgrade icons -------------------------------------------------------------------------
# Each icon is a rounded badge in its building's colour with a white pictogram on it.


def icon_base_badge(c, colour):
    c.fill(rrect(4, 8, 124, 126, 28), alpha(INK, 0.35))
    c.fill(rrect(4, 4, 124, 122, 28), INK)
    c.fill(rrect(8, 8, 120, 118, 24), vgrad(shade(colour, 0.3), shade(colour, -0.12), 8, 118))
    c.fill(rrect(14, 12, 114, 52, 18), alpha(WHITE, 0.18))


class Glyph:
    """Parts of a pictogram: shapes with colours, drawn with one shared outline."""

    def __init__(self):
        self.parts = []

    def add(self, shape, colour=WHITE):
        self.parts.append((shape, colour))
        return self

    def draw(self, c):
        whole = union(*[s for s, _ in self.parts])
        c.fill(whole.grow(5).move(0, 3), alpha(INK, 0.3))
        c.fill(whole.grow(4), INK)
        for s, col in self.parts:
            c.fill(s, col)


LIGHT = rgb("#DDEBF2")
WATER = rgb("#7FD3F5")
WARM = rgb("#FFD27A")


def g_pool(g):
    g.add(rrect(26, 58, 102, 96, 12), WATER)
    for y in (68, 82):
        g.add(polyline([(32 + i * 8, y + (3 if i % 2 else -3)) for i in range(9)], 2.5), WHITE)
    g.add(polyline([(40, 62), (40, 30), (50, 24)], 4)).add(polyline([(60, 62), (60, 30), (70, 24)], 4))
    g.add(capsule(40, 44, 60, 44, 3))


def g_lobby(g):
    g.add(ellipse(64, 68, 30, 26) & rrect(0, 0, 128, 72), WARM)
    g.add(rrect(24, 72, 104, 84, 5)).add(circle(64, 38, 6), WARM).add(rrect(36, 88, 92, 96, 3), LIGHT)


def g_restaurant(g):
    g.add(circle(64, 66, 28), WHITE).add(circle(64, 66, 18), LIGHT)
    g.add(capsule(24, 36, 24, 98, 4)).add(rrect(17, 30, 31, 54, 5))
    g.add(capsule(104, 30, 104, 98, 4)).add(ellipse(104, 44, 7, 14))


def g_rooftopbar(g):
    g.add(poly([(34, 32), (94, 32), (64, 66)]), rgb("#FF8FB0"))
    g.add(capsule(64, 64, 64, 92, 4)).add(rrect(46, 90, 82, 98, 4))
    g.add(circle(86, 30, 9), rgb("#C6F06A")).add(capsule(72, 48, 96, 20, 2.5), WARM)


def g_rooms(g):
    g.add(rrect(22, 60, 106, 84, 6), LIGHT).add(rrect(22, 40, 30, 98, 3)).add(rrect(98, 56, 106, 98, 3))
    g.add(rrect(34, 48, 58, 62, 6)).add(rrect(58, 54, 98, 64, 4), rgb("#FF9E7A"))


def g_cabins(g):
    g.add(capsule(64, 22, 64, 40, 3)).add(circle(64, 22, 6))
    g.add(rrect(34, 40, 94, 92, 16), WARM)
    g.add(rrect(42, 50, 60, 68, 4), WATER).add(rrect(68, 50, 86, 68, 4), WATER)
    g.add(rrect(38, 76, 90, 82, 2), rgb("#FF8A5C"))


def g_lights(g):
    g.add(circle(64, 52, 24), rgb("#FFF2A0")).add(rrect(52, 72, 76, 94, 5), LIGHT)
    g.add(capsule(56, 84, 72, 84, 1.5), rgb("#8AA0AA"))
    for a in (150, 110, 70, 30):
        ca, sa = math.cos(math.radians(a)), math.sin(math.radians(a))
        g.add(capsule(64 + 32 * ca, 52 - 32 * sa, 64 + 42 * ca, 52 - 42 * sa, 3.5), WARM)


def g_motor(g):
    teeth = [rrect(58, 20, 70, 34, 3)]
    gear = circle(64, 64, 30)
    for i in range(8):
        a = math.radians(i * 45)
        cx, cy = 64 + 34 * math.cos(a), 64 + 34 * math.sin(a)
        teeth.append(circle(cx, cy, 8))
    g.add(union(gear, *teeth) - circle(64, 64, 12), LIGHT)


def g_armory(g):
    sh = poly([(64, 20), (98, 32), (94, 70), (64, 104), (34, 70), (30, 32)])
    g.add(sh, LIGHT).add(star(64, 60, 18, 8), GOLD)


def g_barracks(g):
    g.add(poly([(20, 98), (64, 40), (108, 98)]), rgb("#C9D98A"))
    g.add(poly([(52, 98), (64, 72), (76, 98)]), rgb("#55702E"))
    g.add(capsule(64, 40, 64, 18, 2.5)).add(poly([(64, 18), (86, 24), (64, 30)]), RED)


def g_fences(g):
    for x in (30, 54, 78, 100):
        g.add(poly([(x - 8, 96), (x - 8, 40), (x, 30), (x + 8, 40), (x + 8, 96)]), rgb("#E8C38A"))
    g.add(rrect(20, 50, 110, 58, 2), rgb("#C79A5E")).add(rrect(20, 78, 110, 86, 2), rgb("#C79A5E"))


def g_watchtower(g):
    g.add(poly([(34, 40), (64, 18), (94, 40)]), RED)
    g.add(rrect(38, 40, 90, 60, 4), LIGHT).add(rrect(46, 44, 82, 54, 2), rgb("#4A6A80"))
    g.add(polyline([(44, 60), (36, 104)], 3.5)).add(polyline([(84, 60), (92, 104)], 3.5))
    g.add(polyline([(42, 70), (88, 96)], 2.5)).add(polyline([(86, 70), (40, 96)], 2.5))


def g_benches(g):
    g.add(rrect(20, 48, 108, 58, 4), rgb("#E8C38A")).add(rrect(20, 62, 108, 72, 4), rgb("#E8C38A"))
    g.add(rrect(18, 76, 110, 86, 4), rgb("#E8C38A"))
    g.add(rrect(28, 84, 36, 102, 2)).add(rrect(92, 84, 100, 102, 2))


def g_facades(g):
    g.add(rrect(28, 30, 100, 102, 4), rgb("#FFD9B0")).add(poly([(24, 34), (64, 16), (104, 34)]), RED)
    for x in (38, 58, 78):
        for y in (42, 62):
            g.add(rrect(x, y, x + 12, y + 14, 2), WATER)
    g.add(rrect(56, 82, 72, 102, 3), rgb("#9A6230"))


def g_market(g):
    g.add(rrect(28, 56, 100, 100, 4), LIGHT)
    stripes = [rrect(22 + i * 14, 28, 36 + i * 14, 56, 0) for i in range(6)]
    for i, s in enumerate(stripes):
        g.add(s & poly([(22, 56), (30, 28), (98, 28), (106, 56)]), RED if i % 2 == 0 else WHITE)
    for x in (40, 58, 76):
        g.add(circle(x + 6, 72, 7), [rgb("#FF8A5C"), rgb("#C6F06A"), GOLD][(x // 18) % 3])


def g_streetlamps(g):
    g.add(capsule(64, 46, 64, 100, 4)).add(rrect(50, 96, 78, 104, 3))
    g.add(poly([(48, 46), (80, 46), (74, 24), (54, 24)]), rgb("#FFF2A0"))
    g.add(rrect(46, 20, 82, 26, 3))


def g_busstop(g):
    g.add(rrect(22, 30, 106, 92, 12), GOLD).add(rrect(30, 38, 98, 60, 4), WATER)
    g.add(rrect(30, 70, 44, 80, 3), rgb("#FFF2A0")).add(rrect(84, 70, 98, 80, 3), rgb("#FFF2A0"))
    g.add(circle(40, 96, 8), rgb("#4A4A4A")).add(circle(88, 96, 8), rgb("#4A4A4A"))


def g_cafe(g):
    g.add(rrect(30, 52, 86, 100, 14), WHITE).add(arc(88, 70, 12, -90, 90, 6))
    g.add(rrect(30, 52, 86, 62, 4), rgb("#8A5A2B"))
    for x in (46, 64):
        g.add(polyline([(x, 44), (x + 5, 36), (x, 28), (x + 5, 20)], 2.5), LIGHT)


def g_gardens(g):
    g.add(rrect(58, 60, 70, 102, 3), rgb("#B07A40"))
    g.add(circle(64, 46, 26), rgb("#8FE06A")).add(circle(44, 58, 16), rgb("#8FE06A"))
    g.add(circle(84, 58, 16), rgb("#8FE06A"))
    for x, y in ((54, 40), (74, 50), (62, 60)):
        g.add(circle(x, y, 4), rgb("#FF8FB0"))


def g_playground(g):
    g.add(polyline([(30, 100), (30, 40), (50, 40)], 4)).add(polyline([(44, 40), (44, 100)], 4))
    g.add(polyline([(50, 44), (70, 60), (88, 88), (104, 96)], 7), rgb("#FF8A5C"))
    g.add(rrect(26, 40, 50, 48, 3), GOLD)


def g_bikelanes(g):
    for cx in (36, 92):
        g.add(circle(cx, 78, 18).outline(6), LIGHT)
    g.add(polyline([(36, 78), (56, 50), (80, 50), (92, 78)], 3.5), rgb("#FF8A5C"))
    g.add(polyline([(56, 50), (64, 78), (80, 50)], 3.5), rgb("#FF8A5C"))
    g.add(capsule(50, 42, 62, 42, 3.5)).add(polyline([(80, 50), (76, 36), (86, 34)], 3.5))


def g_cinema(g):
    g.add(rrect(22, 50, 106, 100, 8), rgb("#4A4A5A"))
    clap = poly([(22, 46), (100, 24), (104, 38), (26, 60)])
    g.add(clap, WHITE)
    for i in range(4):
        x = 34 + i * 18
        g.add(poly([(x, 43 - i * 5), (x + 9, 40 - i * 5), (x + 13, 52 - i * 5), (x + 4, 55 - i * 5)]) & clap,
              rgb("#4A4A5A"))
    g.add(rrect(34, 66, 94, 72, 2), WHITE).add(rrect(34, 80, 78, 86, 2), WHITE)


def g_fountain(g):
    g.add(ellipse(64, 92, 40, 10), LIGHT).add(rrect(24, 80, 104, 94, 6), LIGHT)
    g.add(rrect(58, 56, 70, 84, 2), LIGHT).add(ellipse(64, 56, 20, 5), LIGHT)
    g.add(arc(46, 50, 18, 20, 160, 4) & rrect(0, 0, 128, 60), WATER)
    g.add(arc(82, 50, 18, 20, 160, 4) & rrect(0, 0, 128, 60), WATER)
    g.add(circle(64, 26, 6), WATER)


def g_murals(g):
    pal = ellipse(64, 64, 40, 34) - circle(74, 82, 8)
    g.add(pal, rgb("#F5D7A0"))
    for (x, y), col in zip(((44, 56), (58, 42), (78, 44), (88, 60)), (RED, GOLD, rgb("#8FE06A"), WATER)):
        g.add(circle(x, y, 7), col)


def g_clinic(g):
    g.add(rrect(24, 24, 104, 104, 16), WHITE)
    g.add(rrect(54, 36, 74, 92, 3), RED).add(rrect(36, 54, 92, 74, 3), RED)


def g_clocktower(g):
    g.add(poly([(40, 32), (64, 12), (88, 32)]), RED).add(rrect(42, 32, 86, 106, 3), rgb("#FFD9B0"))
    g.add(circle(64, 56, 16), WHITE).add(capsule(64, 56, 64, 46, 2), INK).add(capsule(64, 56, 72, 60, 2), INK)
    g.add(rrect(56, 82, 72, 106, 6), rgb("#9A6230"))


def g_library(g):
    cols = [rgb("#FF8A5C"), GOLD, rgb("#8FE06A"), WATER]
    for i, col in enumerate(cols):
        x = 24 + i * 18
        g.add(rrect(x, 34 + (i % 2) * 8, x + 14, 98, 3), col)
        g.add(rrect(x + 2, 50, x + 12, 54, 1), WHITE)
    g.add(poly([(96, 40), (108, 36), (110, 98), (98, 98)]), rgb("#C39BF0"))


def g_rooftops(g):
    g.add(poly([(16, 62), (50, 32), (84, 62)]), RED).add(rrect(24, 62, 76, 100, 3), rgb("#FFD9B0"))
    g.add(poly([(62, 56), (88, 34), (114, 56)]), rgb("#FF8A5C")).add(rrect(76, 56, 108, 100, 3), LIGHT)
    g.add(rrect(42, 74, 56, 88, 2), WATER).add(rrect(86, 68, 98, 80, 2), WATER)


def g_tram(g):
    g.add(polyline([(40, 26), (64, 16), (88, 26)], 3))
    g.add(rrect(28, 30, 100, 94, 14), rgb("#FF6B5C")).add(rrect(36, 40, 92, 62, 5), WATER)
    g.add(circle(44, 80, 5), rgb("#FFF2A0")).add(circle(84, 80, 5), rgb("#FFF2A0"))
    g.add(capsule(30, 104, 98, 104, 3))


def g_museum(g):
    g.add(poly([(20, 44), (64, 18), (108, 44)]), LIGHT).add(rrect(22, 92, 106, 104, 2), LIGHT)
    for x in (30, 50, 70, 90):
        g.add(rrect(x, 48, x + 8, 90, 2), WHITE)


def g_nighttours(g):
    g.add(circle(56, 56, 32) - circle(74, 46, 28), rgb("#FFF2A0"))
    for x, y, r in ((88, 30, 8), (100, 66, 6), (72, 90, 5)):
        g.add(star(x, y, r, r * 0.45), WHITE)


def g_sarcophagus(g):
    g.add(ellipse(64, 96, 46, 60) & rrect(0, 0, 128, 96), LIGHT)
    g.add(rrect(14, 94, 114, 104, 3), rgb("#B9C2C8"))
    for x in (40, 64, 88):
        g.add(rrect(x - 3, 44 + abs(64 - x) // 2, x + 3, 94, 1), rgb("#9AA7AF"))


def g_viewingdeck(g):
    g.add(circle(42, 70, 20), rgb("#4A4A5A")).add(circle(86, 70, 20), rgb("#4A4A5A"))
    g.add(circle(42, 70, 12), WATER).add(circle(86, 70, 12), WATER)
    g.add(rrect(32, 36, 52, 62, 6), LIGHT).add(rrect(76, 36, 96, 62, 6), LIGHT).add(rrect(52, 48, 76, 60, 3))


def g_visitorcenter(g):
    g.add(circle(64, 64, 40), BLUE).add(circle(64, 40, 7)).add(rrect(57, 54, 71, 92, 4))


UPGRADE_GLYPHS = {
    "Hotel_pool": g_pool, "Hotel_lobby": g_lobby, "Hotel_restaurant": g_restaurant,
    "Hotel_rooftopbar": g_rooftopbar, "Hotel_rooms": g_rooms,
    "FerrisWheel_cabins": g_cabins, "FerrisWheel_lights": g_lights, "FerrisWheel_motor": g_motor,
    "MilitaryBase_armory": g_armory, "MilitaryBase_barracks": g_barracks, "MilitaryBase_fences": g_fences,
    "MilitaryBase_watchtower": g_watchtower,
    "District1_benches": g_benches, "District1_facades": g_facades, "District1_market": g_market,
    "District1_streetlamps": g_streetlamps,
    "District2_busstop": g_busstop, "District2_cafe": g_cafe, "District2_gardens": g_gardens,
    "District2_playground": g_playground,
    "District3_bikelanes": g_bikelanes, "District3_cinema": g_cinema, "District3_fountain": g_fountain,
    "District3_murals": g_murals,
    "District4_clinic": g_clinic, "District4_clocktower": g_clocktower, "District4_library": g_library,
    "District4_rooftops": g_rooftops, "District4_tram": g_tram,
    "Reactor_museum": g_museum, "Reactor_nighttours": g_nighttours, "Reactor_sarcophagus": g_sarcophagus,
    "Reactor_viewingdeck": g_viewingdeck, "Reactor_visitorcenter": g_visitorcenter,
}


def upgrade_icons():
    """The upgrade icons the tile configurations name ("Icons/Upgrades/Hotel_pool"), with their tiles."""
    folder = os.path.join(ASSETS, "Configs", "Tiles")
    icons = []
    for file in sorted(os.listdir(folder)):
        with open(os.path.join(folder, file), encoding="utf-8") as f:
            config = json.load(f)
        icons += [(u["icon"], config["tileType"]) for u in config.get("upgradeConfigs", [])]
    return icons


def register_upgrade_icons():
    icons = upgrade_icons()
    names = {icon.split("/")[-1] for icon, _ in icons}
    for icon, tile in icons:
        name = icon.split("/")[-1]
        if not icon.startswith("Icons/Upgrades/") or name not in UPGRADE_GLYPHS or tile not in TILE_COLOURS:
            raise SystemExit(f"make_sprites: {icon} of {tile} needs a glyph in UPGRADE_GLYPHS and a TILE_COLOURS entry")
    unused = sorted(set(UPGRADE_GLYPHS) - names)
    if unused:
        raise SystemExit(f"make_sprites: no tile configuration names the icons {', '.join(unused)}")
    for name, fn in UPGRADE_GLYPHS.items():
        tile = name.split("_")[0]

        def draw(c, fn=fn, colour=TILE_COLOURS[tile]):
            icon_base_badge(c, colour)
            g = Glyph()
            fn(g)
            g.draw(c)

        sprite("Icons/Upgrades/" + name, 128, 128)(draw)


register_upgrade_icons()


def check(out, only):
    """Draws into a temporary folder; the files that differ from or are missing in `out`, and the
    sidecars there that a drawing no longer has."""
    problems = []
    with tempfile.TemporaryDirectory(prefix="sprites-") as tmp:
        write_all(tmp, only, verbose=False)
        for path, w, h, border, fn in OUTPUTS:
            if only and only not in path:
                continue
            for rel in [path + ".png"] + ([path + ".sprite.json"] if border else []):
                if not os.path.isfile(os.path.join(out, rel)):
                    problems.append(("missing", rel))
                elif not filecmp.cmp(os.path.join(tmp, rel), os.path.join(out, rel), shallow=False):
                    problems.append(("differs", rel))
            if not border and os.path.exists(os.path.join(out, path + ".sprite.json")):
                problems.append(("stale", path + ".sprite.json"))
    return problems


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=ASSETS)
    ap.add_argument("--only", default="")
    ap.add_argument("--check", action="store_true",
                    help="write nothing into --out: draw into a temporary folder and exit 1, listing them, when "
                         "files differ, are missing or are stale")
    args = ap.parse_args()
    if args.check:
        problems = check(args.out, args.only)
        for why, rel in problems:
            print(f"{why}: {rel}")
        sys.exit(1 if problems else 0)
    write_all(args.out, args.only)


if __name__ == "__main__":
    main()
