"""The upgrade levels of each building as props: one mesh per upgrade and level, in the building's own
space (ground at y 0, the front towards the camera at -z).

Each upgrade owns a part of the building that the focused camera sees: a floor of the facade, the
ground floor, a roof, the forecourt. A level either adds its own piece there (a refurbished floor)
or takes the place of the level before (returned with a fourth item, True): the part is rebuilt
bigger and brighter, so every bought level changes a good share of the building on screen. The
camera looks down at 50 degrees: a front face shows at 0.64 of its height, a top at 0.77 of its
depth. `game_level_change` (tests/game/levels) measures what each level changes."""
import math

from scene_world import (ball, box, cone, cyl, gable, rgb, ring, shift, window)  # noqa: F401

# Lit windows and bulbs, fresh paint, gold trim, glass.
LIT = "#FFD45E"
BULB = "#FFF3B0"
GOLD = "#F2C84B"
CREAM = "#FFF1D6"
MARBLE = "#FBF8F2"
GLASS = "#9FD8EE"
WOOD = "#B9814F"
GREEN = "#5FB04A"
PALETTE = ["#E8615A", "#F2C84B", "#4FA3D9", "#C77BD6", "#6CC25B"]


def stage(anchor, parts, replaces=True):
    """A level's prop from parts placed in building space, its origin at `anchor` (where it drops in
    and scales from)."""
    return [round(anchor[0], 3), round(anchor[1], 3), round(anchor[2], 3)], \
        shift(parts, -anchor[0], -anchor[1], -anchor[2]), None, replaces


def panel(x0, x1, y0, y1, z, color, d=0.05):
    """A thin slab whose front face stands at z, from x0 to x1 and y0 to y1."""
    return box([x1 - x0, y1 - y0, d], [(x0 + x1) / 2, (y0 + y1) / 2, z + d / 2], color)


def pad(x0, x1, z0, z1, y, color, t=0.06):
    """A flat slab on a floor or roof at height y."""
    return box([x1 - x0, t, z1 - z0], [(x0 + x1) / 2, y + t / 2, (z0 + z1) / 2], color)


def lit_row(parts, x0, x1, n, y, z, w, h, color=LIT):
    for k in range(n):
        x = x0 + (x1 - x0) * (k + 0.5) / n
        parts.append(window(w, h, x, y, z, color))


def bulbs(parts, x0, x1, n, y, z, d=0.16, color=BULB):
    for k in range(n):
        parts.append(ball(d, [x0 + (x1 - x0) * k / max(1, n - 1), y, z], color, seg=4))


def parasol(x, y, z, color, d=1.4):
    return [box([0.06, 1.2, 0.06], [x, y + 0.6, z], "#EEEEEE"), cone(d, 0.4, [x, y + 1.15, z], color, seg=6)]


def planter(x, z, color, d=1.0):
    return [box([d * 0.8, 0.45, d * 0.8], [x, 0.22, z], "#8C6A4A"), ball(d, [x, 0.75, z], color, seg=6)]


# ---------------------------------------------------------------------------------------------
# Hotel: a tower of five floors over a red lobby, a flat roof with a sign at its front.

def _hotel_floor(f):
    """Floor f refurbished: fresh walls, lit rooms, a wooden balcony with a coloured glass rail."""
    y = 1.3 + 1.4 * f
    p = [panel(-2.48, 2.48, y + 0.02, y + 1.38, -1.4, CREAM)]
    for k in range(3):
        x = -1.4 + 1.4 * k
        p.append(window(0.9, 0.95, x, y + 0.95, -1.4, LIT))
        p.append(window(0.18, 0.95, x - 0.5, y + 0.95, -1.405, "#E8615A"))
        p.append(window(0.18, 0.95, x + 0.5, y + 0.95, -1.405, "#E8615A"))
    p.append(box([4.6, 0.14, 0.62], [0, y + 0.62, -1.58], WOOD))
    p.append(box([4.6, 0.42, 0.05], [0, y + 0.88, -1.9], PALETTE[(f + 2) % 5]))
    for k in range(4):
        p.append(box([0.5, 0.16, 0.2], [-1.8 + 1.2 * k, y + 1.15, -1.86], "#6B4A2E"))
        p.append(ball(0.3, [-1.8 + 1.2 * k, y + 1.27, -1.86], ["#E8615A", "#F29B4B", "#C77BD6", "#F2C84B"][k], seg=4))
    return p


def _hotel_lobby(L):
    p = []
    # Ground-floor front, from level 1: stone with glass doors, later marble, then gold.
    wall = {1: "#EADBC0", 2: "#EADBC0", 3: MARBLE, 4: MARBLE, 5: "#E9C46A"}[L]
    p.append(panel(-2.82, 2.82, 0.02, 1.28, -1.86, wall))
    p.append(window(1.8, 1.0, 0, 0.52, -1.86, "#FFE08A" if L >= 4 else GLASS))
    for x in (-2.0, 2.0):
        p.append(window(1.0, 0.8, x, 0.62, -1.86, "#FFE08A" if L >= 4 else GLASS))
    # The awning over the door: striped, then a gold canopy with bulbs.
    if L < 3:
        for k in range(6):
            p.append(box([0.48, 0.06, 1.3], [-1.2 + 0.48 * k, 1.3, -2.35], "#F2F2F2" if k % 2 else ("#3F8F5A" if L == 1 else "#C8302A"),
                         rot=[-12, 0, 0]))
    else:
        p.append(box([3.2, 0.1, 1.4], [0, 1.33, -2.4], GOLD if L != 4 else "#C8302A", rot=[-8, 0, 0]))
        bulbs(p, -1.4, 1.4, 6, 1.24, -3.05)
    # The forecourt: chequered paving, then a red carpet between flower beds.
    if L >= 2:
        for i in range(12):
            for j in range(2):
                p.append(pad(-2.8 + 0.467 * i, -2.8 + 0.467 * (i + 1), -2.8 + 0.48 * j, -2.8 + 0.48 * (j + 1), 0.03,
                             "#F4EFE6" if (i + j) % 2 else ("#8E8272" if L < 5 else GOLD), t=0.02))
    if L >= 4:
        p.append(pad(-1.7, 1.7, -2.82, -1.86, 0.06, "#C8302A", t=0.03))
    if L >= 2:
        for x in (-2.4, 2.4):
            p.append(box([0.9, 0.3, 0.8], [x, 0.15, -2.4], "#8A6A45"))
            p.append(box([0.8, 0.32, 0.7], [x, 0.2, -2.4], "#E8615A" if x < 0 else "#C77BD6"))
    if L >= 3:
        for x in (-1.6, 1.6):
            p.append(cyl(0.24, 1.25, [x, 0, -2.9], "#FFFFFF" if L < 5 else GOLD, seg=6))
    if L >= 5:
        p.append(box([2.4, 0.5, 0.08], [0, 1.75, -3.05], "#C8302A"))
        lit_row(p, -1.0, 1.0, 5, 1.75, -3.1, 0.32, 0.36, BULB)
    return stage([0, 0, -2.2], p)


def _hotel_roof_front(L):
    """The restaurant on the roof's front: a terrace, a pergola, then its lights."""
    y = 8.97
    p = [pad(-2.55, 2.55, -1.45, -0.62, y, WOOD, t=0.05)]
    for x in (-1.7, 0, 1.7):
        p.append(cyl(0.5, 0.05, [x, y + 0.55, -1.0], "#FFFFFF", seg=6))
        p.append(cyl(0.08, 0.55, [x, y, -1.0], "#555555", seg=4))
    if L == 1:
        for x in (-1.7, 0, 1.7):
            p += parasol(x, y, -1.0, "#FFFFFF", 1.3)
    else:
        for x in (-2.5, 2.5):
            for z in (-1.45, -0.62):
                p.append(box([0.1, 1.1, 0.1], [x, y + 0.55, z], "#6B4A2E"))
        p.append(box([5.2, 0.08, 1.0], [0, y + 1.12, -1.04], "#7FC8A9" if L == 2 else "#FFE7A0"))
        if L == 3:
            bulbs(p, -2.4, 2.4, 9, y + 1.0, -1.5)
            p.append(box([2.6, 0.45, 0.06], [0, y + 1.45, -1.5], "#3F8F5A"))
            lit_row(p, -1.0, 1.0, 6, y + 1.45, -1.54, 0.22, 0.28, BULB)
    return stage([0, y, -1.0], p)


def _hotel_pool(L):
    y = 8.97
    p = []
    rim = {1: "#F2F2F2", 2: "#5FA8D8", 3: "#5FA8D8", 4: GOLD}[L]
    water = {1: "#4FC3E8", 2: "#2F8FE0", 3: "#2F8FE0", 4: "#8FF3EA"}[L]
    p.append(pad(-2.3, 2.3, 0.7, 2.3, y, rim, t=0.12))
    p.append(pad(-2.1, 2.1, 0.85, 2.15, y, water, t=0.14))
    if L >= 2:
        deck = WOOD if L < 4 else "#EADBC0"
        p.append(pad(-2.55, -2.3, 0.5, 2.4, y, deck, t=0.1))
        p.append(pad(2.3, 2.55, 0.5, 2.4, y, deck, t=0.1))
        p.append(pad(-2.55, 2.55, 0.5, 0.7, y, deck, t=0.1))
        for x in (-1.2, 1.2):
            p.append(box([0.55, 0.18, 1.2], [x, y + 0.2, 0.35], "#FFFFFF"))
            p.append(box([0.5, 0.05, 1.1], [x, y + 0.31, 0.35], "#4FA3D9"))
    if L >= 3:
        for x, c in ((-1.8, "#E8615A"), (0, GOLD), (1.8, "#4FA3D9")):
            p += parasol(x, y + 0.1, 1.0, c, 1.5)
    if L >= 4:
        for x in (-2.45, 2.45):
            p.append(box([0.08, 1.3, 0.08], [x, y + 0.65, 2.3], "#DDDDDD"))
            p.append(ball(0.3, [x, y + 1.35, 2.3], BULB, seg=5))
    return stage([0, y, 1.5], p)


def _hotel_bar(L):
    """The sky bar on the top floor: a glass lounge, then neon and a terrace."""
    y = 1.3 + 1.4 * 4
    p = [panel(-2.48, 2.48, y + 0.02, y + 1.38, -1.4, "#3A2E4A")]
    p.append(window(4.2, 0.9, 0, y + 0.85, -1.4, "#7FE0FF" if L == 1 else "#FF8FD0"))
    p.append(box([4.8, 0.14, 0.7], [0, y + 0.62, -1.62], WOOD if L == 1 else "#2E2A3A"))
    p.append(box([4.8, 0.42, 0.05], [0, y + 0.88, -1.96], "#FFFFFF" if L == 1 else "#FF6FB5"))
    for k in range(8):
        p.append(box([0.6, 0.06, 0.7], [-2.1 + 0.6 * k, y + 1.42, -1.75],
                     ("#E8615A" if k % 2 else "#FFFFFF") if L == 1 else ("#FF6FB5" if k % 2 else "#7FE0FF"),
                     rot=[-15, 0, 0]))
    if L == 2:
        bulbs(p, -2.3, 2.3, 12, y + 1.25, -2.0, d=0.22)
    return stage([0, y, -1.6], p)


def hotel(uid, L):
    if L == 0:
        return None
    if uid == "rooms":  # one floor refurbished per level, bottom up, then gilded rails on all four
        if L <= 4:
            return stage([0, 1.3 + 1.4 * (L - 1), -1.6], _hotel_floor(L - 1), replaces=False)
        p = []
        for f in range(4):
            y = 1.3 + 1.4 * f
            p.append(box([4.7, 0.46, 0.05], [0, y + 0.88, -1.96], GOLD))
            for k in range(6):
                p.append(ball(0.34, [-2.0 + 0.8 * k, y + 1.2, -1.98], ["#E8615A", "#C77BD6", "#FFFFFF"][k % 3], seg=4))
        return stage([0, 1.3, -1.9], p, replaces=False)
    if uid == "lobby":
        return _hotel_lobby(L)
    if uid == "restaurant":
        return _hotel_roof_front(L)
    if uid == "pool":
        return _hotel_pool(L)
    if uid == "rooftopbar":
        return _hotel_bar(L)


# ---------------------------------------------------------------------------------------------
# District 1: a tall blue-grey block A (x -3.0..0.2, front z -1.1) and a lower salmon block B
# (x 0.3..3.1, front z -1.3), flat roofs at 6.2 and 4.5.

A_X, A_Z, A_TOP = (-3.0, 0.2), -1.1, 6.2
B_X, B_Z, B_TOP = (0.3, 3.1), -1.3, 4.5


def _d1_band(x, z, y0, y1, wall, per, frames="#FFFFFF"):
    """A repainted stretch of a block's front with white-framed windows and flower boxes."""
    p = [panel(x[0], x[1], y0, y1, z - 0.04, wall)]
    w = (x[1] - x[0]) / per
    for k in range(per):
        cx = x[0] + w * (k + 0.5)
        p.append(window(0.72, 0.82, cx, (y0 + y1) / 2 + 0.05, z - 0.045, frames))
        p.append(window(0.56, 0.66, cx, (y0 + y1) / 2 + 0.05, z - 0.05, "#5E8FC0"))
        p.append(box([0.7, 0.14, 0.18], [cx, (y0 + y1) / 2 - 0.38, z - 0.14], "#E8615A"))
    return p


def district1(uid, L):
    if L == 0:
        return None
    if uid == "facades":  # repainted floor by floor, then balconies on every floor
        bands = [(1.0, 2.15), (2.15, 3.3), (3.3, 4.5), (4.5, 6.2)]
        if L <= 4:
            y0, y1 = bands[L - 1]
            p = _d1_band(A_X, A_Z, y0, y1, ["#8EC9F0", "#9FD6C8", "#B9B2E8", "#F5D37A"][L - 1], 3)
            if L <= 3:
                p += _d1_band(B_X, B_Z, y0, min(y1, B_TOP), ["#FFC29E", "#FFD9A0", "#F7B2C4"][L - 1], 2)
            return stage([-1.4, y0, -1.2], p, replaces=False)
        p = []
        for y in (2.25, 3.4, 4.6):
            p.append(box([3.1, 0.12, 0.5], [-1.4, y, A_Z - 0.28], WOOD))
            p.append(box([3.1, 0.38, 0.05], [-1.4, y + 0.25, A_Z - 0.55], "#3F8F5A"))
            bulbs(p, -2.8, 0.0, 5, y + 0.5, A_Z - 0.55, d=0.26, color="#E8615A")
        for y in (2.25, 3.4):
            p.append(box([2.7, 0.12, 0.5], [1.7, y, B_Z - 0.28], WOOD))
            p.append(box([2.7, 0.38, 0.05], [1.7, y + 0.25, B_Z - 0.55], "#3F8F5A"))
            bulbs(p, 0.6, 2.8, 4, y + 0.5, B_Z - 0.55, d=0.26, color="#C77BD6")
        return stage([0, 2.25, -1.6], p, replaces=False)
    if uid == "streetlamps":  # the street floor: shopfronts, paving, lamps, lights
        p = []
        front = {1: "#F6E7C8", 2: "#F6E7C8", 3: "#5CA4A9", 4: "#E8795A", 5: "#3A4E6B"}[L]
        p.append(panel(A_X[0], A_X[1], 0.02, 1.0, A_Z - 0.04, front))
        p.append(panel(B_X[0], B_X[1], 0.02, 1.0, B_Z - 0.04, front))
        lit = L >= 3
        for x in (-2.4, -0.4, 1.0, 2.5):
            z = (A_Z if x < 0.2 else B_Z) - 0.05
            p.append(window(1.2, 0.7, x, 0.45, z, LIT if lit else "#3C5A78"))
        if L >= 2:
            for i in range(13):
                p.append(pad(-3.1 + 0.48 * i, -3.1 + 0.48 * (i + 1), -1.62, -1.1 if i < 7 else -1.3, 0.03,
                             {2: "#C9B79C", 3: "#9AA0A6", 4: "#C9785A", 5: GOLD}[L] if i % 2 else
                             ("#E4C9A8" if L < 4 else "#FFFFFF"), t=0.02))
            for k in range(6):
                p.append(box([0.7, 0.05, 0.5], [-2.5 + 1.0 * k, 1.05, -1.6],
                             {2: "#E8615A", 3: "#2F8F8A", 4: GOLD, 5: "#C77BD6"}[L] if k % 2 else "#FFFFFF",
                             rot=[-20, 0, 0]))
        n = 2 if L < 4 else 4
        for k in range(n):
            x = -2.6 + 5.4 * k / (n - 1)
            p.append(box([0.1, 2.0, 0.1], [x, 1.0, -1.55], "#3A3F45"))
            p.append(ball(0.6 if L >= 5 else 0.42, [x, 2.05, -1.55], BULB if L >= 2 else "#C8CCD0", seg=5))
        if L >= 4:
            bulbs(p, -2.9, 2.9, 14, 1.35, -1.6, d=0.18, color=LIT)
        if L >= 5:
            p.append(panel(A_X[0], B_X[1], 1.0, 1.3, -1.42, GOLD))
        return stage([0, 0, -1.4], p)
    if uid == "benches":  # a park on block A's roof
        y = A_TOP + 0.25
        p = [pad(-2.95, 0.15, -1.0, 2.0, y, ["#7CC45A", "#4F9A3C", "#9ED06A", "#5FA847", "#7CC45A"][L - 1], t=0.06)]
        benches = min(L, 3)
        for k in range(benches):
            x = -2.3 + 1.1 * k
            p += [box([0.9, 0.08, 0.35], [x, y + 0.4, -0.6], WOOD), box([0.9, 0.3, 0.06], [x, y + 0.6, -0.45], WOOD)]
        if L >= 2:
            for x, z in ((-2.5, 1.4), (-0.4, 1.4)):
                p += [cyl(0.2, 0.6, [x, y, z], "#7A5234", seg=5), ball(1.2, [x, y + 1.1, z], "#4F8F35", seg=6)]
        if L >= 3:
            p.append(pad(-2.95, 0.15, -1.0, -0.85, y + 0.06, "#FFFFFF", t=0.25))
            p.append(pad(-1.9, -1.0, 0.2, 1.8, y + 0.06, "#E89AC0", t=0.2))
        if L >= 4:
            p.append(box([3.1, 0.1, 2.2], [-1.4, y + 1.7, 0.6], "#B0D8E8"))
            for x in (-2.9, 0.1):
                for z in (-0.4, 1.7):
                    p.append(box([0.08, 1.7, 0.08], [x, y + 0.85, z], "#FFFFFF"))
        if L >= 5:
            p.append(box([3.1, 0.1, 2.2], [-1.4, y + 1.7, 0.6], "#9ED06A"))
            bulbs(p, -2.8, 0.0, 8, y + 1.65, -0.45, d=0.2)
        return stage([-1.4, y, 0.5], p)
    if uid == "market":  # stalls on block B's roof, then a market hall
        y = B_TOP + 0.25
        p = [pad(0.35, 3.05, -1.25, 1.7, y, "#E6D3B0" if L < 3 else "#C9785A", t=0.05)]
        stalls = [(0.9, -0.5), (2.4, -0.5), (0.9, 1.0), (2.4, 1.0)][:2 * L]
        for k, (x, z) in enumerate(stalls):
            c = PALETTE[k % 5]
            p += [box([1.1, 0.7, 0.8], [x, y + 0.35, z], "#F4EBD0"),
                  box([1.3, 0.1, 1.0], [x, y + 1.0, z], c, rot=[-12, 0, 0])]
        if L >= 3:
            for x in (0.4, 3.0):
                for z in (-1.2, 1.65):
                    p.append(box([0.1, 2.2, 0.1], [x, y + 1.1, z], "#F2F2F2"))
            p.append(gable(2.8, 3.0, [1.7, y + 2.2, 0.25], "#9FD8EE", over=0.1))
            bulbs(p, 0.5, 2.9, 8, y + 2.1, -1.25)
        return stage([1.7, y, 0.2], p)


# ---------------------------------------------------------------------------------------------
# District 2: four gabled houses, two in front (x -3.0..-0.8 and 0.2..2.4, fronts at z -1.9 and
# -1.7), two behind, hedges along the front gardens (z -2.9..-1.9).

def district2(uid, L):
    if L == 0:
        return None
    if uid == "gardens":  # the front gardens along the street
        p = [pad(-3.0, 3.2, -2.95, -1.95, 0.03, "#7CC45A" if L % 2 else "#9ED06A", t=0.03)]
        hedge = ["#3E7D3A", "#2F6B2E", "#3E7D3A", "#2F6B2E", "#3E7D3A"][L - 1]
        for x in (-2.3, -0.3, 1.7):
            p.append(box([1.6, 0.55, 0.5], [x, 0.27, -2.7], hedge))
        if L >= 2:
            for k, c in enumerate(["#E8615A", "#F2C84B", "#C77BD6", "#F29B4B", "#E89AC0", "#FFFFFF"]):
                p.append(box([0.8, 0.22, 0.36], [-2.6 + 1.05 * k, 0.12, -2.2], c if L != 4 else PALETTE[k % 5]))
        if L >= 3:
            for k in range(16):
                p.append(box([0.08, 0.6, 0.06], [-3.0 + 0.41 * k, 0.3, -2.98], "#FFFFFF"))
            p.append(box([6.2, 0.06, 0.05], [0.1, 0.45, -2.99], "#FFFFFF"))
        if L >= 4:
            for x in (-2.9, 0.0, 3.0):
                p += [cyl(0.2, 0.6, [x, 0, -2.55], "#7A5234", seg=5), ball(1.1, [x, 1.0, -2.55], "#E89AC0", seg=6)]
        if L >= 5:
            for x in (-1.3, 0.7):
                p.append(ring(1.4, 0.09, [x, 0.7, -2.9], "#F2C84B", seg=10, sides=4))
            bulbs(p, -2.9, 3.0, 12, 0.75, -3.0, d=0.2, color="#E8615A")
        return stage([0, 0, -2.4], p)
    if uid == "cafe":  # the front-left house becomes a cafe
        x0, x1, z = -3.0, -0.8, -1.9
        wall = {1: "#F4EBD0", 2: "#F4EBD0", 3: "#F7D9B0", 4: "#F7D9B0", 5: "#FFFFFF"}[L]
        p = [panel(x0, x1, 0.02, 1.68, z - 0.04, wall),
             window(1.4, 0.7, -1.9, 0.6, z - 0.045, LIT if L >= 4 else GLASS)]
        roof = ["#F29B4B", "#E8615A", "#8A5A44", "#F2C84B", "#3F8F5A"][L - 1]
        p.append(gable(2.3, 2.0, [-1.9, 1.75, -0.9], roof, over=0.18))
        if L >= 2:
            for k in range(5):
                p.append(box([0.46, 0.06, 0.9], [x0 + 0.22 + 0.44 * k, 1.2, z - 0.45],
                             "#FFFFFF" if k % 2 else "#E8615A", rot=[-20, 0, 0]))
        if L >= 3:
            p.append(box([1.8, 0.42, 0.08], [-1.9, 1.55, z - 0.12], "#F2C84B" if L < 5 else "#FFFFFF"))
            for x in (-2.6, -1.2):
                p += [cyl(0.5, 0.05, [x, 0.55, -2.55], "#FFFFFF", seg=6), cyl(0.08, 0.55, [x, 0, -2.55], "#555555", seg=4)]
        if L >= 5:
            bulbs(p, x0 + 0.1, x1 - 0.1, 7, 1.72, z - 0.2)
        return stage([-1.9, 0, -1.4], p)
    if uid == "busstop":  # the front-right house becomes the stop, then its shelter, then the bus
        p = [panel(0.2, 2.4, 0.02, 1.68, -1.74, "#BFE2F2" if L == 1 else "#4FA3D9")]
        p.append(box([2.4, 0.1, 0.9], [1.3, 1.45, -2.15], "#F2C84B"))
        for x in (0.2, 2.4):
            p.append(box([0.08, 1.45, 0.08], [x, 0.72, -2.55], "#555555"))
        p.append(box([0.08, 2.2, 0.08], [2.7, 1.1, -2.2], "#555555"))
        p.append(cyl(0.8, 0.06, [2.7, 2.2, -2.24], "#F2C84B", seg=8, rot=[90, 0, 0]))
        if L >= 2:
            p.append(panel(0.3, 2.3, 0.2, 1.35, -2.6, "#D8F0FA"))
        if L >= 2:
            p.append(gable(2.3, 2.0, [1.3, 1.75, -0.7], "#4FA3D9" if L == 2 else GOLD, over=0.18))
        if L >= 3:
            lit_row(p, 0.4, 2.2, 3, 1.0, -2.62, 0.5, 0.45, LIT)
            p.append(box([1.8, 0.5, 0.1], [1.3, 2.95, -0.7], "#E8615A"))
        return stage([1.3, 0, -1.9], p)
    if uid == "playground":  # a play deck over the two back houses: a new mat and a new ride a level
        y = 2.2
        mat = ["#6CC25B", "#4FA3D9", "#E8615A", GOLD, "#C77BD6"][L - 1]
        p = [pad(-2.3, 3.2, 0.9, 3.05, y, mat, t=0.12), box([5.5, 0.3, 0.06], [0.45, y + 0.27, 0.88], "#FFFFFF")]
        p.append(pad(-2.0, -0.6, 1.3, 2.6, y + 0.12, "#F2E6B3", t=0.1))  # the sandpit
        if L >= 2:
            p.append(box([0.6, 0.08, 2.0], [1.0, y + 0.6, 1.9], "#F2C84B", rot=[-30, 0, 0]))
            p.append(box([0.6, 1.1, 0.6], [1.0, y + 0.55, 2.7], "#E8615A"))
        if L >= 3:
            for sx in (1.9, 3.0):
                p.append(box([0.08, 1.3, 0.08], [sx, y + 0.65, 2.3], "#8C5A34"))
            p.append(box([1.2, 0.08, 0.08], [2.45, y + 1.3, 2.3], "#8C5A34"))
        if L >= 4:
            p.append(cone(1.6, 1.1, [-1.3, y + 0.1, 2.0], "#4FA3D9", seg=6))
        if L >= 5:
            bulbs(p, -2.2, 3.1, 12, y + 0.5, 0.86, d=0.22, color=LIT)
        return stage([0.45, y, 2.0], p)


# ---------------------------------------------------------------------------------------------
# District 3: three shops in front (x -3..3, fronts at z -2.0, roofs at 2.4), offices behind
# (front z 0.5, 4.4 high).

def district3(uid, L):
    if L == 0:
        return None
    if uid == "murals":  # the offices' front, painted again bigger each level
        p = []
        colors = [["#5CA4A9", "#F2C84B"], ["#E8795A", "#4FA3D9"], ["#9B6FB5", "#F4D35E"],
                  ["#3F8F5A", "#F7B2C4"], ["#2E3A6B", "#FFD45E"]][L - 1]
        p.append(panel(-2.98, 2.98, 2.3, 4.38, 0.46, colors[0]))
        for k in range(L + 1):  # stripes, circles, then a sun
            x = -2.98 + 5.96 * (k + 0.5) / (L + 1)
            p.append(box([5.96 / (L + 1) * 0.45, 2.0, 0.03], [x, 3.35, 0.43], colors[1], rot=[0, 0, 20 * (L % 2)]))
        if L >= 3:
            p.append(cyl(1.4, 0.04, [0, 3.4, 0.40], "#FFFFFF", seg=10, rot=[90, 0, 0]))
        if L >= 5:
            bulbs(p, -2.8, 2.8, 12, 4.3, 0.38, d=0.2)
        return stage([0, 2.3, 0.45], p)
    if uid == "bikelanes":  # a green lane in front, then bike parking on the shop roofs
        p = [pad(-3.1, 3.1, -2.85, -2.3, 0.03, "#5FAF6A" if L % 2 else "#3F8FD0", t=0.03)]
        for k in range(8):
            p.append(box([0.35, 0.035, 0.08], [-2.6 + 0.75 * k, 0.065, -2.57], "#FFFFFF"))
        if L >= 2:
            for x0 in (-2.95, 1.05):
                p.append(pad(x0, x0 + 1.9, -1.95, 0.15, 2.62, "#C9CDD0" if L < 4 else "#F2C84B", t=0.05))
            for k in range(2 + L):
                x = [-2.6, 1.4, -1.5, 2.5, -2.05, 1.95, -1.05][k]
                c = PALETTE[k % 5]
                p += [box([0.07, 0.06, 0.8], [x, 3.05, -1.0], "#333333"),
                      ring(0.5, 0.05, [x, 2.95, -1.3], c, seg=8, sides=3, rot=[0, 90, 0]),
                      ring(0.5, 0.05, [x, 2.95, -0.7], c, seg=8, sides=3, rot=[0, 90, 0])]
        if L >= 3:
            for x in (-2.9, -1.1, 1.1, 2.9):
                p.append(box([0.1, 1.3, 0.1], [x, 3.3, -1.8], "#DDDDDD"))
            for x in (-2.0, 2.0):
                p.append(box([2.0, 0.08, 1.6], [x, 3.95, -1.0], "#2F5D8A" if L < 5 else "#6CC25B", rot=[-10, 0, 0]))
        if L >= 5:
            bulbs(p, -2.8, 2.8, 10, 3.85, -1.85)
        return stage([0, 0, -1.2], p)
    if uid == "fountain":  # a water garden on the offices' roof
        y = 4.65
        p = [pad(-3.0, 3.0, 0.45, 2.75, y, ["#CFC7B5", "#E8D9B0", "#7CC45A", "#9ED06A"][L - 1], t=0.05)]
        p.append(cyl(2.2, 0.35, [0, y, 1.6], "#E9E3D6", seg=12))
        p.append(cyl(1.9, 0.37, [0, y, 1.6], "#5FB8E0" if L < 4 else "#8FF3EA", seg=12))
        if L >= 2:
            p.append(cyl(0.35, 1.2, [0, y + 0.35, 1.6], "#E9E3D6", seg=6))
            p.append(ball(0.9, [0, y + 1.6, 1.6], "#9ED8F0", seg=6))
            for x in (-2.2, 2.2):
                p.append(cyl(1.2, 0.25, [x, y, 1.6], "#5FB8E0", seg=8))
        if L >= 3:
            for x in (-2.6, -1.6, 1.6, 2.6):
                p.append(ball(0.8, [x, y + 0.5, 2.5], "#E89AC0" if x < 0 else "#F2C84B", seg=5))
        if L >= 4:
            for x in (-2.2, 0, 2.2):
                p.append(ball(0.5, [x, y + 2.3 if x == 0 else y + 0.9, 1.6], "#FFFFFF", seg=5))
            bulbs(p, -2.9, 2.9, 10, y + 0.3, 0.5)
        return stage([0, y, 1.6], p)
    if uid == "cinema":  # the middle shop: a marquee, a billboard on its roof, then lit letters
        p = [panel(-0.97, 0.97, 0.02, 2.38, -2.05, ["#5A3F6E", "#8E1F2F", "#2E3A6B"][L - 1])]
        p.append(window(1.3, 0.9, 0, 0.6, -2.06, LIT))
        p.append(box([2.4, 0.5, 0.9], [0, 1.75, -2.5], [GOLD, "#E8615A", "#FFFFFF"][L - 1]))
        bulbs(p, -1.1, 1.1, 8, 1.5, -2.97)
        if L >= 2:
            p.append(box([1.9, 1.3, 0.15], [0, 3.3, -0.6], "#222222"))
            p.append(window(1.7, 1.1, 0, 3.3, -0.68, ["#9FD8EE", "#9FD8EE", "#F7B2C4"][L - 1]))
            p.append(pad(-0.97, 0.97, -2.0, 0.2, 2.62, "#4E3A5E", t=0.05))
        if L >= 3:
            p.append(box([0.5, 2.2, 0.12], [1.2, 3.5, -1.4], "#E8615A"))
            lit_row(p, 1.2, 1.2, 1, 3.5, -1.47, 0.3, 1.9, BULB)
            p.append(pad(-0.97, 0.97, -2.0, 0.2, 2.67, "#F2C84B", t=0.05))
        return stage([0, 0, -2.2], p)


# ---------------------------------------------------------------------------------------------
# District 4: the town hall on a plinth with steps (z -3.2..-2.0), a portico of five columns in
# front of its face (z -1.2), a flat roof at 3.5 with a dome in its middle.

def district4(uid, L):
    if L == 0:
        return None
    if uid == "rooftops":  # roof gardens left and right of the dome
        y = 3.55
        grass = ["#7CC45A", "#9ED06A", "#7CC45A", "#5FA847", "#9ED06A"][L - 1]
        p = [pad(-2.55, -1.0, -1.25, 2.45, y, grass)]
        if L >= 2:
            for z in (-0.6, 1.6):
                p.append(ball(1.1, [-1.8, y + 0.55, z], "#4F8F35", seg=5))
        if L >= 3:
            p.append(pad(-2.55, -1.0, 0.3, 0.9, y + 0.06, "#E89AC0", t=0.2))
        if L >= 4:
            p.append(box([1.6, 0.08, 2.4], [-1.8, y + 1.5, 0.6], "#F2F2F2" if L == 4 else "#B26FD6"))
            for sx in (-0.75, 0.75):
                p.append(box([0.07, 1.5, 0.07], [-1.8 + sx, y + 0.75, -0.55], "#FFFFFF"))
        if L >= 5:
            bulbs(p, -2.5, -1.1, 4, y + 1.45, -0.6)
        return stage([0, y, 0.6], p)
    if uid == "library":  # the hall's front: banners, lit reading rooms, then a golden frieze
        p = [panel(-2.48, 2.48, 0.32, 2.9, -1.25, "#F1CFA0" if L % 2 else "#D9C3E8")]
        lit_row(p, -2.4, 2.4, 4, 1.1, -1.26, 0.6, 0.8, LIT if L >= 2 else "#6F8EA8")
        lit_row(p, -2.4, 2.4, 4, 2.3, -1.26, 0.6, 0.8, LIT if L >= 3 else "#6F8EA8")
        for k in range(4):
            x = -1.35 + 0.9 * k
            c = ["#3F6FB5", "#C8302A", "#3F8F5A", "#8E1F2F", GOLD][L - 1]
            p.append(box([0.5, 1.6 if L < 4 else 2.2, 0.03], [x, 2.0 if L < 4 else 1.7, -1.75], c))
        if L >= 5:
            p.append(box([4.5, 0.32, 0.08], [0, 3.05, -2.08], GOLD))
        return stage([0, 0.3, -1.5], p)
    if uid == "clinic":  # on the roof's right: a helipad, then the clinic, its red roof, a second storey
        y = 3.55
        p = [pad(1.0, 2.55, -1.25, 2.45, y, ["#3A3F45", "#F4F8FA", "#F4F8FA", "#FFE0E0"][L - 1])]
        if L == 1:
            p.append(cyl(1.4, 0.03, [1.8, y + 0.06, 0.6], "#FFFFFF", seg=12))
            p.append(cyl(1.2, 0.04, [1.8, y + 0.07, 0.6], "#3A3F45", seg=12))
            for x in (1.55, 2.05):
                p.append(box([0.16, 0.03, 0.8], [x, y + 0.1, 0.6], "#F2C84B"))
            p.append(box([0.5, 0.03, 0.16], [1.8, y + 0.1, 0.6], "#F2C84B"))
        else:
            p.append(box([1.5, 1.2, 3.2], [1.8, y + 0.6, 0.6], "#FFFFFF"))
            p.append(box([0.6, 0.2, 0.05], [1.8, y + 0.75, -1.03], "#D8342C"))
            p.append(box([0.2, 0.6, 0.05], [1.8, y + 0.75, -1.03], "#D8342C"))
        if L >= 3:
            p.append(box([1.6, 0.14, 3.3], [1.8, y + 1.27, 0.6], "#D8342C"))
        if L >= 4:
            p.append(box([1.5, 0.9, 3.2], [1.8, y + 1.8, 0.6], "#BFDCEF"))
            p.append(box([1.55, 1.25, 3.25], [1.8, y + 0.6, 0.6], "#DCEBF5"))
            lit_row(p, 1.3, 2.3, 2, y + 1.8, -1.0, 0.4, 0.5, LIT)
            p.append(box([1.6, 0.12, 3.3], [1.8, y + 2.3, 0.6], "#F4F8FA"))
            p.append(box([1.1, 0.04, 0.35], [1.8, y + 2.37, 0.6], "#D8342C"))
            p.append(box([0.35, 0.04, 1.1], [1.8, y + 2.37, 0.6], "#D8342C"))
        return stage([1.8, y, 0.6], p)
    if uid == "tram":  # the steps: rails and a platform, the tram, then its wires and lights
        p = [pad(-2.6, 2.6, -3.2, -2.05, 0.2, ["#9AA0A6", "#CFC7B5", "#E8C9A0"][L - 1], t=0.03)]
        for z in (-2.9, -2.45):
            p.append(box([5.2, 0.05, 0.08], [0, 0.25, z], "#555555"))
        if L >= 2:
            p += [box([3.4, 0.9, 0.9], [0, 0.75, -2.65], "#E8615A" if L == 2 else "#F2C84B"),
                  box([3.42, 0.32, 0.8], [0, 0.95, -2.65], "#BFE2F2"),
                  box([3.5, 0.1, 0.95], [0, 1.24, -2.65], "#FFFFFF")]
        if L >= 3:
            for x in (-2.55, 2.55):
                p.append(box([0.08, 1.7, 0.08], [x, 1.05, -3.1], "#444444"))
            p.append(box([5.2, 0.04, 0.04], [0, 1.85, -2.65], "#444444"))
            bulbs(p, -2.4, 2.4, 8, 1.8, -3.1)
        return stage([0, 0.2, -2.6], p)
    if uid == "clocktower":  # the dome gets a clock drum, then a gilded spire
        p = [cyl(2.0, 1.1, [0, 3.5, 0.9], "#E9DFC8", seg=10),
             cyl(1.2, 0.06, [0, 4.05, -0.12], "#FFFFFF", seg=12, rot=[90, 0, 0]),
             box([0.07, 0.45, 0.03], [0, 4.2, -0.17], "#222222"), box([0.35, 0.07, 0.03], [0.15, 4.05, -0.17], "#222222")]
        p.append(cone(2.2, 1.6 if L == 1 else 2.0, [0, 4.6, 0.9], "#6FB39A" if L == 1 else GOLD, seg=8))
        if L >= 2:
            bulbs(p, -0.9, 0.9, 7, 4.6, -0.2)
        return stage([0, 3.5, 0.9], p)


# ---------------------------------------------------------------------------------------------
# Ferris wheel: a round platform (5.6 across), an A-frame, the wheel (radius 3.5, axle at 5.3)
# with eight cabins; props under "wheel" turn with it, in the wheel's own space.

def ferris_wheel(uid, L):
    if L == 0:
        return None
    if uid == "lights":  # rings of lights on the wheel, outside in, then lit spokes, then all change colour
        p = []
        rings = [(2.62, 0.28, "#FFE27A"), (1.98, 0.36, "#FF8FA3"), (1.33, 0.42, "#9ED8F0")]
        if L <= 3:
            r, t, c = rings[L - 1]
            p.append(ring(2 * r, t * (1.6 if L == 3 else 1.0), [0, 0, -0.55], c, seg=28, sides=4))
        elif L == 4:
            for k in range(8):
                p.append(box([0.4, 6.3, 0.06], [0, 0, -1.05], "#FFF3B0", rot=[0, 0, 11.25 + 22.5 * k]))
        else:
            for (r, t, _), c in zip(rings, ["#B6F27A", "#C77BD6", "#F2C84B"]):
                p.append(ring(2 * r, t + 0.02, [0, 0, -0.72], c, seg=28, sides=4))
            p.append(cyl(1.6, 0.1, [0, 0, -0.75], "#FFFFFF", seg=12, rot=[90, 0, 0]))
        return [0, 0, 0], p, "wheel", False
    if uid == "cabins":  # glass pods on the rim between the cabins, bigger and brighter each level
        d = [1.0, 1.04, 1.08, 1.12, 1.16][L - 1]
        p = []
        for k in range(8):
            a = 2 * math.pi * (k + 0.5) / 8
            p.append(ball(d, [math.cos(a) * 3.5, math.sin(a) * 3.5, -0.7], PALETTE[(k + L) % 5], seg=6))
        return [0, 0, 0], p, "wheel", L > 1
    if uid == "motor":  # the platform: new paint and a motor house, then stripes, then lights
        top = ["#4FA3D9", "#F2C84B", "#C77BD6"][L - 1]
        p = [cyl(5.7, 0.06, [0, 0.3, 0], top, seg=16), cyl(3.6, 0.07, [0, 0.3, 0], "#FFFFFF" if L != 2 else "#3A3F45", seg=16)]
        p += [box([1.6, 1.0, 1.1], [-2.0, 0.8, -1.3], "#6A7B88" if L < 3 else "#E8615A"),
              cyl(0.6, 0.3, [-1.1, 0.8, -1.3], "#444444", seg=8, rot=[0, 0, 90])]
        if L >= 2:
            for k in range(12):
                a = 2 * math.pi * k / 12
                p.append(box([0.5, 0.08, 0.25], [math.cos(a) * 2.5, 0.38, math.sin(a) * 2.5], "#222222",
                             rot=[0, -math.degrees(a), 0]))
        if L >= 3:
            bulbs(p, -2.6, 2.6, 12, 0.5, -2.7, d=0.28)
            p.append(box([1.8, 0.6, 0.1], [0.0, 1.2, -2.7], "#FFE27A"))
        return stage([0, 0.3, 0], p)


# ---------------------------------------------------------------------------------------------
# Military base: the headquarters (x -2.8..0.8, front z -0.6, 2.2 high) behind a row of sandbags,
# a flag and a jeep on the right.

def military_base(uid, L):
    if L == 0:
        return None
    if uid == "fences":  # the front line: a fence, then walls, a gate, stripes and lamps
        p = []
        if L == 1:
            p += shift(fence_run_(6.0), 0.1, 0, -2.15)
            p.append(box([6.0, 0.9, 0.03], [0.1, 0.45, -2.14], "#9AA58A"))
        else:
            wall = {2: "#8C8F84", 3: "#B5AE98", 4: "#6E7A48", 5: "#6E7A48"}[L]
            p.append(box([6.0, 1.3, 0.3], [0.1, 0.65, -2.2], wall))
            if L >= 3:
                p.append(box([1.4, 1.7, 0.4], [2.3, 0.85, -2.2], "#D9D2BD"))
                p.append(box([1.8, 0.12, 0.12], [1.2, 1.0, -2.45], "#D8342C"))
            if L >= 4:
                for k in range(8):
                    p.append(box([0.36, 1.32, 0.02], [-2.6 + 0.72 * k, 0.65, -2.36],
                                 ("#F2C84B" if L == 4 else "#D8342C") if k % 2 else ("#222222" if L == 4 else "#FFFFFF")))
            if L >= 5:
                for x in (-2.7, 0.0, 2.9):
                    p.append(box([0.1, 2.2, 0.1], [x, 1.1, -2.4], "#3A3F45"))
                    p.append(ball(0.45, [x, 2.25, -2.45], BULB, seg=5))
                p.append(box([6.0, 0.1, 0.36], [0.1, 1.36, -2.2], "#B0B0A8"))
        return stage([0.1, 0, -2.2], p)
    if uid == "watchtower":  # on the roof's back left, where the mast stands
        y = 2.42
        p = [box([1.5, 1.8, 1.5], [-2.0, y + 0.9, 1.4], {1: "#8A7A5A", 2: "#8A7A5A", 3: "#5E6B3E", 4: "#B5AE98"}[L])]
        if L >= 2:
            p.append(box([2.0, 0.15, 2.0], [-2.0, y + 1.9, 1.4], "#6B4A2E"))
            p.append(box([1.9, 0.9, 1.9], [-2.0, y + 2.4, 1.4], {2: "#A08B62", 3: "#4E5A33", 4: "#D9D2BD"}[L]))
            p.append(window(1.2, 0.35, -2.0, y + 2.5, 0.45, "#2A2E22" if L < 4 else LIT))
        if L >= 3:
            p.append(cone(2.6, 1.0, [-2.0, y + 2.85, 1.4], "#55603C", seg=4))
        if L >= 4:
            p.append(cyl(0.6, 0.5, [-1.3, y + 3.15, 0.5], "#3A3F45", seg=8, rot=[70, 0, 0]))
            p.append(cyl(0.5, 0.06, [-1.3, y + 3.05, 0.24], BULB, seg=8, rot=[70, 0, 0]))
        return stage([-2.0, y, 1.4], p)
    if uid == "barracks":  # the headquarters renovated, a storey added, then lit and flagged
        p = [panel(-2.8, 0.8, 0.02, 2.18, -0.64, {1: "#9AA37A", 2: "#9AA37A", 3: "#7E8C5A", 4: "#B5AE98"}[L])]
        lit_row(p, -2.6, 0.6, 3, 1.3, -0.65, 0.7, 0.5, LIT if L >= 3 else "#C9D7A8")
        if L >= 2:
            p.append(box([2.4, 1.1, 1.4], [-0.4, 2.42 + 0.55, 0.1], "#7F8C5A" if L < 4 else "#D9D2BD"))
            p.append(box([2.6, 0.12, 1.6], [-0.4, 3.55, 0.1], "#55603C"))
            lit_row(p, -1.5, 0.7, 3, 3.0, -0.61, 0.5, 0.4, LIT if L >= 3 else "#C9D7A8")
        if L >= 4:
            p.append(box([3.6, 0.3, 0.08], [-1.0, 2.0, -0.7], "#D8342C"))
        return stage([-1.0, 0, -0.6], p)
    if uid == "armory":  # on the right: crates under a camouflage net, then a hangar
        p = []
        if L == 1:
            p += crate_(1.3, 1.1) + crate_(2.3, 1.1) + crate_(1.8, 2.0)
            p.append(box([2.4, 0.06, 2.6], [1.9, 1.35, 1.5], "#55603C"))
        else:
            p.append(cyl(2.6, 2.4, [2.0, 0.0, 1.45], "#6E7A48" if L == 2 else "#8C8F84", seg=12, rot=[90, 0, 0]))
            p.append(box([1.4, 1.0, 0.05], [2.0, 0.5, 0.23], "#3A3F30"))
            if L >= 3:
                p.append(box([1.4, 0.35, 0.06], [2.0, 1.15, 0.22], "#F2C84B"))
                bulbs(p, 1.0, 3.0, 5, 1.35, 0.2)
        return stage([2.0, 0, 1.4], p)


def fence_run_(length, color="#7E8A6A"):
    p = []
    n = max(2, int(length / 0.8) + 1)
    for k in range(n):
        p.append(box([0.1, 1.0, 0.1], [-length / 2 + length * k / (n - 1), 0.5, 0], color))
    for y in (0.35, 0.85):
        p.append(box([length, 0.06, 0.06], [0, y, 0], color))
    return p


def crate_(x, z, c="#A57C45", s=0.9):
    return [box([s, s, s], [x, s / 2, z], c), box([s + 0.02, 0.08, s + 0.02], [x, s / 2, z], "#6E5230")]


# ---------------------------------------------------------------------------------------------
# Reactor: the turbine hall (x -2.5..2.9, front z -1.5, 3.6 high) with the reactor block on its
# roof, the stack on the right (x 2.6), the cooling tower on the left (x -3.0, 3 across).

def reactor(uid, L):
    if L == 0:
        return None
    if uid == "sarcophagus":  # one arched section a level, closing over the block
        x = -2.3 + 1.06 * (L - 1)
        p = []
        for k in range(7):
            a = math.pi * k / 6
            a2 = math.pi * (k + 1) / 6
            r = 2.3
            za, ya = math.cos(a) * r, math.sin(a) * r
            zb, yb = math.cos(a2) * r, math.sin(a2) * r
            zc, yc = (za + zb) / 2, (ya + yb) / 2
            length = math.hypot(zb - za, yb - ya)
            ang = math.degrees(math.atan2(yb - ya, zb - za))
            if k < 6:
                p.append(box([1.0, 0.14, length + 0.05], [x, 3.82 + yc, 0.6 + zc], "#F4F6F8" if k % 2 else "#E6EBEF",
                             rot=[-ang, 0, 0]))
        p.append(ring(4.7, 0.09, [x + 0.5, 3.82, 0.6], "#F2C12E", seg=14, sides=4, rot=[0, 90, 0]))
        return stage([x, 3.82, 0.6], p, replaces=False)
    if uid == "visitorcenter":  # the hall's left half: a glass entrance, then a green roof and signs
        p = [panel(-2.5, 0.2, 0.02, 3.5, -1.56, ["#F2E6D0", "#CFE8D8", "#F7D9B0", "#FFFFFF"][L - 1])]
        p.append(window(2.0, 1.6, -1.15, 0.85, -1.57, GLASS if L < 3 else LIT))
        if L >= 2:
            p.append(box([2.9, 0.15, 1.0], [-1.15, 1.75, -2.0], {2: "#3F8F5A", 3: GOLD, 4: "#E8615A"}[L]))
        if L >= 3:
            p.append(box([2.4, 0.6, 0.08], [-1.15, 2.75, -1.62], "#3F8F5A"))
            lit_row(p, -2.1, -0.2, 6, 2.75, -1.67, 0.22, 0.3, BULB)
        if L >= 4:
            for x in (-2.3, 0.0):
                p += planter(x, -1.9, "#F2C84B", 0.8)
        return stage([-1.15, 0, -1.6], p)
    if uid == "museum":  # the hall's right half: columns and a pediment, then its banners
        p = [panel(0.3, 2.9, 0.02, 3.5, -1.56, ["#E9DFC8", "#F7F2E6", "#E8C9A0"][L - 1])]
        for k in range(4):
            p.append(cyl(0.3, 2.6, [0.55 + 0.73 * k, 0, -1.8], "#FFFFFF", seg=6))
        p.append(box([2.7, 0.3, 0.6], [1.6, 2.75, -1.8], "#F0E8D6"))
        if L >= 2:
            p.append(gable(2.7, 0.6, [1.6, 2.9, -1.8], "#B8AB93" if L == 2 else GOLD, over=0.08))
            for k in range(3):
                p.append(box([0.45, 1.5, 0.03], [0.9 + 0.7 * k, 1.4, -2.15],
                             ["#C8302A", "#3F6FB5", "#F2C84B"][(k + L) % 3]))
        if L >= 3:
            p.append(panel(0.3, 2.9, 0.02, 0.5, -2.1, "#CFC7B5"))
            lit_row(p, 0.6, 2.6, 3, 2.2, -1.6, 0.5, 0.6, LIT)
        return stage([1.6, 0, -1.7], p)
    if uid == "viewingdeck":  # a deck round the cooling tower's rim: posts, floor, rails, lights
        y = 4.8
        p = [cyl(4.4, 0.18, [-3.0, y, 2.4], "#9B6A3C" if L < 3 else "#C9A36A", seg=14)]
        if L >= 2:
            p.append(cyl(4.0, 0.45, [-3.0, y + 0.18, 2.4], "#DDDDDD" if L < 4 else "#E8615A", seg=14))
            for k in range(10):
                a = 2 * math.pi * k / 10
                p.append(box([0.1, 0.7, 0.1], [-3.0 + math.cos(a) * 1.95, y + 0.5, 2.4 + math.sin(a) * 1.95], "#DDDDDD"))
            p.append(ring(3.9, 0.06, [-3.0, y + 0.85, 2.4], "#DDDDDD", seg=14, sides=4, rot=[90, 0, 0]))
        if L >= 3:
            p.append(cone(3.0, 1.0, [-3.0, y + 1.9, 2.4], "#E8615A", seg=8))
            p.append(box([0.1, 1.4, 0.1], [-3.0, y + 1.2, 2.4], "#DDDDDD"))
        if L >= 4:
            bulbs(p, -4.8, -1.2, 9, y + 0.9, 0.5, d=0.26)
            p.append(cone(3.0, 1.0, [-3.0, y + 1.9, 2.4], "#FFE27A", seg=8))
        return stage([-3.0, y, 2.4], p)
    if uid == "nighttours":  # pictures thrown onto the cooling tower at night, then lights on the stack
        p = [cyl(3.1, 2.3, [-3.0, 0.1, 2.4], "#7C8CF0" if L == 1 else "#F29BD0", seg=12),
             cyl(2.7, 1.5, [-3.0, 2.4, 2.4], "#9B7CF0" if L == 1 else "#FFE27A", seg=12),
             cyl(2.9, 0.7, [-3.0, 3.95, 2.4], "#7C8CF0" if L == 1 else "#7FE0FF", seg=12)]
        for k in range(3):
            p.append(ball(0.9, [-3.9 + 0.9 * k, 1.3 + 1.0 * k, 0.85], ["#FFE27A", "#FF8FA3", "#B6F27A"][(k + L) % 3], seg=5))
        if L >= 2:
            for k in range(5):
                p.append(cyl(0.78, 0.28, [2.6, 1.2 + 1.8 * k, 2.2], "#FFE27A", seg=8))
        return stage([-3.0, 0, 2.4], p)
