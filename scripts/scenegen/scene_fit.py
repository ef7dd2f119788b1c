"""Fits the game scene to every screen shape: the start view's camera fitter, the finger's grab
radius, the UI surfaces' scalers, safe-area panels for the HUD and the popups, and a popup
container that shrinks windows into the safe area. Applied to the finished object list."""

# What the start view holds, inside the central 80 % of the safe area.
START_VIEW = ["BaseWorkersA", "BaseWorkersB", "BaseSoldiersA", "BuildingHotel"]
# A press this close to a character, in pixels, still lifts its squad.
GRAB_RADIUS = 80
# The loading screen's scaler: portrait reference, width and height weighed alike.
SCALER = {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1080, 1920],
          "screenMatchMode": "MatchWidthOrHeight", "matchWidthOrHeight": 0.5}


def _by_id(objects):
    return {o["id"]: o for o in objects if "id" in o}


def _component(o, kind):
    return next(c for c in o["components"] if c["type"] == kind)


def _rect(o):
    return _component(o, "RectTransform")


def _panel(oid, name, parent, extra=()):
    return dict(id=oid, name=name, parent=parent, layer="UI",
                components=[{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                            *extra])


def _insert_before(objects, before_id, new):
    at = next(i for i, o in enumerate(objects) if o.get("id") == before_id)
    objects[at:at] = new


def fit_camera(objects):
    camera = _by_id(objects)["mainCamera"]
    camera["components"] += [
        {"type": "CameraAspectRatioFitter", "cam": "mainCamera", "m_AspectMode": "FitInParent"},
        {"type": "StartViewFitter", "targets": list(START_VIEW),
         "fitter": {"ref": "mainCamera", "component": "CameraAspectRatioFitter"},
         "positionController": {"ref": "cameraRig", "component": "PositionCameraController"},
         "zoomController": {"ref": "cameraRig", "component": "ZoomCameraController"}}]
    _component(camera, "PhysicsRaycaster")["touchRadius"] = GRAB_RADIUS


def fit_ui(objects):
    ids = _by_id(objects)
    for surface in ("hud", "popupCanvas"):
        canvas = ids[surface]["components"]
        at = next(i for i, c in enumerate(canvas) if c["type"] == "Canvas")
        canvas.insert(at + 1, dict(SCALER))
    # The coin panel and the statistics button keep clear of notches and rounded corners.
    _insert_before(objects, "coins", [_panel("hudSafeArea", "SafeArea", "hud", [{"type": "SafeArea"}])])
    _insert_before(objects, "stats", [_panel("popupSafeArea", "SafeArea", "popupCanvas", [{"type": "SafeArea"}])])
    ids["coins"]["parent"] = "hudSafeArea"
    ids["stats"]["parent"] = "popupSafeArea"
    # Sized for a 1080-wide reference: at 1170x2532 the coins read 44 px and the button is 143 px.
    _rect(ids["coins"]).update(sizeDelta=[330, 104], anchoredPosition=[235, -82])
    _rect(ids["coinsIcon"]).update(sizeDelta=[120, 120], anchoredPosition=[6, 3])
    _rect(ids["coinsText"]).update(sizeDelta=[-100, 0], anchoredPosition=[56, 1])
    _component(ids["coinsText"], "Text")["fontSize"] = 52
    _rect(ids["stats"]).update(sizeDelta=[120, 120], anchoredPosition=[-90, -82])
    # The settings button keeps its place beside the statistics button.
    if "settings" in ids:
        settings = ids["settings"]
        objects.remove(settings)
        objects.insert(objects.index(ids["stats"]) + 1, settings)
        settings["parent"] = "popupSafeArea"
        _rect(settings).update(sizeDelta=[120, 120], anchoredPosition=[-230, -82])
    # Windows open in a container inside the safe area that shrinks them to fit; the backdrop
    # still covers the whole screen.
    objects.append(_panel("popupArea", "PopupArea", "popups", [{"type": "SafeArea"}]))
    objects.append(_panel("popupFit", "PopupFit", "popupArea", [{"type": "ShrinkToFitParent", "margin": 8}]))
    _component(ids["popups"], "Brimvale.PopupManagerCanvas")["_container"] = "popupFit"


def fit_to_screens(scene):
    fit_camera(scene.objects)
    fit_ui(scene.objects)


def fit_tutorial_line(objects):
    """Sideways, the tutorial's line moves up into the row of the coin panel and the buttons, between
    them: lower down it would cover the top of the start view, where the Hotel stands. Upright it
    stays where it is, over the map's open middle."""
    line = _by_id(objects)["tutorialDialog"]
    r = _rect(line)
    portrait = {k: r[k] for k in ("anchorMin", "anchorMax", "sizeDelta", "anchoredPosition")}
    portrait["pivot"] = [0.5, 0.5]
    landscape = dict(portrait, sizeDelta=[880, 104], anchoredPosition=[0, -76])
    line["components"].append({"type": "OrientationLayout", "portrait": portrait, "landscape": landscape})
