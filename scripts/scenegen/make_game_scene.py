#!/usr/bin/env python3
"""Writes the game scene and the map's meshes into an assets folder.

Scenes/Game.json holds the map, its buildings with their four states and upgrade objects, the
squads and their bases, the visitors, the camera rig, input, HUD and drag set-up; Meshes/World,
Meshes/Buildings and Meshes/Upgrades the meshes it names. The buildings are the tile configurations
of the assets folder (Configs/Tiles), each drawn from its entry in buildings.py. Standard library
only; the same input always gives the same bytes."""
import argparse
import json
import math
import os
import sys

# Run from the source tree by the tests: leave no byte-code beside the sources.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import generated_files  # noqa: E402
import scene_effects as effects  # noqa: E402
import scene_world as world  # noqa: E402
from buildings import BUILDINGS  # noqa: E402
from scene_fit import fit_to_screens, fit_tutorial_line  # noqa: E402
from scene_popup import add_upgrade_popup  # noqa: E402
from scene_settings import add_settings  # noqa: E402
from scene_ui import add_feedback, add_tutorial, add_ui  # noqa: E402

ASSETS = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets"))
SCENE = "Scenes/Game.json"
# Folders whose meshes are all written here; a mesh in them that is not written is stale.
MESH_FOLDERS = ("Meshes/World", "Meshes/Buildings", "Meshes/Upgrades")
TILES = "Configs/Tiles"

WHEEL_SPEED = 14
# The hand marker sits on its area: on the tilted orthographic camera each unit of height lifts it
# about 0.64 units on screen (26 floated it hundreds of pixels above), and a 3x phone zoomed onto a
# building shows some 150 pixels a unit.
HAND_MARKER_HEIGHT = 0.3
PARKS = (("ParkWest", [-30, 0, -4]), ("ParkEast", [30, 0, -4]), ("ParkNorth", [0, 0, 12]))
# Two worker squads and two soldier squads, two characters each, home in base areas.
SQUADS = [("WorkersA", "Cleaning", "Worker", [-14, 0, -12]), ("WorkersB", "Cleaning", "Worker", [-7, 0, -12]),
          ("SoldiersA", "Fighting", "Soldier", [7, 0, -12]), ("SoldiersB", "Fighting", "Soldier", [14, 0, -12])]
SPAWNS = [("spawnWest", "VisitorSpawnWest", [-38, 0, -20]), ("spawnEast", "VisitorSpawnEast", [38, 0, -20]),
          ("exitSouth", "VisitorExitSouth", [0, 0, -30]), ("exitWest", "VisitorExitWest", [-38, 0, 0])]


class GenerationError(Exception):
    pass


def read_tile_configs(assets):
    """The tile configurations by tile type, in file-name order."""
    folder = os.path.join(assets, TILES)
    configs = {}
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".json"):
            continue
        with open(os.path.join(folder, name), encoding="utf-8") as f:
            config = json.load(f)
        tile = config["tileType"]
        if tile in configs:
            raise GenerationError(f"{TILES}/{name}: a second configuration of {tile}")
        configs[tile] = config
    missing = sorted(set(configs) - set(BUILDINGS))
    if missing:
        raise GenerationError(f"no entry in buildings.py for {', '.join(missing)}")
    unused = sorted(set(BUILDINGS) - set(configs))
    if unused:
        raise GenerationError(f"buildings.py has {', '.join(unused)}, which no file in {TILES} configures")
    return configs


class Scene:
    def __init__(self):
        self.objects = []
        self.files = {}  # path in the assets folder -> text
        self.switched = []  # the areas the area controller opens and closes
        self.visitor_areas = []  # the buildings' own visitor areas, open once reopened

    def add(self, **o):
        self.objects.append(o)
        return o

    def mesh(self, path, parts):
        """Writes Meshes/<path>.mesh; returns the path its renderers name, without "Meshes/"."""
        self.files["Meshes/" + path + ".mesh"] = world.mesh_text(parts)
        return path

    def shape(self, oid, parent, mesh, material, pos=(0, 0, 0), scale=(1, 1, 1), active=True):
        o = dict(id=oid, name=oid, parent=parent, position=list(pos), scale=list(scale),
                 components=[{"type": "MeshFilter", "mesh": "Meshes/" + mesh},
                             {"type": "MeshRenderer", "materials": ["Materials/" + material]}])
        if not active:
            o["active"] = False
        return self.add(**o)

    def area(self, aid, kind, interaction, parent, pos, points, max_count, point_fn, squads=(), trigger_size=(6, 3, 6),
             active=True, trigger=True, switched=True):
        comps = [{"type": kind, "interaction": interaction, "areaTrigger": aid + "Trigger" if trigger else None,
                  "squads": list(squads), "maxCountCharacters": max_count,
                  "actionPoints": [aid + "P" + str(i) for i in range(len(points))]}]
        o = dict(id=aid, name=aid, parent=parent, position=pos, components=comps)
        if not active:
            o["active"] = False
        self.add(**o)
        if trigger:
            self.add(id=aid + "Trigger", name=aid + "Trigger", parent=aid, layer="Ignore Raycast",
                     components=[{"type": "BoxCollider", "isTrigger": True, "size": list(trigger_size)},
                                 {"type": "AreaTrigger", "area": aid}])
        for i, p in enumerate(points):
            self.add(id=aid + "P" + str(i), name=aid + "Point" + str(i), parent=aid, position=p, components=[point_fn(i)])
        if switched:
            self.switched.append(aid)
        if kind in ("CleaningArea", "FightingArea"):
            add_progress(comps, aid)

    def text(self):
        return '{ "objects": [\n' + ",\n".join("  " + json.dumps(o, separators=(", ", ": ")) for o in self.objects) + \
            "\n] }\n"


def add_progress(comps, aid):
    """A progress bar over the area while a squad works there."""
    comps.append({"type": "AreaProgress", "area": aid, "height": 4})


def see(i):
    return {"type": "SeePoint", "timeProcess": {"minValue": 3, "maxValue": 6}}


def add_frame(scene):
    add = scene.add
    add(id="game", name="GameRoot", components=[{"type": "GameRoot"}])
    add(id="eventSystem", name="EventSystem", parent="game", components=[{"type": "EventSystem"}])
    add(id="ground", name="Ground", parent="game", layer="Ground",
        components=[{"type": "PlaneCollider", "size": [90, 90]}, {"type": "NavMeshSurface"}])
    # The ground (grass, plots, roads) and the scenery (trees, fence, props) are two merged meshes
    # written at the end; their objects come first so the ground draws under everything.
    add(id="groundShape", name="GroundShape", parent="ground",
        components=[{"type": "MeshFilter", "mesh": "Meshes/World/Ground"},
                    {"type": "MeshRenderer", "materials": ["Materials/Ground"]}])
    add(id="scenery", name="Scenery", parent="game",
        components=[{"type": "MeshFilter", "mesh": "Meshes/World/Scenery"},
                    {"type": "MeshRenderer", "materials": ["Materials/Ground"]}])
    # Late-afternoon sun from behind the camera's left: warm light on the fronts and roofs.
    add(id="sun", name="Sun", parent="game", rotation=[48, -28, 0],
        components=[{"type": "Light", "lightType": "Directional", "color": [1.0, 0.93, 0.82], "intensity": 0.82}])
    # Camera rig: the controllers move the rig, the camera looks down on the map at 50 degrees.
    add(id="cameraRig", name="CameraRig", parent="game", position=[0, 0, -4],
        components=[{"type": "CameraInput", "_eventSystem": "eventSystem", "useMouseWheel": True},
                    {"type": "CameraViewBounds", "_boundsCenter": [0, 0, 8], "_boundsSize": [70, 0, 70],
                     "_planeAxis": "XZ"},
                    {"type": "PositionCameraController", "CameraInput": "cameraRig", "MainCamera": "mainCamera",
                     "_cameraViewBounds": "cameraRig"},
                    {"type": "ZoomCameraController", "CameraInput": "cameraRig", "MainCamera": "mainCamera"}])
    add(id="mainCamera", name="MainCamera", parent="cameraRig", tag="MainCamera", position=[0, 40, -33.6],
        rotation=[50, 0, 0],
        components=[{"type": "Camera", "orthographic": True, "orthographicSize": 16, "farClipPlane": 200,
                     "backgroundColor": [0.62, 0.8, 0.88, 1]},
                    {"type": "PhysicsRaycaster", "eventMask": "Characters"}])
    add(id="input", name="InputManager", parent="game",
        components=[{"type": "Duskfield.Scripts.Managers.InputManager", "_eventSystem": "eventSystem"},
                    {"type": "InteractionSender", "inputManager": "input"}])
    add(id="hud", name="Huds", parent="game", layer="UI",
        components=[{"type": "RectTransform"},
                    {"type": "Canvas", "renderMode": "ScreenSpaceOverlay", "sortingOrder": 10},
                    {"type": "GraphicRaycaster"}, {"type": "HudSystem", "camera": "mainCamera"}])
    add(id="snapshot", name="MapSnapshot", parent="game", components=[{"type": "MapSnapshot"}])
    add_ui(add)
    add_settings(scene)
    # Drag controller first: the squads' translators announce themselves to it when they start.
    add(id="drag", name="DragAndDropController", parent="game",
        components=[{"type": "DragAndDropController", "marker": "dragMarker", "detectorArea": "detector"}])
    add(id="dragMarker", name="DragMarker", parent="game", active=False, layer="Ignore Raycast",
        components=[{"type": "Marker"}])
    add(id="detector", name="DragDetector", parent="game", active=False, layer="Ignore Raycast",
        components=[{"type": "SphereCollider", "isTrigger": True, "radius": 0.6}, {"type": "DetectorArea"}])


def add_squads(scene):
    for sid, inter, prefab, pos in SQUADS:
        chars = [sid + "_" + str(i) for i in range(2)]
        offsets = [[-0.8, 0, 0], [0.8, 0, 0]]
        scene.add(id=sid, name=sid, parent="game", position=[0, 0, 0],
                  components=[{"type": "SquadManager", "interaction": inter, "dragAndDrop": sid, "characters": chars},
                              {"type": "DragAndDropItemTranslator", "context": sid, "dragLayerMask": "Ground",
                               "characters": [{"context": c, "offset": o} for c, o in zip(chars, offsets)]}])
        for c, o in zip(chars, offsets):
            scene.add(prefab="Prefabs/Characters/" + prefab, id=c, name=c, parent=sid,
                      position=[pos[0] + o[0], 0, pos[2] + 1.5],
                      components=[{"type": "DragAndDropHandler", "dragTransform": c + "/Model", "height": 1.2}])
        scene.area("Base" + sid, "MilitaryArea", inter, "game", pos,
                   [[-2, 0, 1.5], [0, 0, 2], [2, 0, 1.5], [-1, 0, -1.5], [1, 0, -1.5]], 2, see, squads=[sid])


def add_wheel(scene, b):
    """The wheel turns; its cabins turn back at the same rate so they hang upright."""
    wheel = b + "Wheel"
    scene.add(id=wheel, name=wheel, parent=b, position=[0, 5.3, 0],
              components=[{"type": "MeshFilter",
                           "mesh": "Meshes/" + scene.mesh("Buildings/FerrisWheelRim", world.ferris_wheel())},
                          {"type": "MeshRenderer", "materials": ["Materials/Building"]},
                          {"type": "Rotator", "axis": [0, 0, 1], "degreesPerSecond": WHEEL_SPEED}])
    for i in range(8):
        a = 2 * math.pi * i / 8
        cabin = scene.mesh("Buildings/FerrisWheelCabin" + str(i % 4), world.gondola(world.GONDOLA_COLORS[i % 4]))
        scene.add(id=wheel + "Cabin" + str(i), name=wheel + "Cabin" + str(i), parent=wheel,
                  position=[round(math.cos(a) * world.WHEEL_R, 3), round(math.sin(a) * world.WHEEL_R, 3), 0],
                  components=[{"type": "MeshFilter", "mesh": "Meshes/" + cabin},
                              {"type": "MeshRenderer", "materials": ["Materials/Building"]},
                              {"type": "Rotator", "axis": [0, 0, 1], "degreesPerSecond": -WHEEL_SPEED}])
    return wheel


def add_building(scene, tile, config, data):
    b = "Building" + tile
    upgrades = [(u["iD"], u["maxLevel"]) for u in config["upgradeConfigs"]]
    states = [b + s for s in ("StateRadiation", "StateSpiderAttack", "StateRenovation", "StateUpgrade")]
    scene.add(id=b, name=b, parent="game", position=data.position,
              components=[{"type": "TileView", "tileType": tile, "zoomValue": 8, "biasCenter": [0, 0],
                           "states": [{"ref": s, "component": "BaseStateTile"} for s in states]},
                          {"type": "BoxCollider", "size": [6, 8, 6], "center": [0, 4, 0]},
                          {"type": "ClickReceiver"},
                          {"type": "UpgradesBuild", "_clickReceiver": b},
                          {"type": "UpgradeManager", "highlightParticle": b + "Highlight",
                           "selectionOutline": {"ref": b + "Body", "component": "OutlineBehaviour"},
                           "upgrades": [{"ref": b + "Up_" + u, "component": "UpgradeView"} for u, _ in upgrades]}])
    # The body is the building's one merged mesh (vertex colours): the outline draws its silhouette.
    body = scene.shape(b + "Body", b, scene.mesh("Buildings/" + tile, data.body()), "Building")
    # Outlined while the upgrade popup is open on this building.
    body["components"].append({"type": "OutlineBehaviour", "enabled": False, "layerName": "Selected"})
    wheel = add_wheel(scene, b) if data.wheel else None
    for u, max_level in upgrades:
        add_upgrade_levels(scene, tile, data, b, wheel, u, max_level)
    add_states(scene, b, states)
    add_visitor_area(scene, b)


def add_upgrade_levels(scene, tile, data, b, wheel, u, max_level):
    """One object per upgrade level from the building's props. A level either adds to the ones
    before, or (a prop with a fourth item, True) takes the place of the level before it: the
    previous level's look closes as the new one drops in. A prop for level 0 is shown until level 1.
    A view shows its open objects from their level on and its closed ones below theirs, so a look
    that lasts one level only is a child (closed at the next level) of its level's object (opened
    at its own)."""
    view = b + "Up_" + u
    props = {}
    for level in range(0, max_level + 1):
        prop = data.props(u, level)
        if prop is None:
            if level == 0:
                continue
            raise GenerationError(f"buildings.py: no prop for {tile} upgrade {u} level {level}")
        if prop[2] in ("wheel", "cabin") and not wheel:
            raise GenerationError(f"{tile} upgrade {u} hangs from a wheel, and {tile} has none")
        props[level] = prop

    def replaces(level):
        return level in props and (level == 1 or (len(props[level]) > 3 and props[level][3]))

    settings = {level: {"Order": level, "OpenObjects": []} for level in range(1, max_level + 1)}
    shapes = []
    for level, (pos, parts, where, *_) in props.items():
        oid = view + "_L" + str(level)
        mesh = scene.mesh("Upgrades/" + tile + "_" + u + "_L" + str(level), parts)
        parent = wheel if where in ("wheel", "cabin") else view
        if level > 0:
            settings[level]["OpenObjects"].append(oid)
        closes = replaces(level + 1)
        if closes:
            settings[level + 1]["CloseObjects"] = [oid + "Look" if level > 0 else oid]
        shapes.append((oid, parent, mesh, pos, where, closes and level > 0))
    scene.add(id=view, name=view, parent=b,
              components=[{"type": "UpgradeView", "id": u, "upgradeLevelSettings": list(settings.values())}])
    for oid, parent, mesh, pos, where, split in shapes:
        if split:
            o = scene.add(id=oid, name=oid, parent=parent, position=list(pos), active=False, components=[])
            scene.shape(oid + "Look", oid, mesh, "UpgradeMain", active=False)
        else:
            o = scene.shape(oid, parent, mesh, "UpgradeMain", pos=pos, active=False)
        if where == "cabin":
            o["components"].append({"type": "Rotator", "axis": [0, 0, 1], "degreesPerSecond": -WHEEL_SPEED})


def add_visitor_area(scene, b):
    """A reopened building's own see points: open while it is in Upgrade, so every building the
    player reopens draws visitors of its own."""
    area = b + "VisitorArea"
    pts = [[x, 0, z] for x, z in ((-3, -1.5), (-1, -2), (1, -2), (3, -1.5))]
    scene.area(area, "ActionArea", "None", b, [0, 0, -5], pts, 4, see, trigger=False, switched=False, active=False)
    scene.visitor_areas.append(area)
    for o in scene.objects:
        if o["id"] == b:
            o["components"].append({"type": "TileStateObjects", "tileView": b, "state": "Upgrade", "objects": [area]})


def add_states(scene, b, states):
    add = scene.add
    # Radiation: two smoke patches in front of the building, cleaned by the area's points.
    smokes = [b + "Smoke" + str(i) for i in range(2)]
    add(id=b + "Radiation", name=b + "Radiation", parent=b,
        components=[{"type": "RadiationAction", "actionArea": b + "RadiationArea", "smokeEmission": 20,
                     "smoke": smokes, "higlightParticle": b + "Highlight"}])
    add(id=b + "Highlight", name=b + "Highlight", parent=b + "Radiation", position=[0, 0.2, 0],
        components=[effects.highlight("#B6FF5C"), effects.renderer("Materials/ParticleSparkle")])
    for i, s in enumerate(smokes):
        add(id=s, name=s, parent=b + "Radiation", position=[-1.5 + 3 * i, 0.5, -4], active=False,
            components=[effects.radiation_smoke(), effects.renderer("Materials/RadiationSmoke")])
    scene.area(b + "RadiationArea", "CleaningArea", "Cleaning", b, [0, 0, -4.5],
               [[-1.5, 0, -1.2], [1.5, 0, -1.2]], 1,
               lambda i: {"type": "CleaningPoint", "radiation": smokes[i], "speed": 5,
                          "animationClip": "Animation/Clips/Cleaning"}, active=False)
    # Spider attack: two spiders and one fighting point per spider.
    spiders = [b + "Spider" + str(i) for i in range(2)]
    add(id=b + "SpiderAttack", name=b + "SpiderAttack", parent=b,
        components=[{"type": "SpiderAttackAction", "actionArea": b + "SpiderArea",
                     "spiders": spiders, "higlightParticle": b + "SpiderHighlight"}])
    add(id=b + "SpiderHighlight", name=b + "SpiderHighlight", parent=b + "SpiderAttack", position=[0, 0.2, 0],
        components=[effects.highlight("#FF5C5C"), effects.renderer("Materials/ParticleSparkle")])
    for i, s in enumerate(spiders):
        add(prefab="Prefabs/Characters/Spider", id=s, name=s, parent=b + "SpiderAttack", position=[-1.5 + 3 * i, 0, -4],
            rotation=[0, 180, 0])
    scene.area(b + "SpiderArea", "FightingArea", "Fighting", b, [0, 0, -4.5],
               [[-1.5, 0, -2], [1.5, 0, -2]], 1,
               lambda i: {"type": "FightingPoint", "enemy": spiders[i], "animationClip": "Animation/Clips/Fighting"},
               active=False)
    # Renovation: the receiver (scaffolding) and its dust, cleaned by workers.
    dusts = [b + "Dust" + str(i) for i in range(2)]
    add(id=b + "Renovation", name=b + "Renovation", parent=b,
        components=[{"type": "RenovationAction", "actionArea": b + "RenovationArea", "upgradeReceiver": b + "Receiver"}])
    add(id=b + "Receiver", name=b + "Receiver", parent=b + "Renovation", active=False, components=[])
    for i, d in enumerate(dusts):
        add(id=d, name=d, parent=b + "Receiver", position=[-2 + 4 * i, 1, -3.5], components=[effects.renovation_dust()])
    scene.area(b + "RenovationArea", "CleaningArea", "Cleaning", b, [0, 0, -4.5],
               [[-2, 0, -1.2], [2, 0, -1.2]], 1,
               lambda i: {"type": "CleaningPoint", "radiation": dusts[i], "speed": 5,
                          "animationClip": "Animation/Clips/Cleaning"}, active=False)
    add(id=b + "Upgrading", name=b + "Upgrading", parent=b, components=[{"type": "UpgradingAction"}])
    for st, act in zip(states, ("Radiation", "SpiderAttack", "Renovation", "Upgrading")):
        add(id=st, name=st, parent=b,
            components=[{"type": "BaseStateTile", "state": st.replace(b + "State", ""), "action": b + act}])


def mark_static_renderers(scene):
    """Mesh renderers of objects that never move (nothing under a Rotator) are static: the renderer
    may merge them by material. Objects that only switch on and off stay static."""
    by_id = {o["id"]: o for o in scene.objects if "id" in o}

    def turns(o):
        while o:
            if any(c.get("type") == "Rotator" for c in o.get("components", [])):
                return True
            o = by_id.get(o.get("parent"))
        return False

    for o in scene.objects:
        if "prefab" in o or turns(o):
            continue
        for c in o.get("components", []):
            if c.get("type") == "MeshRenderer":
                c["isStatic"] = True


def generate(assets):
    """Every file the generator writes: path in the assets folder -> text."""
    configs = read_tile_configs(assets)
    scene = Scene()
    add_frame(scene)
    add_squads(scene)
    for tile, data in BUILDINGS.items():
        add_building(scene, tile, configs[tile], data)
    # Every building and base area; the visitors' parks are always open.
    scene.add(id="areas", name="AreaController", parent="game",
              components=[{"type": "AreaController", "AreaControllers": list(scene.switched), "heightHandHud": HAND_MARKER_HEIGHT,
                           "resources": "Configs/Interaction/InteractionRepository"}])
    # Visitors: two parks with see points, open from the start.
    for pid, pos in PARKS:
        pts = [[x, 0, z] for x in (-2, 0, 2) for z in (-1.5, 1.5)]
        scene.area(pid, "ActionArea", "None", "game", pos, pts, 3, see, trigger=False, switched=False)
    for sid, sname, spos in SPAWNS:
        scene.add(id=sid, name=sname, parent="game", position=spos)
    # The ground and scenery meshes, laid out around everything placed above.
    buildings = [(data.position, data.forecourt) for data in BUILDINGS.values()]
    bases = [(name, pos) for name, _, _, pos in SQUADS]
    plots = [world.plot_rect(data.position, data.plot) for data in BUILDINGS.values()]
    scene.mesh("World/Ground", world.ground_parts(buildings, bases, PARKS, plots))
    scene.mesh("World/Scenery", world.scenery_parts(buildings, bases, PARKS, [s[2] for s in SPAWNS], plots))
    scene.add(id="visitors", name="VisitorsController", parent="game",
              components=[{"type": "VorskCharactersController", "characters": ["Prefabs/Characters/Visitor"],
                           "spawnPoints": ["spawnWest", "spawnEast"], "despawnPoints": ["exitSouth", "exitWest"],
                           "visitorAreas": [pid for pid, _ in PARKS], "attractionAreas": scene.visitor_areas,
                           "moneyParticles": "Prefabs/Effects/Money",
                           "moneyPerPoint": 200, "maxCharactersInScene": 20}])
    fit_to_screens(scene)
    mark_static_renderers(scene)
    add_tutorial(scene.add)
    fit_tutorial_line(scene.objects)
    add_feedback(scene)
    add_upgrade_popup(scene)
    scene.files[SCENE] = scene.text()
    return scene.files, len(scene.objects)


def stale_files(assets, files):
    """Meshes in the generator's folders that it does not write."""
    stale = []
    for folder in MESH_FOLDERS:
        root = os.path.join(assets, folder)
        for dirpath, dirnames, names in os.walk(root):
            dirnames.sort()
            for name in sorted(names):
                rel = os.path.relpath(os.path.join(dirpath, name), assets).replace(os.sep, "/")
                if rel.endswith(".mesh") and rel not in files:
                    stale.append(rel)
    return stale


def check(assets, files):
    """The files that differ from or are missing in `assets`, then the stale ones, each with why."""
    return generated_files.check(assets, files, stale_files(assets, files))


def main(argv=None):
    ap = argparse.ArgumentParser(
        description=__doc__.splitlines()[0],
        epilog="Adding a building: see buildings.py.")
    ap.add_argument("assets", nargs="?", default=ASSETS,
                    help="the assets folder: the tile configurations are read from it, the scene and meshes written "
                         "into it (default: the repository's assets/)")
    ap.add_argument("--check", action="store_true",
                    help="write nothing into the assets folder: regenerate into a temporary folder and exit 1, listing "
                         "them, when files differ, are missing or are stale")
    args = ap.parse_args(argv)
    try:
        files, objects = generate(args.assets)
    except (GenerationError, OSError, KeyError, ValueError) as e:
        print(f"make_game_scene: {e}", file=sys.stderr)
        return 2
    if args.check:
        problems = check(args.assets, files)
        for why, rel in problems:
            print(f"{why}: {rel}")
        if problems:
            print(f"{len(problems)} of the generated files are out of date; run {sys.argv[0]} to rewrite them",
                  file=sys.stderr)
            return 1
        print(f"{len(files)} generated files match {args.assets}")
        return 0
    for rel in stale_files(args.assets, files):
        os.remove(os.path.join(args.assets, rel))
        print("removed stale", rel)
    generated_files.write(args.assets, files)
    print(f"wrote {SCENE} ({objects} objects) and {len(files) - 1} meshes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
