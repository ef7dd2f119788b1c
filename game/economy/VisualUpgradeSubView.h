#pragma once
// A part of a building that can wear the teaser material in one of its renderer's slots.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace vorsk {

class VisualUpgradeSubView : public engine::Component {
  public:
    int32_t _teaseMaterialSlot = 0;

    void SetMaterial(std::shared_ptr<engine::Material> material);

  private:
    engine::Renderer* renderer();
    engine::Ref<engine::Renderer> _renderer;
};

}  // namespace vorsk
