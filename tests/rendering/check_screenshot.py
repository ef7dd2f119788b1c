#!/usr/bin/env python3
"""Checks a screenshot of `vorsk` against the snapshot of the same last frame: the image is not
blank, every active HUD marker on screen is drawn at its screen point, and an open popup is drawn
inside its window rectangle. Screen points in the snapshot are pixels from the bottom-left.

usage: check_screenshot.py IMAGE.png SNAPSHOT.json (markers|popup)"""
import json
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG file")
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, color, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or color != 2 or interlace != 0:
                raise SystemExit(f"{path}: expected an 8-bit RGB image, got depth {depth} colour type {color}")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * 3
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 3] if i >= 3 else 0
            b = prev[i]
            c = prev[i - 3] if i >= 3 else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, rows


def pixel(img, x, y_up):
    width, height, rows = img
    y = height - 1 - int(y_up)
    x = int(x)
    if not (0 <= x < width and 0 <= y < height):
        return None
    r = rows[y]
    return r[3 * x], r[3 * x + 1], r[3 * x + 2]


def box(img, x0, y0, x1, y1):
    out = []
    for y in range(int(y0), int(y1)):
        for x in range(int(x0), int(x1)):
            p = pixel(img, x, y)
            if p:
                out.append(p)
    return out


def mean(pixels):
    n = max(1, len(pixels))
    return tuple(sum(p[i] for p in pixels) / n for i in range(3))


def main():
    image, snapshot, what = sys.argv[1], sys.argv[2], sys.argv[3]
    img = read_png(image)
    snap = json.load(open(snapshot))
    width, height, rows = img
    samples = [pixel(img, x, y) for y in range(0, height, 16) for x in range(0, width, 16)]
    if len(set(samples)) < 8:
        raise SystemExit(f"{image}: the frame is blank ({len(set(samples))} colours)")

    if what == "markers":
        markers = [h for h in snap["hud"] if h["active"] and 20 <= h["screen"][0] < width - 20
                   and 20 <= h["screen"][1] < height - 20]
        if not markers:
            raise SystemExit("the snapshot has no active HUD marker on screen")
        ground = mean(box(img, 0, 0, width, 40))  # the bottom strip: ground only
        for h in markers:
            x, y = h["screen"]
            around = box(img, x - 20, y - 20, x + 20, y + 20)
            differing = [p for p in around if max(abs(p[i] - ground[i]) for i in range(3)) > 60]
            if len(differing) < len(around) // 4:
                raise SystemExit(f"marker {h['id']} is not drawn at {h['screen']}: "
                                 f"{len(differing)} of {len(around)} pixels differ from the ground")
        print(f"{len(markers)} markers drawn where the snapshot puts them")
    elif what == "popup":
        window = snap["windows"]["Popup"]
        if not window["window"]:
            raise SystemExit("the snapshot has no open popup")
        x, y, w, h = window["rect"]
        inside = mean(box(img, x + 4, y + h / 2 - 20, x + 14, y + h / 2 + 20))
        outside = mean(box(img, x - 14, y + h / 2 - 20, x - 4, y + h / 2 + 20))
        if max(abs(inside[i] - outside[i]) for i in range(3)) < 8:
            raise SystemExit(f"the popup's left edge is not where its rectangle says: {inside} vs {outside}")
        print(f"{window['window']} drawn in its rectangle {window['rect']}")
    else:
        raise SystemExit("what to check: markers or popup")


if __name__ == "__main__":
    main()
