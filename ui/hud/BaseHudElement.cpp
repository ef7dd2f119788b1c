/*
 * Holds the state that outlives one use of a HUD element, such as its id, rect and base size, and
 * tells the HUD system where the element belongs in the world.
 */
#include "ui/hud/BaseHudElement.h"

#include "engine/core/Transform.h"

namespace vorsk {

bool BaseHudElement::Hide() const {
    engine::GameObject* part = hideElement.get();
    return !part || part->activeSelf();
}

void BaseHudElement::SetHide(bool shown) {
    if (engine::GameObject* part = hideElement.get()) part->SetActive(shown);
}

int32_t BaseHudElement::Id() {
    if (id == 0) id = GetInstanceID();
    return id;
}

engine::RectTransform* BaseHudElement::Rect() {
    if (!_rect) _rect = dynamic_cast<engine::RectTransform*>(&transform());
    return _rect;
}

engine::Vector3 BaseHudElement::DefaultSize() {
    // The size must be captured before the HUD system first scales the element. LateUpdate writes
    // this size times a zoom factor back to the local scale, so reading the scale anew each frame
    // would compound the factor.
    if (defaultSize.x != 0 && defaultSize.z != 0) return defaultSize;
    defaultSize = transform().localScale();
    return defaultSize;
}

engine::Vector3 BaseHudElement::WorldPosition() const {
    if (engine::Transform* target = _targetTransform.get())
        return target->position() + engine::math::kUp * _height;
    return _worldPosition;
}

engine::Routine BaseHudElement::Lifetime() {
    co_await engine::NextFrame();
}

void detail::WarnUnexpectedOptions(const std::string& expected, const HudBaseOptions* got) {
    std::string gotName = got ? engine::TypeNameOf(typeid(*got)) : std::string("null");
    engine::Log::Warning("Unexpected type of option. Expected " + expected + " Got " + gotName);
}

}  // namespace vorsk
