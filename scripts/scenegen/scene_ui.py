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
