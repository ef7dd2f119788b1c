"""The map's look: the ground, scenery, building and upgrade meshes (Meshes/World, Buildings,
Upgrades) as lists of coloured primitives. Everything is flat-coloured through vertex colours, so
each mesh is one draw with a white material."""
import json
import math
import random


def rgb(h, k=1.0):
    h = h.lstrip("#")
    return [round(int(h[i:i + 2], 16) / 255 * k, 3) for i in (0, 2, 4)]


def _r(v):
    return [round(x, 3) for x in v]


def box(size, pos, color, rot=None):
    p = {"shape": "Box", "size": _r(size), "position": _r(pos), "color": rgb(color)}
    if rot: p["rotation"] = _r(rot)
    return p


def cyl(d, h, pos, color, seg=8, rot=None):
    """A cylinder standing on pos (pos is its base centre unless rotated)."""
    p = {"shape": "Cylinder", "size": _r([d, h, d]), "segments": seg, "color": rgb(color)}
    if rot:
        p["position"] = _r(pos); p["rotation"] = _r(rot)
    else:
        p["position"] = _r([pos[0], pos[1] + h / 2, pos[2]])
    return p


def cone(d, h, pos, color, seg=6, rot=None):
    p = {"shape": "Cone", "size": _r([d, h, d]), "segments": seg, "position": _r(pos), "color": rgb(color)}
    if rot: p["rotation"] = _r(rot)
    return p


def ball(d, pos, color, seg=6):
    return {"shape": "Sphere", "size": _r([d, d, d]), "segments": seg, "position": _r(pos), "color": rgb(color)}


def ring(d, tube, pos, color, seg=20, sides=4, rot=None):
    p = {"shape": "Torus", "size": _r([d, d, d]), "tube": tube, "segments": seg, "sides": sides,
         "position": _r(pos), "color": rgb(color)}
    if rot: p["rotation"] = _r(rot)
    return p


def window(w, h, x, y, z, color="#8FC3E8"):
    """A window on a front face (facing the camera, -z) whose plane is at z."""
    return {"shape": "Quad", "size": _r([w, h, 1]), "position": _r([x, y, z - 0.015]), "color": rgb(color)}


def gable(w, d, pos, color, over=0.15):
    """A pitched roof along x over walls of depth d whose top is at pos: a box turned 45 degrees
    about x, its lower half sunk into the walls."""
    s = (d / 2 + over) * math.sqrt(2)
    return box([w + 2 * over, s, s], pos, color, rot=[45, 0, 0])


def mesh_text(parts):
    """A mesh file: one part a line, in the order given."""
    return '{ "parts": [\n' + ",\n".join("  " + json.dumps(p, separators=(", ", ": ")) for p in parts) + "\n] }\n"


# ---------------------------------------------------------------------------------------------
# Colours
GRASS = "#79AD4E"
GRASS_TONES = ["#6FA447", "#86B957", "#73A84A", "#8DBE5E", "#6A9C44"]
ASPHALT = "#5A5D66"
KERB = "#D8D2C2"
LINE = "#F2E6B3"
PAVING = "#CFC3A6"
SOIL = "#A88E62"
PINE = ["#3E7D3A", "#47893F", "#356E34"]
LEAF = ["#5E9E3C", "#6FAE45", "#4F8F35", "#86B24A"]
TRUNK = "#7A5234"


# ---------------------------------------------------------------------------------------------
# Roads: (x0, z0, x1, z1, width), axis-aligned.
ROADS = [(-60, -7, 60, -7, 2.4), (-60, -20, 60, -20, 2.2), (0, -60, 0, 50, 2.2),
         (-16, -20, -16, 33, 2.0), (16, -20, 16, 26, 2.0),
         (-16, 26, 16, 26, 2.0)]


def road_rect(r):
    x0, z0, x1, z1, w = r
    if z0 == z1:
        return (min(x0, x1), z0 - w / 2, max(x0, x1), z0 + w / 2)
    return (x0 - w / 2, min(z0, z1), x0 + w / 2, max(z0, z1))


def near_rect(x, z, rect, margin):
    return rect[0] - margin <= x <= rect[2] + margin and rect[1] - margin <= z <= rect[3] + margin


def seg_dist(p, a, b):
    ax, az = a; bx, bz = b; px, pz = p
    dx, dz = bx - ax, bz - az
    t = max(0.0, min(1.0, ((px - ax) * dx + (pz - az) * dz) / max(1e-9, dx * dx + dz * dz)))
    return math.hypot(px - ax - t * dx, pz - az - t * dz)


def ground_parts(buildings, bases, parks, plots):
    """buildings: (position, forecourt) pairs; bases and parks: (name, position) pairs."""
    parts = [box([150, 0.1, 140], [0, -0.05, 8], GRASS)]
    rnd = random.Random(7)
    # Tone patches: low flat blobs of lighter and darker grass.
    for i in range(70):
        x, z = rnd.uniform(-68, 68), rnd.uniform(-58, 74)
        d = rnd.uniform(4, 11)
        parts.append(cone(d, 0.004 + 0.0004 * (i % 12), [x, 0, z], rnd.choice(GRASS_TONES), seg=7))
    # Building plots: paving or soil under each building, a soft shadow towards the back.
    for (x0, z0, x1, z1, color) in plots:
        parts.append(box([x1 - x0 + 0.4, 0.028, z1 - z0 + 0.4], [(x0 + x1) / 2, 0.014, (z0 + z1) / 2], "#A99D84"))
        parts.append(box([x1 - x0, 0.03, z1 - z0], [(x0 + x1) / 2, 0.015, (z0 + z1) / 2], color))
    for pos, forecourt in buildings:
        if forecourt:
            parts.append(box([5.6, 0.01, 3.0], [pos[0] - 0.9, 0.034, pos[2] + 3.2], "#B3A88F"))
    # Bases: a concrete pad with a coloured edge (workers amber, soldiers olive).
    for name, pos in bases:
        edge = "#E0A93A" if name.startswith("Workers") else "#7D8A4A"
        parts.append(box([7.4, 0.03, 6.4], [pos[0], 0.015, pos[2] - 0.3], edge))
        parts.append(box([6.8, 0.034, 5.8], [pos[0], 0.017, pos[2] - 0.3], "#C9C4B5"))
    # Parks: paved squares.
    for pid, pos in parks:
        parts.append(box([9.6, 0.036, 7.6], [pos[0], 0.018, pos[2]], "#B9AE92"))
        parts.append(box([9.0, 0.04, 7.0], [pos[0], 0.02, pos[2]], PAVING))
    # Roads: kerb, asphalt, centre dashes (none near crossings).
    rects = [road_rect(r) for r in ROADS]
    for r, rect in zip(ROADS, rects):
        x0, z0, x1, z1, w = r
        cx, cz = (rect[0] + rect[2]) / 2, (rect[1] + rect[3]) / 2
        sx, sz = rect[2] - rect[0], rect[3] - rect[1]
        parts.append(box([sx + 0.36, 0.045, sz + 0.36], [cx, 0.0225, cz], KERB))
    for r, rect in zip(ROADS, rects):
        cx, cz = (rect[0] + rect[2]) / 2, (rect[1] + rect[3]) / 2
        sx, sz = rect[2] - rect[0], rect[3] - rect[1]
        parts.append(box([sx, 0.06, sz], [cx, 0.03, cz], ASPHALT))
    for r, rect in zip(ROADS, rects):
        x0, z0, x1, z1, w = r
        horizontal = z0 == z1
        length = abs(x1 - x0) if horizontal else abs(z1 - z0)
        n = int(length / 3)
        for k in range(n):
            t = (k + 0.5) * 3
            x = min(x0, x1) + t if horizontal else x0
            z = z0 if horizontal else min(z0, z1) + t
            if any(near_rect(x, z, o, 1.2) for o in rects if o is not rect):
                continue
            if any(near_rect(x, z, (p[0] - 4.8, p[2] - 3.8, p[0] + 4.8, p[2] + 3.8), 0.5) for _, p in parks):
                continue
            size = [1.1, 0.07, 0.12] if horizontal else [0.12, 0.07, 1.1]
            parts.append(box(size, [x, 0.035, z], LINE))
    # Wild flowers and stones in the open grass: flat, so they never stand in a walker's way.
    rects_flowers = [road_rect(r) for r in ROADS]
    placed = 0
    while placed < 45:
        x, z = rnd.uniform(-42, 42), rnd.uniform(-26, 40)
        if any(near_rect(x, z, r, 1.0) for r in rects_flowers) or any(near_rect(x, z, p[:4], 0.6) for p in plots):
            continue
        if any(math.hypot(x - b[0], z - b[2]) < 5 for _, b in bases) or any(
                math.hypot(x - q[0], z - q[2]) < 6 for _, q in parks):
            continue
        placed += 1
        c = rnd.choice(["#F4F1E4", "#F2C84B", "#E8615A", "#C77BD6", "#F29B4B"])
        for k in range(5):
            parts.append(box([0.16, 0.05, 0.16], [x + rnd.uniform(-0.7, 0.7), 0.05, z + rnd.uniform(-0.7, 0.7)], c))
        if placed % 3 == 0:
            parts.append(ball(rnd.uniform(0.35, 0.6), [x + 1.0, 0.05, z - 0.6], "#A6A29A", seg=5))
    # Zebra crossings in front of the first row and the bases.
    for x in (-8, 8):
        for k in range(5):
            parts.append(box([0.3, 0.07, 1.9], [x - 1.2 + 0.6 * k, 0.035, -7], "#EEEEE6"))
    return parts


def tree(x, z, rnd, parts, kind=None):
    s = rnd.uniform(0.8, 1.3)
    kind = kind or rnd.choice(["pine", "round", "round"])
    # A flat cone for its shadow, cast away from the sun.
    parts.append(cone(0.9 * s * (1.6 if kind == "round" else 1.3), 0.01, [x + 0.5 * s, 0.005, z + 0.5 * s],
                      "#5B8A3E", seg=6))
    parts.append(cyl(0.25 * s, 0.8 * s, [x, 0, z], TRUNK, seg=5))
    if kind == "pine":
        parts.append(cone(1.5 * s, 1.6 * s, [x, 0.6 * s, z], rnd.choice(PINE), seg=6))
        parts.append(cone(1.1 * s, 1.3 * s, [x, 1.5 * s, z], rnd.choice(PINE), seg=6))
    else:
        parts.append(ball(1.6 * s, [x, 1.45 * s, z], rnd.choice(LEAF), seg=6))


def barrel(x, z, parts, color="#E0B32E"):
    parts.append(cyl(0.55, 0.8, [x, 0, z], color, seg=7))
    parts.append(cyl(0.58, 0.08, [x, 0.5, z], "#3A3A3A", seg=7))


def warning_sign(x, z, parts, face=0):
    parts.append(box([0.1, 1.3, 0.1], [x, 0.65, z], "#8A8A8A"))
    parts.append(box([0.75, 0.75, 0.06], [x, 1.35, z - 0.06], "#F2C12E", rot=[0, face, 45]))
    parts.append(box([0.18, 0.18, 0.07], [x, 1.35, z - 0.09], "#222222", rot=[0, face, 45]))


def scenery_parts(buildings, bases, parks, spawns, plots):
    rnd = random.Random(11)
    parts = []
    rects = [road_rect(r) for r in ROADS]
    # Walk lines: bases to every building's front, spawns to parks and exits; trees keep clear.
    fronts = [(p[0], p[2] - 5) for p, _ in buildings]
    lines = [((b[0], b[2]), f) for _, b in bases for f in fronts]
    park_pts = [(p[0], p[2]) for _, p in parks]
    sp = [(s[0], s[2]) for s in spawns]
    lines += [(a, b) for a in sp for b in park_pts + sp] + [(a, b) for a in park_pts for b in sp + park_pts]

    def free(x, z, margin=1.8):
        if any(near_rect(x, z, r, margin) for r in rects): return False
        if any(near_rect(x, z, (p[0] - 1.2, p[1] - 0.5, p[2] + 1.2, p[3] + 1.5), 0) for p in
               [(q[0], q[1], q[2], q[3]) for q in plots]): return False
        if any(math.hypot(x - b[0], z - b[2]) < 6 for _, b in bases): return False
        if any(math.hypot(x - p[0], z - p[2]) < 6.5 for _, p in parks): return False
        if any(seg_dist((x, z), a, b) < 2.2 for a, b in lines): return False
        return True

    # Inside the fence: scattered trees where nobody walks.
    placed = 0
    tries = 0
    while placed < 90 and tries < 5000:
        tries += 1
        x, z = rnd.uniform(-42, 42), rnd.uniform(-42, 44)
        if free(x, z):
            tree(x, z, rnd, parts); placed += 1
    # Outside the fence: a dense wood.
    for i in range(200):
        while True:
            x, z = rnd.uniform(-72, 72), rnd.uniform(-62, 76)
            if (abs(x) > 46 or z < -46 or z > 46) and not any(near_rect(x, z, r, 1.5) for r in rects):
                break
        tree(x, z, rnd, parts, kind=rnd.choice(["pine", "pine", "round"]))
    # Bushes along the roads.
    for i in range(70):
        r = rnd.choice(rects)
        horizontal = r[2] - r[0] > r[3] - r[1]
        if horizontal:
            x, z = rnd.uniform(max(r[0], -42), min(r[2], 42)), rnd.choice([r[1] - 1.1, r[3] + 1.1])
        else:
            x, z = rnd.choice([r[0] - 1.1, r[2] + 1.1]), rnd.uniform(max(r[1], -42), min(r[3], 44))
        # Off the asphalt, the plots and the walk lines.
        if any(near_rect(x, z, rr, 0.6) for rr in rects) or any(seg_dist((x, z), a, b) < 1.5 for a, b in lines):
            continue
        if any(near_rect(x, z, (p[0], p[1], p[2], p[3]), 0.4) for p in plots):
            continue
        d = rnd.uniform(0.6, 1.1)
        parts.append(ball(d, [x, d * 0.35, z], rnd.choice(LEAF), seg=5))
    # The zone fence: posts, wires, and gaps where the roads pass.
    F = 45
    sides = [((-F, -F), (F, -F)), ((F, -F), (F, F)), ((F, F), (-F, F)), ((-F, F), (-F, -F))]
    for (ax, az), (bx, bz) in sides:
        length = math.hypot(bx - ax, bz - az)
        n = int(length / 3)
        horizontal = az == bz
        gaps = [road_rect(r) for r in ROADS]
        run = []
        for k in range(n + 1):
            t = k / n
            x, z = ax + (bx - ax) * t, az + (bz - az) * t
            if any(near_rect(x, z, g, 1.0) for g in gaps):
                if len(run) > 1: runs_add(parts, run, horizontal)
                run = []
                continue
            parts.append(box([0.18, 1.6, 0.18], [x, 0.8, z], "#6E7277"))
            run.append((x, z))
            if k % 6 == 3: warning_sign(x + (0.0 if horizontal else (-0.3 if ax > 0 else 0.3)),
                                        z + (-0.3 if horizontal and az < 0 else 0.3 if horizontal else 0), parts)
        if len(run) > 1: runs_add(parts, run, horizontal)
    # Barrels: by the reactor, by the worker bases and in corners of the zone.
    for cx, cz, n in [(7, 30, 5), (21, 37, 4), (-20, -16, 3), (-3, -15, 3), (35, 20, 4), (-36, 38, 3), (26, -14, 3)]:
        for k in range(n):
            a = k * 2.4
            barrel(cx + math.cos(a) * 0.7 * (k > 0), cz + math.sin(a) * 0.7 * (k > 0), parts,
                   "#E0B32E" if k % 3 else "#6DA83A")
    for x, z in [(4, 28), (22, 29), (-26, 24), (40, -8), (-40, 10), (3, -26)]:
        warning_sign(x, z, parts)
    # Bases: a shed for the workers, tents for the soldiers, a few traffic cones.
    for name, pos in bases:
        x, z = pos[0], pos[2]
        if name.startswith("Workers"):
            parts.append(box([3.2, 1.6, 1.6], [x, 0.8, z - 4.4], "#E6B450"))
            parts.append(gable(3.2, 1.6, [x, 1.6, z - 4.4], "#9A5A3A"))
            parts.append(window(0.9, 1.1, x - 0.6, 0.55, z - 5.2, "#6B4A2E"))
            for k in range(3):
                parts.append(cone(0.35, 0.55, [x + 3.0, 0, z - 2 + 1.0 * k], "#F07A22", seg=5))
        else:
            parts.append(cone(2.4, 1.7, [x - 0.9, 0, z - 4.5], "#667A3E", seg=4))
            parts.append(cone(2.4, 1.7, [x + 1.6, 0, z - 4.5], "#5C6E38", seg=4))
            for k in range(4):
                parts.append(box([0.7, 0.35, 0.45], [x - 3.2, 0.18 + 0.33 * (k // 2), z - 1.5 + 0.8 * (k % 2)],
                                 "#BFA776"))
    # Parks: benches, flower beds and a few trees round the edge.
    for pid, pos in parks:
        x, z = pos[0], pos[2]
        for sx in (-1, 1):
            parts.append(box([1.6, 0.12, 0.5], [x + sx * 3.6, 0.45, z], "#8C5A34", rot=[0, 90, 0]))
            parts.append(box([0.5, 0.45, 1.4], [x + sx * 3.6, 0.22, z], "#55575C"))
        for k, c in enumerate(["#E8615A", "#F2C84B", "#C77BD6", "#F29B4B"]):
            bx = x - 3.3 + 2.2 * k
            parts.append(box([1.6, 0.3, 0.8], [bx, 0.15, z + 3.3], "#8A6A45"))
            parts.append(box([1.4, 0.34, 0.6], [bx, 0.2, z + 3.3], c))
        for sx, sz in [(-4.4, -3.4), (4.4, -3.4), (-4.4, 3.4), (4.4, 3.4)]:
            tree(x + sx, z + sz, rnd, parts, kind="round")
    # Parked cars by the roads.
    for x, z, c, rot in [(-26, -5.0, "#D64545", 0), (26, -9.0, "#3F7FD6", 0), (18.0, 14, "#F0C040", 90),
                         (-14.2, 12, "#EDEDED", 90), (5, -21.8, "#5BB06A", 0)]:
        parts += car(x, z, c, rot)
    return parts


def car(x, z, color, rot):
    along = rot == 0
    L, W = 2.0, 1.0
    s = [L, 0.55, W] if along else [W, 0.55, L]
    c = [L * 0.55, 0.45, W * 0.9] if along else [W * 0.9, 0.45, L * 0.55]
    return [box(s, [x, 0.42, z], color), box(c, [x, 0.9, z], "#CFE3F0"),
            box([c[0] + 0.02, 0.08, c[2] + 0.02], [x, 1.14, z], color)]


def runs_add(parts, run, horizontal):
    (ax, az), (bx, bz) = run[0], run[-1]
    length = math.hypot(bx - ax, bz - az)
    cx, cz = (ax + bx) / 2, (az + bz) / 2
    for y in (0.55, 1.05, 1.4):
        size = [length, 0.05, 0.05] if horizontal else [0.05, 0.05, length]
        parts.append(box(size, [cx, y, cz], "#8E9296"))


# ---------------------------------------------------------------------------------------------
# Buildings, in the building's own space: ground at y 0, the front (towards the camera) at -z.

def windows_grid(parts, x0, x1, floors, per_floor, y0, dy, z, w=0.55, h=0.7, color="#8FC3E8"):
    for f in range(floors):
        for k in range(per_floor):
            x = x0 + (x1 - x0) * (k + 0.5) / per_floor
            parts.append(window(w, h, x, y0 + f * dy, z, color))


def flat_roof(parts, w, d, y, x=0.0, z=0.0, color="#6F6A66"):
    parts.append(box([w + 0.2, 0.22, d + 0.2], [x, y + 0.11, z], color))
    parts.append(box([w - 0.3, 0.05, d - 0.3], [x, y + 0.24, z], "#8D8883"))


def hotel():
    p = [box([5.6, 1.3, 4.2], [0, 0.65, 0.3], "#B5533F")]  # lobby floor
    p.append(box([5.0, 7.4, 3.6], [0, 1.3 + 3.7, 0.5], "#F3C89A"))
    p.append(box([0.5, 7.4, 3.7], [-2.35, 5.0, 0.5], "#E7B384"))
    p.append(box([0.5, 7.4, 3.7], [2.35, 5.0, 0.5], "#E7B384"))
    for f in range(5):
        y = 1.9 + f * 1.4
        p.append(box([4.2, 0.12, 0.55], [0, y, -1.55], "#FFFFFF"))  # balcony slab
        p.append(box([4.2, 0.32, 0.05], [0, y + 0.2, -1.8], "#FFFFFF"))  # railing
        for k in range(3):
            p.append(window(0.8, 0.85, -1.4 + 1.4 * k, y + 0.62, -1.3))
    # Entrance: glass doors under a red awning.
    p.append(window(1.6, 0.95, 0, 0.5, -1.8, "#3C5A78"))
    p.append(box([2.6, 0.1, 1.1], [0, 1.25, -2.3], "#D8342C", rot=[-12, 0, 0]))
    for x in (-1.1, 1.1):
        p.append(box([0.08, 1.2, 0.08], [x, 0.6, -2.75], "#E8E2D6"))
    flat_roof(p, 5.0, 3.6, 8.7, z=0.5, color="#A8503C")
    # Rooftop sign.
    p.append(box([0.1, 0.7, 0.1], [-1.2, 9.2, -0.6], "#555555"))
    p.append(box([0.1, 0.7, 0.1], [1.2, 9.2, -0.6], "#555555"))
    p.append(box([3.4, 0.9, 0.16], [0, 9.95, -0.6], "#C8302A"))
    for k in range(5):
        p.append(box([0.4, 0.5, 0.05], [-1.2 + 0.6 * k, 9.95, -0.7], "#FFE27A"))
    # Planters either side of the door.
    for x in (-2.2, 2.2):
        p.append(box([0.7, 0.4, 0.7], [x, 0.2, -2.3], "#8C6A4A"))
        p.append(ball(0.8, [x, 0.6, -2.3], "#5E9E3C", seg=6))
    return p


def district1():
    p = []
    # Apartment block A (tall, blue-grey) and B (lower, salmon).
    p.append(box([3.2, 6.2, 3.2], [-1.4, 3.1, 0.5], "#A9BCCB"))
    windows_grid(p, -2.9, 0.1, 4, 3, 1.3, 1.35, -1.1)
    p.append(window(0.8, 1.0, -1.4, 0.5, -1.1, "#5B4A3A"))
    flat_roof(p, 3.2, 3.2, 6.2, x=-1.4, z=0.5, color="#6A7B88")
    p.append(cyl(0.9, 0.9, [-2.2, 6.45, 1.2], "#B9B2A8", seg=8))  # water tank
    p.append(box([0.7, 0.4, 0.6], [-0.6, 6.65, 0.0], "#D5D5D5"))   # air unit
    p.append(box([2.8, 4.5, 3.0], [1.7, 2.25, 0.2], "#EFA27E"))
    windows_grid(p, 0.3, 3.1, 3, 2, 1.2, 1.3, -1.3)
    for f in range(3):
        p.append(box([2.9, 0.1, 0.35], [1.7, 0.72 + f * 1.3 + 0.01, -1.45], "#FFFFFF"))
    p.append(window(0.8, 0.9, 2.6, 0.45, -1.3, "#5B4A3A"))
    flat_roof(p, 2.8, 3.0, 4.5, x=1.7, z=0.2, color="#9C5B48")
    p.append(box([0.08, 1.2, 0.08], [2.4, 5.3, 0.6], "#777777"))  # antenna
    return p


def district2():
    p = []
    houses = [(-1.9, -0.9, "#F4EBD0", "#C9473A"), (1.3, -0.7, "#CFE3D2", "#4E6E8E"),
              (-1.1, 1.9, "#F2D37A", "#8A4E32"), (2.0, 2.0, "#E6C4C0", "#5A6D3A")]
    for x, z, wall, roof in houses:
        p.append(box([2.2, 1.7, 2.0], [x, 0.85, z], wall))
        p.append(gable(2.2, 2.0, [x, 1.7, z], roof))
        p.append(box([0.3, 0.7, 0.3], [x + 0.6, 2.3, z + 0.3], "#8A5A44"))  # chimney
        p.append(window(0.45, 0.8, x - 0.45, 0.45, z - 1.0, "#7A4B2E"))
        p.append(window(0.5, 0.45, x + 0.5, 0.95, z - 1.0))
    # Hedges and a path through the front gardens.
    for x in (-2.6, -0.6, 1.4):
        p.append(box([1.4, 0.45, 0.4], [x + 0.3, 0.22, -2.7], "#4F8F35"))
    return p


def district3():
    p = []
    p.append(box([6.0, 4.4, 2.2], [0, 2.2, 1.6], "#C4CBD3"))  # offices behind
    windows_grid(p, -2.8, 2.8, 2, 5, 2.6, 1.1, 0.5, w=0.7, h=0.6)
    flat_roof(p, 6.0, 2.2, 4.4, z=1.6, color="#7C848C")
    shops = [(-2.0, "#E8795A", "#F4D35E"), (0.0, "#5CA4A9", "#FFFFFF"), (2.0, "#9B6FB5", "#F7B2C4")]
    for x, wall, stripe in shops:
        p.append(box([1.95, 2.4, 2.2], [x, 1.2, -0.9], wall))
        p.append(window(1.4, 1.0, x, 0.8, -2.0, "#BFE2F2"))
        for k in range(4):  # striped awning
            p.append(box([0.49, 0.07, 0.9], [x - 0.73 + 0.49 * k, 1.65, -2.35], wall if k % 2 else stripe,
                         rot=[-18, 0, 0]))
        p.append(box([1.5, 0.45, 0.1], [x, 2.15, -2.05], stripe))  # sign board
        flat_roof(p, 1.95, 2.2, 2.4, x=x, z=-0.9, color="#6E6660")
    return p


def district4():
    p = []
    p.append(box([5.4, 0.3, 4.6], [0, 0.15, 0.2], "#CFC7B5"))  # plinth
    p.append(box([5.2, 0.2, 1.2], [0, 0.1, -2.6], "#DCD5C4"))  # steps
    p.append(box([5.0, 3.0, 3.6], [0, 1.8, 0.6], "#E9DFC8"))
    windows_grid(p, -2.4, 2.4, 2, 4, 1.1, 1.2, -1.2, w=0.5, h=0.75, color="#6F8EA8")
    # Portico: columns under a pediment.
    for k in range(5):
        p.append(cyl(0.28, 2.6, [-1.8 + 0.9 * k, 0.3, -1.65], "#F7F2E6", seg=6))
    p.append(box([4.4, 0.3, 1.1], [0, 3.05, -1.5], "#F0E8D6"))
    p.append(gable(4.4, 1.1, [0, 3.2, -1.5], "#D8CDB6", over=0.1))
    flat_roof(p, 5.0, 3.6, 3.3, z=0.6, color="#B8AB93")
    # A copper dome with a lantern.
    p.append(cyl(1.8, 0.6, [0, 3.5, 0.9], "#E9DFC8", seg=10))
    p.append(ball(1.8, [0, 4.1, 0.9], "#6FB39A", seg=10))
    p.append(cyl(0.35, 0.6, [0, 4.9, 0.9], "#F7F2E6", seg=6))
    p.append(cone(0.45, 0.4, [0, 5.5, 0.9], "#6FB39A", seg=6))
    # Flags either side.
    for x in (-2.8, 2.8):
        p.append(box([0.06, 2.2, 0.06], [x, 1.1, -2.9], "#DDDDDD"))
        p.append(box([0.6, 0.38, 0.03], [x + 0.3, 1.95, -2.9], "#3F6FB5"))
    return p


def military_base():
    p = []
    p.append(box([3.6, 2.2, 2.8], [-1.0, 1.1, 0.8], "#7F8C5A"))  # headquarters
    windows_grid(p, -2.6, 0.6, 1, 3, 1.3, 1, -0.6, w=0.6, h=0.45, color="#C9D7A8")
    p.append(window(0.7, 1.0, -1.0, 0.5, -0.6, "#3F4630"))
    flat_roof(p, 3.6, 2.8, 2.2, x=-1.0, z=0.8, color="#55603C")
    p.append(box([0.12, 3.0, 0.12], [-2.2, 3.7, 1.4], "#8A8A8A"))  # radio mast
    p.append(ball(0.22, [-2.2, 5.25, 1.4], "#E0342C", seg=5))
    p.append(box([1.0, 0.5, 1.0], [0.0, 2.6, 1.2], "#9AA37A"))  # roof hut
    # Flag on a pole, on a small plinth.
    p.append(box([0.7, 0.3, 0.7], [2.0, 0.15, -1.2], "#BDB6A4"))
    p.append(box([0.08, 4.2, 0.08], [2.0, 2.1, -1.2], "#CFCFCF"))
    p.append(box([1.1, 0.35, 0.04], [2.55, 3.85, -1.2], "#D8342C"))
    p.append(box([1.1, 0.35, 0.04], [2.55, 3.5, -1.2], "#FFFFFF"))
    # Sandbags and a jeep.
    for k in range(6):
        p.append(box([0.6, 0.3, 0.4], [-2.6 + 0.62 * k, 0.15, -1.9], "#C3AD7C"))
    for k in range(5):
        p.append(box([0.6, 0.3, 0.4], [-2.3 + 0.62 * k, 0.44, -1.9], "#B39D6D"))
    p += [box([1.1, 0.6, 2.0], [2.1, 0.55, 1.5], "#5E6B3E"), box([1.0, 0.45, 0.8], [2.1, 1.05, 1.2], "#4E5A33")]
    return p


def reactor():
    p = []
    p.append(box([5.4, 3.6, 4.2], [0.2, 1.8, 0.6], "#B9C1C8"))  # turbine hall
    for k in range(4):
        p.append(box([0.15, 3.6, 0.05], [-2.0 + 1.4 * k, 1.8, -1.52], "#98A2AB"))
    windows_grid(p, -2.4, 2.8, 1, 5, 2.7, 1, -1.5, w=0.7, h=0.4, color="#7FA8C8")
    p.append(window(1.4, 1.6, 0.2, 0.8, -1.5, "#5A6470"))
    flat_roof(p, 5.4, 4.2, 3.6, x=0.2, z=0.6, color="#7D868E")
    p.append(box([2.8, 1.6, 2.4], [0.6, 4.6, 0.9], "#D3D7DB"))  # reactor block
    flat_roof(p, 2.8, 2.4, 5.4, x=0.6, z=0.9, color="#8C949B")
    p.append(box([1.0, 0.06, 1.0], [0.6, 5.72, 0.9], "#F2C12E"))  # the warning square
    # The stack: red and white bands.
    for k in range(5):
        p.append(cyl(0.7 - 0.04 * k, 1.8, [2.6, 1.8 * k, 2.2], "#F2F2F2" if k % 2 == 0 else "#D8342C", seg=8))
    p.append(cyl(0.5, 0.3, [2.6, 9.0, 2.2], "#555555", seg=8))
    # The cooling tower and its steam.
    p.append(cyl(3.0, 2.4, [-3.0, 0, 2.4], "#C9CDD0", seg=12))
    p.append(cyl(2.6, 1.6, [-3.0, 2.4, 2.4], "#D4D7DA", seg=12))
    p.append(cyl(2.8, 0.8, [-3.0, 4.0, 2.4], "#DADDE0", seg=12))
    p.append(cyl(2.5, 0.05, [-3.0, 4.8, 2.4], "#4C5257", seg=12))
    for k, (dx, dy, d) in enumerate([(0, 5.4, 1.8), (0.5, 6.2, 1.5), (-0.4, 6.8, 1.2)]):
        p.append(ball(d, [-3.0 + dx, dy, 2.4 + 0.3 * k], "#F4F6F6", seg=7))
    # Pipes from the hall to the tower.
    p.append(cyl(0.3, 2.2, [-2.0, 1.2, 0.2], "#A0A8AE", seg=6, rot=[0, 0, 90]))
    return p


def ferris_base():
    p = [cyl(5.6, 0.3, [0, 0, 0], "#CDBF9F", seg=14), cyl(3.4, 0.04, [0, 0.3, 0], "#E6604A", seg=14),
         cyl(2.6, 0.05, [0, 0.3, 0], "#F4D35E", seg=14)]
    a = math.degrees(math.atan2(2.3, 5.0))
    L = math.hypot(2.3, 5.0)
    for z in (-0.75, 0.75):
        p.append(box([0.22, L, 0.22], [-1.15, 2.8, z], "#F0F0F0", rot=[0, 0, -a]))
        p.append(box([0.22, L, 0.22], [1.15, 2.8, z], "#F0F0F0", rot=[0, 0, a]))
        p.append(box([2.4, 0.15, 0.15], [0, 2.0, z], "#F0F0F0"))
    p.append(cyl(0.35, 1.9, [0, 5.3, 0], "#9AA0A6", seg=8, rot=[90, 0, 0]))  # axle
    # Ticket booth.
    p.append(box([1.2, 1.3, 1.0], [2.4, 0.95, -2.0], "#FFFFFF"))
    p.append(window(0.7, 0.5, 2.4, 1.0, -2.5, "#8FC3E8"))
    p.append(box([1.5, 0.12, 1.3], [2.4, 1.7, -2.0], "#E6604A"))
    p.append(box([1.6, 0.5, 0.1], [2.4, 2.0, -2.45], "#F4D35E"))
    return p


WHEEL_R = 3.5


def ferris_wheel():
    p = []
    for z in (-0.4, 0.4):
        p.append(ring(2 * WHEEL_R, 0.09, [0, 0, z], "#FFFFFF", seg=20, sides=4))
        p.append(ring(2 * WHEEL_R * 0.55, 0.06, [0, 0, z], "#F28CA0", seg=14, sides=4))
        for k in range(8):
            p.append(box([0.07, 2 * WHEEL_R, 0.07], [0, 0, z], "#F2B8C6", rot=[0, 0, 22.5 * k]))
    p.append(cyl(0.8, 1.0, [0, 0, 0], "#E6604A", seg=8, rot=[90, 0, 0]))
    return p


GONDOLA_COLORS = ["#E6604A", "#F4C542", "#4FA3D9", "#6CC25B"]


def gondola(color):
    return [box([0.06, 0.45, 0.06], [0, -0.22, 0], "#777777"),
            box([0.75, 0.55, 0.6], [0, -0.72, 0], color),
            window(0.5, 0.25, 0, -0.65, -0.3, "#FFFFFF"),
            cone(0.95, 0.3, [0, -0.45, 0], "#FFFFFF", seg=4)]


def plot_rect(pos, color):
    """The ground under a building: (x0, z0, x1, z1, colour)."""
    return (pos[0] - 5.2, pos[2] - 6.6, pos[0] + 5.2, pos[2] + 4.2, color)


# ---------------------------------------------------------------------------------------------
# Helpers of the upgrade props (upgrade_levels.py).

def shift(parts, dx=0, dy=0, dz=0):
    out = []
    for p in parts:
        q = dict(p)
        q["position"] = _r([p["position"][0] + dx, p["position"][1] + dy, p["position"][2] + dz])
        out.append(q)
    return out
