#!/usr/bin/env python3
"""Draws the particle and effect textures and writes them as RGBA PNGs under assets/Textures/.

Standard library only; every texture is a function of the pixel centre in [-1, 1]^2, drawn with
a fixed seed so reruns give the same bytes. White textures are tinted by the particle colour;
the coin and the crack carry their own colours.

usage: make_particle_textures.py [--out ASSETS_DIR]"""
import argparse
import math
import os
import random
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.normpath(os.path.join(HERE, "..", "..", "assets"))


def write_png(path, size, pixels):
    """pixels: rows of (r, g, b, a) floats in 0..1, top row first."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)  # filter: none
        for r, g, b, a in row:
            raw += bytes(max(0, min(255, int(round(v * 255)))) for v in (r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def render(size, fn, ss=2):
    """Samples fn(x, y) -> rgba on an ss x ss grid per pixel; x right, y up, both in [-1, 1]."""
    rows = []
    for j in range(size):
        row = []
        for i in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sj in range(ss):
                for si in range(ss):
                    x = ((i + (si + 0.5) / ss) / size) * 2 - 1
                    y = 1 - ((j + (sj + 0.5) / ss) / size) * 2
                    c = fn(x, y)
                    # Weight colour by alpha so transparent samples do not darken the edge.
                    acc[0] += c[0] * c[3]
                    acc[1] += c[1] * c[3]
                    acc[2] += c[2] * c[3]
                    acc[3] += c[3]
            n = ss * ss
            a = acc[3] / n
            if acc[3] > 1e-6:
                row.append((acc[0] / acc[3], acc[1] / acc[3], acc[2] / acc[3], a))
            else:
                row.append((1.0, 1.0, 1.0, 0.0))
        rows.append(row)
    return rows


def smoothstep(e0, e1, x):
    t = max(0.0, min(1.0, (x - e0) / (e1 - e0)))
    return t * t * (3 - 2 * t)


def mix(a, b, t):
    return tuple(a[k] + (b[k] - a[k]) * t for k in range(len(a)))


# ---- value noise -------------------------------------------------------------------------------


class Noise:
    def __init__(self, seed, cells=8):
        rnd = random.Random(seed)
        self.cells = cells
        self.grid = [[rnd.random() for _ in range(cells)] for _ in range(cells)]

    def __call__(self, x, y):
        """Tiling value noise over [-1, 1]^2 with `cells` cells per side."""
        u = (x * 0.5 + 0.5) * self.cells
        v = (y * 0.5 + 0.5) * self.cells
        i0, j0 = int(math.floor(u)), int(math.floor(v))
        fu, fv = u - i0, v - j0
        fu, fv = fu * fu * (3 - 2 * fu), fv * fv * (3 - 2 * fv)
        g = self.grid
        c = self.cells
        a = g[j0 % c][i0 % c]
        b = g[j0 % c][(i0 + 1) % c]
        d = g[(j0 + 1) % c][i0 % c]
        e = g[(j0 + 1) % c][(i0 + 1) % c]
        return (a * (1 - fu) + b * fu) * (1 - fv) + (d * (1 - fu) + e * fu) * fv


# ---- the textures ------------------------------------------------------------------------------


def dot(x, y):
    """A soft round dot: full in the middle, a long smooth falloff."""
    r = math.hypot(x, y)
    a = (1 - smoothstep(0.0, 1.0, r)) ** 1.5
    return (1, 1, 1, a)


SMOKE_NOISE = Noise(7, 6)
SMOKE_FINE = Noise(11, 12)
SMOKE_BLOBS = [(-0.28, -0.12, 0.52), (0.3, -0.08, 0.5), (0.02, 0.22, 0.58), (-0.05, -0.3, 0.45)]


def smoke(x, y):
    """A cloudy puff: a few overlapping soft blobs with noise at the edge, lighter on top."""
    cover = 0.0
    for bx, by, br in SMOKE_BLOBS:
        d = math.hypot(x - bx, y - by) / br
        cover = max(cover, 1 - smoothstep(0.35, 1.0, d))
    n = 0.65 * SMOKE_NOISE(x, y) + 0.35 * SMOKE_FINE(x, y)
    a = max(0.0, min(1.0, cover * (0.55 + 0.6 * n)))
    a *= 1 - smoothstep(0.8, 1.0, math.hypot(x, y))
    shade = 0.78 + 0.22 * smoothstep(-0.6, 0.6, y) + 0.08 * (n - 0.5)
    return (shade, shade, shade, a)


def sparkle(x, y):
    """A four-pointed star with a glow: the highlight under a building."""
    r = math.hypot(x, y)
    ax, ay = abs(x), abs(y)
    ray = max(math.exp(-ay * 22) * (1 - smoothstep(0.2, 0.95, ax)),
              math.exp(-ax * 22) * (1 - smoothstep(0.2, 0.95, ay)))
    core = 1 - smoothstep(0.0, 0.28, r)
    glow = (1 - smoothstep(0.0, 0.75, r)) ** 2 * 0.45
    a = min(1.0, ray + core + glow)
    return (1, 1, 1, a)


GOLD_RIM = (0.78, 0.52, 0.08)
GOLD_FACE = (1.0, 0.80, 0.22)
GOLD_LIGHT = (1.0, 0.95, 0.62)
GOLD_DARK = (0.70, 0.44, 0.05)


def star_distance(x, y, points=5, outer=0.42, inner=0.19):
    """Positive inside a star centred on the origin (roughly the distance to its edge)."""
    ang = math.atan2(x, y)
    r = math.hypot(x, y)
    seg = 2 * math.pi / points
    a = (ang % seg) / seg  # 0..1 across one point
    t = abs(a - 0.5) * 2  # 1 at the tip, 0 between tips
    edge = inner + (outer - inner) * t ** 1.6
    return edge - r


def coin(x, y):
    """A gold coin seen face on: a darker rim, a lit face with an embossed star and a shine."""
    r = math.hypot(x, y)
    a = 1 - smoothstep(0.9, 0.96, r)
    if a <= 0:
        return (*GOLD_RIM, 0.0)
    light = 0.5 + 0.5 * (-x * 0.6 + y * 0.8)  # light from the upper left
    face = mix(GOLD_FACE, GOLD_LIGHT, 0.35 * light)
    rim = mix(GOLD_DARK, GOLD_RIM, light)
    col = mix(face, rim, smoothstep(0.70, 0.76, r))
    groove = math.exp(-((r - 0.70) / 0.025) ** 2)
    col = mix(col, GOLD_DARK, 0.6 * groove)
    s = star_distance(x, y)
    if s > -0.03:
        # The star is raised: its upper-left edges catch the light, the lower-right ones do not.
        inside = smoothstep(-0.03, 0.0, s)
        bevel = 1 - smoothstep(0.0, 0.06, s)
        lit = mix(GOLD_DARK, GOLD_LIGHT, light)
        col = mix(col, mix(GOLD_FACE, lit, bevel), inside)
    shine = math.exp(-(((x + 0.35) * 1.2) ** 2 + ((y - 0.4) * 2.6) ** 2) * 6) * 0.7
    col = mix(col, (1, 1, 1), min(1.0, shine))
    return (*col, a)


CRACK_RND = random.Random(3)
CRACK_NOISE = Noise(5, 10)


def make_crack_rays():
    """Jagged fissures from the centre: (points along the ray, width at the centre)."""
    rays = []
    count = 9
    for k in range(count):
        ang = 2 * math.pi * k / count + CRACK_RND.uniform(-0.25, 0.25)
        length = CRACK_RND.uniform(0.62, 0.92)
        pts = [(0.0, 0.0)]
        steps = 5
        for s in range(1, steps + 1):
            t = length * s / steps
            jag = CRACK_RND.uniform(-0.22, 0.22)
            pts.append((math.cos(ang + jag) * t, math.sin(ang + jag) * t))
        rays.append((pts, CRACK_RND.uniform(0.05, 0.075)))
        if CRACK_RND.random() < 0.6:  # a branch off the middle of the ray
            bx, by = pts[2]
            bang = ang + CRACK_RND.choice((-1, 1)) * CRACK_RND.uniform(0.5, 0.9)
            blen = CRACK_RND.uniform(0.18, 0.3)
            rays.append(([(bx, by), (bx + math.cos(bang) * blen, by + math.sin(bang) * blen)], 0.03))
    return rays


CRACK_RAYS = make_crack_rays()


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    L = dx * dx + dy * dy
    t = 0.0 if L == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / L))
    cx, cy = ax + dx * t, ay + dy * t
    return math.hypot(px - cx, py - cy), t


def crack(x, y):
    """A ground burst seen from above: scorched earth, a dark pit and glowing fissures."""
    r = math.hypot(x, y)
    n = CRACK_NOISE(x, y)
    # Scorched ground fading out to transparent at the edge.
    ground_a = (1 - smoothstep(0.45, 0.98, r + 0.15 * (n - 0.5))) * 0.85
    col = mix((0.20, 0.15, 0.11), (0.33, 0.26, 0.19), smoothstep(0.2, 0.9, r) * (0.6 + 0.4 * n))
    a = ground_a
    fissure = 0.0
    for pts, w0 in CRACK_RAYS:
        total = len(pts) - 1
        for s in range(total):
            d, t = segment_distance(x, y, *pts[s], *pts[s + 1])
            along = (s + t) / total
            w = w0 * (1 - 0.8 * along)
            fissure = max(fissure, 1 - smoothstep(w * 0.4, w, d))
    pit = 1 - smoothstep(0.14, 0.24, r + 0.05 * (n - 0.5))
    glow = max(fissure, pit)
    if glow > 0:
        hot = mix((0.95, 0.45, 0.08), (1.0, 0.85, 0.35), pit)  # the pit glows hotter
        edge = mix((0.08, 0.05, 0.04), hot, smoothstep(0.35, 0.9, glow))
        col = mix(col, edge, min(1.0, glow * 1.4))
        a = max(a, min(1.0, glow * 1.2))
    return (*col, a)


TEXTURES = [
    ("Textures/Particles/Dot.png", 64, dot),
    ("Textures/Particles/Smoke.png", 64, smoke),
    ("Textures/Particles/Sparkle.png", 64, sparkle),
    ("Textures/Particles/Coin.png", 64, coin),
    ("Textures/Effects/Crack.png", 128, crack),
]


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=ASSETS)
    args = ap.parse_args()
    for rel, size, fn in TEXTURES:
        path = os.path.join(args.out, rel)
        write_png(path, size, render(size, fn))
        print("wrote", os.path.relpath(path, args.out))


if __name__ == "__main__":
    main()
