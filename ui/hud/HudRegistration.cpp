// Scene data names of the HUD's components.
#include "engine/assets/Registry.h"
#include "ui/hud/BaseHudElement.h"
#include "ui/hud/HudSystem.h"
#include "ui/hud/InteractionHud.h"
#include "ui/hud/NeedHud.h"
#include "ui/hud/ProgressHud.h"
#include "ui/hud/RefusedDropHud.h"

namespace vorsk {

namespace {

// The strings are the spelling used in scene data: an enumerator can be renamed in code alone, but
// a changed string needs the data changed with it.
const bool regHudType =
    engine::RegisterEnum<HudType>("HudType", {{"Icon", HudType::Icon}, {"Progress", HudType::Progress}});
// Initialisers in one source file run from top to bottom, so ScaleType is registered before the
// scaleType field, and BaseHudElement before the classes derived from it.
const bool regScaleType = engine::RegisterEnum<ScaleType>(
    "ScaleType",
    {{"none", ScaleType::none}, {"increase", ScaleType::increase}, {"decrease", ScaleType::decrease}});

// `id` is not serialised: it is the element's own identity, never copied to another element.
const auto regBase = engine::RegisterComponent<BaseHudElement>("BaseHudElement", [](auto& f) {
    f.Field("hideElement", &BaseHudElement::hideElement);
    f.Field("scaleType", &BaseHudElement::scaleType);
    f.Field("alwaysVisible", &BaseHudElement::alwaysVisible);
    f.Field("defaultSize", &BaseHudElement::defaultSize);
});

// Naming BaseHudElement as the base matters: HudElementsCache finds elements by walking the
// registered bases, and would reject a template whose class does not lead there.
const auto regInteraction =
    engine::RegisterComponent<InteractionHud, BaseHudElement>("InteractionHud", [](auto& f) {
        f.Field("icon", &InteractionHud::icon);
        f.Field("glow", &InteractionHud::glow);
    });

const auto regRefused = engine::RegisterComponent<RefusedDropHud, BaseHudElement>(
    "RefusedDropHud", [](auto& f) { f.Field("cross", &RefusedDropHud::cross); });

const auto regProgress = engine::RegisterComponent<ProgressHud, BaseHudElement>(
    "ProgressHud", [](auto& f) { f.Field("fill", &ProgressHud::fill); });

const auto regNeed = engine::RegisterComponent<NeedHud, BaseHudElement>(
    "NeedHud", [](auto& f) { f.Field("icon", &NeedHud::icon); });

// camera and container may stay unset in the scene, as HudSystem fills both in when it starts.
const auto regSystem = engine::RegisterComponent<HudSystem>("HudSystem", [](auto& f) {
    f.Field("camera", &HudSystem::camera);
    f.Field("container", &HudSystem::container);
    f.Field("defoultSizeZoom", &HudSystem::defoultSizeZoom);
});

}  // namespace

}  // namespace vorsk
