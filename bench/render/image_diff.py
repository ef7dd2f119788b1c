#!/usr/bin/env python3
"""How far two screenshots of the same size differ: the largest and the mean channel difference,
how many pixels differ by more than a few levels, and where; optionally a difference image (each
pixel's largest channel difference times 8, grey).

    bench/render/image_diff.py BEFORE.png AFTER.png [--box X0 Y0 X1 Y1] [--out DIFF.png]

Boxes are in pixels from the top-left. 8-bit RGB PNGs as `vorsk --screenshot` writes them."""
import argparse
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../tests/rendering"))
from check_screenshot import read_png  # noqa: E402


def write_grey_png(path, width, height, rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("before")
    ap.add_argument("after")
    ap.add_argument("--box", type=int, nargs=4, metavar=("X0", "Y0", "X1", "Y1"))
    ap.add_argument("--out")
    args = ap.parse_args()
    w, h, a = read_png(args.before)
    w2, h2, b = read_png(args.after)
    if (w, h) != (w2, h2):
        sys.exit(f"sizes differ: {w}x{h} and {w2}x{h2}")
    x0, y0, x1, y1 = args.box or (0, 0, w, h)
    worst, total, over = 0, 0, {4: 0, 16: 0, 64: 0}
    lo, hi = [w, h], [-1, -1]
    diff_rows = []
    for y in range(h):
        ra, rb = a[y], b[y]
        d_row = bytearray(w)
        for x in range(w):
            d = max(abs(ra[3 * x + i] - rb[3 * x + i]) for i in range(3))
            d_row[x] = min(255, d * 8)
            if not (x0 <= x < x1 and y0 <= y < y1):
                continue
            total += d
            worst = max(worst, d)
            for t in over:
                if d > t:
                    over[t] += 1
            if d > 16:
                lo = [min(lo[0], x), min(lo[1], y)]
                hi = [max(hi[0], x), max(hi[1], y)]
        diff_rows.append(d_row)
    n = (x1 - x0) * (y1 - y0)
    print(f"{n} pixels in ({x0},{y0})-({x1},{y1}): largest difference {worst}/255, mean {total / n:.3f}; "
          + ", ".join(f"{c} ({100 * c / n:.2f} %) over {t}" for t, c in over.items())
          + (f"; those over 16 lie in ({lo[0]},{lo[1]})-({hi[0]},{hi[1]})" if hi[0] >= 0 else ""))
    if args.out:
        write_grey_png(args.out, w, h, diff_rows)


if __name__ == "__main__":
    main()
