#!/usr/bin/env python3
"""Every picture the data names exists: each "Sprites/..." or "Icons/..." text and each "sprite" /
"Icon" field in the JSON under assets/ resolves to a PNG, and each sprite sidecar fits its image
(a border inside the rect, the rect inside the PNG). A missing file draws as a white box.

usage: check_sprite_refs.py ASSETS_DIR"""
import json
import os
import struct
import sys

PICTURE_KEYS = {"sprite", "Icon", "icon", "frameSelect", "frameDeselect"}


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


def references(node, key=None):
    if isinstance(node, dict):
        for k, v in node.items():
            yield from references(v, k)
    elif isinstance(node, list):
        for v in node:
            yield from references(v, key)
    elif isinstance(node, str):
        if node.startswith(("Sprites/", "Icons/")):
            yield node
        elif key in PICTURE_KEYS and "/" in node:
            yield node


def main():
    assets = sys.argv[1]
    problems, checked = [], 0
    for folder, _, files in os.walk(assets):
        for name in files:
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, assets)
            if name.endswith(".sprite.json"):
                image = path[: -len(".sprite.json")] + ".png"
                size = png_size(image) if os.path.exists(image) else None
                if not size:
                    problems.append(f"{rel}: no PNG beside the sidecar")
                    continue
                meta = json.load(open(path))
                x, y, w, h = meta.get("rect", [0, 0, size[0], size[1]])
                left, bottom, right, top = meta.get("border", [0, 0, 0, 0])
                if x < 0 or y < 0 or x + w > size[0] or y + h > size[1]:
                    problems.append(f"{rel}: rect {meta['rect']} leaves the {size[0]}x{size[1]} image")
                if left + right > w or bottom + top > h:
                    problems.append(f"{rel}: border {meta['border']} is larger than the {w}x{h} rect")
                checked += 1
            elif name.endswith(".json"):
                try:
                    data = json.load(open(path))
                except ValueError:
                    continue  # malformed data is the loaders' business
                for ref in references(data):
                    checked += 1
                    if not os.path.exists(os.path.join(assets, ref + ".png")):
                        problems.append(f"{rel}: '{ref}' has no {ref}.png")
    for p in problems:
        print(p)
    if problems:
        raise SystemExit(f"{len(problems)} broken picture references")
    print(f"{checked} picture references and sidecars checked")


if __name__ == "__main__":
    main()
