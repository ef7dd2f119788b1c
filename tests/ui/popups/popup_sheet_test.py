#!/usr/bin/env python3
"""The upgrade popup through the built binary, read from the state snapshot's `ui` and `tiles` keys.

- Rows: on the Hotel, each row shows its level out of the maximum and the next level's price as
  the coin counter writes it; a row is drawn grey (card, icon, texts) exactly when the coins are
  short of the price or the upgrade is complete, and the rows follow a purchase made while the
  popup is open.
- Upright (720x1280, and 1170x2532 with its notch), the popup is a sheet across the bottom of the
  safe area, no taller than about half of it, and the Hotel stands whole between the sheet's top
  and the top of the safe area. Sideways (568x320, 2532x1170 with its notch) it is a window in the
  middle whose title and close button lie inside the safe area.

usage: popup_sheet_test.py VORSK"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

OPEN = 2.0  # the tap on the Hotel; the camera has arrived and the popup is open 2 s later
SLACK = 1.0
WRAP = '{"BuildVersionData":{"Version":"0.1.0","BuildNumber":1},"SaveVersion":0,"Save":%s}'
# The Hotel's upgrades: the price each row shows, written as the coin counter writes amounts.
PRICES = {"lobby": "4K", "rooms": "6.5K", "pool": "10K", "restaurant": "16K", "rooftopbar": "25K"}


def run(vorsk, work, size, safe, lines, records=None):
    data = os.path.join(work, "data")
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(os.path.join(data, "Saves"))
    for name, record in (records or {}).items():
        with open(os.path.join(data, "Saves", name), "w") as f:
            f.write(WRAP % record)
    script = os.path.join(work, "play.script")
    with open(script, "w") as f:
        f.write("\n".join([f"{OPEN} tap-object BuildingHotel"] + lines) + "\n")
    cmd = [vorsk, "--headless", "--size", size, "--seed", "1", "--data-dir", data, "--script", script,
           "--log-level", "error"]
    if safe:
        cmd += ["--safe-area", safe]
    done = subprocess.run(cmd, capture_output=True, text=True, timeout=300)
    if done.returncode != 0:
        raise SystemExit(f"{' '.join(cmd)} exited {done.returncode}\n{done.stderr}")


def load(path):
    with open(path) as f:
        return json.load(f)


def popup_entries(snap):
    return [e for e in snap["ui"] if "/UpgradeBuildPopup(Clone)" in e["path"]]


def rows(snap):
    """{upgrade id: {part name: entry}}, the row's own entry under "Card"."""
    out = {}
    for e in popup_entries(snap):
        parts = e["path"].split("/")
        if len(parts) >= 2 and parts[-2] == "Content" and parts[-1].startswith("Upgrade_"):
            out.setdefault(parts[-1][len("Upgrade_"):], {})["Card"] = e
        elif len(parts) >= 3 and parts[-3] == "Content" and parts[-2].startswith("Upgrade_"):
            out.setdefault(parts[-2][len("Upgrade_"):], {})[parts[-1]] = e
    return out


def rgba(entry):
    c = entry["color"]
    return [int(c[i:i + 2], 16) for i in (1, 3, 5, 7)]


def grey(entry):
    r, g, b, _ = rgba(entry)
    return r == g == b and r < 0xE0


def hotel(snap):
    return next(t for t in snap["tiles"] if t["type"] == "Hotel")


def check_rows(snap, coins, what, problems):
    """Every Hotel row: 'level/max', its price unless complete, grey exactly when not buyable."""
    shown = rows(snap)
    for u in hotel(snap)["upgrades"]:
        row = shown.get(u["id"])
        if not row:
            problems.append(f"{what}: no row for {u['id']}")
            continue
        complete = u["level"] >= u["maxLevel"]
        level = row.get("Level", {}).get("text")
        if level != f"{u['level']}/{u['maxLevel']}":
            problems.append(f"{what}: {u['id']} shows level {level!r}, not {u['level']}/{u['maxLevel']}")
        cost = row.get("Cost", {}).get("text")
        if cost != (None if complete else PRICES[u["id"]]):
            problems.append(f"{what}: {u['id']} shows the price {cost!r}" + (" though complete" if complete else ""))
        if complete and "Done" not in row:
            problems.append(f"{what}: complete {u['id']} shows no done mark")
        greyed = complete or u["cost"] > coins
        drawn = [row[p] for p in ("Card", "Icon", "Level", "Cost") if p in row]
        if greyed and not all(grey(e) for e in drawn):
            problems.append(f"{what}: {u['id']} (cost {u['cost']}, coins {coins}) is not drawn grey: "
                            f"{[(e['name'], e['color']) for e in drawn]}")
        if not greyed and any(grey(e) for e in drawn):
            problems.append(f"{what}: {u['id']} (cost {u['cost']}, coins {coins}) is drawn grey: "
                            f"{[(e['name'], e['color']) for e in drawn]}")


def check_rows_follow_the_game(vorsk, work, problems):
    opened, bought = os.path.join(work, "opened.json"), os.path.join(work, "bought.json")
    # A fresh save (10K): the lobby, rooms and pool rows are buyable, restaurant and bar too dear.
    # Buying a lobby level leaves 6K: rooms and pool grey while the popup stays open.
    run(vorsk, work, "720x1280", None, [f"{OPEN + 2} dump {opened}", f"{OPEN + 2.5} click BuyButton",
                                        f"{OPEN + 3} dump {bought}", f"{OPEN + 3.1} quit"])
    for path, what in ((opened, "fresh save"), (bought, "after buying a lobby level")):
        snap = load(path)
        check_rows(snap, snap["coins"], what, problems)
    if hotel(load(bought))["upgrades"][0]["level"] != 1:
        problems.append("the click on BuyButton bought no lobby level")
    # A complete upgrade greys whatever the coins, and shows no price.
    done = os.path.join(work, "done.json")
    run(vorsk, work, "720x1280", None, [f"{OPEN + 2} dump {done}", f"{OPEN + 2.1} quit"],
        {"Hotel_rooms.data": '{"LevelUpgrade":5}'})
    snap = load(done)
    if next(u for u in hotel(snap)["upgrades"] if u["id"] == "rooms")["level"] != 5:
        problems.append("the saved record did not make the rooms complete")
    check_rows(snap, snap["coins"], "rooms complete", problems)


def check_layout(vorsk, work, size, safe, problems):
    screen = [int(v) for v in size.split("x")]
    sx, sy, sw, sh = [int(v) for v in safe.split(",")] if safe else [0, 0, screen[0], screen[1]]
    path = os.path.join(work, "layout.json")
    run(vorsk, work, size, safe, [f"{OPEN + 2} dump {path}", f"{OPEN + 2.1} quit"])
    snap = load(path)
    what = f"{size}{' safe ' + safe if safe else ''}"
    window = snap["windows"]["Popup"]
    if window["window"] != "UpgradeBuildPopup" or not window["rect"]:
        problems.append(f"{what}: the upgrade popup is not open: {window}")
        return
    x, y, w, h = window["rect"]
    # The sheet's top is its highest drawn part, the title ribbon over its edge included.
    top = max(e["rect"][1] + e["rect"][3] for e in popup_entries(snap))
    if screen[1] > screen[0]:
        if not (abs(x - sx) < 0.03 * sw and abs(x + w - sx - sw) < 0.03 * sw):
            problems.append(f"{what}: the sheet {[round(v) for v in window['rect']]} does not span the safe area's "
                            f"width {sx}..{sx + sw}")
        if not (sy - SLACK <= y < sy + 0.03 * sh):
            problems.append(f"{what}: the sheet's bottom {y:.0f} is not at the safe area's bottom {sy}")
        if top > sy + 0.5 * sh:
            problems.append(f"{what}: the sheet reaches {top:.0f}, above half the safe area ({sy + 0.5 * sh:.0f})")
        bx, by, bw, bh = hotel(snap)["screenRect"]
        if by < top or by + bh > sy + sh or bx < sx or bx + bw > sx + sw:
            problems.append(f"{what}: the Hotel {[round(v) for v in (bx, by, bw, bh)]} is not whole between the "
                            f"sheet's top {top:.0f} and the safe area's top {sy + sh}")
    else:
        if abs(x + w / 2 - screen[0] / 2) > SLACK + 1 or y < sy or top > sy + sh:
            problems.append(f"{what}: the window {[round(v) for v in window['rect']]} (top {top:.0f}) is not in the "
                            f"middle of the safe area")
        for name in ("Title", "CloseButton"):
            e = next((e for e in popup_entries(snap) if e["name"] == name), None)
            if not e:
                problems.append(f"{what}: no {name}")
                continue
            ex, ey, ew, eh = e["rect"]
            if ex < sx - SLACK or ey < sy - SLACK or ex + ew > sx + sw + SLACK or ey + eh > sy + sh + SLACK:
                problems.append(f"{what}: {name} {[round(v) for v in e['rect']]} is outside the safe area")


def main():
    vorsk = sys.argv[1]
    problems = []
    with tempfile.TemporaryDirectory(prefix="vorsk-sheet-") as work:
        check_rows_follow_the_game(vorsk, work, problems)
        for size, safe in (("720x1280", None), ("1170x2532", "0,102,1170,2289"), ("568x320", None),
                           ("2532x1170", "141,0,2250,1170")):
            check_layout(vorsk, work, size, safe, problems)
    for p in problems:
        print(p)
    print(f"{len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
