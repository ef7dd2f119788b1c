"""Particle effects of the game scene: the highlight under a building that needs a squad, the
radiation smoke that workers clean and the dust of a renovation."""


def highlight(color):
    return {"type": "ParticleSystem", "main": {"loop": True, "startLifetime": 1.5, "startSize": 0.5,
                                               "startColor": color, "playOnAwake": False},
            "emission": {"rateOverTime": 6}, "shape": {"shapeType": "Box", "scale": [7, 0.1, 7]}}


def radiation_smoke():
    return {"type": "ParticleSystem", "main": {"loop": True, "startLifetime": 2.5, "startSpeed": 0.8,
                                               "startSize": 1.2, "startColor": "#7CFF4F", "playOnAwake": False},
            "emission": {"rateOverTime": 20}, "shape": {"shapeType": "Sphere", "radius": 0.8}}


def renovation_dust():
    return {"type": "ParticleSystem", "main": {"loop": True, "startLifetime": 2, "startSize": 0.8,
                                               "startColor": "#C8B48A", "playOnAwake": True},
            "emission": {"rateOverTime": 20}, "shape": {"shapeType": "Sphere", "radius": 0.6}}
