"""The HUD and popup canvas of the game scene: the coin display, the statistics button and the
popup layer with its backdrop."""


def add_ui(add):
    # The coin display, top left over the map.
    add(id="coins", name="SoftCurrency", parent="hud", layer="UI",
        components=[{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "sizeDelta": [220, 64],
                     "anchoredPosition": [130, -50]},
                    {"type": "Image", "color": [0.1, 0.12, 0.1, 0.75], "raycastTarget": False},
                    {"type": "SoftProfitView", "_label": "coinsText"}])
    add(id="coinsIcon", name="CoinIcon", parent="coins", layer="UI",
        components=[{"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "sizeDelta": [40, 40],
                     "anchoredPosition": [32, 0]},
                    {"type": "Image", "color": [1.0, 0.8, 0.2, 1], "raycastTarget": False}])
    add(id="coinsText", name="CoinText", parent="coins", layer="UI",
        components=[{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-70, 0],
                     "anchoredPosition": [25, 0]},
                    {"type": "Text", "fontSize": 30, "alignment": "MiddleLeft", "color": [1, 1, 1, 1],
                     "raycastTarget": False}])
    # Popups, drawn over the HUD; the statistics button opens its popup.
    add(id="popupCanvas", name="PopupCanvas", parent="game", layer="UI",
        components=[{"type": "RectTransform"}, {"type": "Canvas", "renderMode": "ScreenSpaceOverlay", "sortingOrder": 20},
                    {"type": "GraphicRaycaster"}])
    add(id="stats", name="StatisticsButton", parent="popupCanvas", layer="UI",
        components=[{"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "sizeDelta": [120, 60],
                     "anchoredPosition": [-80, -50]},
                    {"type": "Image", "color": [0.15, 0.45, 0.3, 0.9]}, {"type": "Button"},
                    {"type": "Brimvale.StatisticsButton", "button": "stats"}])
    add(id="popups", name="Popups", parent="popupCanvas", layer="UI",
        components=[{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                    {"type": "Brimvale.PopupManagerCanvas", "_shading": "backdrop"}])
    add(id="backdrop", name="Backdrop", parent="popups", layer="UI",
        components=[{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                    {"type": "Image", "color": [0, 0, 0, 0]}, {"type": "OrvikCore.WindowsManager.ShadingUI"}])
