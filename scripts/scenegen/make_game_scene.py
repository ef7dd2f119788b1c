"""Writes assets/Scenes/Game.json, the game scene: the map, its buildings with their four states,
the squads and their bases, the visitors, the camera rig, input, HUD and drag set-up."""
import json
import math
import os
import sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import scene_effects as effects
import scene_world as world
objs = []
def add(**o):
    objs.append(o); return o

add(id="game", name="GameRoot", components=[{"type": "GameRoot"}])
add(id="eventSystem", name="EventSystem", parent="game", components=[{"type": "EventSystem"}])
add(id="ground", name="Ground", parent="game", layer="Ground",
    components=[{"type": "PlaneCollider", "size": [90, 90]}, {"type": "NavMeshSurface"}])
# The ground (grass, plots, roads) and the scenery (trees, fence, props) are two merged meshes written
# with the rest of the map below; their objects come first so the ground draws under everything.
add(id="groundShape", name="GroundShape", parent="ground",
    components=[{"type": "MeshFilter", "mesh": "Meshes/World/Ground"}, {"type": "MeshRenderer", "materials": ["Materials/Ground"]}])
add(id="scenery", name="Scenery", parent="game",
    components=[{"type": "MeshFilter", "mesh": "Meshes/World/Scenery"}, {"type": "MeshRenderer", "materials": ["Materials/Ground"]}])
# Late-afternoon sun from behind the camera's left: warm light on the fronts and roofs.
add(id="sun", name="Sun", parent="game", rotation=[48, -28, 0],
    components=[{"type": "Light", "lightType": "Directional", "color": [1.0, 0.93, 0.82], "intensity": 0.82}])

def shape(oid, parent, mesh, material, pos=(0, 0, 0), scale=(1, 1, 1), active=True):
    o = dict(id=oid, name=oid, parent=parent, position=list(pos), scale=list(scale),
             components=[{"type": "MeshFilter", "mesh": "Meshes/" + mesh},
                         {"type": "MeshRenderer", "materials": ["Materials/" + material]}])
    if not active: o["active"] = False
    return add(**o)
# Camera rig: the controllers move the rig, the camera looks down on the map at 50 degrees.
add(id="cameraRig", name="CameraRig", parent="game", position=[0, 0, -4],
    components=[{"type": "CameraInput", "_eventSystem": "eventSystem", "useMouseWheel": True},
                {"type": "CameraViewBounds", "_boundsCenter": [0, 0, 8], "_boundsSize": [70, 0, 70], "_planeAxis": "XZ"},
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
    components=[{"type": "RectTransform"}, {"type": "Canvas", "renderMode": "ScreenSpaceOverlay", "sortingOrder": 10},
                {"type": "GraphicRaycaster"}, {"type": "HudSystem", "camera": "mainCamera"}])
add(id="snapshot", name="MapSnapshot", parent="game", components=[{"type": "MapSnapshot"}])
from scene_ui import add_ui
add_ui(add)
# Drag controller first: the squads' translators announce themselves to it when they start.
add(id="drag", name="DragAndDropController", parent="game",
    components=[{"type": "DragAndDropController", "marker": "dragMarker", "detectorArea": "detector"}])
add(id="dragMarker", name="DragMarker", parent="game", active=False, layer="Ignore Raycast",
    components=[{"type": "Marker"}])
add(id="detector", name="DragDetector", parent="game", active=False, layer="Ignore Raycast",
    components=[{"type": "SphereCollider", "isTrigger": True, "radius": 0.6}, {"type": "DetectorArea"}])

all_areas = []
PARKS = (("ParkWest", [-30, 0, -4]), ("ParkEast", [30, 0, -4]), ("ParkNorth", [0, 0, 12]))

def area(aid, kind, interaction, parent, pos, points, max_count, point_fn, squads=(), trigger_size=(6, 3, 6), active=True,
         trigger=True):
    comps = [{"type": kind, "interaction": interaction, "areaTrigger": aid + "Trigger" if trigger else None,
              "squads": list(squads), "maxCountCharacters": max_count,
              "actionPoints": [aid + "P" + str(i) for i in range(len(points))]}]
    o = dict(id=aid, name=aid, parent=parent, position=pos, components=comps)
    if not active: o["active"] = False
    add(**o)
    if trigger:
        add(id=aid + "Trigger", name=aid + "Trigger", parent=aid, layer="Ignore Raycast",
            components=[{"type": "BoxCollider", "isTrigger": True, "size": list(trigger_size)},
                        {"type": "AreaTrigger", "area": aid}])
    for i, p in enumerate(points):
        add(id=aid + "P" + str(i), name=aid + "Point" + str(i), parent=aid, position=p, components=[point_fn(i)])
    all_areas.append(aid)

def see(i):
    return {"type": "SeePoint", "timeProcess": {"minValue": 3, "maxValue": 6}}

# Squads: two worker squads and two soldier squads, two characters each, home in base areas.
squads = [("WorkersA", "Cleaning", "Worker", [-14, 0, -12]), ("WorkersB", "Cleaning", "Worker", [-7, 0, -12]),
          ("SoldiersA", "Fighting", "Soldier", [7, 0, -12]), ("SoldiersB", "Fighting", "Soldier", [14, 0, -12])]
for name, inter, prefab, pos in squads:
    sid = name
    chars = [sid + "_" + str(i) for i in range(2)]
    offsets = [[-0.8, 0, 0], [0.8, 0, 0]]
    add(id=sid, name=sid, parent="game", position=[0, 0, 0],
        components=[{"type": "SquadManager", "interaction": inter, "dragAndDrop": sid, "characters": chars},
                    {"type": "DragAndDropItemTranslator", "context": sid, "dragLayerMask": "Ground",
                     "characters": [{"context": c, "offset": o} for c, o in zip(chars, offsets)]}])
    for c, o in zip(chars, offsets):
        add(prefab="Prefabs/Characters/" + prefab, id=c, name=c, parent=sid,
            position=[pos[0] + o[0], 0, pos[2] + 1.5],
            components=[{"type": "DragAndDropHandler", "dragTransform": c + "/Model", "height": 1.2}])
    area("Base" + name, "MilitaryArea", inter, "game", pos,
         [[-2, 0, 1.5], [0, 0, 2], [2, 0, 1.5], [-1, 0, -1.5], [1, 0, -1.5]], 2, see, squads=[sid])

# Upgrade ids and caps come from the tile configurations.
import os as _os
_tiles_dir = _os.path.join(_os.path.dirname(_os.path.abspath(__file__)), "..", "..", "..", "..", "assets", "Configs", "Tiles")
_configs = {}
for _f in sorted(_os.listdir(_tiles_dir)):
    _c = json.load(open(_os.path.join(_tiles_dir, _f)))
    _configs[_c["tileType"]] = _c
def upgrade_ids(tile):
    return [u["iD"] for u in _configs[tile]["upgradeConfigs"]]
def upgrade_max(tile, uid):
    return next(u["maxLevel"] for u in _configs[tile]["upgradeConfigs"] if u["iD"] == uid)

WHEEL_SPEED = 14
# Buildings: positions spread north of the bases; the first two are in the starting view.
buildings = [("Hotel", [-8, 0, 2]), ("District1", [8, 0, 2]), ("FerrisWheel", [-22, 0, 10]), ("District2", [22, 0, 10]),
             ("MilitaryBase", [-10, 0, 20]), ("District3", [10, 0, 20]), ("District4", [-22, 0, 30]), ("Reactor", [14, 0, 34])]
for tile, pos in buildings:
    b = "Building" + tile
    states = [b + s for s in ("StateRadiation", "StateSpiderAttack", "StateRenovation", "StateUpgrade")]
    add(id=b, name=b, parent="game", position=pos,
        components=[{"type": "TileView", "tileType": tile, "zoomValue": 8, "biasCenter": [0, 0],
                     "states": [{"ref": s, "component": "BaseStateTile"} for s in states]},
                    {"type": "BoxCollider", "size": [6, 8, 6], "center": [0, 4, 0]},
                    {"type": "ClickReceiver"},
                    {"type": "UpgradesBuild", "_clickReceiver": b},
                    {"type": "UpgradeManager", "highlightParticle": b + "Highlight",
                     "selectionOutline": {"ref": b + "Body", "component": "OutlineBehaviour"},
                     "upgrades": [{"ref": b + "Up_" + u, "component": "UpgradeView"} for u in upgrade_ids(tile)]}])
    # The body is the building's one merged mesh (vertex colours): the outline draws its silhouette.
    body = shape(b + "Body", b, world.write_mesh("Buildings/" + tile, world.BUILDINGS[tile]())[len("Meshes/"):],
                 "Building")
    # Outlined while the upgrade popup is open on this building.
    body["components"].append({"type": "OutlineBehaviour", "enabled": False, "layerName": "Selected"})
    wheel = None
    if tile == "FerrisWheel":
        # The wheel turns; its cabins turn back at the same rate so they hang upright.
        wheel = b + "Wheel"
        add(id=wheel, name=wheel, parent=b, position=[0, 5.3, 0],
            components=[{"type": "MeshFilter", "mesh": world.write_mesh("Buildings/FerrisWheelRim", world.ferris_wheel())},
                        {"type": "MeshRenderer", "materials": ["Materials/Building"]},
                        {"type": "Rotator", "axis": [0, 0, 1], "degreesPerSecond": WHEEL_SPEED}])
        for i in range(8):
            a = 2 * math.pi * i / 8
            add(id=wheel + "Cabin" + str(i), name=wheel + "Cabin" + str(i), parent=wheel,
                position=[round(math.cos(a) * world.WHEEL_R, 3), round(math.sin(a) * world.WHEEL_R, 3), 0],
                components=[{"type": "MeshFilter", "mesh": world.write_mesh(
                                "Buildings/FerrisWheelCabin" + str(i % 4), world.gondola(world.GONDOLA_COLORS[i % 4]))},
                            {"type": "MeshRenderer", "materials": ["Materials/Building"]},
                            {"type": "Rotator", "axis": [0, 0, 1], "degreesPerSecond": -WHEEL_SPEED}])
    # One themed prop per upgrade and level, each level adding to the ones before.
    for k, u in enumerate(upgrade_ids(tile)):
        view = b + "Up_" + u
        settings = []
        objects = []
        for level in range(1, upgrade_max(tile, u) + 1):
            oid = view + "_L" + str(level)
            objects.append((oid, level))
            settings.append({"Order": level, "OpenObjects": [oid]})
        add(id=view, name=view, parent=b, components=[{"type": "UpgradeView", "id": u, "upgradeLevelSettings": settings}])
        for oid, level in objects:
            pos, parts, where = world.upgrade_props(tile, u, level)
            mesh = world.write_mesh("Upgrades/" + tile + "_" + u + "_L" + str(level), parts)[len("Meshes/"):]
            o = shape(oid, wheel if where in ("wheel", "cabin") else view, mesh, "UpgradeMain", pos=pos, active=False)
            if where == "cabin":
                o["components"].append({"type": "Rotator", "axis": [0, 0, 1], "degreesPerSecond": -WHEEL_SPEED})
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
    area(b + "RadiationArea", "CleaningArea", "Cleaning", b, [0, 0, -4.5],
         [[-1.5, 0, -1.2], [1.5, 0, -1.2]], 1,
         lambda i, smokes=smokes: {"type": "CleaningPoint", "radiation": smokes[i], "speed": 5,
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
    area(b + "SpiderArea", "FightingArea", "Fighting", b, [0, 0, -4.5],
         [[-1.5, 0, -2], [1.5, 0, -2]], 1,
         lambda i, spiders=spiders: {"type": "FightingPoint", "enemy": spiders[i],
                                     "animationClip": "Animation/Clips/Fighting"}, active=False)
    # Renovation: the receiver (scaffolding) and its dust, cleaned by workers.
    dusts = [b + "Dust" + str(i) for i in range(2)]
    add(id=b + "Renovation", name=b + "Renovation", parent=b,
        components=[{"type": "RenovationAction", "actionArea": b + "RenovationArea", "upgradeReceiver": b + "Receiver"}])
    add(id=b + "Receiver", name=b + "Receiver", parent=b + "Renovation", active=False, components=[])
    for i, d in enumerate(dusts):
        add(id=d, name=d, parent=b + "Receiver", position=[-2 + 4 * i, 1, -3.5],
            components=[effects.renovation_dust()])
    area(b + "RenovationArea", "CleaningArea", "Cleaning", b, [0, 0, -4.5],
         [[-2, 0, -1.2], [2, 0, -1.2]], 1,
         lambda i, dusts=dusts: {"type": "CleaningPoint", "radiation": dusts[i], "speed": 5,
                                 "animationClip": "Animation/Clips/Cleaning"}, active=False)
    add(id=b + "Upgrading", name=b + "Upgrading", parent=b, components=[{"type": "UpgradingAction"}])
    for st, act in zip(states, ("Radiation", "SpiderAttack", "Renovation", "Upgrading")):
        add(id=st, name=st, parent=b,
            components=[{"type": "BaseStateTile", "state": st.replace(b + "State", ""), "action": b + act}])

# Areas the controller switches: every building and base area (visitor areas are always open).
add(id="areas", name="AreaController", parent="game",
    components=[{"type": "AreaController", "AreaControllers": list(all_areas), "heightHandHud": 26,
                 "resources": "Configs/Interaction/InteractionRepository"}])

# Visitors: two parks with see points, open from the start.
parks = []
for pid, pos in PARKS:
    pts = [[x, 0, z] for x in (-2, 0, 2) for z in (-1.5, 1.5)]
    area(pid, "ActionArea", "None", "game", pos, pts, 3, see, trigger=False)
    all_areas.remove(pid)
    parks.append(pid)
SPAWNS = [("spawnWest", "VisitorSpawnWest", [-38, 0, -20]), ("spawnEast", "VisitorSpawnEast", [38, 0, -20]),
          ("exitSouth", "VisitorExitSouth", [0, 0, -30]), ("exitWest", "VisitorExitWest", [-38, 0, 0])]
for sid, sname, spos in SPAWNS:
    add(id=sid, name=sname, parent="game", position=spos)

# The ground and scenery meshes, laid out around everything placed above.
_bases = [(name, pos) for name, _, _, pos in squads]
_plots = [world.plot_rect(tile, pos) for tile, pos in buildings]
world.write_mesh("World/Ground", world.ground_parts(buildings, _bases, PARKS, _plots))
world.write_mesh("World/Scenery", world.scenery_parts(buildings, _bases, PARKS, [s[2] for s in SPAWNS], _plots))
add(id="visitors", name="VisitorsController", parent="game",
    components=[{"type": "VorskCharactersController", "characters": ["Prefabs/Characters/Visitor"],
                 "spawnPoints": ["spawnWest", "spawnEast"], "despawnPoints": ["exitSouth", "exitWest"],
                 "visitorAreas": parks, "moneyParticles": "Prefabs/Effects/Money",
                 "moneyPerPoint": 200, "maxCharactersInScene": 20}])

# The area controller's list was written before the parks were added; rewrite it without them.
for o in objs:
    if o.get("id") == "areas":
        o["components"][0]["AreaControllers"] = list(all_areas)

def dump(o):
    return json.dumps(o, separators=(", ", ": "))
import os
out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "assets", "Scenes", "Game.json")
with open(out, "w") as f:
    f.write('{ "objects": [\n')
    f.write(",\n".join("  " + dump(o) for o in objs))
    f.write("\n] }\n")
print(len(objs), "objects")
