"""The radiation smoke must not read as shrubs: its hue, and that of every tint it takes over its
life, is at least 40 degrees from the grass's and the trees'."""
import colorsys
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, sys.argv[1])
import scene_effects  # noqa: E402
import scene_world  # noqa: E402


def hue(hex_text):
    h = hex_text.lstrip("#")
    r, g, b = (int(h[i:i + 2], 16) / 255 for i in (0, 2, 4))
    return colorsys.rgb_to_hsv(r, g, b)[0] * 360


def apart(a, b):
    d = abs(a - b) % 360
    return min(d, 360 - d)


smoke = scene_effects.radiation_smoke()
start = smoke["main"]["startColor"]
greens = [scene_world.GRASS] + list(scene_world.GRASS_TONES) + list(scene_world.LEAF)
failures = [f"smoke {start} is {apart(hue(start), hue(g)):.0f} degrees from {g}" for g in greens
            if apart(hue(start), hue(g)) < 40]
for key in smoke["colorOverLifetime"]["color"]["keys"]:
    c = key["color"][:7]
    if c.upper() != "#FFFFFF" and any(apart(hue(c), hue(g)) < 40 for g in greens):
        failures.append(f"the smoke's tint {c} is close to the grass")
for f in failures:
    print("FAILED:", f)
print(f"smoke hue {hue(start):.0f}, grass hue {hue(scene_world.GRASS):.0f}")
sys.exit(1 if failures else 0)
