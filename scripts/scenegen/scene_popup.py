"""The upgrade popup's template (Windows/UpgradeBuildPopup.json) and the building focus that goes
with it. Upright, the popup is a sheet across the bottom of the safe area and the tap's focus puts
the building in the band of screen above it, so a bought level is seen as it appears; sideways it
is a centred window. The rows show each upgrade's level out of its maximum and the next level's
price, and grey out when that level cannot be bought."""
import math

from scene_settings import Template, rect, text

TEMPLATE = "Windows/UpgradeBuildPopup.json"
INK = "#4A2E16"
CREAM = [1, 0.96, 0.86, 1]
GOLD = [1, 0.85, 0.3, 1]

# The window, in reference units (1080x1920 upright). Upright it spans the safe area's width less
# MARGIN at each side and stands MARGIN above its bottom; SHEET_H keeps it under half the height.
SHEET_H = 800
WINDOW_W = 1240
MARGIN = 8
HEADER = 120  # from the window's top to the list and the details
PAD = 30
LIST_W = 450
ROW_H = 116  # 132 px at the notched phone's scale, a thumb's width
ROW_GAP = 10
ROWS = 5  # the most upgrades a building has
# Share of the screen's height, from the bottom, that the sheet and its ribbon may reach, and up to
# which the building may stand (the coin panel and the buttons are above).
SHEET_TOP = 0.47
BAND_TOP = 0.87
# Room around the building inside that band.
FOCUS_PADDING = 1.15


def place(anchor_min, anchor_max, pivot, size, pos):
    return {"anchorMin": list(anchor_min), "anchorMax": list(anchor_max), "pivot": list(pivot),
            "sizeDelta": list(size), "anchoredPosition": list(pos)}


def image(sprite, sliced=False, color=None, raycast=False):
    c = {"type": "Image", "sprite": sprite}
    if sliced:
        c["imageType"] = "Sliced"
    if color is not None:
        c["color"] = color
    if not raycast:
        c["raycastTarget"] = False
    return c


def stretch(left, right, top, bottom):
    """A rectangle filling its parent less the given insets."""
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
            "sizeDelta": [-(left + right), -(top + bottom)], "anchoredPosition": [(left - right) / 2, (bottom - top) / 2]}


def upgrade_popup_template():
    t = Template()
    portrait = place((0, 0), (1, 0), (0.5, 0), (-2 * MARGIN, SHEET_H), (0, MARGIN))
    landscape = place((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (WINDOW_W, SHEET_H), (0, -24))
    fields = {"type": "Brimvale.UpgradeBuildPopup", "CloseButton": "close", "title": "title",
              "nameItem": "name", "currentLevel": "currentLevel", "nextLevel": "nextLevel",
              "description": "description", "costItemText": "cost", "icon": "icon", "levelProgress": "levelFill",
              "upgradeItem": {"ref": "item", "component": "Brimvale.UpgradeItem"},
              "upgradeButton": {"ref": "buy", "component": "Button"}, "content": "content", "costIcon": "buyCoin",
              "buyGreyOut": ["buy", "buyCoin", "cost"]}
    t.add("popup", "UpgradeBuildPopup", None, {"type": "RectTransform", **landscape},
          image("Sprites/UI/Panel", sliced=True, color=[1, 1, 1, 1], raycast=True), fields,
          {"type": "OrientationLayout", "portrait": portrait, "landscape": landscape})
    t.add("ribbon", "TitleRibbon", "popup", rect((0.5, 1), size=(660, 112), pos=(0, -8)),
          image("Sprites/UI/Ribbon", sliced=True))
    t.add("title", "Title", "ribbon", rect((0, 0), (1, 1), size=(-130, -24), pos=(0, 8)),
          text("Upgrades", 48, color=[1, 0.98, 0.92, 1], align="MiddleCenter", bold=True))
    t.add("close", "CloseButton", "popup", rect((1, 1), size=(120, 120), pos=(-72, -66)),
          image("Sprites/UI/CloseButton", raycast=True), {"type": "Button"})
    list_h = ROWS * ROW_H + (ROWS - 1) * ROW_GAP
    t.add("content", "Content", "popup",
          {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
           "sizeDelta": [LIST_W, list_h], "anchoredPosition": [PAD, -HEADER]},
          {"type": "VerticalLayoutGroup", "spacing": ROW_GAP})
    add_row_template(t)
    add_details(t)
    return t.text_file()


def add_row_template(t):
    """One row: the icon with a badge (new, or more to buy), the level out of the maximum, the price
    with its coin (a star once complete, which alone keeps its colour on the greyed row), and the
    pointer into the details while selected."""
    t.add("item", "UpgradeItem", "popup", {"type": "RectTransform", "sizeDelta": [LIST_W, ROW_H]},
          {"type": "Brimvale.UpgradeItem", "topArrow": "itemTopArrow", "plus": "itemPlus", "icon": "itemIcon",
           "level": "itemLevel", "panelForLevel": "itemPanel",
           "upgradeButton": {"ref": "item", "component": "Button"},
           "frame": "item", "arrowImage": "itemArrow",
           "frameSelect": "Sprites/UI/CardSelected", "frameDeselect": "Sprites/UI/Card",
           "cost": "itemCost", "costIcon": "itemCoin", "doneMark": "itemDone",
           "greyOut": ["item", "itemIcon", "itemPlus", "itemArrow", "itemPanel", "itemLevel", "itemCost", "itemCoin"]},
          image("Sprites/UI/Card", sliced=True, raycast=True), {"type": "Button"})
    t.add("itemIcon", "Icon", "item", rect((0, 0.5), size=(92, 92), pos=(62, 1)), image(""))
    t.add("itemPlus", "Plus", "item", rect((0, 0.5), size=(44, 44), pos=(104, 34)), image("Sprites/UI/Plus"))
    t.add("itemArrow", "Arrow", "item", rect((0, 0.5), size=(44, 44), pos=(104, 34)), image("Sprites/UI/ArrowUp"))
    t.add("itemPanel", "PanelForLevel", "item", rect((0, 0.5), size=(112, 58), pos=(180, 0)),
          image("Sprites/UI/Inset", sliced=True))
    t.add("itemLevel", "Level", "item", rect((0, 0.5), size=(112, 58), pos=(180, 1)),
          text("0/0", 38, color=INK, align="MiddleCenter", bold=True))
    t.add("itemCoin", "Coin", "item", rect((0, 0.5), size=(48, 48), pos=(268, 2)), image("Sprites/UI/Coin"))
    t.add("itemDone", "Done", "item", rect((0, 0.5), size=(56, 56), pos=(268, 2)), image("Sprites/UI/Star"))
    t.add("itemCost", "Cost", "item", rect((0, 0.5), size=(104, 58), pos=(350, 1)),
          text("", 38, color=INK, align="MiddleLeft", bold=True))
    t.add("itemTopArrow", "TopArrow", "item", rect((1, 0.5), size=(36, 36), pos=(-26, 0)),
          image("Sprites/UI/Pointer"))


def add_details(t):
    """The selected upgrade: icon, name, description, level bar and the buy button with the price."""
    left = PAD + LIST_W + 20
    t.add("details", "Details", "popup", stretch(left, PAD, HEADER, PAD), image("Sprites/UI/Inset", sliced=True))
    t.add("iconHalo", "IconHalo", "details", rect((0.5, 1), size=(190, 190), pos=(0, -92)),
          image("Sprites/UI/Glow", color=[1, 1, 1, 0.8]))
    t.add("icon", "Icon", "details", rect((0.5, 1), size=(120, 120), pos=(0, -92)), image(""))
    t.add("name", "Name", "details", rect((0, 1), (1, 1), size=(-24, 60), pos=(0, -196)),
          text("", 44, color=INK, align="MiddleCenter", bold=True))
    t.add("description", "Description", "details", rect((0, 1), (1, 1), size=(-40, 150), pos=(0, -304)),
          text("", 36, color="#7A5230", align="MiddleCenter"))
    t.add("levelRow", "LevelRow", "details", rect((0, 1), (1, 1), size=(-32, 64), pos=(0, -420)),
          image("Sprites/UI/PillWide", sliced=True))
    t.add("levelLabel", "LevelLabel", "levelRow",
          {"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5],
           "sizeDelta": [120, 60], "anchoredPosition": [22, 0]}, text("Level", 36, color=CREAM))
    t.add("levelBar", "LevelBar", "levelRow", rect((0, 0.5), (1, 0.5), size=(-286, 26), pos=(7, 0)),
          image("Sprites/UI/LevelFrame"))
    t.add("levelFill", "LevelFill", "levelBar", rect((0, 0), (1, 1), size=(-6, -6)),
          {"type": "Image", "sprite": "Sprites/UI/LevelFill", "imageType": "Filled", "fillMethod": "Horizontal",
           "fillAmount": 0, "raycastTarget": False})
    t.add("currentLevel", "CurrentLevel", "levelRow", rect((1, 0.5), size=(56, 60), pos=(-96, 0)),
          text("0", 38, color=GOLD, align="MiddleRight", bold=True))
    t.add("levelSlash", "Slash", "levelRow", rect((1, 0.5), size=(24, 60), pos=(-56, 0)),
          text("/", 38, color=[1, 0.96, 0.86, 0.7], align="MiddleCenter"))
    t.add("nextLevel", "NextLevel", "levelRow", rect((1, 0.5), size=(56, 60), pos=(-16, 0)),
          text("0", 38, color=CREAM, align="MiddleLeft", bold=True))
    t.add("buy", "BuyButton", "details", rect((0.5, 0), size=(380, 124), pos=(0, 90)),
          image("Sprites/UI/ButtonGreen", sliced=True, raycast=True), {"type": "Button"})
    t.add("buyCoin", "CoinIcon", "buy", rect((0, 0.5), size=(72, 72), pos=(62, 4)), image("Sprites/UI/Coin"))
    t.add("cost", "Cost", "buy", rect((0, 0), (1, 1), size=(-120, 0), pos=(46, 4)),
          text("0", 50, color=[1, 1, 1, 1], align="MiddleCenter", bold=True))


def focus_on_building(objects):
    """Each building's focus (its TileView's zoomValue and biasCenter): the camera's orthographic
    size that fits the building's box into the band between SHEET_TOP and BAND_TOP of the screen's
    height, and the shift of the focused ground point that puts the box in the middle of that band.
    Both are measured on the view plane, whose height is the orthographic size whatever the screen's
    shape, so one pair serves every upright phone."""
    camera = next(o for o in objects if o.get("id") == "mainCamera")
    pitch = math.radians(camera["rotation"][0])
    for o in objects:
        view = next((c for c in o.get("components", []) if c["type"] == "TileView"), None)
        box = next((c for c in o.get("components", []) if c["type"] == "BoxCollider"), None)
        if not view or not box:
            continue
        (_, h, d), (_, cy, cz) = box["size"], box["center"]
        # The box on the view plane: its height up the screen, relative to the building's origin.
        low = (cy - h / 2) * math.cos(pitch) + (cz - d / 2) * math.sin(pitch)
        high = (cy + h / 2) * math.cos(pitch) + (cz + d / 2) * math.sin(pitch)
        band = BAND_TOP - SHEET_TOP
        size = (high - low) * FOCUS_PADDING / (2 * band)
        # The screen's centre lies this far below the box's middle, up the view plane; a ground
        # shift along z moves the view by sin(pitch) of it.
        below = (SHEET_TOP + band / 2 - 0.5) * 2 * size
        shift = ((low + high) / 2 - below) / math.sin(pitch)
        view["zoomValue"] = round(size, 2)
        view["biasCenter"] = [0, round(shift, 2)]


def add_upgrade_popup(scene):
    scene.files[TEMPLATE] = upgrade_popup_template()
    focus_on_building(scene.objects)
