#!/usr/bin/env python3
"""Writes the low-poly character and spider meshes (".mesh" part lists) under assets/Meshes/.

Each character is five meshes: the body (hips, torso, head and headwear) and two arms and two
legs, each built around its joint (shoulder, hip) so the pose component can swing it. Colours
are vertex colours; the materials stay white apart from their overlay. Visitors use key colours
(pure magenta shirt, cyan trousers, yellow hair) that each visitor swaps for its own.

usage: make_character_meshes.py [--out ASSETS_DIR]"""
import argparse
import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.normpath(os.path.join(HERE, "..", "..", "assets"))

SKIN = [0.96, 0.76, 0.60]
DARK = [0.16, 0.14, 0.13]
BOOT = [0.24, 0.18, 0.13]
# Keys a visitor recolours (exact values: the recolouring matches them).
SHIRT_KEY = [1.0, 0.0, 1.0]
PANTS_KEY = [0.0, 1.0, 1.0]
HAIR_KEY = [1.0, 1.0, 0.0]

# Joints, shared by every character and by the prefabs.
HIP_Y, HIP_X = 0.86, 0.13
SHOULDER_Y, SHOULDER_X = 1.46, 0.34


def box(size, pos, color, rot=None):
    p = {"shape": "Box", "size": size, "position": pos, "color": color}
    if rot:
        p["rotation"] = rot
    return p


def sphere(diameter, pos, color, segments=8):
    return {"shape": "Sphere", "size": [diameter] * 3, "position": pos, "color": color, "segments": segments}


def cylinder(diameter, height, pos, color, segments=8, rot=None):
    p = {"shape": "Cylinder", "size": [diameter, height, diameter], "position": pos, "color": color,
         "segments": segments}
    if rot:
        p["rotation"] = rot
    return p


def leg(pants, shoe):
    """Hangs from the hip joint at the origin; the foot points along +z."""
    return [box([0.2, 0.64, 0.22], [0, -0.34, 0], pants),
            box([0.22, 0.16, 0.34], [0, -0.78, 0.05], shoe)]


def arm(sleeve, hand, cuff=None):
    """Hangs from the shoulder joint at the origin."""
    parts = [box([0.15, 0.5, 0.16], [0, -0.24, 0], sleeve),
             box([0.13, 0.13, 0.13], [0, -0.55, 0], hand)]
    if cuff:
        parts.append(box([0.17, 0.06, 0.18], [0, -0.46, 0], cuff))
    return parts


def trunk(shirt, pants, belt=None):
    parts = [box([0.46, 0.22, 0.28], [0, HIP_Y + 0.04, 0], pants),
             box([0.54, 0.52, 0.3], [0, 1.23, 0], shirt),
             box([0.14, 0.08, 0.14], [0, 1.52, 0], SKIN),
             sphere(0.4, [0, 1.71, 0], SKIN)]
    if belt:
        parts.append(box([0.5, 0.07, 0.31], [0, 1.0, 0], belt))
    # Eyes on the face (+z), readable even from above at a slant.
    parts += [box([0.05, 0.06, 0.03], [x, 1.73, 0.19], DARK) for x in (-0.075, 0.075)]
    return parts


def worker():
    suit, band, hat = [0.98, 0.46, 0.08], [1.0, 0.93, 0.35], [1.0, 0.84, 0.05]
    glove, tank = [0.35, 0.36, 0.38], [0.36, 0.74, 0.30]
    body = trunk(suit, suit, belt=band)
    body += [box([0.56, 0.07, 0.32], [0, 1.33, 0], band),            # reflective band
             sphere(0.46, [0, 1.8, 0], hat),                           # hard hat dome
             cylinder(0.56, 0.04, [0, 1.78, 0.02], hat, segments=8),   # its brim
             box([0.2, 0.09, 0.06], [0, 1.63, 0.2], glove),             # respirator
             cylinder(0.22, 0.55, [0, 1.24, -0.26], tank, segments=6)]  # sprayer tank on the back
    return body, arm(suit, glove, cuff=band), leg(suit, BOOT)


def soldier():
    uniform, trousers, helmet = [0.38, 0.52, 0.24], [0.30, 0.40, 0.20], [0.30, 0.40, 0.18]
    belt, pack = [0.36, 0.26, 0.14], [0.21, 0.28, 0.13]
    body = trunk(uniform, trousers, belt=belt)
    body += [sphere(0.46, [0, 1.79, 0], helmet),                        # helmet dome
             cylinder(0.52, 0.05, [0, 1.76, 0], helmet, segments=10),   # its rim
             box([0.4, 0.4, 0.16], [0, 1.22, -0.23], pack),             # backpack
             box([0.36, 0.3, 0.06], [0, 1.3, 0.17], [0.26, 0.35, 0.16])]  # vest front
    return body, arm(uniform, SKIN), leg(trousers, DARK)


def visitor():
    shoe = [0.95, 0.95, 0.93]
    body = trunk(SHIRT_KEY, PANTS_KEY)
    body += [sphere(0.43, [0, 1.75, -0.02], HAIR_KEY),                 # hair over the back of the head
             box([0.3, 0.05, 0.16], [0, 1.9, 0.14], HAIR_KEY),          # fringe
             box([0.12, 0.3, 0.26], [0.22, 1.22, 0.0], [0.40, 0.28, 0.18])]  # bag on a strap
    return body, arm(SHIRT_KEY, SKIN), leg(PANTS_KEY, shoe)


def segment(a, b, thickness, color):
    """A box from point a to point b (its x axis along a->b)."""
    dx, dy, dz = (b[i] - a[i] for i in range(3))
    horiz = math.hypot(dx, dz)
    length = math.sqrt(horiz * horiz + dy * dy)
    yaw = math.degrees(math.atan2(-dz, dx))
    pitch = math.degrees(math.atan2(dy, horiz))
    centre = [(a[i] + b[i]) / 2 for i in range(3)]
    return box([length + thickness * 0.6, thickness, thickness], centre, color, rot=[0, yaw, pitch])


def spider():
    """One mesh: abdomen with a red mark, thorax, head with eyes and fangs, eight bent legs;
    faces +z, about 1.1 units tall before the prefab scales it."""
    shell, mark, leg_c, eye = [0.20, 0.16, 0.20], [0.85, 0.18, 0.14], [0.14, 0.11, 0.13], [1.0, 0.30, 0.12]
    parts = [sphere(0.95, [0, 0.66, -0.5], shell, segments=10),
             sphere(0.36, [0, 1.02, -0.55], mark, segments=6),
             sphere(0.6, [0, 0.56, 0.18], shell, segments=8),
             sphere(0.36, [0, 0.52, 0.52], shell, segments=8)]
    for x in (-0.08, 0.08):
        parts.append(sphere(0.11, [x, 0.62, 0.68], eye, segments=4))
    for x in (-0.16, 0.16):
        parts.append(sphere(0.08, [x, 0.58, 0.64], eye, segments=4))
    for x in (-0.07, 0.07):
        parts.append({"shape": "Cone", "size": [0.08, 0.2, 0.08], "position": [x, 0.44, 0.66],
                      "rotation": [180, 0, 0], "color": [0.92, 0.86, 0.7], "segments": 5})
    # Each leg: from the thorax up and out to a knee, then down and out to a foot on the ground.
    for side in (-1, 1):
        for z, spread in ((0.34, 40), (0.24, 12), (0.12, -14), (0.02, -42)):
            ang = math.radians(spread)
            out = (side * math.cos(ang), math.sin(ang))  # (x, z) direction away from the body
            hip = [side * 0.22, 0.6, z]
            knee = [hip[0] + out[0] * 0.5, 1.0, hip[2] + out[1] * 0.5]
            foot = [knee[0] + out[0] * 0.42, 0.02, knee[2] + out[1] * 0.42]
            parts.append(segment(hip, knee, 0.1, leg_c))
            parts.append(segment(knee, foot, 0.08, leg_c))
    return parts


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=ASSETS)
    args = ap.parse_args()
    out = {}
    for name, fn in (("Worker", worker), ("Soldier", soldier), ("Visitor", visitor)):
        body, arm_parts, leg_parts = fn()
        out["Characters/%sBody" % name] = body
        out["Characters/%sArm" % name] = arm_parts
        out["Characters/%sLeg" % name] = leg_parts
    out["Characters/Spider"] = spider()
    out["Effects/CrackDecal"] = [{"shape": "Plane", "size": [3.2, 0, 3.2], "position": [0, 0.03, 0]}]
    for rel, parts in out.items():
        path = os.path.join(args.out, "Meshes", rel + ".mesh")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write("{\n  \"parts\": [\n")
            f.write(",\n".join("    " + json.dumps(p) for p in parts))
            f.write("\n  ]\n}\n")
        print("wrote", os.path.relpath(path, args.out))


if __name__ == "__main__":
    main()
