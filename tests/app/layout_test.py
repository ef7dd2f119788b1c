#!/usr/bin/env python3
"""Every screen shape: runs `vorsk` headless at each size (and safe area) and checks the state
snapshot of the start view and of the open upgrade popup.

- every interactable `ui` rect that does not cover the whole screen lies inside the safe area,
  the coin panel and the statistics button among them, and the popup's BuyButton and CloseButton;
- so does the statistics popup's CloseButton;
- every WorkersA and SoldiersA character of the start view is on screen;
- at 1170x2532 texts are drawn at least 42 px tall and buttons are at least 132 px;
- at 720x1280 a scripted drag of WorkersA_0 onto the Hotel's radiation area fills its points;
- at both zoom limits, a finger put down 60 px below a worker lifts its squad (the hand markers
  light up);
- the tutorial's line and its skip button cover neither the Hotel nor a character of the squads
  in the start view.

usage: layout_test.py VORSK"""
import json
import os
import subprocess
import sys
import tempfile

# (size, safe area or None)
SIZES = [("568x320", None), ("800x480", None), ("1280x720", None), ("720x1280", None),
         ("1170x2532", "0,102,1170,2289"), ("2532x1170", "141,0,2250,1170")]
START = 2.0
SLACK = 1.0  # pixels of rounding


def run(vorsk, work, size, safe, script_lines):
    script = os.path.join(work, "play.script")
    with open(script, "w") as f:
        f.write("\n".join(script_lines) + "\n")
    cmd = [vorsk, "--headless", "--size", size, "--seed", "1", "--data-dir", os.path.join(work, "data"),
           "--script", script, "--log-level", "error"]
    if safe:
        cmd += ["--safe-area", safe]
    done = subprocess.run(cmd, capture_output=True, text=True, timeout=300)
    if done.returncode != 0:
        raise SystemExit(f"{' '.join(cmd)} exited {done.returncode}\n{done.stderr}")


def load(path):
    with open(path) as f:
        return json.load(f)


def inside(rect, area):
    x, y, w, h = rect
    ax, ay, aw, ah = area
    return x >= ax - SLACK and y >= ay - SLACK and x + w <= ax + aw + SLACK and y + h <= ay + ah + SLACK


def covers_screen(rect, screen):
    x, y, w, h = rect
    return x <= SLACK and y <= SLACK and x + w >= screen[0] - SLACK and y + h >= screen[1] - SLACK


def check_ui(snap, screen, area, needed, what, problems):
    names = set()
    for e in snap["ui"]:
        names.add(e["name"])
        if e["interactable"] and not covers_screen(e["rect"], screen) and not inside(e["rect"], area):
            problems.append(f"{what}: {e['path']} {[round(v) for v in e['rect']]} is outside the safe area {area}")
    for name in needed:
        if name not in names:
            problems.append(f"{what}: no {name} on screen")


def check_sizes(snap, screen, what, problems):
    for e in snap["ui"]:
        if e["fontPx"] is not None and e["fontPx"] < 42:
            problems.append(f"{what}: {e['path']} text '{e['text']}' is {e['fontPx']:.1f} px tall")
        if e["interactable"] and min(e["rect"][2], e["rect"][3]) < 132 and not covers_screen(e["rect"], screen):
            problems.append(f"{what}: button {e['path']} is {[round(v) for v in e['rect'][2:]]} px")


def check_start(snap, screen, what, problems):
    for squad in snap["squads"]:
        if squad["name"] not in ("WorkersA", "SoldiersA"):
            continue
        for c in squad["characters"]:
            x, y = c["screen"]
            if not (0 <= x <= screen[0] and 0 <= y <= screen[1]):
                problems.append(f"{what}: {c['name']} is off screen at ({x:.0f}, {y:.0f})")


def overlaps(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def check_tutorial_line(snap, what, problems):
    line = [e for e in snap["ui"] if e["name"] in ("TutorialLine(Clone)", "TutorialSkip")]
    if len(line) != 2:
        problems.append(f"{what}: the tutorial's line and skip button are not both on screen")
    hotel = next(t for t in snap["tiles"] if t["type"] == "Hotel")
    covered = [("the Hotel", hotel["screenRect"])]
    # A character stands some 20 px either side of its point at the smallest screens.
    covered += [(c["name"], [c["screen"][0] - 20, c["screen"][1] - 20, 40, 40])
                for s in snap["squads"] if s["name"] in ("WorkersA", "SoldiersA") for c in s["characters"]]
    for e in line:
        for name, box in covered:
            if overlaps(e["rect"], box):
                problems.append(f"{what}: {e['name']} {[round(v) for v in e['rect']]} covers {name} "
                                f"{[round(v) for v in box]}")


def check_drag(vorsk, work, problems):
    dumps = [os.path.join(work, f"drag{i}.json") for i in range(8)]
    lines = [f"{START} drag-object WorkersA_0 BuildingHotelRadiationArea 1.0"]
    lines += [f"{START + 2 + i} dump {d}" for i, d in enumerate(dumps)]
    lines.append(f"{START + 2 + len(dumps)} quit")
    run(vorsk, work, "720x1280", None, lines)
    for d in dumps:
        snap = load(d)
        area = next(a for a in snap["areas"] if a["name"] == "BuildingHotelRadiationArea")
        if "WorkersA" in area["squads"] and area["pointsInUse"] == area["points"]:
            return
    problems.append("720x1280: the drag of WorkersA_0 never filled BuildingHotelRadiationArea's points")


def check_grab(vorsk, work, problems):
    # Zoomed in, the view is panned down to the bases first: the finger moves the map with it.
    for wheel, pan, limit in ((-100, [], "zoomed out"), (100, [f"{START + 1} drag 150 500 550 600 0.5"], "zoomed in")):
        where, held = os.path.join(work, "where.json"), os.path.join(work, "held.json")
        at = START + 3
        run(vorsk, work, "720x1280", None, [f"{START} wheel {wheel}", *pan, f"{at} dump {where}", f"{at} quit"])
        snap = load(where)
        x, y = next(c["screen"] for s in snap["squads"] for c in s["characters"] if c["name"] == "WorkersA_0")
        run(vorsk, work, "720x1280", None, [f"{START} wheel {wheel}", *pan, f"{at} touch-down 0 {x:.0f} {y - 60:.0f}",
                                             f"{at + 0.2} dump {held}", f"{at + 0.2} quit"])
        markers = [h for h in load(held)["hud"] if h["type"] == "InteractionHud"]
        if not markers:
            problems.append(f"720x1280 {limit} (zoom {snap['camera']['zoom']:.1f}): a touch 60 px below WorkersA_0 "
                            f"at ({x:.0f}, {y:.0f}) lifted nothing")


def main():
    vorsk = sys.argv[1]
    problems = []
    with tempfile.TemporaryDirectory(prefix="vorsk-layout-") as work:
        for size, safe in SIZES:
            screen = [int(v) for v in size.split("x")]
            area = [int(v) for v in safe.split(",")] if safe else [0, 0, screen[0], screen[1]]
            start, popup = os.path.join(work, "start.json"), os.path.join(work, "popup.json")
            run(vorsk, work, size, safe, [f"{START} dump {start}", f"{START + 0.5} tap-object BuildingHotel",
                                          f"{START + 2.5} dump {popup}", f"{START + 3} quit"])
            stats = os.path.join(work, "stats.json")
            run(vorsk, work, size, safe, [f"{START} click StatisticsButton", f"{START + 2} dump {stats}",
                                          f"{START + 2} quit"])
            start_snap, popup_snap, stats_snap = load(start), load(popup), load(stats)
            check_ui(stats_snap, screen, area, ["StatisticsPopup(Clone)", "CloseButton"], f"{size} statistics", problems)
            check_ui(start_snap, screen, area, ["SoftCurrency", "StatisticsButton"], f"{size} start", problems)
            check_start(start_snap, screen, f"{size} start", problems)
            check_tutorial_line(start_snap, f"{size} start", problems)
            check_ui(popup_snap, screen, area, ["BuyButton", "CloseButton"], f"{size} popup", problems)
            if size == "1170x2532":
                check_sizes(start_snap, screen, f"{size} start", problems)
                check_sizes(popup_snap, screen, f"{size} popup", problems)
                check_sizes(stats_snap, screen, f"{size} statistics", problems)
        check_drag(vorsk, work, problems)
        check_grab(vorsk, work, problems)
    for p in problems:
        print(p)
    print(f"{len(SIZES)} sizes: {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
