#!/usr/bin/env python3
"""Rebuilds the drawn part of the character and spider prefabs under assets/Prefabs/Characters/.

The game objects a character is made of (root with agent, collider and walker; "Model" with the
animator and its tool effect) are kept as they are; this replaces what hangs below "Model" for
drawing: a "Rig" with the body and the four limbs on their joints, posed by CharacterPose, and
for visitors the colours of CharacterColors. Run make_character_meshes.py first for the meshes.

usage: make_character_prefabs.py [--assets ASSETS_DIR]"""
import argparse
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.normpath(os.path.join(HERE, "..", "..", "assets"))

# Joints as in make_character_meshes.py.
HIP_Y, HIP_X = 0.86, 0.13
SHOULDER_Y, SHOULDER_X = 1.46, 0.34
RIG_IDS = {"rig", "body", "head", "armL", "armR", "legL", "legR"}

VISITOR_PALETTES = {
    "shirts": ["#E8473F", "#3D8FE0", "#F2C230", "#52B86A", "#9B59D0", "#F07AB0", "#F5F1E6", "#2FB8B0",
               "#FF8C3A"],
    "trousers": ["#3B4A6B", "#2E3440", "#7A5C3E", "#C9B48A", "#5B6E8C", "#4A5A3A"],
    "hair": ["#2A1D15", "#5A3A22", "#A0652E", "#E2C06A", "#1C1C1C", "#8A8A8A", "#B5452B"],
}


def part(oid, name, parent, mesh, material, pos):
    return {"id": oid, "name": name, "parent": parent, "position": pos, "layer": "Characters",
            "components": [{"type": "MeshFilter", "mesh": mesh},
                           {"type": "MeshRenderer", "materials": [material]}]}


def rig_objects(kind):
    mat = "Materials/" + kind
    mesh = "Meshes/Characters/" + kind
    return [
        {"id": "rig", "name": "Rig", "parent": "model", "layer": "Characters"},
        part("body", "Body", "rig", mesh + "Body", mat, [0, 0, 0]),
        part("armL", "ArmL", "rig", mesh + "Arm", mat, [-SHOULDER_X, SHOULDER_Y, 0]),
        part("armR", "ArmR", "rig", mesh + "Arm", mat, [SHOULDER_X, SHOULDER_Y, 0]),
        part("legL", "LegL", "rig", mesh + "Leg", mat, [-HIP_X, HIP_Y, 0]),
        part("legR", "LegR", "rig", mesh + "Leg", mat, [HIP_X, HIP_Y, 0]),
    ]


def character(assets, kind):
    path = os.path.join(assets, "Prefabs", "Characters", kind + ".json")
    with open(path) as f:
        prefab = json.load(f)
    objects = [o for o in prefab["objects"] if o["id"] not in RIG_IDS]
    model = next(o for o in objects if o["id"] == "model")
    model["components"] = [c for c in model["components"] if c["type"] not in ("CharacterPose", "CharacterColors")]
    model["components"].append({"type": "CharacterPose", "animator": "model", "rig": "rig", "armL": "armL",
                                "armR": "armR", "legL": "legL", "legR": "legR"})
    if kind == "Visitor":
        colors = {"type": "CharacterColors", "meshes": ["body", "armL", "armR", "legL", "legR"]}
        colors.update(VISITOR_PALETTES)
        model["components"].append(colors)
    objects += rig_objects(kind)
    prefab["objects"] = objects
    return path, prefab


def spider(assets):
    path = os.path.join(assets, "Prefabs", "Characters", "Spider.json")
    with open(path) as f:
        prefab = json.load(f)
    drawn = {"spiderBody", "crackDecal"}
    objects = [o for o in prefab["objects"] if o["id"] not in drawn]
    for o in objects:
        o["components"] = [c for c in o.get("components", []) if c["type"] not in ("SpiderPose", "CrackLook")]
        if o["id"] == "monster":
            o["scale"] = 2.0
            o["components"].append({"type": "SpiderPose", "animator": "monster", "body": "spiderBody"})
        if o["id"] == "crack":
            o["components"].append({"type": "CrackLook", "animator": "crack", "decal": "crackDecal"})
            for c in o["components"]:
                if c["type"] == "ParticleSystem":  # clods of earth thrown up and falling back
                    c.update(crack_dirt())
            if not any(c["type"] == "ParticleSystemRenderer" for c in o["components"]):
                o["components"].append({"type": "ParticleSystemRenderer", "materials": ["Materials/RadiationSmoke"]})
    objects.append({"id": "spiderBody", "name": "SpiderBody", "parent": "monster",
                    "components": [{"type": "MeshFilter", "mesh": "Meshes/Characters/Spider"},
                                   {"type": "MeshRenderer", "materials": ["Materials/Spider"]}]})
    objects.append({"id": "crackDecal", "name": "CrackDecal", "parent": "crack",
                    "components": [{"type": "MeshFilter", "mesh": "Meshes/Effects/CrackDecal"},
                                   {"type": "MeshRenderer", "materials": ["Materials/SpiderCrack"]}]})
    prefab["objects"] = objects
    return path, prefab


def crack_dirt():
    return {
        "main": {"duration": 1.0, "loop": False, "startLifetime": [0.8, 1.4], "startSpeed": [3, 5.5],
                 "startSize": [0.35, 0.7], "startRotation": [0, 360], "startColor": "#6B5A45",
                 "gravityModifier": 0.8, "playOnAwake": True, "maxParticles": 60},
        "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 36}]},
        "shape": {"shapeType": "Cone", "angle": 40, "radius": 0.6},
        "sizeOverLifetime": {"enabled": True, "size": {"keys": [{"time": 0, "value": 0.6}, {"time": 0.3, "value": 1},
                                                                 {"time": 1, "value": 1.4}]}},
        "colorOverLifetime": {"enabled": True, "color": {"keys": [
            {"time": 0, "color": "#FFFFFFFF"}, {"time": 0.6, "color": "#FFFFFFCC"}, {"time": 1, "color": "#FFFFFF00"}]}},
        "rotationOverLifetime": {"enabled": True, "angularVelocity": [-90, 90]},
    }


def write(path, prefab):
    with open(path, "w") as f:
        json.dump(prefab, f, indent=2)
        f.write("\n")
    print("wrote", path)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--assets", default=ASSETS)
    args = ap.parse_args()
    for kind in ("Worker", "Soldier", "Visitor"):
        write(*character(args.assets, kind))
    write(*spider(args.assets))


if __name__ == "__main__":
    main()
