"""Particle effects of the game scene: the highlight under a building that needs a squad, the
radiation smoke that workers clean and the dust of a renovation."""


def _curve(*keys):
    return {"keys": [{"time": t, "value": v} for t, v in keys]}


def _gradient(*keys):
    return {"keys": [{"time": t, "color": c} for t, c in keys]}


def highlight(color):
    """Sparkles rising from the building's footprint in the given colour, twinkling in and out."""
    return {"type": "ParticleSystem",
            "main": {"loop": True, "startLifetime": [1.2, 1.9], "startSpeed": [0.6, 1.3], "startSize": [0.45, 0.8],
                     "startColor": color, "playOnAwake": False, "maxParticles": 60},
            "emission": {"rateOverTime": 22}, "shape": {"shapeType": "Box", "scale": [7, 0.1, 7]},
            "sizeOverLifetime": {"enabled": True, "size": _curve((0, 0.2), (0.25, 1), (0.7, 0.8), (1, 0))},
            "colorOverLifetime": {"enabled": True,
                                  "color": _gradient((0, "#FFFFFF00"), (0.2, "#FFFFFFFF"), (1, "#FFFFFF00"))}}


SMOKE = "#B870FF"


def radiation_smoke():
    """Violet puffs that swell, rise slowly, turn and fade; the game sets the rate as it cleans. Their
    hue stays well away from the grass and the trees, so the smoke never reads as shrubs."""
    return {"type": "ParticleSystem",
            "main": {"loop": True, "startLifetime": [2.2, 3.0], "startSpeed": [0.3, 0.6], "startSize": [0.9, 1.4],
                     "startRotation": [0, 360], "startColor": SMOKE, "gravityModifier": -0.03,
                     "playOnAwake": False, "maxParticles": 90},
            "emission": {"rateOverTime": 20}, "shape": {"shapeType": "Box", "scale": [1.8, 0.3, 1.8]},
            "sizeOverLifetime": {"enabled": True, "size": _curve((0, 0.5), (0.4, 1.2), (1, 1.8))},
            "colorOverLifetime": {"enabled": True,
                                  "color": _gradient((0, "#E0C0FF00"), (0.15, "#FFFFFFB8"), (0.6, "#D0B8F080"),
                                                     (1, "#9070C000"))},
            "rotationOverLifetime": {"enabled": True, "angularVelocity": [-35, 35]},
            "limitVelocityOverLifetime": {"enabled": True, "drag": 0.4}}


def renovation_dust():
    """Beige dust rolling out low around the building site."""
    return {"type": "ParticleSystem",
            "main": {"loop": True, "startLifetime": [1.6, 2.4], "startSpeed": [0.6, 1.4], "startSize": [0.7, 1.1],
                     "startRotation": [0, 360], "startColor": "#C8B48A", "playOnAwake": True, "maxParticles": 60},
            "emission": {"rateOverTime": 14}, "shape": {"shapeType": "Cone", "angle": 70, "radius": 1.2},
            "sizeOverLifetime": {"enabled": True, "size": _curve((0, 0.4), (1, 2.0))},
            "colorOverLifetime": {"enabled": True,
                                  "color": _gradient((0, "#FFFFFF00"), (0.15, "#FFFFFFC0"), (1, "#FFFFFF00"))},
            "rotationOverLifetime": {"enabled": True, "angularVelocity": [-25, 25]},
            "limitVelocityOverLifetime": {"enabled": True, "drag": 1.2}}


def renderer(material):
    """The renderer an effect's object can carry to draw with its own texture: "Materials/RadiationSmoke"
    (puffs), "Materials/ParticleSparkle" (stars) or "Materials/ParticleCoin"; without one, soft dots."""
    return {"type": "ParticleSystemRenderer", "materials": [material]}
