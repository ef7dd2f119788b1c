// Scene data for the UI: every widget can be authored in scene and prefab files.
#include "engine/assets/Registry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAsset.h"
#include "engine/ui/Widgets.h"

namespace engine {
namespace {

// A sprite is named by its resource path; its sidecar metadata is read (and cached) here.
const bool kSprite = RegisterFieldType<std::shared_ptr<Sprite>>(
    "Sprite",
    [](const Json& j, std::shared_ptr<Sprite>& out, FieldContext& ctx) {
        // Null is a valid value here and clears the sprite, so a scene can say "no sprite". It
        // pairs with the writer below, which saves an empty pointer as null.
        if (j.is_null()) {
            out.reset();
            return true;
        }
        // Anything other than null or a string is reported with the JSON kind that was found, and
        // `out` keeps what it held before the call.
        if (!j.is_string()) {
            ctx.Error("expected a sprite path, got " + JsonKind(j));
            return false;
        }
        out = LoadSprite(j.get<std::string>());
        return true;
    },
    [](const std::shared_ptr<Sprite>& s, FieldContext&) { return s ? Json(s->texture) : Json(nullptr); });

// The lambda runs once during static initialisation, and the bool only gives the initialiser
// something to store. Initialisers at namespace scope in one source file run from top to bottom,
// so the sprite type and these enums are registered before the components below whose fields use
// them. Keep new enums above their first use. The strings are the spelling used in scene data, so
// renaming one breaks files that already contain it, while renaming the C++ enumerator alone does
// not.
const bool kEnums = [] {
    RegisterEnum<RenderMode>("RenderMode", {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                                            {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
                                            {"WorldSpace", RenderMode::WorldSpace}});
    RegisterEnum<ScaleMode>("ScaleMode", {{"ConstantPixelSize", ScaleMode::ConstantPixelSize},
                                          {"ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize},
                                          {"ConstantPhysicalSize", ScaleMode::ConstantPhysicalSize}});
    RegisterEnum<ScreenMatchMode>("ScreenMatchMode",
                                  {{"MatchWidthOrHeight", ScreenMatchMode::MatchWidthOrHeight},
                                   {"Expand", ScreenMatchMode::Expand},
                                   {"Shrink", ScreenMatchMode::Shrink}});
    // These are the values of the key "imageType" on Image, not of a key called "type".
    RegisterEnum<ImageType>("ImageType", {{"Simple", ImageType::Simple},
                                          {"Sliced", ImageType::Sliced},
                                          {"Tiled", ImageType::Tiled},
                                          {"Filled", ImageType::Filled}});
    RegisterEnum<FillMethod>("FillMethod", {{"Horizontal", FillMethod::Horizontal},
                                            {"Vertical", FillMethod::Vertical},
                                            {"Radial90", FillMethod::Radial90},
                                            {"Radial180", FillMethod::Radial180},
                                            {"Radial360", FillMethod::Radial360}});
    // Each name joins a row (Upper, Middle, Lower) with a column (Left, Center, Right), nine pairs
    // in all. Text reads them through its "alignment" key.
    RegisterEnum<TextAnchor>("TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft},
                                            {"UpperCenter", TextAnchor::UpperCenter},
                                            {"UpperRight", TextAnchor::UpperRight},
                                            {"MiddleLeft", TextAnchor::MiddleLeft},
                                            {"MiddleCenter", TextAnchor::MiddleCenter},
                                            {"MiddleRight", TextAnchor::MiddleRight},
                                            {"LowerLeft", TextAnchor::LowerLeft},
                                            {"LowerCenter", TextAnchor::LowerCenter},
                                            {"LowerRight", TextAnchor::LowerRight}});
    // Slider splits each value into an axis and a reversed flag. RightToLeft and TopToBottom are
    // the reversed ones, so a new direction needs a row here and a place in both tests in
    // Widgets.cpp.
    RegisterEnum<SliderDirection>("SliderDirection", {{"LeftToRight", SliderDirection::LeftToRight},
                                                      {"RightToLeft", SliderDirection::RightToLeft},
                                                      {"BottomToTop", SliderDirection::BottomToTop},
                                                      {"TopToBottom", SliderDirection::TopToBottom}});
    // InputField::Validate switches over these values without a default case. A type added here
    // without a case there would accept no characters.
    RegisterEnum<ContentType>("ContentType", {{"Standard", ContentType::Standard},
                                              {"IntegerNumber", ContentType::IntegerNumber},
                                              {"DecimalNumber", ContentType::DecimalNumber},
                                              {"Alphanumeric", ContentType::Alphanumeric},
                                              {"Name", ContentType::Name},
                                              {"Password", ContentType::Password}});
    return true;
}();

// Anchors and pivot before the size, and the size before the anchored position, which depends on both.
const auto kRect = RegisterComponent<RectTransform>("RectTransform", [](FieldSet<RectTransform>& f) {
    // Property takes a getter and a setter where Field takes a pointer to the data member. It is
    // used where a write must go through the class's own code, as a plain store would skip the
    // work the setter does.
    f.Property("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin);
    f.Property("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax);
    f.Property("pivot", &RectTransform::pivot, &RectTransform::SetPivot);
    f.Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta);
    f.Property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition);
});

// overrideSorting also matters outside drawing order: the UI snapshot treats a nested, enabled
// canvas with this flag as a surface of its own and does not list it under its parent.
const auto kCanvas = RegisterComponent<Canvas>("Canvas", [](FieldSet<Canvas>& f) {
    f.Field("renderMode", &Canvas::renderMode);
    f.Field("sortingOrder", &Canvas::sortingOrder);
    f.Field("overrideSorting", &Canvas::overrideSorting);
    f.Field("worldCamera", &Canvas::worldCamera);
    f.Field("planeDistance", &Canvas::planeDistance);
});

// The key "matchWidthOrHeight" is a field of its own. It differs only in its first letter from the
// MatchWidthOrHeight value that "screenMatchMode" can hold, so check the case when editing scene
// data.
const auto kScaler = RegisterComponent<CanvasScaler>("CanvasScaler", [](FieldSet<CanvasScaler>& f) {
    f.Field("uiScaleMode", &CanvasScaler::uiScaleMode);
    f.Field("referenceResolution", &CanvasScaler::referenceResolution);
    f.Field("screenMatchMode", &CanvasScaler::screenMatchMode);
    f.Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
    f.Field("scaleFactor", &CanvasScaler::scaleFactor);
});

// Widgets read these through GroupStateOf and not from the component. Selectable::IsInteractable
// needs the combined `interactable`, and the snapshot's "interactable" flag needs `blocksRaycasts`
// as well.
const auto kGroup = RegisterComponent<CanvasGroup>("CanvasGroup", [](FieldSet<CanvasGroup>& f) {
    f.Field("alpha", &CanvasGroup::alpha);
    f.Field("interactable", &CanvasGroup::interactable);
    f.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    f.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
});

// Registered before Image and Text, which name Graphic as their base in the second template
// argument.
const auto kGraphic = RegisterComponent<Graphic>("Graphic", [](FieldSet<Graphic>& f) {
    f.Field("color", &Graphic::color);
    f.Field("raycastTarget", &Graphic::raycastTarget);
});

// With Graphic given as the base, the shared keys "color" and "raycastTarget" are not listed again
// here. The same pattern holds for Text, and for the widgets based on Selectable.
const auto kImage = RegisterComponent<Image, Graphic>("Image", [](FieldSet<Image>& f) {
    f.Field("sprite", &Image::sprite);
    f.Field("imageType", &Image::type);  // "type" names the component
    f.Field("fillMethod", &Image::fillMethod);
    f.Field("fillOrigin", &Image::fillOrigin);
    f.Field("fillClockwise", &Image::fillClockwise);
    f.Field("preserveAspect", &Image::preserveAspect);
    f.Field("fillCenter", &Image::fillCenter);
    f.Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier);
    // The fill amount is the one value of Image that goes through a setter. The others are public
    // data members and are stored directly.
    f.Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount);
});

const auto kText = RegisterComponent<Text, Graphic>("Text", [](FieldSet<Text>& f) {
    // Loading goes through SetText, the same entry point InputField uses to show its content.
    f.Property("text", &Text::text, &Text::SetText);
    f.Field("font", &Text::font);
    f.Field("fontSize", &Text::fontSize);
    f.Field("alignment", &Text::alignment);
    f.Field("richText", &Text::richText);
    f.Field("bestFit", &Text::bestFit);
});

// ApplyGradient multiplies vertex colours by these colours and does not replace them, so a
// graphic's own colour still tints the result. White for both leaves the graphic as it was.
const auto kGradient = RegisterComponent<UIGradient>("UIGradient", [](FieldSet<UIGradient>& f) {
    f.Field("color1", &UIGradient::color1);
    f.Field("color2", &UIGradient::color2);
    f.Field("angle", &UIGradient::angle);
});

const auto kSelectable = RegisterComponent<Selectable>("Selectable", [](FieldSet<Selectable>& f) {
    // The getter is the widget's own flag, not IsInteractable(). A saved scene therefore keeps the
    // authored value even while a canvas group or an inactive object is blocking the widget.
    f.Property("interactable", &Selectable::interactable, &Selectable::SetInteractable);
    f.Field("targetGraphic", &Selectable::targetGraphic);
});

const auto kButton = RegisterComponent<Button, Selectable>("Button", [](FieldSet<Button>& f) {
    f.Field("onClick", &Button::onClick);
    // Press checks IsInteractable itself, so a call made by this name on a disabled button raises
    // no onClick.
    f.Method("Press", &Button::Press);
});

const auto kSlider = RegisterComponent<Slider, Selectable>("Slider", [](FieldSet<Slider>& f) {
    f.Field("minValue", &Slider::minValue);
    f.Field("maxValue", &Slider::maxValue);
    f.Field("wholeNumbers", &Slider::wholeNumbers);
    f.Field("direction", &Slider::direction);
    f.Field("fillRect", &Slider::fillRect);
    f.Field("handleRect", &Slider::handleRect);
    // Listed after the range, the rounding flag, the direction and the two rects because the
    // setter uses them all. With a range of 0 to 10, a value of 7 applied before maxValue would be
    // clamped to the default maximum and stored as 1. The silent setter keeps loading a scene from
    // raising onValueChanged.
    f.Property("value", &Slider::value, &Slider::SetValueWithoutNotify);
    f.Field("onValueChanged", &Slider::onValueChanged);
    // The method offered by name is the notifying one, so a call through it raises onValueChanged
    // when the value changes, unlike the "value" key above.
    f.Method("SetValue", &Slider::SetValue);
});

const auto kToggleGroup = RegisterComponent<ToggleGroup>(
    "ToggleGroup", [](FieldSet<ToggleGroup>& f) { f.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff); });

const auto kToggle = RegisterComponent<Toggle, Selectable>("Toggle", [](FieldSet<Toggle>& f) {
    f.Field("graphic", &Toggle::graphic);
    f.Field("group", &Toggle::group);
    // Follows "graphic" because the setter writes the on or off state into that graphic's alpha.
    // It raises no event, and it does not consult the group.
    f.Property("isOn", &Toggle::isOn, &Toggle::SetIsOnWithoutNotify);
    f.Field("onValueChanged", &Toggle::onValueChanged);
    f.Method("SetIsOn", &Toggle::SetIsOn);
});

const auto kInput = RegisterComponent<InputField, Selectable>("InputField", [](FieldSet<InputField>& f) {
    f.Field("contentType", &InputField::contentType);
    f.Field("characterLimit", &InputField::characterLimit);
    f.Field("textComponent", &InputField::textComponent);
    f.Field("placeholder", &InputField::placeholder);
    // Must come after "contentType" and "characterLimit", as the setter filters the text with
    // both. Under IntegerNumber "12a" is stored as "12", while under the default Standard type it
    // would be kept whole.
    f.Property("text", &InputField::text, &InputField::SetTextWithoutNotify);
    f.Field("onValueChanged", &InputField::onValueChanged);
    f.Field("onEndEdit", &InputField::onEndEdit);
});

// Plain fields are enough here: LayoutNow reads them afresh on every LateUpdate, so a changed
// spacing or padding takes effect at the next pass without a setter.
const auto kLayout =
    RegisterComponent<VerticalLayoutGroup>("VerticalLayoutGroup", [](FieldSet<VerticalLayoutGroup>& f) {
        f.Field("spacing", &VerticalLayoutGroup::spacing);
        f.Field("paddingLeft", &VerticalLayoutGroup::paddingLeft);
        f.Field("paddingRight", &VerticalLayoutGroup::paddingRight);
        f.Field("paddingTop", &VerticalLayoutGroup::paddingTop);
        f.Field("paddingBottom", &VerticalLayoutGroup::paddingBottom);
        f.Field("childControlWidth", &VerticalLayoutGroup::childControlWidth);
        f.Field("childForceExpandWidth", &VerticalLayoutGroup::childForceExpandWidth);
        f.Field("fitContentHeight", &VerticalLayoutGroup::fitContentHeight);
    });

const auto kLayoutElement = RegisterComponent<LayoutElement>("LayoutElement", [](FieldSet<LayoutElement>& f) {
    f.Field("ignoreLayout", &LayoutElement::ignoreLayout);
    // A negative height, such as the default -1, means no preference and keeps the child's present
    // height. Zero is a real height and collapses the child.
    f.Field("preferredHeight", &LayoutElement::preferredHeight);
});

const auto kEventSystem = RegisterComponent<EventSystem>("EventSystem", [](FieldSet<EventSystem>& f) {
    f.Field("pixelDragThreshold", &EventSystem::pixelDragThreshold);
});

const auto kGraphicRaycaster =
    RegisterComponent<GraphicRaycaster>("GraphicRaycaster", [](FieldSet<GraphicRaycaster>& f) {
        f.Field("ignoreReversedGraphics", &GraphicRaycaster::ignoreReversedGraphics);
    });

const auto kPhysicsRaycaster =
    RegisterComponent<PhysicsRaycaster>("PhysicsRaycaster", [](FieldSet<PhysicsRaycaster>& f) {
        // The event mask has its own registration call, LayerMaskField, so keep it apart from the
        // plain Field entries when adding keys.
        f.LayerMaskField("eventMask", &PhysicsRaycaster::eventMask);
        f.Field("maxRayIntersections", &PhysicsRaycaster::maxRayIntersections);
        f.Field("touchRadius", &PhysicsRaycaster::touchRadius);
    });

}  // namespace
}  // namespace engine
