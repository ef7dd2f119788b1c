/*
 * Puts a material into one slot of the object's renderer, and logs an error without changing
 * anything when the renderer or the slot is missing.
 */
#include "game/economy/VisualUpgradeSubView.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace vorsk {

engine::Renderer* VisualUpgradeSubView::renderer() {
    // A failed search is not remembered, so the next call looks again.
    if (!_renderer) _renderer = GetComponent<engine::Renderer>();
    return _renderer.get();
}

void VisualUpgradeSubView::SetMaterial(std::shared_ptr<engine::Material> material) {
    engine::Renderer* r = renderer();
    if (!r) {
        engine::Log::Error("VisualUpgradeSubView on '" + gameObject().name() + "' has no renderer");
        return;
    }
    // With two materials, slots 0 and 1 pass while -1 and 2 are refused.
    if (_teaseMaterialSlot < 0 || static_cast<size_t>(_teaseMaterialSlot) >= r->sharedMaterials.size()) {
        engine::Log::Error("VisualUpgradeSubView on '" + gameObject().name() + "': material slot " +
                           std::to_string(_teaseMaterialSlot) + " is out of range");
        return;
    }
    r->sharedMaterials[static_cast<size_t>(_teaseMaterialSlot)] = std::move(material);
}

}  // namespace vorsk
