"""Runs the clean-the-hotel script headless and checks each step's snapshot."""
import json
import os
import subprocess
import sys
import tempfile

vorsk, script = sys.argv[1], sys.argv[2]
work = tempfile.mkdtemp(prefix="vorsk-map-script-")
text = open(script).read().replace("/tmp/map-step", os.path.join(work, "step"))
local = os.path.join(work, "script.txt")
open(local, "w").write(text)
subprocess.run([vorsk, "--headless", "--seconds", "115", "--seed", "5", "--data-dir", os.path.join(work, "data"),
                "--log-level", "error", "--script", local], check=True)


def step(n):
    return json.load(open(os.path.join(work, "step%d.json" % n)))


def squad(d, name):
    return next(s for s in d["squads"] if s["name"] == name)


def hotel(d):
    return next(t for t in d["tiles"] if t["type"] == "Hotel")


failures = []


def expect(cond, what):
    if not cond:
        failures.append(what)


s1, s2, s3, s4, s5, s6 = (step(i) for i in range(1, 7))
expect(squad(s1, "WorkersA")["area"] == "BuildingHotelRadiationArea", "workers dropped on the radiation area")
expect(hotel(s1)["state"] == "Radiation", "hotel still in radiation while cleaning")
expect(hotel(s2)["state"] == "SpiderAttack", "hotel in spider attack after cleaning")
expect(squad(s2, "WorkersA")["area"] == "BaseWorkersA", "workers back home")
saved = json.load(open(os.path.join(work, "data", "Saves", "Hotel.data")))
expect(saved["Save"]["IndexState"] == 2, "the end of the run saves the last state, renovation")
expect(squad(s3, "SoldiersA")["area"] == "BuildingHotelSpiderArea", "soldiers dropped on the spider area")
expect(squad(s4, "WorkersB")["area"] == "BaseWorkersB", "a squad dropped outside every area walks home")
expect(hotel(s5)["state"] == "Renovation", "hotel in renovation after the fight")
expect(squad(s5, "SoldiersA")["area"] == "BaseSoldiersA", "soldiers back home")
expect(0 < s5["visitors"]["count"] <= 20, "visitors in the scene, never more than 20")
expect(s5["coins"] > s1["coins"] and (s5["coins"] - s1["coins"]) % 200 == 0, "visitors pay 200 per point")
reactor = next(t for t in s6["tiles"] if t["type"] == "Reactor")
# The focus the building's tile view is given in the scene: its zoom, and its point shifted by its bias.
scene = json.load(open(os.path.join(os.path.dirname(vorsk), "assets", "Scenes", "Game.json")))
building = next(o for o in scene["objects"] if o.get("id") == "BuildingReactor")
focus = next(c for c in building["components"] if c["type"] == "TileView")
want = [building["position"][0] + focus["biasCenter"][0], building["position"][2] + focus["biasCenter"][1]]
expect(abs(s6["camera"]["zoom"] - focus["zoomValue"]) < 0.5, "a tap on a building zooms the camera onto it")
expect(abs(s6["camera"]["position"][0] - want[0]) < 0.2 and abs(s6["camera"]["position"][2] - want[1]) < 0.2,
       f"the camera looks at the building's focus point {want}, not {s6['camera']['position']}")
expect(abs(reactor["screen"][0] - 640) < 40, "the tapped building is centred across the screen")
for f in failures:
    print("FAILED:", f)
sys.exit(1 if failures else 0)
