// Scene data for the screen adaptation components.
#include "engine/assets/Registry.h"
#include "engine/render/Camera.h"
#include "rendering/screen/SafeArea.h"
#include "rendering/screen/ScaleRelativeToCamera.h"
#include "rendering/screen/UiFitters.h"

namespace rendering {
namespace {

using engine::FieldSet;
using engine::RegisterComponent;

// Pairs each enumerator with the name used for it in data. A mode added to AspectMode needs an
// entry here as well.
const bool kAspectMode =
    engine::RegisterEnum<AspectMode>("AspectMode", {{"None", AspectMode::None},
                                                    {"WidthControlsHeight", AspectMode::WidthControlsHeight},
                                                    {"HeightControlsWidth", AspectMode::HeightControlsWidth},
                                                    {"FitInParent", AspectMode::FitInParent},
                                                    {"EnvelopeParent", AspectMode::EnvelopeParent}});

// Just the switches are registered. Panel, LastSafeArea and the detected pair are worked out at
// run time, and the device tables keep the defaults from the class.
const auto kSafeArea = RegisterComponent<SafeArea>("SafeArea", [](FieldSet<SafeArea>& f) {
    f.Field("ConformX", &SafeArea::ConformX);
    f.Field("ConformY", &SafeArea::ConformY);
    f.Field("ApplyXLeft", &SafeArea::ApplyXLeft);
    f.Field("ApplyXRight", &SafeArea::ApplyXRight);
    f.Field("ApplyYTop", &SafeArea::ApplyYTop);
    f.Field("ApplyYBottom", &SafeArea::ApplyYBottom);
});
// The device list and the index are not registered, so a loaded simulator starts with the default
// list at index 0.
const auto kSim = RegisterComponent<SafeAreaSimulator>(
    "SafeAreaSimulator",
    [](FieldSet<SafeAreaSimulator>& f) { f.Field("KeySafeArea", &SafeAreaSimulator::KeySafeArea); });
// No fields are registered, so _isActive keeps its default; the component destroys its object in
// Awake regardless.
const auto kVersion =
    RegisterComponent<ProjectVersionView>("ProjectVersionView", [](FieldSet<ProjectVersionView>&) {});

// The members belong to ScaleRelativeToCameraBase, but a FieldSet is typed by the concrete class,
// hence the template. m_DelayedSetDirty is left out, being a run-time request and not a setting.
template <class T>
void BaseFields(FieldSet<T>& f) {
    f.Field("cam", &T::cam);
    f.Field("offset", &T::offset);
    f.Field("m_AspectMode", &T::m_AspectMode);
}
const auto kScale = RegisterComponent<ScaleRelativeToCamera>(
    "ScaleRelativeToCamera", [](FieldSet<ScaleRelativeToCamera>& f) { BaseFields(f); });
const auto kQuad = RegisterComponent<ScaleQuadRelativeToCamera>(
    "ScaleQuadRelativeToCamera", [](FieldSet<ScaleQuadRelativeToCamera>& f) { BaseFields(f); });
// Adds its own two fields to the shared ones; the reference size must have a non-zero height,
// because UpdateRect divides by it.
const auto kFitter = RegisterComponent<CameraAspectRatioFitter>(
    "CameraAspectRatioFitter", [](FieldSet<CameraAspectRatioFitter>& f) {
        BaseFields(f);
        f.Field("_pixelPerMeter", &CameraAspectRatioFitter::_pixelPerMeter);
        f.Field("_referenceSize", &CameraAspectRatioFitter::_referenceSize);
    });
// Works against a parent rectangle and not a camera, so it lists its own mode and reference size
// and does not go through BaseFields.
const auto kUiFitter = RegisterComponent<ScaleAspectRatioFitter>(
    "ScaleAspectRatioFitter", [](FieldSet<ScaleAspectRatioFitter>& f) {
        f.Field("m_AspectMode", &ScaleAspectRatioFitter::m_AspectMode);
        f.Field("_referenceSize", &ScaleAspectRatioFitter::_referenceSize);
    });
// The margin is in the parent's units and comes off every side.
const auto kShrink = RegisterComponent<ShrinkToFitParent>(
    "ShrinkToFitParent",
    [](FieldSet<ShrinkToFitParent>& f) { f.Field("margin", &ShrinkToFitParent::margin); });
// None of its callbacks is registered as a field, so listeners have to be attached from code.
const auto kNotifier =
    RegisterComponent<PanelrectNotifier>("PanelrectNotifier", [](FieldSet<PanelrectNotifier>&) {});
// Besides being loaded by name, this type is added at run time by CanvasGroupExt::CrossFadeAlpha
// when an object has no script to run the fade.
const auto kContainer =
    RegisterComponent<CoroutineContainer>("CoroutineContainer", [](FieldSet<CoroutineContainer>&) {});

}  // namespace
}  // namespace rendering
