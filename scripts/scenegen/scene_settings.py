"""The settings panel: its button beside the statistics button, and its window template
(Windows/SettingsPopup.json) with the music and sound switches and volumes, the privacy row, the
version, and the progress reset with its confirmation."""
import json

TEMPLATE = "Windows/SettingsPopup.json"
INK = "#4A2E16"
ACCENT = "#D8641A"


def rect(anchor_min=(0.5, 0.5), anchor_max=None, size=(0, 0), pos=(0, 0)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max or anchor_min),
            "sizeDelta": list(size), "anchoredPosition": list(pos)}


def text(value, size, color=INK, align="MiddleLeft", bold=False):
    t = {"type": "Text", "text": value, "fontSize": size, "alignment": align, "color": color, "raycastTarget": False}
    if bold:
        t["font"] = "DejaVuSans-Bold"
    return t


class Template:
    def __init__(self):
        self.objects = []

    def add(self, oid, name, parent, *components):
        o = {"id": oid, "name": name}
        if parent:
            o["parent"] = parent
        o["components"] = list(components)
        self.objects.append(o)
        return o

    def switch(self, oid, name, parent, pos):
        """An on/off switch: the track, a knob on the left, and the green fill (knob right) while on."""
        self.add(oid, name, parent, rect((1, 0.5), size=(120, 48), pos=pos),
                 {"type": "Image", "sprite": "Sprites/UI/SwitchTrack", "imageType": "Sliced"},
                 {"type": "Toggle", "graphic": oid + "Fill", "isOn": True})
        self.add(oid + "Knob", "Knob", oid, rect((0, 0.5), size=(40, 40), pos=(25, 0)),
                 {"type": "Image", "sprite": "Sprites/UI/SwitchKnob", "raycastTarget": False})
        self.add(oid + "Fill", "Fill", oid, rect((0, 0), (1, 1), size=(-6, -6)),
                 {"type": "Image", "sprite": "Sprites/UI/SwitchFill", "imageType": "Sliced", "raycastTarget": False})

    def slider(self, oid, name, parent, pos, width):
        self.add(oid, name, parent, rect((0.5, 0.5), size=(width, 26), pos=pos),
                 {"type": "Image", "sprite": "Sprites/UI/BarFrame", "imageType": "Sliced"},
                 {"type": "Slider", "fillRect": oid + "Fill", "handleRect": oid + "Handle", "value": 1})
        self.add(oid + "Area", "FillArea", oid, rect((0, 0), (1, 1), size=(-8, -8)))
        self.add(oid + "Fill", "Fill", oid + "Area", rect((0, 0), (0, 1)),
                 {"type": "Image", "sprite": "Sprites/UI/BarFillGreen", "imageType": "Sliced", "raycastTarget": False})
        self.add(oid + "HandleArea", "HandleArea", oid, rect((0, 0), (1, 1), size=(-20, 0)))
        self.add(oid + "Handle", "Handle", oid + "HandleArea", rect((0, 0.5), (0, 0.5), size=(40, 40)),
                 {"type": "Image", "sprite": "Sprites/UI/SwitchKnob", "raycastTarget": False})

    def button(self, oid, name, parent, anchor, size, pos, label, sprite="Sprites/UI/ButtonGreen", font=24):
        self.add(oid, name, parent, rect(anchor, size=size, pos=pos),
                 {"type": "Image", "sprite": sprite, "imageType": "Sliced"}, {"type": "Button"})
        self.add(oid + "Label", "Label", oid, rect((0, 0), (1, 1), size=(-16, -10), pos=(0, 3)),
                 text(label, font, color="#FFFFFF", align="MiddleCenter", bold=True))

    def row(self, oid, name, y, label, icon):
        self.add(oid, name, "body", rect((0, 0.5), (1, 0.5), size=(0, 84), pos=(0, y)),
                 {"type": "Image", "sprite": "Sprites/UI/Card", "imageType": "Sliced", "raycastTarget": False})
        self.add(oid + "Icon", "Icon", oid, rect((0, 0.5), size=(56, 56), pos=(40, 1)),
                 {"type": "Image", "sprite": icon, "raycastTarget": False})
        self.add(oid + "Label", "Label", oid, rect((0, 0.5), size=(130, 40), pos=(140, 0)), text(label, 24, bold=True))

    def text_file(self):
        return '{ "objects": [\n' + ",\n".join("  " + json.dumps(o, separators=(", ", ": ")) for o in self.objects) + \
            "\n] }\n"


def settings_template():
    t = Template()
    fields = {"type": "Brimvale.SettingsPopup", "CloseButton": "close", "musicToggle": "musicSwitch",
              "soundToggle": "soundSwitch", "musicSlider": "musicVolume", "soundSlider": "soundVolume",
              "privacyButton": "privacy", "privacyNote": "privacyNote", "versionText": "version",
              "resetButton": "reset", "confirmPanel": "confirm", "confirmResetButton": "confirmReset",
              "cancelResetButton": "cancelReset"}
    t.add("popup", "SettingsPopup", None, {"type": "RectTransform", "sizeDelta": [640, 600]},
          {"type": "Image", "sprite": "Sprites/UI/Panel", "imageType": "Sliced", "color": [1, 1, 1, 1]}, fields)
    t.add("ribbon", "TitleRibbon", "popup", rect((0.5, 1), size=(420, 80), pos=(0, -6)),
          {"type": "Image", "sprite": "Sprites/UI/Ribbon", "imageType": "Sliced", "raycastTarget": False})
    t.add("title", "Title", "ribbon", rect((0, 0), (1, 1), size=(-100, -16), pos=(0, 6)),
          text("Settings", 30, color=[1, 0.98, 0.92, 1], align="MiddleCenter", bold=True))
    t.add("frame", "Frame", "popup", rect((0, 0), (1, 1), size=(-64, -150), pos=(0, -20)),
          {"type": "Image", "sprite": "Sprites/UI/Inset", "imageType": "Sliced", "raycastTarget": False})
    t.add("body", "Body", "frame", rect((0, 0), (1, 1), size=(-32, -24)))
    t.row("musicRow", "MusicRow", 138, "Music", "Sprites/UI/Star")
    t.slider("musicVolume", "MusicVolume", "musicRow", (30, 0), 170)
    t.switch("musicSwitch", "MusicSwitch", "musicRow", (-76, 0))
    t.row("soundRow", "SoundRow", 46, "Sounds", "Sprites/UI/Coin")
    t.slider("soundVolume", "SoundVolume", "soundRow", (30, 0), 170)
    t.switch("soundSwitch", "SoundSwitch", "soundRow", (-76, 0))
    t.row("privacyRow", "PrivacyRow", -46, "Privacy", "Sprites/UI/Shield")
    t.button("privacy", "PrivacyButton", "privacyRow", (1, 0.5), (190, 56), (-111, 10), "Choices",
             sprite="Sprites/UI/ButtonGreen")
    t.add("privacyNote", "PrivacyNote", "privacyRow", rect((0, 0.5), (1, 0.5), size=(-230, 30), pos=(80, -26)),
          text("", 17, color=ACCENT))
    t.row("resetRow", "ResetRow", -138, "Progress", "Sprites/UI/Radiation")
    t.button("reset", "ResetButton", "resetRow", (1, 0.5), (190, 56), (-111, 0), "Reset",
             sprite="Sprites/UI/ButtonYellow")
    t.add("version", "Version", "popup", rect((0, 0), (1, 0), size=(-80, 36), pos=(0, 40)),
          text("", 18, color=INK, align="MiddleCenter"))
    t.add("close", "CloseButton", "popup", rect((1, 1), size=(68, 68), pos=(-20, -20)),
          {"type": "Image", "sprite": "Sprites/UI/CloseButton"}, {"type": "Button"})
    # The confirmation covers the panel until it is answered.
    t.add("confirm", "ResetConfirmation", "popup", rect((0, 0), (1, 1), size=(-40, -40)),
          {"type": "Image", "sprite": "Sprites/UI/Panel", "imageType": "Sliced", "color": [0.36, 0.25, 0.16, 1]})
    t.add("confirmText", "Question", "confirm", rect((0, 0.5), (1, 0.5), size=(-80, 180), pos=(0, 70)),
          text("Start a new game? Your buildings and coins start over; the old saves are kept in a backup folder.",
               26, color=[1, 0.96, 0.84, 1], align="MiddleCenter"))
    t.button("confirmReset", "ConfirmResetButton", "confirm", (0.5, 0.5), (220, 64), (-125, -90), "Reset",
             sprite="Sprites/UI/ButtonYellow", font=26)
    t.button("cancelReset", "CancelResetButton", "confirm", (0.5, 0.5), (220, 64), (125, -90), "Cancel",
             sprite="Sprites/UI/ButtonGrey", font=26)
    return t.text_file()


def add_settings(scene):
    """The button right beside the statistics button, under the same parent, and the template."""
    parent = next(o["parent"] for o in scene.objects if o.get("id") == "stats")
    at = next(i for i, o in enumerate(scene.objects) if o.get("id") == "stats") + 1
    scene.objects.insert(at, {
        "id": "settings", "name": "SettingsButton", "parent": parent, "layer": "UI",
        "components": [{"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "sizeDelta": [84, 84],
                        "anchoredPosition": [-176, -50]},
                       {"type": "Image", "sprite": "Sprites/UI/SettingsButton"}, {"type": "Button"},
                       {"type": "Brimvale.SettingsButton", "button": "settings"}]})
    scene.files[TEMPLATE] = settings_template()
