"""The HUD and popup canvas of the game scene: the coin display, the statistics button and the
popup layer with its backdrop."""


def add_ui(add):
    # The coin display, top left over the map.
    add(id="coins", name="SoftCurrency", parent="hud", layer="UI",
        components=[{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "sizeDelta": [220, 64],
                     "anchoredPosition": [150, -50]},
                    {"type": "Image", "sprite": "Sprites/UI/PanelDark", "imageType": "Sliced", "raycastTarget": False},
                    {"type": "SoftProfitView", "_label": "coinsText"}])
    add(id="coinsIcon", name="CoinIcon", parent="coins", layer="UI",
        components=[{"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "sizeDelta": [76, 76],
                     "anchoredPosition": [4, 2]},
                    {"type": "Image", "sprite": "Sprites/UI/Coin", "raycastTarget": False}])
    add(id="coinsText", name="CoinText", parent="coins", layer="UI",
        components=[{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-64, 0],
                     "anchoredPosition": [36, 1]},
                    {"type": "Text", "font": "DejaVuSans-Bold", "fontSize": 32, "alignment": "MiddleLeft",
                     "color": [1, 0.96, 0.84, 1], "raycastTarget": False}])
    # Popups, drawn over the HUD; the statistics button opens its popup.
    add(id="popupCanvas", name="PopupCanvas", parent="game", layer="UI",
        components=[{"type": "RectTransform"}, {"type": "Canvas", "renderMode": "ScreenSpaceOverlay", "sortingOrder": 20},
                    {"type": "GraphicRaycaster"}])
    add(id="stats", name="StatisticsButton", parent="popupCanvas", layer="UI",
        components=[{"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "sizeDelta": [84, 84],
                     "anchoredPosition": [-80, -50]},
                    {"type": "Image", "sprite": "Sprites/UI/StatisticsButton"}, {"type": "Button"},
                    {"type": "Brimvale.StatisticsButton", "button": "stats"}])
    add(id="popups", name="Popups", parent="popupCanvas", layer="UI",
        components=[{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                    {"type": "Brimvale.PopupManagerCanvas", "_shading": "backdrop"}])
    add(id="backdrop", name="Backdrop", parent="popups", layer="UI",
        components=[{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                    {"type": "Image", "color": [0, 0, 0, 0]}, {"type": "OrvikCore.WindowsManager.ShadingUI"}])


# What each tutorial step points at: the squad's first character, the area it goes to, one line.
TUTORIAL_STEPS = [
    ("WorkersA_0", "BuildingHotelRadiationArea", "Drag workers onto the smoke"),
    ("SoldiersA_0", "BuildingHotelSpiderArea", "Drag soldiers onto spiders"),
    ("WorkersA_0", "BuildingHotelRenovationArea", "Drag workers onto the Hotel"),
    (None, "BuildingHotel", "Tap the Hotel, buy an upgrade"),
]


def add_tutorial(add):
    """The first-minute tutorial's canvas: a hand, two rings, one line and a skip button, over the
    popups so the hand can point into the upgrade popup; only the skip button catches touches."""
    add(id="tutorial", name="TutorialCanvas", parent="game", layer="UI",
        components=[{"type": "RectTransform"},
                    {"type": "Canvas", "renderMode": "ScreenSpaceOverlay", "sortingOrder": 30},
                    {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1080, 1920],
                     "matchWidthOrHeight": 0.5},
                    {"type": "GraphicRaycaster"},
                    {"type": "TutorialDirector", "handTemplate": "tutorialHandTemplate",
                     "lineTemplate": "tutorialLineTemplate", "skipButton": "tutorialSkip",
                     "steps": [{"from": f, "to": t, "text": text} for f, t, text in TUTORIAL_STEPS]}])
    full = {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}
    add(id="tutorialHighlight", name="TutorialHighlight", parent="tutorial", layer="UI",
        components=[full, {"type": "TutorialHighlightView", "fromRing": "tutorialFromRing", "toRing": "tutorialToRing"}])
    for rid, name in (("tutorialFromRing", "TutorialSquadRing"), ("tutorialToRing", "TutorialTargetRing")):
        add(id=rid, name=name, parent="tutorialHighlight", layer="UI",
            components=[{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [190, 190]},
                        {"type": "Image", "sprite": "Sprites/UI/TutorialRing", "raycastTarget": False}])
    add(id="tutorialPointer", name="TutorialPointer", parent="tutorial", layer="UI",
        components=[full, {"type": "OrvikCore.Tutorial.TutorialPointerView"}])
    # One line across the top with the skip button at its right end; the line's copy goes into
    # the slot, which draws before the button.
    add(id="tutorialDialog", name="TutorialDialog", parent="tutorial", layer="UI",
        components=[{"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "sizeDelta": [880, 132],
                     "anchoredPosition": [0, -330]},
                    {"type": "OrvikCore.Tutorial.TutorialTextDialogView", "DialogueRect": "tutorialLineSlot"}])
    add(id="tutorialLineSlot", name="TutorialLineSlot", parent="tutorialDialog", layer="UI", components=[full])
    add(id="tutorialSkip", name="TutorialSkip", parent="tutorialDialog", layer="UI",
        components=[{"type": "RectTransform", "anchorMin": [1, 0.5], "anchorMax": [1, 0.5], "sizeDelta": [200, 132],
                     "anchoredPosition": [-100, 0]},
                    {"type": "Image", "sprite": "Sprites/UI/ButtonGrey", "imageType": "Sliced"}, {"type": "Button"}])
    add(id="tutorialSkipText", name="TutorialSkipText", parent="tutorialSkip", layer="UI",
        components=[full, {"type": "Text", "text": "Skip", "font": "DejaVuSans-Bold", "fontSize": 44,
                           "alignment": "MiddleCenter", "color": [1, 1, 1, 1], "raycastTarget": False}])
    # The templates the views copy; they stay inactive here.
    add(id="tutorialTemplates", name="TutorialTemplates", parent="tutorial", layer="UI", active=False,
        components=[full])
    add(id="tutorialHandTemplate", name="TutorialHand", parent="tutorialTemplates", layer="UI",
        components=[{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [170, 170],
                     "pivot": [0.19, 0.87]},
                    {"type": "Image", "sprite": "Sprites/UI/TutorialHand", "raycastTarget": False},
                    {"type": "TutorialHandView", "PointerImage": "tutorialHandTemplate"}])
    add(id="tutorialLineTemplate", name="TutorialLine", parent="tutorialTemplates", layer="UI",
        components=[full, {"type": "Image", "sprite": "Sprites/UI/PanelDark", "imageType": "Sliced",
                           "raycastTarget": False},
                    {"type": "TutorialLineView", "DialogueImage": "tutorialLineTemplate",
                     "DialogueText": "tutorialLineText"}])
    add(id="tutorialLineText", name="TutorialLineText", parent="tutorialLineTemplate", layer="UI",
        components=[{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-240, 0],
                     "anchoredPosition": [-110, 0]},
                    {"type": "Text", "font": "DejaVuSans-Bold", "fontSize": 36, "alignment": "MiddleCenter",
                     "color": [1, 0.96, 0.84, 1], "raycastTarget": False}])


def add_feedback(scene):
    """What answers the player: coins that fly to the coin panel (which counts up), a banner when a
    building reopens, and a bubble over each building with what it needs next."""
    add = scene.add
    by_id = {o["id"]: o for o in scene.objects}
    for c in by_id["coins"]["components"]:
        if c["type"] == "SoftProfitView":
            c["countSeconds"] = 0.9
    for o in scene.objects:
        if any(c["type"] == "TileView" for c in o.get("components", [])):
            o["components"].append({"type": "NeedBubble", "workersIcon": "Sprites/UI/Portraits/Worker",
                                    "soldiersIcon": "Sprites/UI/Portraits/Soldier", "height": 10})
    full = {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}
    add(id="feedback", name="Feedback", parent="hud", layer="UI",
        components=[full,
                    {"type": "CoinFlyView", "target": "coinsIcon", "flyTemplate": "coinFlyTemplate", "flySeconds": 0.9},
                    {"type": "ReopenBanner", "banner": "reopenBanner", "label": "reopenBannerText", "showSeconds": 3}])
    add(id="coinFlyTemplate", name="FlyingCoin", parent="feedback", layer="UI", active=False,
        components=[{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [72, 72]},
                    {"type": "Image", "sprite": "Sprites/UI/Coin", "raycastTarget": False}])
    add(id="coinFlyText", name="Amount", parent="coinFlyTemplate", layer="UI",
        components=[{"type": "RectTransform", "anchorMin": [1, 0.5], "anchorMax": [1, 0.5], "sizeDelta": [160, 60],
                     "anchoredPosition": [84, 0]},
                    {"type": "Text", "text": "+200", "font": "DejaVuSans-Bold", "fontSize": 44, "alignment": "MiddleLeft",
                     "color": [1, 0.86, 0.3, 1], "raycastTarget": False}])
    add(id="reopenBanner", name="ReopenBanner", parent="feedback", layer="UI", active=False,
        components=[{"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [900, 160],
                     "anchoredPosition": [0, 260]},
                    {"type": "Image", "sprite": "Sprites/UI/Ribbon", "imageType": "Sliced", "raycastTarget": False}])
    add(id="reopenBannerText", name="ReopenBannerText", parent="reopenBanner", layer="UI",
        components=[{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-120, -30],
                     "anchoredPosition": [0, 10]},
                    {"type": "Text", "font": "DejaVuSans-Bold", "fontSize": 56, "alignment": "MiddleCenter",
                     "color": [1, 0.98, 0.92, 1], "raycastTarget": False}])
