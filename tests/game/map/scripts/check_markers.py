"""Drags a squad headless at phone screen shapes and checks the hand markers while it is held:
each sits within 40 px of its area's screen point, or on the safe area's edge towards an area
off the screen, and only areas that can take the squad have one. At every size the squad is let
go over the hotel's body, which its open area takes; at 1280x720 a squad let go over open ground
is refused: a cross in the snapshot and a warning with the script's line."""
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile

vorsk = sys.argv[1]
work = tempfile.mkdtemp(prefix="vorsk-markers-")
SQUADS = ("WorkersA", "WorkersB", "SoldiersA", "SoldiersB")
failures = []


def expect(cond, what):
    if not cond:
        failures.append(what)


def run(name, size, safe, lines):
    folder = os.path.join(work, name)
    os.makedirs(folder, exist_ok=True)
    script = os.path.join(folder, "script.txt")
    with open(script, "w") as f:
        f.write("\n".join(line.replace("@", folder + "/") for line in lines) + "\n")
    args = [vorsk, "--headless", "--seed", "3", "--size", size, "--data-dir", os.path.join(folder, "data"),
            "--log-level", "warning", "--script", script]
    if safe:
        args += ["--safe-area", ",".join(str(v) for v in safe)]
    done = subprocess.run(args, check=True, capture_output=True, text=True)
    return folder, script, done.stderr


def load(folder, name):
    with open(os.path.join(folder, name)) as f:
        return json.load(f)


def inside(p, rect, margin=0):
    x, y, w, h = rect
    return x + margin <= p[0] <= x + w - margin and y + margin <= p[1] <= y + h - margin


def ray_distance(origin, angle, q):
    """How far q lies from the ray from `origin` at `angle`; infinite behind it."""
    dx, dy = q[0] - origin[0], q[1] - origin[1]
    along = dx * math.cos(angle) + dy * math.sin(angle)
    return abs(-dx * math.sin(angle) + dy * math.cos(angle)) if along > 0 else math.inf


def check_markers(tag, d, squad, safe):
    """The markers of a held drag of `squad` against the areas that can take it."""
    kind = next(s["interaction"] for s in d["squads"] if s["name"] == squad)
    # Open: of the squad's type, switched on, not complete, with room (the dragged squad has left
    # its home).
    open_areas = [a for a in d["areas"] if a["interaction"] == kind and a["active"] and not a["complete"]
                  and len(a["squads"]) < a["capacity"]]
    markers = [h for h in d["hud"] if h["type"] == "InteractionHud"]
    expect(len(markers) == len(open_areas),
           f"{tag}: {len(markers)} markers for {len(open_areas)} areas that can take {squad}: "
           f"{sorted(a['name'] for a in open_areas)}")
    cx, cy = safe[0] + safe[2] / 2, safe[1] + safe[3] / 2
    # Each marker's drawn size in pixels: its icon fills it, in the ui key when there is one.
    icons = [u["rect"] for u in d.get("ui", []) if u["path"].endswith("InteractionHud/Body/Icon")]
    on_screen = [a for a in open_areas if inside(a["screen"], (0, 0) + screen_of(tag))]
    off_screen = [a for a in open_areas if a not in on_screen]
    for m in markers:
        p = m["screen"]
        expect(m["active"], f"{tag}: marker {m['id']} is hidden")
        # The entry names its area when the snapshot has it; else the areas nearby are candidates.
        own = [a for a in open_areas if a["name"] == m.get("area")]
        if m.get("area") is not None and not own:
            failures.append(f"{tag}: marker {m['id']} is over {m['area']}, which cannot take {squad}")
            continue
        if own and own[0] in on_screen or not own and any(math.dist(a["screen"], p) <= 40 for a in on_screen):
            target = own[0] if own else min(on_screen, key=lambda a: math.dist(a["screen"], p))
            expect(math.dist(target["screen"], p) <= 40,
                   f"{tag}: marker at {p} is {math.dist(target['screen'], p):.0f} px from {target['name']}")
            continue
        # Pinned: whole inside the safe area, touching its edge, towards its area off the screen.
        rect = next((r for r in icons if math.dist((r[0] + r[2] / 2, r[1] + r[3] / 2), p) < 1), None)
        if rect is None:
            failures.append(f"{tag}: marker at {p} has no icon in the ui key")
            continue
        hx, hy = rect[2] / 2, rect[3] / 2
        gap = min(p[0] - hx - safe[0], safe[0] + safe[2] - p[0] - hx, p[1] - hy - safe[1], safe[1] + safe[3] - p[1] - hy)
        expect(abs(gap) < 1.5, f"{tag}: marker at {p} is neither on an area nor on the safe-area edge (gap {gap:.1f}); "
                               f"areas {[(a['name'], a['screen']) for a in open_areas]}")
        angle = math.atan2(p[1] - cy, p[0] - cx)
        # The marker stands on the line from the safe area's centre to its point, which is within
        # 40 px of its area's screen point.
        towards = [a for a in (own or off_screen) if ray_distance((cx, cy), angle, a["screen"]) <= 40]
        expect(towards, f"{tag}: pinned marker at {p} points at no area off the screen")


SIZES = {}


def screen_of(tag):
    return SIZES[tag]


for tag, safe in (("1280x720", None), ("720x1280", None), ("1170x2532", (0, 102, 1170, 2289))):
    w, h = (int(v) for v in tag.split("x"))
    SIZES[tag] = (w, h)
    safe = safe or (0, 0, w, h)
    # Which squad shows on this screen before any camera move.
    folder, _, _ = run(tag + "-look", tag, safe, ["0.9 dump @look.json", "1.0 quit"])
    look = load(folder, "look.json")
    # Workers first: the hotel is cleaned first.
    on_screen = [(s["name"], c["name"]) for s in look["squads"] if s["name"] in SQUADS
                 for c in s["characters"] if inside(c["screen"], safe, 30)]
    if not on_screen:
        failures.append(f"{tag}: no squad on the screen to drag")
        continue
    squad, character = on_screen[0]
    lines = [f"1.0 drag-object {character} BuildingHotel 3.0", "2.5 dump @held.json"]
    folder, script, stderr = run(tag, tag, safe, lines + ["4.5 dump @dropped.json", "5.0 quit"])
    check_markers(tag, load(folder, "held.json"), squad, safe)
    dropped = load(folder, "dropped.json")
    area = next(s["area"] for s in dropped["squads"] if s["name"] == squad)
    expect(area == "BuildingHotelRadiationArea", f"{tag}: {squad} let go over the hotel's body went to {area}")
    expect(": drag-object: the drag ended on no area" not in stderr, f"{tag}: the hotel drop warned:\n{stderr}")
    if tag != "1280x720":
        continue
    # Onto the visitors' park, which takes no squad (a run of its own: a release moves the camera).
    folder, script, stderr = run(tag + "-refused", tag, safe,
                                 [f"1.0 drag-object {character} ParkNorth 0.5", "1.7 dump @refused.json", "2.0 quit"])
    refused = load(folder, "refused.json")
    crosses = [h for h in refused["hud"] if h["type"] == "RefusedDropHud"]
    expect(len(crosses) == 1 and crosses[0]["area"] is None, f"{tag}: crosses after a refused drop: {crosses}")
    expect(f"{script}:1: drag-object: the drag ended on no area" in stderr,
           f"{tag}: no warning for the drop on open ground; stderr:\n{stderr}")

for f in failures:
    print("FAILED:", f)
if not failures:
    shutil.rmtree(work, ignore_errors=True)  # kept to look at when something failed
sys.exit(1 if failures else 0)
